#pragma once

#include "core/link/Url.h"

#include <string>
#include <string_view>

namespace pelk {

// Constants and pure checks of the iconik sign-in (OAuth 2 authorization code with PKCE) and of
// the share URLs iconik returns. No state, no input or output.
class IconikOAuth {
  public:
    IconikOAuth() = delete;

    static constexpr std::string_view clientID = "3e34d5d8-45db-94a5-d4f6-9c9b43a29c77";
    static constexpr std::string_view redirectURI = "http://localhost:49183/iconik/callback";
    static constexpr std::string_view scopes = "assets:read assets:write";

    // "https://" and the iconik web host of this build.
    static std::string webOrigin();

    // The S256 code challenge of a verifier: base64url of its SHA-256 digest, without padding.
    static std::string challenge(std::string_view verifier);

    // Judges the raw text of one HTTP request received on the loopback listener and returns the
    // authorization code. Throws IconikFailure, or IconikSignInDeclined when iconik reports an error.
    static std::string callbackCode(std::string_view request, std::string_view state);

    // The URL when it is a plain https URL (a host, no user, password or port); throws IconikFailure.
    static Url safeShareURL(std::string_view text);
};

}  // namespace pelk
