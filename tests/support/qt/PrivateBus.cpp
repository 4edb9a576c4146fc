/*
 * Starts a private `dbus-daemon` as a session bus, with its socket and config inside a temporary
 * folder, and learns its address from the first line it prints. A failure at any step leaves
 * `address_` empty, which is how `isRunning` reports it. `connect` gives out named connections,
 * which the destructor closes before it stops the daemon.
 */
#include "tests/support/qt/PrivateBus.h"

#include <QFile>

namespace pelk::test {

PrivateBus::PrivateBus(const QString& serviceFolder) {
    const QString serviceLine = serviceFolder.isEmpty()
                                    ? QString()
                                    : QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceFolder);
    QFile config(folder_.filePath(QStringLiteral("session.conf")));
    // If the config cannot be written, the constructor returns without starting the daemon, and
    // the bus reads as not running.
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "%2"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(folder_.path(), serviceLine)
            .toUtf8());
    config.close();
    // Programs the bus starts run without a display, like the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    daemon_.setProcessEnvironment(environment);
    // Standard output stays readable so the address can be taken from it. The daemon's errors go
    // to the test's own stderr.
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                   QStringLiteral("--config-file=") + config.fileName()});
    if (!daemon_.waitForStarted(5000)) return;
    // Waits until a full line is there, giving up once 5 s pass with no new output. After that the
    // read may return nothing, which leaves the address empty.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // Connections are closed by name before the daemon stops, so none of them is left talking to a
    // bus that is gone.
    for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // Asks politely first and waits 5 s, then kills the daemon and waits for it to be reaped.
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect() {
    // The counter is shared by every bus in the process, so connection names never repeat, even
    // across several buses.
    static int counter = 0;
    const QString name = QStringLiteral("pelk-test-%1").arg(++counter);
    connections_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

}  // namespace pelk::test
