/*
 * Drives the main window and tray menu on the main thread: copying a file's link to the clipboard,
 * opening links by resolving them against the mounted shares, waiting for the share to mount, and
 * open at login. Resolutions go through `resolver_` one at a time; each gets a fresh id in
 * `operation_`, and gate, scheduler and desktop callbacks act only while their id is still
 * current. A resolution sets busy and status quietly and announces them after 150 ms or at its
 * end. Callbacks hold a QPointer, so an answer arriving after the model is gone does nothing.
 */
#include "app/model/AppModel.h"

#include "app/model/Alert.h"
#include "app/model/AppFailure.h"
#include "app/model/AppTexts.h"
#include "app/model/ClipboardText.h"
#include "app/model/ExtensionStatus.h"
#include "app/model/LoginItemService.h"
#include "app/model/MountSource.h"
#include "app/model/OpenPanel.h"
#include "app/model/Workspace.h"
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "core/link/RichClipboard.h"

#include <QPointer>
#include <algorithm>
#include <variant>

namespace pelk {
namespace {

// What a resolution hands back to the main thread: the item's URL or why it failed.
using Resolution = std::variant<Url, LinkError>;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// An empty text is a valid relative reference, but never a URL anyone meant to open.
std::optional<Url> parseURL(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return Url::parse(text);
}

// No URL holds spaces or control characters; anything else might be one.
bool couldBeURL(std::string_view text) {
    // Bytes up to 0x20 are the controls and space, and 0x7f is DEL; bytes from 0x80 up pass, so
    // UTF-8 text can qualify. "a b" fails on its space.
    return std::none_of(text.begin(), text.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// Lets different spellings of one folder compare equal: "/Applications/" and "/Applications/./"
// both become "/Applications", while "/" keeps its slash because the loop stops at one character.
std::string folderKey(const std::filesystem::path& folder) {
    std::string key = folder.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// Each std::exception becomes a LinkError value, so the completion callback gets a Resolution
// instead of an exception.
Resolution resolveOffMain(const PelkLink& link, const std::vector<ShareMount>& mounts) {
    try {
        return NAS::target(link, mounts);
    } catch (const LinkError& error) {
        return error;
    } catch (const std::exception& error) {
        // Anything else the file system throws still ends in the status line, not in a crash.
        return LinkError::unavailable(error.what());
    }
}

}  // namespace

AppModel::AppModel(AppServices services, QObject* parent)
    : QObject(parent), services_(services), status_(texts::firstCopy), resolver_(services.dispatch) {}

AppModel::~AppModel() = default;

void AppModel::showIconik() {
    if (showIconik_) showIconik_();
}

void AppModel::refresh() {
    refresh(!services_.mounts.mounts().empty());
}

void AppModel::refresh(bool mounted) {
    // Writes a field and emits its signal through the member pointer only when the value differs,
    // so a refresh that finds nothing new emits nothing.
    auto set = [this](bool& field, bool value, void (AppModel::*changed)()) {
        if (field == value) return;
        field = value;
        emit(this->*changed)();
    };
    set(mounted_, mounted, &AppModel::mountedChanged);
    set(extensionEnabled_, services_.extension.isEnabled(), &AppModel::extensionEnabledChanged);
    set(opensAtLogin_, services_.loginItems.status() == LoginItemStatus::enabled,
        &AppModel::opensAtLoginChanged);
    set(loginNeedsApproval_, services_.loginItems.status() == LoginItemStatus::requiresApproval,
        &AppModel::loginNeedsApprovalChanged);
}

void AppModel::chooseItem() {
    OpenPanelRequest request;
    request.title = texts::chooseTitle;
    request.prompt = texts::choosePrompt;
    request.canChooseFiles = true;
    request.canChooseDirectories = true;
    request.allowsMultipleSelection = false;
    // With at least one mount, the panel starts at the first mount's root.
    auto mounts = services_.mounts.mounts();
    if (!mounts.empty()) request.directory = mounts.front().root;

    QPointer<AppModel> self(this);
    // The QPointer drops an answer that arrives after the model is gone; a cancelled panel gives
    // no URL.
    services_.openPanel.present(request, [self](std::optional<Url> chosen) {
        if (self && chosen) self->copyItem(*chosen);
    });
}

void AppModel::copyItem(const Url& fileURL) {
    try {
        // The copied fields change only after the clipboard write has succeeded, so a failed copy
        // keeps showing the previous link.
        PelkLink link = NAS::link(fileURL, services_.mounts.mounts());
        Url url = link.url();
        std::string name = link.displayName();
        // A refused write becomes an AppFailure, caught below along with the rest, so its sentence
        // reaches the status line.
        if (!RichClipboard::write(url, name, services_.pasteboard)) throw AppFailure::clipboard();
        if (copiedName_ != fromStd(name)) {
            copiedName_ = fromStd(name);
            emit copiedNameChanged();
        }
        if (copiedURL_ != fromStd(url.string())) {
            copiedURL_ = fromStd(url.string());
            emit copiedURLChanged();
        }
        report(texts::copied, false);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()), true);
    }
    refresh();
}

void AppModel::copyAgain() {
    // Does nothing before the first successful copy; the stored URL string is parsed back, and an
    // unparsable one is ignored.
    if (!copiedName_) return;
    auto url = parseURL(copiedURL_.toStdString());
    if (!url) return;
    if (RichClipboard::write(*url, copiedName_->toStdString(), services_.pasteboard)) {
        report(texts::copied, false);
    } else {
        report(QString::fromUtf8(AppFailure::clipboard().what()), true);
    }
}

void AppModel::openCopiedLink() {
    if (auto url = parseURL(copiedURL_.toStdString())) openLink(*url);
}

void AppModel::openClipboardLink() {
    std::optional<QString> text = services_.clipboard.urlString();
    if (!text) text = services_.clipboard.plainString();
    // A URL-typed clipboard entry wins over plain text; trimming lets a URL between spaces parse,
    // and blank text becomes empty.
    const std::string trimmed = text.value_or(QString()).trimmed().toStdString();
    if (auto url = parseURL(trimmed)) {
        openLink(*url);
    } else if (trimmed.size() > UrlComponents::maxParseBytes && couldBeURL(trimmed)) {
        // Our parser stops at its size cap; such text still goes to link parsing, which reports
        // that the link is too long.
        openLink(trimmed);
    } else {
        report(texts::nothingToOpen, true);
    }
}

void AppModel::openLink(const Url& url) {
    openLink(std::string_view(url.string()));
}

void AppModel::openLink(std::string_view text) {
    // One question at a time: what arrives while the alert shows waits for its answer, in order.
    if (alertShowing_) {
        afterAlert_.emplace_back(text);
        return;
    }
    // While busy, the link is neither queued nor opened; only the window comes forward.
    if (busy_) {
        callShowWindow();
        return;
    }
    // A gate that is still running refuses new links with gateBusy, even after a cancel.
    if (resolver_.isRunning()) {
        report(texts::gateBusy, true);
        callShowWindow();
        return;
    }
    std::optional<PelkLink> link;
    try {
        link.emplace(PelkLink::fromString(text));
    } catch (const LinkError& error) {
        report(QString::fromUtf8(error.what()), true);
        callShowWindow();
        return;
    }
    std::vector<ShareMount> mounts = services_.mounts.mounts();
    // The user gets the connect question only when no mount exists; otherwise the link is resolved
    // and revealed at once.
    if (!mounts.empty()) {
        resolve(*link, true, std::move(mounts));
        return;
    }

    callShowWindow();
    AlertRequest request;
    request.message = texts::connectQuestion;
    request.informativeText = texts::connectExplanation(fromStd(link->displayName()));
    request.buttons = {texts::connectAndReveal, texts::cancel};
    QPointer<AppModel> self(this);
    // Set before present: an alert that answers synchronously clears the flag in its callback, and
    // setting it afterwards would undo that.
    alertShowing_ = true;
    services_.alert.present(request, [self, pending = *link](int button) {
        if (!self) return;
        self->alertShowing_ = false;
        // Only the first button, connectAndReveal, connects; other buttons and -1 cancel. When
        // connect sets busy_, the queued links replayed next only bring the window forward.
        if (button == 0) self->connect(pending);
        self->openAfterAlert();
    });
}

void AppModel::openAfterAlert() {
    // Stops as soon as a replayed link shows another alert; the rest of the queue waits for that
    // alert's answer.
    while (!alertShowing_ && !afterAlert_.empty()) {
        const std::string text = std::move(afterAlert_.front());
        afterAlert_.pop_front();
        openLink(std::string_view(text));
    }
}

void AppModel::connect(std::optional<PelkLink> thenReveal) {
    // Ignored while busy and refused with gateBusy while a resolution runs; in both cases
    // thenReveal is dropped.
    if (busy_) return;
    if (refuseWhileGateRuns()) return;
    setBusy(true);
    report(texts::waitingForMount, false);

    // The wait starts with the request: connecting may take the desktop a while to answer (a file
    // manager starting, a mount being tried), and the mount may appear before it does.
    connectDeadline_ = services_.scheduler.now() + mountWait;
    pendingLink_ = std::move(thenReveal);
    mountTimer_.reset();
    mountTimer_ = services_.scheduler.repeat(pollInterval, [this] { pollConnection(); });
    // Numbers this request; an empty mountTimer_ when the answer arrives means the wait has
    // already ended by mount, timeout or cancel.
    const quint64 wait = ++connectAttempt_;
    QPointer<AppModel> self(this);
    services_.workspace.connect(NAS::connectionURL(), [self, wait](bool accepted) {
        // Only a refusal of the wait still running counts; the mount may already be there.
        if (!self || accepted || self->connectAttempt_ != wait || !self->mountTimer_) return;
        self->stopWaiting();
        self->report(texts::connectRefused(fromStd(NAS::connectionURL().string())), true);
    });
}

void AppModel::pollConnection() {
    std::vector<ShareMount> mounts = services_.mounts.mounts();
    refresh(!mounts.empty());
    if (mounted_) {
        mountTimer_.reset();
        // Busy is cleared before testConnection, which returns early while busy_ is set, so
        // otherwise the test would never start.
        setBusy(false);
        // Moving out of an engaged optional leaves it engaged, so the reset is what actually
        // clears the field.
        std::optional<PelkLink> pending = std::move(pendingLink_);
        pendingLink_.reset();
        if (pending) {
            resolve(*pending, true, std::move(mounts));
        } else {
            testConnection();
        }
    } else if (services_.scheduler.now() > connectDeadline_) {
        stopWaiting();
        report(texts::mountTimedOut, true);
    }
}

void AppModel::testConnection() {
    if (busy_) return;
    if (refuseWhileGateRuns()) return;
    std::vector<ShareMount> mounts = services_.mounts.mounts();
    if (mounts.empty()) {
        refresh(false);
        report(texts::notMountedForTest, true);
        return;
    }
    // Resolves a link made from an empty string, without reveal: a found Url reports connected,
    // and a LinkError shows its message.
    resolve(PelkLink(std::string()), false, std::move(mounts));
}

void AppModel::resolve(const PelkLink& link, bool reveal, std::vector<ShareMount> mounts) {
    if (refuseWhileGateRuns()) return;
    // operation_ is what the gate's callback and both timers compare against, and
    // latestResolution_ is what the reveal's tell compares against; a cancel or timeout resets
    // operation_, which voids a late result.
    const QUuid op = QUuid::createUuid();
    operation_ = op;
    latestResolution_ = op;
    // Set now, announced later: a quick open repaints the window once, after the reveal.
    setUnannounced(true, reveal ? texts::finding(fromStd(link.displayName())) : texts::checkingAccess);

    QPointer<AppModel> self(this);
    // The work copies the link and takes the mount table, so it owns everything it reads.
    resolver_.start<Resolution>([link, mounts = std::move(mounts)] { return resolveOffMain(link, mounts); },
                                [self, op, reveal, link](Resolution result) {
                                    if (!self || self->operation_ != op) return;
                                    self->operation_.reset();
                                    const Url* item = std::get_if<Url>(&result);
                                    if (item && reveal) {
                                        self->revealFirst(op, *item, link);
                                        return;
                                    }
                                    self->setBusy(false);
                                    if (item) {
                                        // Just found on the share: it is mounted, without reading the table
                                        // again.
                                        self->refresh(true);
                                        self->report(texts::connected, false);
                                    } else {
                                        self->refresh();
                                        self->report(QString::fromUtf8(std::get<LinkError>(result).what()),
                                                     true);
                                        self->callShowWindow();
                                    }
                                    self->announceResolution();
                                });
    // Example: a result after 40 ms announces once from the callback, and this timer then finds
    // operation_ reset; a result after 2 s lets this timer show busy and the status at 150 ms, and
    // the outcome follows as further changes.
    services_.scheduler.after(quietResolution, [self, op] {
        if (self && self->operation_ == op) self->announceResolution();
    });
    services_.scheduler.after(resolutionTimeout, [self, op] {
        if (self) self->resolutionTimedOut(op);
    });
}

void AppModel::revealFirst(const QUuid& op, const Url& item, const PelkLink& link) {
    setUnannounced(false, texts::revealed(fromStd(link.displayName())));
    // The window hears of it once the file manager has taken the item: repainting at once would compete
    // with the bus and the file manager for the processor, and the item would show later.
    QPointer<AppModel> self(this);
    auto tell = [self, op] {
        // Told already, or a later resolution tells the window its own outcome.
        if (!self || self->latestResolution_ != op) return;
        self->latestResolution_ = QUuid();
        // Just found on the share: it is mounted, without reading the table again.
        self->refresh(true);
        self->announceResolution();
    };
    // Whichever comes first, the file manager's answer or the 100 ms timer, tells the window; the
    // other finds latestResolution_ cleared and returns.
    services_.workspace.reveal(item, tell);
    services_.scheduler.after(revealAnswerWait, tell);
}

void AppModel::resolutionTimedOut(const QUuid& op) {
    if (operation_ != op) return;
    // If the gate still runs after delivery is cancelled, new resolutions get gateBusy until it
    // ends.
    resolver_.cancelDelivery();
    operation_.reset();
    announceResolution();
    setBusy(false);
    report(texts::resolutionTimedOut, true);
    callShowWindow();
}

void AppModel::cancelWaiting() {
    // Resetting operation_ voids the pending result, the quiet announcement and the timeout.
    operation_.reset();
    announceResolution();
    resolver_.cancelDelivery();
    stopWaiting();
    if (resolver_.isRunning()) {
        report(texts::stoppedWhileWorking, false);
    } else {
        report(texts::stopped, false);
    }
}

bool AppModel::refuseWhileGateRuns() {
    // Only one resolution runs at a time; true tells the caller to stop.
    if (!resolver_.isRunning()) return false;
    report(texts::gateBusy, true);
    return true;
}

void AppModel::stopWaiting() {
    mountTimer_.reset();
    pendingLink_.reset();
    setBusy(false);
}

void AppModel::setOpenAtLogin(bool on) {
    LoginItemService& service = services_.loginItems;
    if (!on) {
        finishLoginChange(service.unregisterItem());
        return;
    }
    // Turning on requires the program to be in an accepted folder, with both compared through
    // folderKey.
    if (!installedInAcceptedFolder()) {
        report(texts::installFirst, true);
        refresh();
        return;
    }
    switch (service.status()) {
        case LoginItemStatus::requiresApproval:
            service.openSettings();
            finishLoginChange(std::nullopt);
            return;
        case LoginItemStatus::enabled:
            finishLoginChange(std::nullopt);
            return;
        case LoginItemStatus::notRegistered:
        case LoginItemStatus::notFound:
            break;
    }
    finishLoginChange(service.registerItem());
}

void AppModel::finishLoginChange(const std::optional<std::string>& failure) {
    // Refreshes first, so the message matches the status just read back from the service rather
    // than the earlier one.
    refresh();
    if (failure) {
        report(texts::loginChangeFailed(fromStd(*failure)), true);
    } else if (loginNeedsApproval_) {
        report(texts::loginNeedsApproval, false);
        services_.loginItems.openSettings();
    } else if (opensAtLogin_) {
        report(texts::loginEnabled, false);
    } else {
        report(texts::loginOff, false);
    }
}

bool AppModel::installedInAcceptedFolder() const {
    // lexically_normal never touches the disk, so a folder reached through a symlink is compared
    // by its spelled path.
    const std::string program = folderKey(services_.loginItems.programFolder());
    for (const auto& folder : services_.loginItems.acceptedFolders()) {
        if (folderKey(folder) == program) return true;
    }
    return false;
}

void AppModel::enableExtension() {
    services_.extension.showManagementInterface();
}

void AppModel::report(const QString& status, bool isError) {
    if (status_ != status) {
        status_ = status;
        emit statusChanged();
    }
    if (isError_ != isError) {
        isError_ = isError;
        emit isErrorChanged();
    }
}

void AppModel::announceResolution() {
    // Emits all three signals once per resolution, even for unchanged values, since the views were
    // never told of the quiet changes.
    if (!unannounced_) return;
    unannounced_ = false;
    emit busyChanged();
    emit statusChanged();
    emit isErrorChanged();
}

void AppModel::setUnannounced(bool busy, const QString& status) {
    busy_ = busy;
    status_ = status;
    isError_ = false;
    unannounced_ = true;
}

void AppModel::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged();
}

void AppModel::callShowWindow() {
    if (showWindow_) showWindow_();
}

}  // namespace pelk
