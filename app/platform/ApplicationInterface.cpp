#include "app/platform/ApplicationInterface.h"

#include "app/model/AppTexts.h"
#include "app/platform/ApplicationService.h"

#include <QUrl>

namespace pelk {

ApplicationInterface::ApplicationInterface(ApplicationService* service, QDBusConnection bus)
    : QDBusAbstractAdaptor(service), service_(service), bus_(std::move(bus)) {}

namespace {

// Wayland's token where the caller has one, else the X11 startup id.
QString startupIdOf(const QVariantMap& platformData) {
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const QString value = platformData.value(QString::fromLatin1(key)).toString();
        if (!value.isEmpty()) return value;
    }
    return {};
}

}  // namespace

void ApplicationInterface::Activate(const QVariantMap& platformData) {
    emit service_->startupIdReceived(startupIdOf(platformData));
    emit service_->activated();
}

void ApplicationInterface::Open(const QStringList& uris, const QVariantMap& platformData) {
    emit service_->startupIdReceived(startupIdOf(platformData));
    QList<QUrl> urls;
    urls.reserve(uris.size());
    // Strict parsing: a malformed URI stays invalid instead of being repaired into another link, and
    // link parsing then reports it.
    for (const QString& uri : uris) urls.append(QUrl(uri, QUrl::StrictMode));
    emit service_->opened(urls);
    emit service_->openedTexts(uris);
}

void ApplicationInterface::ActivateAction(const QString& name, const QVariantList&, const QVariantMap&,
                                          const QDBusMessage& message) {
    message.setDelayedReply(true);
    bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                       texts::noSuchAction(name)));
}

}  // namespace pelk
