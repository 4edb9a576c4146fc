/*
 * Claims the application id on the session bus so that one process receives the desktop's
 * org.freedesktop.Application calls, and hands any later start to that process. start exports the
 * object, then requests the name without queueing. On losing, it withdraws the export and, unless
 * the start is quiet, forward sends Activate or Open and waits for the answer. The destructor
 * releases only what exported_ and ownsName_ record as taken.
 */
#include "app/platform/ApplicationService.h"

#include "app/platform/ApplicationInterface.h"
#include "pelk/BuildConfig.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace pelk {
namespace {

// This is how long a forwarded call may wait for the running instance before the start counts as
// failed.
constexpr int forwardTimeoutMs = 10000;

// What GApplication passes along too: lets the running instance take focus for this start.
QVariantMap platformData() {
    QVariantMap data;
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    // Unset or empty variables are left out, so a start with neither sends an empty map.
    if (!startupId.isEmpty()) data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startupId));
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty()) data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    return data;
}

}  // namespace

ApplicationService::ApplicationService(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // QDBusAbstractAdaptor parents this to the service, so it is deleted with it; ExportAdaptors
    // in start publishes its slots.
    new ApplicationInterface(this, bus_);
}

ApplicationService::~ApplicationService() {
    if (ownsName_) bus_.interface()->unregisterService(busName());
    if (exported_) bus_.unregisterObject(objectPath(busName()));
}

QString ApplicationService::busName() {
    return QString::fromUtf8(build::appId);
}

// An id a.b-c becomes /a/b_c, since object path elements allow neither dots nor hyphens.
QString ApplicationService::objectPath(const QString& appId) {
    QString path = QLatin1Char('/') + appId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

ApplicationService::Start ApplicationService::start(bool quietStart, const QStringList& uris) {
    if (!bus_.isConnected()) {
        errorText_ = bus_.lastError().message();
        return Start::noBus;
    }
    // Exported before the name is claimed, so that the call the bus queued for the name finds it.
    if (!exported_) {
        exported_ = bus_.registerObject(objectPath(busName()), this, QDBusConnection::ExportAdaptors);
        if (!exported_) {
            errorText_ = bus_.lastError().message();
            return Start::failed;
        }
    }
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus_.interface()->registerService(busName(), QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        errorText_ = reply.error().message();
        return Start::failed;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        ownsName_ = true;
        return Start::primary;
    }
    // Another process owns the name, so calls to it never reach this export, and the export is
    // taken back.
    bus_.unregisterObject(objectPath(busName()));
    exported_ = false;
    if (quietStart) return Start::forwarded;
    return forward(uris);
}

ApplicationService::Start ApplicationService::forward(const QStringList& uris) {
    const QString interface = QStringLiteral("org.freedesktop.Application");
    QDBusMessage call;
    // With no URLs the start only needs the running instance to come forward, hence Activate.
    if (uris.isEmpty()) {
        call = QDBusMessage::createMethodCall(busName(), objectPath(busName()), interface,
                                              QStringLiteral("Activate"));
        call << platformData();
    } else {
        call = QDBusMessage::createMethodCall(busName(), objectPath(busName()), interface,
                                              QStringLiteral("Open"));
        call << uris << platformData();
    }
    // Events keep flowing while waiting, so an instance in this same process can still answer.
    QDBusMessage answer = bus_.call(call, QDBus::BlockWithGui, forwardTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage) return Start::forwarded;
    errorText_ = answer.errorMessage();
    return Start::failed;
}

}  // namespace pelk
