#pragma once

#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikShareOptions.h"
#include "core/link/Url.h"

#include <chrono>
#include <string>
#include <string_view>

namespace pelk {

// The request that creates an external share link, and the reading of its answer. A POST whose
// outcome is unknown may have created a share, so every failure after sending says so.
class IconikShareRequest {
  public:
    static constexpr std::string_view method = "POST";

    // The body comes first: an expiry out of range fails before the identifier is looked at. Then
    // the identifier is made canonical (IconikFailure) and the URL built.
    IconikShareRequest(const IconikEndpoints& endpoints, std::string_view assetID,
                       const IconikShareOptions& options, std::chrono::system_clock::time_point now);

    const Url& url() const { return url_; }
    // The JSON object with exactly the options' payload keys.
    const std::string& body() const { return body_; }

    // The share link in a 2xx answer's body: {"url": text}, vetted as a plain https URL. An
    // unreadable body fails with the share-may-exist message, an unsafe URL with its own.
    static Url shareURL(std::string_view answerBody);

    // The message for a transport failure of the request, with the transport's negative code.
    static std::string lostConnectionMessage(int transportCode);

  private:
    std::string body_;
    Url url_;
};

}  // namespace pelk
