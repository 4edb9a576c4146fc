/*
 * Holds the fixed English texts of the iconik window as plain C strings, grouped as sign-in,
 * mapping verification, then actions and sharing. Each pair ending in Before and After is one
 * sentence split in two, which reads correctly only once a value such as a file name or host is
 * joined between the halves.
 */
#pragma once

// What the iconik window's status line says, in one place for review.
namespace pelk::IconikModelMessages {

inline constexpr const char* connect = "Connect your iconik account to open and share indexed NAS files.";
inline constexpr const char* cancelled = "Cancelled.";
inline constexpr const char* signingIn = "Finish signing in in your browser…";
inline constexpr const char* connected = "Connected to iconik. Verify the NAS mapping to continue.";
inline constexpr const char* signedOut = "Signed out of iconik on this computer.";

inline constexpr const char* sampleURLBefore = "Paste an ordinary https://";
inline constexpr const char* sampleURLAfter = "/asset/… URL.";
inline constexpr const char* checkingSample = "Checking the sample asset’s original file paths…";
// Tells the user outright that a failed match leaves the stored mapping as it was, so the message
// must stay true if that behaviour changes.
inline constexpr const char* noMatch =
    "No indexed file matches the complete NAS path. Check the asset’s Files tab and NAS path; the mapping "
    "has not been changed.";
// The reply when more than one storage holds the sample path, asking the user to pick one rather
// than guessing.
inline constexpr const char* ambiguous =
    "Multiple storages contain this path. Select the NAS storage below to verify it.";
inline constexpr const char* verifyingStorage = "Verifying this storage…";
inline constexpr const char* wrongAsset =
    "The NAS lookup did not return the expected asset. Mapping not saved.";
inline constexpr const char* verified = "NAS mapping verified. You can now use the iconik commands in Files.";

// Matches the one-operation-at-a-time rule: shown when a second action is asked for while one is
// still running.
inline constexpr const char* busy = "Finish the current iconik action first.";
inline constexpr const char* verifyThenContinue = "Verify the NAS mapping, then choose Continue.";
inline constexpr const char* signInThenContinue =
    "Sign in to iconik, verify the NAS mapping, then choose Continue.";
inline constexpr const char* findingBefore = "Finding ";
inline constexpr const char* findingAfter = " in iconik…";
inline constexpr const char* openedBefore = "Opened ";
inline constexpr const char* openedAfter = " in iconik.";
inline constexpr const char* browserRefused = "Couldn’t open iconik in your browser.";
inline constexpr const char* shareOptions =
    "Check the asset and choose how to share it, then Create & Copy Link.";
inline constexpr const char* creatingShare = "Creating the external share link…";
inline constexpr const char* assetChanged =
    "The matching asset changed. Select the file again before sharing.";
inline constexpr const char* copiedBefore = "Copied ";
inline constexpr const char* copiedAfter = ". Paste the link into Slack with Ctrl+V.";
// The share already exists at this point; only the pasteboard step failed, so the user is pointed
// at copying again rather than creating a new link.
inline constexpr const char* copyFailed = "The link is ready but couldn’t be copied. Choose Copy again.";

// A title rather than a status sentence, and the only entry without a closing full stop.
inline constexpr const char* chooseFileTitle = "Choose an indexed NAS file";

}  // namespace pelk::IconikModelMessages
