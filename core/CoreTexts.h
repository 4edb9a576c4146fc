#pragma once

// Every sentence the core shows a user, in one place so that the wording can be reviewed at a glance.
// Errors carry them to whichever front end reports them.
namespace pelk::texts {

// Links and the share.
inline constexpr const char* unavailable =
    "The NAS item could not be accessed. Check connectivity and your NAS permissions. ";
inline constexpr const char* invalidLink =
    "This Pelk Link is malformed or contains unsupported options. Copy a new link from the original item.";
inline constexpr const char* tooLong =
    "This Pelk Link is too long. Relative paths must be at most 16 KiB and encoded links at most 32 KiB.";
inline constexpr const char* unsupportedVersion = "This link uses an unsupported Pelk Link version.";
inline constexpr const char* unapprovedShare = "This link does not point to the configured PELK-NAS-1 share.";
inline constexpr const char* invalidPath = "The link contains an invalid relative path.";
inline constexpr const char* outsideShare =
    "This item is outside the configured NAS share, or its symbolic link leads outside it.";
inline constexpr const char* notMounted =
    "The PELK-NAS-1 share is not mounted. Connect to the NAS, then try again. Check office connectivity or "
    "Tailscale when away.";
inline constexpr const char* missingItem =
    "The linked item could not be found. It may have been moved or renamed.";
inline constexpr const char* accessDenied = "Your NAS account does not have permission to access this item.";

// iconik.
inline constexpr const char* notAvailableIndexedFile = "This is not an available indexed file.";
inline constexpr const char* invalidSignInResponse = "Invalid sign-in response. Please sign in again.";
inline constexpr const char* invalidSignInQueryItem = "Invalid sign-in response.";
inline constexpr const char* signInMismatch = "Sign-in response did not match. Please sign in again.";
inline constexpr const char* noSignInCode = "No sign-in code was returned.";
inline constexpr const char* signInDeclined = "Sign-in was declined or cancelled.";
inline constexpr const char* expiryOutOfRange = "Choose an expiry between 1 and 30 days.";

}  // namespace pelk::texts
