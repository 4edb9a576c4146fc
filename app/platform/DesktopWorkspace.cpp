#include "app/platform/DesktopWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>

namespace pelk {
namespace {

constexpr int showItemsTimeoutMs = 5000;

}  // namespace

DesktopWorkspace::DesktopWorkspace()
    : DesktopWorkspace(QDBusConnection::sessionBus(),
                       [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

DesktopWorkspace::DesktopWorkspace(QDBusConnection bus, UrlOpener openUrl)
    : bus_(std::move(bus)), openUrl_(std::move(openUrl)) {}

QUrl DesktopWorkspace::toQUrl(const Url& url) {
    // Our own text is already correctly encoded; tolerant parsing would rewrite it.
    return QUrl(QString::fromStdString(url.string()), QUrl::StrictMode);
}

QUrl DesktopWorkspace::parentFolder(const QUrl& item) {
    QUrl folder = item.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveFilename);
    return folder.isEmpty() ? item : folder;
}

bool DesktopWorkspace::open(const Url& url) {
    QUrl target = toQUrl(url);
    return target.isValid() && openUrl_(target);
}

void DesktopWorkspace::reveal(const Url& item) {
    const QUrl target = toQUrl(item);
    if (!bus_.isConnected()) {
        openUrl_(parentFolder(target));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{target.toString(QUrl::FullyEncoded)} << (startupId_ ? startupId_() : QString());
    // Asynchronous: a file manager that is slow to start must not freeze the window.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, showItemsTimeoutMs));
    UrlOpener openUrl = openUrl_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openUrl, target](QDBusPendingCallWatcher*) {
                         if (watcher->isError()) openUrl(parentFolder(target));
                         watcher->deleteLater();
                     });
}

}  // namespace pelk
