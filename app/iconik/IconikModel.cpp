/*
 * Backs the window's iconik integration: signing in and out, checking which storage mapping turns
 * a NAS path into an iconik asset, and acting on one file (open, copy a link, share). Long-running
 * work goes through `perform`, which allows one operation at a time. It tags the operation with a
 * fresh id and a cancellation token, and `finish` applies the outcome only if that id is still
 * current. `cancel` replaces the id, so a late result from the cancelled work is ignored. The
 * coroutines call `stayCurrent` after every await. A verified mapping is persisted in QSettings
 * and restored at construction.
 */
#include "app/iconik/IconikModel.h"

#include "app/model/AppTexts.h"
#include "app/model/MountSource.h"
#include "app/model/OpenPanel.h"
#include "app/model/Workspace.h"
#include "core/iconik/IconikAsset.h"
#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikTransportError.h"
#include "core/iconik/UuidText.h"
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "core/link/PelkLink.h"
#include "core/link/RichClipboard.h"
#include "core/link/UrlComponents.h"

#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <cctype>
#include <exception>

namespace pelk {
namespace Text = texts::iconikStatus;

namespace {

// A sample path copied on a Mac begins with the share's mount point there.
constexpr std::string_view macMountPrefix = "/Volumes/PELK-NAS-1/";

// Shorthand used throughout for turning UTF-8 std::string values into QString.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Asset ids are compared and built in lower case, so a sample id typed in upper case still
// matches.
std::string lower(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

std::string webHost() {
    const std::string origin = IconikOAuth::webOrigin();
    return origin.substr(origin.find("://") + 3);
}

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IconikCancelled&) {
        return true;
    } catch (const IconikTransportError& transport) {
        // A transport error counts as a cancellation only when its code says so; any other code is
        // reported as an error.
        return transport.code() == IconikTransportError::cancelled;
    } catch (...) {
        return false;
    }
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IconikFailure& failure) {
        return text(failure.message());
    } catch (const LinkError& failure) {
        return text(failure.errorDescription());
    } catch (const IconikTransportError& transport) {
        // The network stack's own description, as the desktop words it; the code is for diagnostics.
        return transport.detail().empty() ? QString::fromUtf8(transport.what()) : text(transport.detail());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        // Reached only for exceptions that do not derive from std::exception.
        return QString::fromUtf8(texts::iconikSession::unexpectedResponse);
    }
}

// Work goes on only while its operation is still wanted.
void stayCurrent(const std::shared_ptr<IconikCancellation>& cancellation) {
    // Called after each await, so work that was cancelled or replaced stops before it changes the
    // model's state.
    if (cancellation->isCancelled()) throw IconikCancelled();
}

// The asset identifier of an ordinary asset page URL on the iconik web host, as written; none for
// anything else.
std::optional<std::string> sampleAssetID(const std::string& sample) {
    const std::optional<UrlComponents> url = UrlComponents::parse(sample);
    if (!url) return std::nullopt;
    if (url->scheme != "https" || url->host != webHost()) return std::nullopt;
    if (url->user || url->password || url->port || url->queryItems || url->fragment) return std::nullopt;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces are skipped, so both "/asset/<id>" and "/asset/<id>/" split into ["asset",
    // "<id>"]. After the last piece, `start` passes the path's size and the loop ends.
    while (start <= url->path.size()) {
        std::size_t end = url->path.find('/', start);
        if (end == std::string::npos) end = url->path.size();
        if (end > start) pieces.push_back(url->path.substr(start, end - start));
        start = end + 1;
    }
    if (pieces.size() != 2 || pieces[0] != "asset" || !uuidText::isValid(pieces[1])) return std::nullopt;
    return pieces[1];
}

std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // For example, "Projects/Example/Interview.mov" gives "Interview.mov"; a path with no slash is
    // returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

IconikModel::IconikModel(Services services, Options options, QObject* parent)
    : QObject(parent),
      services_(services),
      options_(std::move(options)),
      status_(QString::fromUtf8(Text::connect)),
      sampleAsset_(text(IconikOAuth::webOrigin() + "/asset/3f2b8c1e-7d4a-4e6b-9c05-1a2b3c4d5e6f")),
      samplePath_(QStringLiteral("Projects/Example/Interview.mov")) {
    IconikSession::Options sessionOptions;
    sessionOptions.origin = options_.origin;
    sessionOptions.openBrowser = options_.openBrowser;
    // The session is created before `restoreMapping`, and before `client()` is ever called,
    // because the client is bound to it.
    session_ = std::make_unique<IconikSession>(services_.http, services_.tokens, services_.scheduler,
                                               std::move(sessionOptions));
    restoreMapping();
}

IconikModel::~IconikModel() {
    // Stops running work from going on against a destroyed model.
    if (task_) task_->cancel();
}

// Properties the window edits.

void IconikModel::setSampleAsset(const QString& value) {
    if (sampleAsset_ == value) return;
    sampleAsset_ = value;
    emit sampleAssetChanged();
}

void IconikModel::setSamplePath(const QString& value) {
    if (samplePath_ == value) return;
    samplePath_ = value;
    emit samplePathChanged();
}

void IconikModel::setDays(int value) {
    if (days_ == value) return;
    days_ = value;
    emit daysChanged();
}

void IconikModel::setOriginalDownload(bool on) {
    if (originalDownload_ == on) return;
    originalDownload_ = on;
    emit originalDownloadChanged();
}

void IconikModel::setProxyDownload(bool on) {
    if (proxyDownload_ == on) return;
    proxyDownload_ = on;
    emit proxyDownloadChanged();
}

void IconikModel::setPassword(const QString& value) {
    if (password_ == value) return;
    password_ = value;
    emit passwordChanged();
}

// The operation runner.

void IconikModel::perform(const QString& statusText, bool cancellable, Work work) {
    // While an operation runs, further requests are ignored silently; `run` is the caller that
    // reports "busy".
    if (busy_) return;
    const QUuid id = QUuid::createUuid();
    operation_ = id;
    task_ = std::make_shared<IconikCancellation>();
    setBusy(true);
    setCanCancel(cancellable);
    report(statusText, false);
    // The id is captured here, before the work starts, so `finish` can tell whether this operation
    // is still the current one.
    finish(id, work(task_));
}

QCoro::Task<void> IconikModel::finish(QUuid id, QCoro::Task<void> work) {
    QPointer<IconikModel> self(this);
    std::exception_ptr error;
    try {
        co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    // A cancelled or replaced operation has already handed the state on.
    if (!self || operation_ != id) co_return;
    if (error) {
        if (isCancellation(error)) {
            report(QString::fromUtf8(Text::cancelled), false);
        } else {
            report(messageOf(error), true);
        }
    }
    setBusy(false);
    setCanCancel(false);
    // The signed-in state is re-read from the session after every operation, because an error may
    // have ended the session.
    setSignedIn(session_->signedIn());
    task_.reset();
}

void IconikModel::cancel() {
    // Operations started with `cancellable` false, such as creating a share, cannot be
    // interrupted.
    if (!canCancel_) return;
    // A new id makes the pending `finish` see its operation as replaced.
    operation_ = QUuid::createUuid();
    if (task_) task_->cancel();
    task_.reset();
    // Also ends a sign-in that is waiting for the browser, which the cancellation token alone
    // would not wake.
    session_->cancelLogin();
    setBusy(false);
    setCanCancel(false);
    report(QString::fromUtf8(Text::cancelled), false);
}

// Sign-in.

void IconikModel::load() {
    loadSession();
}

QCoro::Task<void> IconikModel::loadSession() {
    QPointer<IconikModel> self(this);
    try {
        co_await session_->load();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A cancelled load stays silent; other failures are shown, but only if the model still
        // exists.
        if (self && !isCancellation(error)) report(messageOf(error), true);
        co_return;
    }
    if (self) setSignedIn(session_->signedIn());
}

void IconikModel::signIn() {
    perform(QString::fromUtf8(Text::signingIn), true,
            [this](Cancellation cancellation) { return signInWork(std::move(cancellation)); });
}

QCoro::Task<void> IconikModel::signInWork(Cancellation cancellation) {
    co_await session_->signIn();
    // If the user cancelled while the browser was open, the session result is not shown as
    // connected.
    stayCurrent(cancellation);
    setSignedIn(true);
    report(QString::fromUtf8(Text::connected), false);
}

void IconikModel::signOut() {
    // Sign-out is refused while an operation runs, so it cannot race that operation's use of the
    // session.
    if (busy_) return;
    signOutSession();
}

QCoro::Task<void> IconikModel::signOutSession() {
    QPointer<IconikModel> self(this);
    try {
        co_await session_->signOut();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) report(messageOf(error), true);
        co_return;
    }
    if (!self) co_return;
    setSignedIn(false);
    setPending(std::nullopt);
    setAssetID(std::nullopt);
    setShareReady(false);
    setCopiedURL(std::nullopt);
    report(QString::fromUtf8(Text::signedOut), false);
}

// The NAS mapping.

std::string IconikModel::sharePath(std::string path) const {
    // For example, "/Volumes/PELK-NAS-1/Projects/a.mov" becomes "Projects/a.mov".
    if (path.starts_with(macMountPrefix)) return path.substr(macMountPrefix.size());
    // A path copied from a Linux file manager begins with the local mount point of the share.
    for (const ShareMount& mount : NAS::approvedMounts(services_.mounts.mounts())) {
        std::optional<std::string> root = mount.root.filePath();
        if (!root || root->empty()) continue;
        // A root of "/mnt/nas" becomes "/mnt/nas/", so "/mnt/nas/Projects/x" gives "Projects/x"
        // and "/mnt/nas2/x" does not match. A root of "/" is skipped so it cannot strip every
        // absolute path.
        if (root->back() != '/') *root += '/';
        if (*root != "/" && path.starts_with(*root)) return path.substr(root->size());
    }
    return path;
}

void IconikModel::verifyMapping() {
    const std::optional<std::string> assetID = sampleAssetID(sampleAsset_.trimmed().toStdString());
    // A malformed sample is reported immediately, and no operation starts.
    if (!assetID) {
        report(QString::fromUtf8(Text::sampleURLBefore) + text(webHost()) +
                   QString::fromUtf8(Text::sampleURLAfter),
               true);
        return;
    }
    std::string path = sharePath(samplePath_.trimmed().toStdString());
    perform(QString::fromUtf8(Text::checkingSample), true,
            [this, path = std::move(path), assetID = *assetID](Cancellation cancellation) {
                return verifyWork(path, assetID, std::move(cancellation));
            });
}

QCoro::Task<void> IconikModel::verifyWork(std::string path, std::string assetID, Cancellation cancellation) {
    // Constructing the link first makes an unusable path fail before any network request is made.
    const PelkLink checked(path);
    co_await client().asset(assetID, cancellation);
    stayCurrent(cancellation);
    const std::vector<IconikFile> files = co_await client().files(assetID, cancellation);
    stayCurrent(cancellation);

    QStringList entries;
    // At most `maxDetailFiles` entries are listed, but every file is still tried as a mapping
    // below.
    for (std::size_t i = 0; i < files.size() && i < maxDetailFiles; ++i) {
        const IconikFile& file = files[i];
        const QString status = file.status() ? text(*file.status()) : texts::unknownFileStatus;
        entries.append(texts::mappingStorage(text(file.storage_id())) + QStringLiteral(" · ") + status +
                       QLatin1Char('\n') + text(file.directory_path()) + QLatin1Char('/') +
                       text(file.original_name()));
    }
    setMappingDetails(entries.join(QStringLiteral("\n\n")));

    std::vector<IconikMapping> list;
    for (const IconikFile& file : files) {
        try {
            IconikMapping inferred = IconikMapping::infer(file, checked.relativePath());
            // Identical mappings inferred from several files collapse into one candidate.
            if (std::find(list.begin(), list.end(), inferred) == list.end())
                list.push_back(std::move(inferred));
        } catch (const std::exception&) {
            // A file that cannot be this item names no mapping.
        }
    }
    if (list.empty()) throw IconikFailure(Text::noMatch);

    // The checked sample is kept so that a later `chooseMapping` validates the same path and asset
    // that produced the candidates.
    verifiedPath_ = path;
    verifiedAsset_ = assetID;
    // Several candidates are offered for the user to choose from, and nothing is stored. A single
    // candidate is validated at once.
    if (list.size() > 1) {
        setCandidates(std::move(list));
        report(QString::fromUtf8(Text::ambiguous), false);
        co_return;
    }
    setCandidates({});
    co_await validateMapping(list.front(), path, assetID, cancellation);
}

void IconikModel::chooseMapping(const IconikMapping& chosen) {
    // A choice answers the verification that offered the candidates, with the sample it checked.
    if (candidates_.empty()) return;
    perform(QString::fromUtf8(Text::verifyingStorage), true,
            [this, chosen, path = verifiedPath_, assetID = verifiedAsset_](Cancellation cancellation) {
                return validateMapping(chosen, path, assetID, std::move(cancellation));
            });
}

QCoro::Task<void> IconikModel::validateMapping(IconikMapping candidate, std::string path, std::string assetID,
                                               Cancellation cancellation) {
    const IconikAsset found = co_await client().lookup(path, candidate, cancellation);
    stayCurrent(cancellation);
    // A candidate is accepted only if looking up the sample path through it leads back to the
    // sample's own asset, compared case-insensitively.
    if (lower(found.id) != lower(assetID)) throw IconikFailure(Text::wrongAsset);
    // It is persisted before the in-memory mapping is replaced; a failed validation throws above
    // and changes neither.
    store(candidate);
    setMapping(candidate);
    setCandidates({});
    report(QString::fromUtf8(Text::verified), false);
}

void IconikModel::store(const IconikMapping& verified) {
    QSettings settings(QStringLiteral("Pelk"), QStringLiteral("PelkLink"));
    // Stored as JSON text, which `restoreMapping` parses back.
    settings.setValue(QString::fromLatin1(mappingKey), QByteArray::fromStdString(verified.toJson().dump()));
    settings.sync();
}

void IconikModel::restoreMapping() {
    const QSettings settings(QStringLiteral("Pelk"), QStringLiteral("PelkLink"));
    const QVariant stored = settings.value(QString::fromLatin1(mappingKey));
    if (!stored.isValid()) return;
    try {
        // Unreadable stored JSON leaves `mapping_` empty, so actions ask for verification again.
        mapping_ = IconikMapping::fromJson(nlohmann::json::parse(stored.toByteArray().toStdString()));
    } catch (const std::exception&) {
        // Left as it is; the next verified mapping replaces it.
    }
}

IconikClient& IconikModel::client() {
    // Created on first use, after the session exists; it is kept for the model's lifetime.
    if (!client_) {
        IconikClient::Options clientOptions;
        clientOptions.origin = options_.origin;
        client_ = std::make_unique<IconikClient>(*session_, services_.http, std::move(clientOptions));
    }
    return *client_;
}

// Actions on one file.

void IconikModel::handle(const QString& url) {
    // The window is shown even when the URL turns out to be invalid, so the error is visible.
    if (showWindow_) showWindow_();
    std::optional<IconikAction> action;
    try {
        action.emplace(IconikAction::fromString(url.toStdString()));
    } catch (...) {
        report(messageOf(std::current_exception()), true);
        return;
    }
    run(*action);
}

void IconikModel::run(const IconikAction& action) {
    if (busy_) {
        report(QString::fromUtf8(Text::busy), true);
        return;
    }
    // Only the newest request proceeds after the session reload; an earlier request whose attempt
    // id has been replaced returns silently.
    runAttempt_ = QUuid::createUuid();
    runAfterLoading(action, runAttempt_);
}

QCoro::Task<void> IconikModel::runAfterLoading(IconikAction action, QUuid attempt) {
    QPointer<IconikModel> self(this);
    // A sign-in made or removed elsewhere is seen first.
    co_await loadSession();
    if (!self || runAttempt_ != attempt) co_return;
    // Checked again because an operation may have started while the session was loading.
    if (busy_) {
        report(QString::fromUtf8(Text::busy), true);
        co_return;
    }
    if (!signedIn_ || !mapping_) {
        // The action is kept so that `continuePending` can run it once sign-in or verification is
        // done.
        setPending(action);
        report(QString::fromUtf8(signedIn_ ? Text::verifyThenContinue : Text::signInThenContinue), false);
        co_return;
    }
    start(action);
}

void IconikModel::start(const IconikAction& action) {
    setPending(std::nullopt);
    setShareReady(false);
    setAssetID(std::nullopt);
    setCopiedURL(std::nullopt);
    // Clears what remains of a previous file's share form, so it cannot reach the new file.
    setPassword(QString());
    setSelectedName(text(lastComponent(action.path())));
    selectedPath_ = text(action.path());
    perform(QString::fromUtf8(Text::findingBefore) + selectedName_ + QString::fromUtf8(Text::findingAfter),
            true, [this, action, current = *mapping_](Cancellation cancellation) {
                return actionWork(action, current, std::move(cancellation));
            });
}

QCoro::Task<void> IconikModel::actionWork(IconikAction action, IconikMapping current,
                                          Cancellation cancellation) {
    const IconikAsset asset = co_await client().lookup(action.path(), current, cancellation);
    stayCurrent(cancellation);
    setAssetID(text(asset.id));
    const Url page = assetURL(asset.id);
    switch (action.kind()) {
        case IconikAction::Kind::open:
            if (!services_.workspace.open(page)) throw IconikFailure(Text::browserRefused);
            report(
                QString::fromUtf8(Text::openedBefore) + selectedName_ + QString::fromUtf8(Text::openedAfter),
                false);
            break;
        case IconikAction::Kind::copy:
            copy(page);
            break;
        case IconikAction::Kind::share:
            // Each share form starts at 7 days with both downloads off, whatever the previous
            // share used.
            setDays(7);
            setOriginalDownload(false);
            setProxyDownload(false);
            setShareReady(true);
            report(QString::fromUtf8(Text::shareOptions), false);
            break;
    }
}

void IconikModel::continuePending() {
    if (pending_) run(*pending_);
}

void IconikModel::chooseFile(IconikAction::Kind kind) {
    OpenPanelRequest request;
    request.title = QString::fromUtf8(Text::chooseFileTitle);
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    const std::vector<ShareMount> mounts = NAS::approvedMounts(services_.mounts.mounts());
    // The dialog opens at the first approved share mount, if there is one.
    if (!mounts.empty()) request.directory = mounts.front().root;

    QPointer<IconikModel> self(this);
    services_.openPanel.present(request, [self, kind](std::optional<Url> chosen) {
        if (!self || !chosen) return;
        std::optional<IconikAction> action;
        try {
            // Throws for a file outside an approved mount; that error is shown and nothing runs.
            const PelkLink link = NAS::link(*chosen, self->services_.mounts.mounts());
            action.emplace(kind, link.relativePath());
        } catch (...) {
            self->report(messageOf(std::current_exception()), true);
            return;
        }
        self->run(*action);
    });
}

Url IconikModel::assetURL(const std::string& assetID) const {
    // Only a valid UUID is turned into a page address, and it is lower-cased there.
    if (!uuidText::isValid(assetID)) throw LinkError(LinkError::Code::invalidLink);
    std::optional<Url> url = Url::parse(IconikOAuth::webOrigin() + "/asset/" + lower(assetID));
    if (!url) throw LinkError(LinkError::Code::invalidLink);
    return *url;
}

void IconikModel::copy(const Url& url) {
    // Kept before the clipboard is touched, so that Copy again can retry.
    setCopiedURL(url);
    // If the write fails, the URL stays set and an error is thrown, so Copy again can retry it.
    if (!RichClipboard::write(url, selectedName_.toStdString(), services_.pasteboard)) {
        throw IconikFailure(Text::copyFailed);
    }
    report(QString::fromUtf8(Text::copiedBefore) + selectedName_ + QString::fromUtf8(Text::copiedAfter),
           false);
}

void IconikModel::copyAgain() {
    if (!copiedURL_) return;
    try {
        copy(*copiedURL_);
    } catch (...) {
        report(messageOf(std::current_exception()), true);
    }
}

void IconikModel::openAsset() {
    if (!assetID_) return;
    std::optional<Url> page;
    try {
        page.emplace(assetURL(assetID_->toStdString()));
    } catch (const std::exception&) {
        return;
    }
    services_.workspace.open(*page);
}

void IconikModel::createShare() {
    // Every guard must hold, which means a share action has found its asset under the current
    // mapping.
    if (!shareReady_ || !assetID_ || !selectedPath_ || !mapping_) return;
    // The options as they are now: later edits in the window do not reach the request.
    IconikShareOptions options(days_, originalDownload_, proxyDownload_, password_.toStdString());
    // Not cancellable: once the share request is sent, the operation runs to its end.
    perform(QString::fromUtf8(Text::creatingShare), false,
            [this, path = selectedPath_->toStdString(), current = *mapping_,
             assetID = assetID_->toStdString(), options = std::move(options)](Cancellation cancellation) {
                return shareWork(path, current, assetID, options, std::move(cancellation));
            });
}

QCoro::Task<void> IconikModel::shareWork(std::string path, IconikMapping current, std::string assetID,
                                         IconikShareOptions options, Cancellation cancellation) {
    const IconikAsset found = co_await client().lookup(path, current, cancellation);
    stayCurrent(cancellation);
    // The path is looked up again, so a share is never created for a different asset than the one
    // that was shown.
    if (lower(found.id) != lower(assetID)) throw IconikFailure(Text::assetChanged);
    const Url url = co_await client().share(assetID, std::move(options), cancellation);
    stayCurrent(cancellation);
    setShareReady(false);
    setPassword(QString());
    // The new share link goes straight to the clipboard, and the share form is closed and its
    // password cleared.
    copy(url);
}

// Change notification.

void IconikModel::report(const QString& value, bool error) {
    // Status text and error flag change independently, each with its own signal, and only when its
    // value actually changes.
    if (status_ != value) {
        status_ = value;
        emit statusChanged();
    }
    if (isError_ != error) {
        isError_ = error;
        emit isErrorChanged();
    }
}

void IconikModel::setSignedIn(bool on) {
    if (signedIn_ == on) return;
    signedIn_ = on;
    emit signedInChanged();
}

void IconikModel::setBusy(bool on) {
    if (busy_ == on) return;
    busy_ = on;
    emit busyChanged();
}

void IconikModel::setCanCancel(bool on) {
    if (canCancel_ == on) return;
    canCancel_ = on;
    emit canCancelChanged();
}

void IconikModel::setMapping(std::optional<IconikMapping> value) {
    if (mapping_ == value) return;
    mapping_ = std::move(value);
    emit mappingChanged();
}

void IconikModel::setMappingDetails(const QString& value) {
    if (mappingDetails_ == value) return;
    mappingDetails_ = value;
    emit mappingDetailsChanged();
}

void IconikModel::setCandidates(std::vector<IconikMapping> list) {
    if (candidates_ == list) return;
    candidates_ = std::move(list);
    emit candidatesChanged();
}

void IconikModel::setSelectedName(const QString& value) {
    if (selectedName_ == value) return;
    selectedName_ = value;
    emit selectedNameChanged();
}

void IconikModel::setAssetID(std::optional<QString> value) {
    if (assetID_ == value) return;
    assetID_ = std::move(value);
    emit assetIDChanged();
}

void IconikModel::setShareReady(bool on) {
    if (shareReady_ == on) return;
    shareReady_ = on;
    emit shareReadyChanged();
}

void IconikModel::setCopiedURL(std::optional<Url> value) {
    // Values are compared by their string forms; the new value is always stored, but the signal is
    // emitted only on a change.
    const bool same =
        copiedURL_.has_value() == value.has_value() && (!value || copiedURL_->string() == value->string());
    copiedURL_ = std::move(value);
    if (!same) emit copiedURLChanged();
}

void IconikModel::setPending(std::optional<IconikAction> action) {
    if (pending_ == action) return;
    pending_ = std::move(action);
    emit pendingChanged();
}

}  // namespace pelk
