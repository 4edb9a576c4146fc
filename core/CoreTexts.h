#pragma once

#include <string>
#include <string_view>

// Every sentence the core shows a user, in one place so that the wording can be reviewed at a glance.
// Errors carry them to whichever front end reports them. The application's texts share the namespace
// (app/model/AppTexts.h), so a name is used in only one of the two headers.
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
inline constexpr const char* shareNotMounted =
    "The PELK-NAS-1 share is not mounted. Connect to the NAS, then try again. Check office connectivity or "
    "Tailscale when away.";
inline constexpr const char* missingItem =
    "The linked item could not be found. It may have been moved or renamed.";
inline constexpr const char* accessDenied = "Your NAS account does not have permission to access this item.";

// iconik sign-in.
inline constexpr const char* invalidSignInResponse = "Invalid sign-in response. Please sign in again.";
inline constexpr const char* invalidSignInQueryItem = "Invalid sign-in response.";
inline constexpr const char* signInMismatch = "Sign-in response did not match. Please sign in again.";
inline constexpr const char* noSignInCode = "No sign-in code was returned.";
inline constexpr const char* signInDeclined = "Sign-in was declined or cancelled.";
inline constexpr const char* incompleteSignIn = "iconik returned an incomplete sign-in response.";

// iconik's answers: HTTP statuses and bodies.
inline constexpr const char* signInAgain = "iconik needs you to sign in again.";
inline constexpr const char* lacksPermission =
    "Your iconik account or this application lacks permission for this action. Ask an iconik administrator "
    "to check its roles and scopes.";
inline constexpr const char* notFoundInIconik = "The file or asset was not found in iconik.";
inline constexpr const char* tooManyRequests =
    "iconik is receiving too many requests. Wait a moment before trying again.";
inline std::string httpStatus(int status) {
    return "iconik returned HTTP " + std::to_string(status) + ". Please try again later.";
}
// After a POST a share may exist whatever the status says.
inline std::string httpStatusAfterPost(int status) {
    return "iconik returned HTTP " + std::to_string(status) +
           ". Check the asset’s shares before retrying; a share may already have been created.";
}
inline constexpr const char* unreadableAnswer =
    "iconik returned file information this build couldn’t read. Please report this to Odran.";
inline constexpr const char* unreadableAfterPost =
    "iconik’s response could not be read. A share may already exist; check the asset in iconik before "
    "creating another.";
inline constexpr const char* invalidIdentifier = "iconik returned an invalid asset or storage ID.";

// iconik files and their lookup.
inline constexpr const char* tooManyPages =
    "iconik returned too many result pages. The lookup is incomplete.";
inline constexpr const char* unexpectedPageURL = "iconik returned an unexpected pagination URL.";
inline constexpr const char* incompleteFiles = "iconik returned incomplete file results. Please try again.";
inline constexpr const char* notAvailableIndexedFile = "This is not an available indexed file.";
inline constexpr const char* pathMismatch =
    "iconik’s file path does not match the NAS path. Check the original file storage in iconik.";
inline constexpr const char* noIndexedMatch =
    "No matching indexed file was found in iconik. Check the NAS mapping or whether this file has been "
    "indexed.";
inline constexpr const char* duplicateAssets =
    "More than one iconik asset matches this file. Resolve the duplicate in iconik before sharing.";

// iconik share links.
inline constexpr const char* expiryOutOfRange = "Choose an expiry between 1 and 30 days.";
inline constexpr const char* invalidShareURL = "iconik returned an invalid share URL.";
// `transportCode` is the transport's negative code.
inline std::string shareLostConnection(int transportCode) {
    return "The share request lost its connection (" + std::to_string(transportCode) +
           "). It may already exist. Check this asset’s shares in iconik before creating another.";
}

// The iconik diagnostic command.
inline constexpr std::string_view checkVerified =
    "Verified: the full NAS path resolves to the expected iconik asset.";
inline constexpr std::string_view checkNotSignedIn = "Sign in through Pelk Link first.";
inline constexpr const char* checkNotOneMapping =
    "The diagnostic requires one matching original-file mapping.";
inline constexpr const char* checkOtherAsset = "The lookup returned a different asset.";

// The command line. The `pelklink` executable links the core only and loads no Qt, so its texts live
// in this Qt-free header and not among the application's QStrings.
inline constexpr std::string_view usage = "Usage: PelkLink [--link FILE | --resolve URL | --mounts]\n";
inline std::string currentFolderUnreadable(const std::string& reason) {
    return "The current folder could not be read (" + reason + "). Give the item’s full path instead.";
}
inline std::string couldNotFinish(const std::string& reason) {
    return "Pelk Link could not finish: " + reason;
}
inline std::string moduleNotLoaded(const std::string& reason) {
    return "Pelk Link could not load its application module: " + reason;
}
inline std::string moduleBroken(const std::string& path) {
    return "Pelk Link’s application module " + path + " is broken: it has no entry point.";
}
inline std::string moduleMissing(const std::string& file) {
    return "Pelk Link could not find its application module (" + file + "). Reinstall Pelk Link.";
}

}  // namespace pelk::texts
