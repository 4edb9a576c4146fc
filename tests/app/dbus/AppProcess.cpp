/*
 * Helpers for tests that run the built application as a child process on a private D-Bus: an
 * environment and a program path for starting it, and waits and lookups that poll while this
 * process's event loop keeps turning. Each bus query opens a fresh connection under one fixed name
 * through withBus, runs a single check on it, and disconnects that name before returning, so no
 * probe connection outlives its call.
 */
#include "AppProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

namespace pelk::test {
namespace {

// All probes share one connection name, so calls must not nest. The check's result is taken before
// the disconnect, so it never depends on the connection still being open.
template <typename Check>
auto withBus(const QString& busAddress, Check check) {
    const QString name = QStringLiteral("pelk-test-probe");
    auto result = check(QDBusConnection::connectToBus(busAddress, name));
    QDBusConnection::disconnectFromBus(name);
    return result;
}

}  // namespace

QProcessEnvironment appEnvironment(const QString& busAddress) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    // The offscreen platform lets the child run without a display. DISPLAY, WAYLAND_DISPLAY and
    // PELK_LAUNCH are then removed, so a test starts from no display and no launch mode unless it
    // inserts one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"PELK_LAUNCH", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QString appProgram() {
    return QStringLiteral(PELK_BINARY_DIR "/pelklink");
}

bool waitForExit(QProcess& process, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
    return process.state() == QProcess::NotRunning;
}

bool waitForOwner(const QString& busAddress, const QString& name, int milliseconds) {
    return withBus(busAddress, [&](QDBusConnection bus) {
        QDeadlineTimer deadline(milliseconds);
        // value() waits for the reply. A failed call reads as not registered, so the loop simply
        // polls again until the deadline.
        while (!bus.interface()->isServiceRegistered(name).value()) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(50);
        }
        return true;
    });
}

qint64 ownerProcessId(const QString& busAddress, const QString& name) {
    return withBus(busAddress, [&](QDBusConnection bus) {
        auto reply = bus.interface()->servicePid(name);
        // An invalid reply, for example when the name has no owner, gives 0 rather than an error.
        return reply.isValid() ? qint64(reply.value()) : qint64(0);
    });
}

QString ownerConnection(const QString& busAddress, const QString& name) {
    return withBus(busAddress,
                   [&](QDBusConnection bus) { return bus.interface()->serviceOwner(name).value(); });
}

}  // namespace pelk::test
