/*
 * Builds the share POST from the options and the asset's endpoint, then reads the answer's "url"
 * field and vets it as a plain https link.
 */
#include "core/iconik/IconikShareRequest.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikResponseBody.h"
#include "core/iconik/JsonFields.h"

namespace pelk {
namespace {

struct ShareAnswer {
    std::string url;

    static ShareAnswer fromJson(const nlohmann::json& json) {
        return ShareAnswer{jsonFields::requiredField<std::string>(json, "url")};
    }
};

}  // namespace

// body_ is declared before url_, so payload() runs, and may throw, before shareURL() is called,
// whatever the order of the initializer list.
IconikShareRequest::IconikShareRequest(const IconikEndpoints& endpoints, std::string_view assetID,
                                       const IconikShareOptions& options,
                                       std::chrono::system_clock::time_point now)
    : body_(options.payload(now).dump()), url_(endpoints.shareURL(assetID)) {}

Url IconikShareRequest::shareURL(std::string_view answerBody) {
    // Any other keys in the answer are ignored; a missing or non-string "url" yields the POST's
    // unreadable-answer message.
    auto answer = IconikResponseBody::decode<ShareAnswer>(answerBody, method);
    return IconikOAuth::safeShareURL(answer.url);
}

std::string IconikShareRequest::lostConnectionMessage(int transportCode) {
    return texts::shareLostConnection(transportCode);
}

}  // namespace pelk
