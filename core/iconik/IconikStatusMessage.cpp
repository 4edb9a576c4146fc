#include "core/iconik/IconikStatusMessage.h"

#include "core/CoreTexts.h"

namespace pelk {
namespace {

bool isPost(std::string_view method) {
    return method == "POST";
}

}  // namespace

IconikStatusMessage::Verdict IconikStatusMessage::verdict(int status, bool afterRefresh) {
    if (status >= 200 && status <= 299) return Verdict::decode;
    // A token can expire between its check and the server's; one refresh settles that, a second
    // 401 means the sign-in itself is no longer valid.
    if (status == 401 && !afterRefresh) return Verdict::refreshAndRetry;
    return Verdict::fail;
}

std::string IconikStatusMessage::message(int status, std::string_view method) {
    switch (status) {
        case 401:
            return texts::signInAgain;
        case 403:
            return texts::lacksPermission;
        case 404:
            return texts::notFoundInIconik;
        case 429:
            return texts::tooManyRequests;
        default:
            break;
    }
    return isPost(method) ? texts::httpStatusAfterPost(status) : texts::httpStatus(status);
}

std::string IconikStatusMessage::unreadable(std::string_view method) {
    return isPost(method) ? texts::unreadableAfterPost : texts::unreadableAnswer;
}

}  // namespace pelk
