/*
 * Holds the user-visible wording as inline constants and small builder functions, so each text has
 * one definition however many files include it. Most are QString values made with QStringLiteral,
 * while clipboardFailure and everything in iconikStatus and iconikSession are constexpr UTF-8 char
 * pointers. A text that wraps a value comes in one of two forms. One is a function that returns
 * the finished QString. The other is a pair of fragments, named Before and After or ending in End,
 * whose spacing and punctuation leave room for a value between them.
 */
#pragma once

#include <QString>

#include <string_view>

// Every text the application shows a user, in one place so that the wording can be reviewed at a glance.
// They speak of the Linux desktop: the file manager, the system tray, Ctrl+ shortcuts. The core's texts
// share the namespace (core/CoreTexts.h, which also holds the command line's), so a name is used in only
// one of the two headers.
namespace pelk::texts {

inline const QString appName = QStringLiteral("Pelk Link");
// This is the share's name as users see it. chooseTitle, connectQuestion and connected below spell
// the same name out in their own literals rather than using this constant, so renaming the share
// means editing those too.
inline const QString shareName = QStringLiteral("PELK-NAS-1");

// Status line.
inline const QString firstCopy = QStringLiteral("Choose a NAS item to copy your first link.");
// The paste hint names Ctrl+V, and copiedAfter in iconikStatus repeats the same advice in its own
// words, so a change of wording belongs in both.
inline const QString copied = QStringLiteral("Link copied. Paste it into Slack with Ctrl+V.");
inline const QString nothingToOpen = QStringLiteral("Copy a Pelk Link first, then try again.");
// The compiler joins adjacent literals with nothing added, so each piece's trailing space matters:
// "the " then "share " then "in the file manager" reads as one sentence, and a dropped space would
// run two words together.
inline const QString gateBusy = QStringLiteral(
    "The system is still finishing the previous NAS request. Check Wi-Fi or Tailscale and reconnect the "
    "share "
    "in the file manager, then retry once that request returns.");
// The 60 seconds exists only as wording, and nothing here ties it to a timeout value, so the
// number has to be kept in step by hand.
inline const QString waitingForMount =
    QStringLiteral("Complete the NAS connection in the file manager. Waiting up to 60 seconds…");
inline QString connectRefused(const QString& connectionURL) {
    return QStringLiteral(
               "Could not open Connect to Server. Use Files → Other Locations → Connect to Server and "
               "enter ") +
           connectionURL + QStringLiteral(".");
}
inline const QString mountTimedOut = QStringLiteral(
    "The NAS hasn’t connected yet. Check Tailscale and complete the file manager’s sign-in, then try again.");
// finding(QStringLiteral("clip.mov")) gives "Finding clip.mov…", which ends in the single ellipsis
// character rather than three dots; iconikStatus splits a similar sentence into findingBefore and
// findingAfter.
inline QString finding(const QString& name) {
    return QStringLiteral("Finding ") + name + QStringLiteral("…");
}
inline const QString checkingAccess = QStringLiteral("Checking NAS access…");
// The name goes in unquoted and unescaped, so a name with spaces reads as it is: "Revealed My
// Clip.mov in the file manager."
inline QString revealed(const QString& name) {
    return QStringLiteral("Revealed ") + name + QStringLiteral(" in the file manager.");
}
inline const QString connected = QStringLiteral("Connected. Your account can access PELK-NAS-1.");
// This says what gateBusy says in a different order: both ask for a reconnect in the file manager
// and allow a retry only after the earlier request ends.
inline const QString resolutionTimedOut = QStringLiteral(
    "The NAS is taking too long to respond. Check Wi-Fi or Tailscale and reconnect the share in the file "
    "manager. The system must finish the previous request before you can retry.");
inline const QString notMountedForTest = QStringLiteral(
    "The share isn’t mounted. Choose Connect to NAS; connect to Tailscale first if you’re away.");
// Of the two stop texts, only this one says a system request is still running; stopped mentions
// only the connection dialog.
inline const QString stoppedWhileWorking = QStringLiteral(
    "Stopped waiting. The system is still finishing the NAS request; you can retry once it returns.");
inline const QString stopped =
    QStringLiteral("Stopped waiting. You can also cancel any connection dialog in the file manager.");
// This is a char pointer, not a QString, and its curly apostrophe is several UTF-8 bytes, so it
// must become a QString through fromUtf8 rather than fromLatin1, as must any char-pointer text
// here carrying such characters.
inline constexpr const char* clipboardFailure = "Couldn’t copy the link to the clipboard. Please try again.";

// Open at login.
inline const QString installFirst =
    QStringLiteral("Install Pelk Link, open the installed copy, then turn on Open at login.");
// The reason follows the colon as given and no full stop is added. With autostartFolderNotCreated
// for a folder F it reads "Couldn’t change Open at login: The folder F could not be created."
inline QString loginChangeFailed(const QString& reason) {
    return QStringLiteral("Couldn’t change Open at login: ") + reason;
}
// The reasons of the autostart entry itself; the file system's own come as the system words them.
inline QString autostartFolderNotCreated(const QString& folder) {
    return QStringLiteral("The folder ") + folder + QStringLiteral(" could not be created.");
}
inline const QString notRegisteredAtLogin = QStringLiteral("Pelk Link is not registered to open at login.");
// This names the same settings page as openAtLoginApproval below, so a change of the page's name
// needs both.
inline const QString loginNeedsApproval =
    QStringLiteral("Allow Pelk Link in Tweaks → Startup Applications to finish enabling startup.");
inline const QString loginEnabled = QStringLiteral(
    "Pelk Link will start quietly when you sign in. Closing this window leaves it in the system tray.");
inline const QString loginOff = QStringLiteral(
    "Open at login is off. Closing this window leaves Pelk Link in the system tray until you quit.");

// Open panel and the connect alert.
inline const QString chooseTitle = QStringLiteral("Choose an item on PELK-NAS-1");
inline const QString choosePrompt = QStringLiteral("Copy Pelk Link");
inline const QString connectQuestion = QStringLiteral("Connect to PELK-NAS-1?");
// The name sits between two fixed sentences: connectExplanation("Edit.mov") reads "This link
// points to Edit.mov. Connect to the NAS to reveal it. …"
inline QString connectExplanation(const QString& name) {
    return QStringLiteral("This link points to ") + name +
           QStringLiteral(". Connect to the NAS to reveal it. If you are away, connect to Tailscale first.");
}
// Qt widgets such as QPushButton and QAction read a single & as a mnemonic marker, so where this
// labels one the & vanishes unless doubled; chooseItem and createAndCopy carry one too.
inline const QString connectAndReveal = QStringLiteral("Connect & Reveal");
inline const QString cancel = QStringLiteral("Cancel");

// Main window.
inline const QString tagline = QStringLiteral("A shortcut to the good stuff.");
inline const QString iconik = QStringLiteral("iconik…");
inline const QString development = QStringLiteral("Development");
inline const QString mounted = QStringLiteral("Mounted");
inline const QString notMounted = QStringLiteral("Not mounted");
inline const QString filesMenu = QStringLiteral("Files menu");
inline const QString enabled = QStringLiteral("Enabled");
inline const QString needsEnabling = QStringLiteral("Needs enabling");
// The capitals are in the text itself, not applied by styling, so rewriting it in lower case
// changes what is shown; iconikCaption is written the same way.
inline const QString caption = QStringLiteral("RIGHT CLICK. COPY. SHARE.");
inline const QString headline = QStringLiteral("Bring your team straight to the file.");
inline const QString intro = QStringLiteral(
    "Choose a file or folder on the NAS. We’ll copy a link with its name, ready to paste into Slack.");
inline const QString chooseItem = QStringLiteral("Choose item & copy link");
inline const QString openClipboardLink = QStringLiteral("Open link from clipboard");
inline const QString copyAgain = QStringLiteral("Copy again");
inline const QString reveal = QStringLiteral("Reveal");
inline const QString setUp = QStringLiteral("ONE-TIME SETUP");
inline const QString enableFilesMenu = QStringLiteral("Enable the Files menu");
inline const QString enableFilesMenuHelp = QStringLiteral(
    "Install the Pelk Link extension for Files and restart Files. Then right-click a NAS item.");
inline const QString openSettings = QStringLiteral("Open settings");
inline const QString checkConnection = QStringLiteral("Check your NAS connection");
inline const QString checkConnectionHelp =
    QStringLiteral("Same address in the office or on Tailscale. Your usual NAS permissions apply.");
inline const QString test = QStringLiteral("Test");
inline const QString connect = QStringLiteral("Connect");
inline const QString openAtLogin = QStringLiteral("Open at login");
inline const QString openAtLoginHelp =
    QStringLiteral("Start quietly when you sign in. Close this window to keep Pelk Link in the system tray.");
inline const QString openAtLoginApproval =
    QStringLiteral("Approval needed in Tweaks → Startup Applications. Turn on the switch to open settings.");
// The embedded \n splits the note into two lines wherever it is drawn as plain text; footerMaker
// does the same.
inline const QString footerNote = QStringLiteral(
    "Everyone opening a link needs Pelk Link installed.\nFiles stay on the NAS. Moving or renaming an item "
    "breaks its old link.");
inline const QString footerMaker = QStringLiteral("Pelk internal tool\nFor Linux");

// Menus and the tray.
inline const QString openPelkLink = QStringLiteral("Open Pelk Link…");
inline const QString about = QStringLiteral("About Pelk Link");
inline const QString quit = QStringLiteral("Quit Pelk Link");
inline const QString mainMenu = QStringLiteral("Main Menu");
inline const QString editCopy = QStringLiteral("Copy");
inline const QString editPaste = QStringLiteral("Paste");
inline const QString editSelectAll = QStringLiteral("Select All");
inline const QString editMenu = QStringLiteral("Edit");
// The two-argument arg fills both placeholders in one pass, so a % inside the version is not read
// as a marker: ("1.4", "212") gives "Version 1.4 (212)".
inline QString aboutVersion(const QString& version, const QString& build) {
    return QStringLiteral("Version %1 (%2)").arg(version, build);
}

// Start-up, on standard error, and the desktop's calls over D-Bus.
inline const QString noDisplay = QStringLiteral("Pelk Link needs a graphical session: no display found.");
// The reason is set mid-sentence in parentheses: "no address" gives "…could not reach the session
// bus (no address): it runs without…".
inline QString noSessionBus(const QString& reason) {
    return QStringLiteral("Pelk Link could not reach the session bus (") + reason +
           QStringLiteral(
               "): it runs without the check for another running copy, and links opened elsewhere "
               "won’t reach it.");
}
inline QString runningCopyUnreachable(const QString& reason) {
    return QStringLiteral("Pelk Link could not reach its running copy: ") + reason;
}
// arg puts the name inside typographic quotes: "quit" gives "…has no action “quit”."
inline QString noSuchAction(const QString& name) {
    return QStringLiteral("Pelk Link has no action “%1”.").arg(name);
}

// The iconik window.
inline const QString iconikTitle = QStringLiteral("Pelk Link + iconik");
inline const QString iconikTagline = QStringLiteral("From Files to your media library.");
inline const QString iconikConnected = QStringLiteral("Connected to iconik");
inline const QString iconikConnect = QStringLiteral("Connect your iconik account");
inline const QString iconikSignOut = QStringLiteral("Sign out");
inline const QString iconikSignIn = QStringLiteral("Sign in to iconik");
inline const QString mappingSetUp = QStringLiteral("Set up your NAS mapping");
inline const QString mappingVerified = QStringLiteral("NAS mapping verified · Settings");
inline const QString mappingHelp = QStringLiteral(
    "Use one file that exists on the NAS and in iconik to verify the connection. Your example is filled in "
    "below.");
inline const QString sampleAssetPlaceholder = QStringLiteral("iconik asset URL");
inline const QString samplePathPlaceholder = QStringLiteral("Path relative to PELK-NAS-1");
inline const QString mappingDiagnostics = QStringLiteral("Recorded file paths · diagnostics");
// An empty prefix shows as "/": useStorage("S", "") gives "Use storage S · /" and useStorage("S",
// "media") gives "Use storage S · media".
inline QString useStorage(const QString& storage, const QString& prefix) {
    return QStringLiteral("Use storage ") + storage + QStringLiteral(" · ") +
           (prefix.isEmpty() ? QStringLiteral("/") : prefix);
}
inline const QString verifyMapping = QStringLiteral("Verify NAS mapping");
inline QString mappingStorage(const QString& storage) {
    return QStringLiteral("Storage: ") + storage;
}
// A recorded file whose status iconik does not give.
inline const QString unknownFileStatus = QStringLiteral("unknown");
inline const QString iconikCaption = QStringLiteral("OPEN. COPY. SHARE.");
inline const QString iconikActionsHelp =
    QStringLiteral("Right-click an indexed NAS file in Files, or choose one here.");
inline const QString openInIconik = QStringLiteral("Open in iconik…");
inline const QString copyTeamLink = QStringLiteral("Copy team link…");
inline const QString createShareLink = QStringLiteral("Create share link…");
inline const QString continuePending = QStringLiteral("Continue with selected file");
inline const QString viewAsset = QStringLiteral("View asset");
inline const QString externalShare = QStringLiteral("EXTERNAL SHARE");
inline const QString externalShareHelp =
    QStringLiteral("Anyone with this link can view the shared asset, subject to your iconik sharing policy.");
inline const QString expiresAfter = QStringLiteral("Expires after");
// "1 day", not "1 days".
inline QString expiryDays(int days) {
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}
inline const QString allowOriginal = QStringLiteral("Allow original download");
inline const QString allowProxy = QStringLiteral("Allow proxy download");
inline const QString sharePasswordPlaceholder = QStringLiteral("Optional share password");
inline const QString createAndCopy = QStringLiteral("Create & Copy Link");
inline const QString iconikFooter = QStringLiteral(
    "Team links use the recipient’s iconik permissions. External links use the share settings you choose. "
    "Files are not uploaded by Pelk Link.");

// What the iconik window's status line says.
namespace iconikStatus {

inline constexpr const char* connect = "Connect your iconik account to open and share indexed NAS files.";
inline constexpr const char* cancelled = "Cancelled.";
inline constexpr const char* signingIn = "Finish signing in in your browser…";
inline constexpr const char* connected = "Connected to iconik. Verify the NAS mapping to continue.";
inline constexpr const char* signedOut = "Signed out of iconik on this computer.";

inline constexpr const char* sampleURLBefore = "Paste an ordinary https://";
inline constexpr const char* sampleURLAfter = "/asset/… URL.";
inline constexpr const char* checkingSample = "Checking the sample asset’s original file paths…";
inline constexpr const char* noMatch =
    "No indexed file matches the complete NAS path. Check the asset’s Files tab and NAS path; the mapping "
    "has not been changed.";
inline constexpr const char* ambiguous =
    "Multiple storages contain this path. Select the NAS storage below to verify it.";
inline constexpr const char* verifyingStorage = "Verifying this storage…";
inline constexpr const char* wrongAsset =
    "The NAS lookup did not return the expected asset. Mapping not saved.";
inline constexpr const char* verified = "NAS mapping verified. You can now use the iconik commands in Files.";

inline constexpr const char* busy = "Finish the current iconik action first.";
inline constexpr const char* verifyThenContinue = "Verify the NAS mapping, then choose Continue.";
inline constexpr const char* signInThenContinue =
    "Sign in to iconik, verify the NAS mapping, then choose Continue.";
// Unlike texts::finding, which returns a finished QString, these are bare fragments: with N
// between them they read "Finding N in iconik…". openedBefore/After and copiedBefore/After have
// the same shape.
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
// With L between them the text reads "Copied L. Paste the link …", because copiedAfter starts with
// the full stop that closes the value.
inline constexpr const char* copiedBefore = "Copied ";
inline constexpr const char* copiedAfter = ". Paste the link into Slack with Ctrl+V.";
inline constexpr const char* copyFailed = "The link is ready but couldn’t be copied. Choose Copy again.";

inline constexpr const char* chooseFileTitle = "Choose an indexed NAS file";

}  // namespace iconikStatus

// What the iconik sign-in, the keyring and the transport report.
namespace iconikSession {

inline constexpr const char* unexpectedResponse = "Unexpected response from iconik.";
// The transport's own words for a request that ran out of time.
inline constexpr const char* timedOut = "timed out";

// This ends with an open parenthesis and has no closing fragment here, so what follows it must
// supply the ")". The port appears only as text; nothing in this header ties it to a value in
// code.
inline constexpr const char* portInUse =
    "Couldn’t start the local sign-in callback. Port 49183 may be in use. Close any other Pelk Link "
    "sign-in and try again. (";
inline constexpr const char* browserFailed = "Couldn’t open your browser.";
inline constexpr const char* signInTimedOut = "Sign-in timed out. Please try again.";

inline constexpr const char* signInAlreadyOpen = "Sign-in is already open in your browser.";
inline constexpr const char* randomFailed = "Couldn’t start secure sign-in. Try again.";
// This pair wraps an HTTP status code: with 401 between them it reads "iconik sign-in failed (HTTP
// 401). Check the application’s callback…", and tokenStatusAfter brings the closing parenthesis.
inline constexpr const char* tokenStatusBefore = "iconik sign-in failed (HTTP ";
inline constexpr const char* tokenStatusAfter =
    "). Check the application’s callback and scopes, then try again.";
inline constexpr const char* signInFirst = "Sign in to iconik first.";
inline constexpr const char* freshSignIn = "Your iconik session needs a fresh sign-in. Please reconnect.";

// The label of the sign-in's record, as keyring managers list it.
inline constexpr const char* keyringLabel = "Pelk Link iconik sign-in";
// Each keyring message opens a parenthesis that its End fragment closes around the keyring's
// reason; only saveFailedEnd adds advice after it.
inline constexpr const char* readFailed = "Couldn’t read iconik sign-in from the keyring (";
inline constexpr const char* readFailedEnd = ").";
inline constexpr const char* saveFailed = "Couldn’t save iconik sign-in in the keyring (";
inline constexpr const char* saveFailedEnd = "). Please sign in again.";
inline constexpr const char* deleteFailed = "Couldn’t remove iconik sign-in from the keyring (";
inline constexpr const char* deleteFailedEnd = ").";

// The page the browser shows after the sign-in's redirect. Served byte for byte, its length included in
// the answer.
inline constexpr std::string_view callbackPage =
    "<!doctype html><html><meta charset='utf-8'><title>Pelk Link</title><body "
    "style='background:#F5F7FA;color:#132038;font:18px system-ui;padding:60px'><h1>Back to Pelk "
    "Link</h1><p>You "
    "can close this tab. Pelk Link is finishing your sign-in.</p></body></html>";

}  // namespace iconikSession

}  // namespace pelk::texts
