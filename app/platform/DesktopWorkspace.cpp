#include "app/platform/DesktopWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace pelk {
namespace {

constexpr int showItemsTimeoutMs = 5000;
// A file manager started by the bus may take a while before it answers.
constexpr int showFoldersTimeoutMs = 15000;
// As long as the model waits for the mount; a mount still trying after that is of no use.
constexpr int mountTimeoutMs = 60000;

// The startup id lets the file manager's window come forward; an empty one is allowed.
QDBusMessage fileManagerCall(const QString& method, const QUrl& target, const QString& startupId) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{target.toString(QUrl::FullyEncoded)} << startupId;
    return call;
}

}  // namespace

DesktopWorkspace::DesktopWorkspace()
    : DesktopWorkspace(QDBusConnection::sessionBus(),
                       [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

DesktopWorkspace::DesktopWorkspace(QDBusConnection bus, UrlOpener openUrl, QString gio)
    : bus_(std::move(bus)), openUrl_(std::move(openUrl)), gio_(std::move(gio)), inFlight_(new QObject) {}

DesktopWorkspace::~DesktopWorkspace() = default;

QUrl DesktopWorkspace::toQUrl(const Url& url) {
    // Our own text is already correctly encoded; tolerant parsing would rewrite it.
    return QUrl(QString::fromStdString(url.string()), QUrl::StrictMode);
}

QUrl DesktopWorkspace::parentFolder(const QUrl& item) {
    QUrl folder = item.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveFilename);
    return folder.isEmpty() ? item : folder;
}

bool DesktopWorkspace::open(const Url& url) {
    const QUrl target = toQUrl(url);
    return target.isValid() && openUrl_(target);
}

void DesktopWorkspace::connect(const Url& location, std::function<void(bool)> done) {
    const QUrl target = toQUrl(location);
    if (!target.isValid()) {
        done(false);
        return;
    }
    if (!bus_.isConnected()) {
        mount(target, std::move(done));
        return;
    }
    // Asynchronous: the main thread never waits for a file manager to start.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(fileManagerCall(QStringLiteral("ShowFolders"), target, takeStartupId()),
                       showFoldersTimeoutMs),
        inFlight_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, watcher, target, done = std::move(done)](QDBusPendingCallWatcher*) mutable {
                         watcher->deleteLater();
                         if (watcher->isError())
                             mount(target, std::move(done));
                         else
                             done(true);
                     });
}

void DesktopWorkspace::mount(const QUrl& location, std::function<void(bool)> done) {
    auto* process = new QProcess(inFlight_.get());
    // Nobody can answer a credentials prompt on our standard input: gio then fails instead of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [process, finish](bool accepted) {
        if (!*finish) return;
        auto callback = std::move(*finish);
        *finish = nullptr;
        process->deleteLater();
        callback(accepted);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int code, QProcess::ExitStatus status) {
                         answer(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) answer(false);
                     });
    QTimer::singleShot(mountTimeoutMs, process, [process] { process->kill(); });
    process->start(gio_, {QStringLiteral("mount"), location.toString(QUrl::FullyEncoded)});
}

void DesktopWorkspace::reveal(const Url& item, std::function<void()> taken) {
    const QUrl target = toQUrl(item);
    if (!bus_.isConnected()) {
        openUrl_(parentFolder(target));
        taken();
        return;
    }
    // Asynchronous: a file manager that is slow to start must not freeze the window.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(fileManagerCall(QStringLiteral("ShowItems"), target, takeStartupId()),
                       showItemsTimeoutMs),
        inFlight_.get());
    UrlOpener openUrl = openUrl_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openUrl, target, taken = std::move(taken)](QDBusPendingCallWatcher*) {
                         if (watcher->isError()) openUrl(parentFolder(target));
                         watcher->deleteLater();
                         taken();
                     });
}

}  // namespace pelk
