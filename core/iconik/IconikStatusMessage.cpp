#include "core/iconik/IconikStatusMessage.h"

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
            return "iconik needs you to sign in again.";
        case 403:
            return "Your iconik account or this application lacks permission for this action. Ask an iconik "
                   "administrator to check its roles and scopes.";
        case 404:
            return "The file or asset was not found in iconik.";
        case 429:
            return "iconik is receiving too many requests. Wait a moment before trying again.";
        default:
            break;
    }
    if (isPost(method)) {
        return "iconik returned HTTP " + std::to_string(status) +
               ". Check the asset’s shares before retrying; a share may already have been created.";
    }
    return "iconik returned HTTP " + std::to_string(status) + ". Please try again later.";
}

std::string IconikStatusMessage::unreadable(std::string_view method) {
    if (isPost(method)) {
        return "iconik’s response could not be read. A share may already exist; check the asset in iconik "
               "before creating another.";
    }
    return "iconik returned file information this build couldn’t read. Please report this to Odran.";
}

}  // namespace pelk
