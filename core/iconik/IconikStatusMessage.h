#pragma once

#include "core/iconik/IconikFailure.h"

#include <string>
#include <string_view>

namespace pelk {

// What an HTTP status of iconik's REST API means for the request that got it. Redirects are never
// followed, so 3xx lands here like any other failure.
class IconikStatusMessage {
  public:
    IconikStatusMessage() = delete;

    enum class Verdict {
        // 2xx: decode the body.
        decode,
        // The first 401: refresh the token once and send the same request once more.
        refreshAndRetry,
        // Anything else: fail with message().
        fail,
    };

    // `afterRefresh` says whether this answer is already the retry after a refresh.
    static Verdict verdict(int status, bool afterRefresh);

    // The sentence for a status outside 200–299; `method` is the request's method text ("GET",
    // "POST"): a POST's messages warn that a share may already exist.
    static std::string message(int status, std::string_view method);
    static IconikFailure failure(int status, std::string_view method) {
        return IconikFailure(message(status, method));
    }

    // The sentence for a 2xx body that does not decode as expected.
    static std::string unreadable(std::string_view method);
};

}  // namespace pelk
