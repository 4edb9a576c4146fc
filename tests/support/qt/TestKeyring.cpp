/*
 * Starts `gnome-keyring-daemon` with only its secrets component, on a `PrivateBus`, with HOME and
 * the XDG folders pointing into a temporary home. It unlocks the keyring with a fixed password
 * given on stdin, then polls until the default alias points at the login collection, and points
 * this process's session bus at the private one. `lock` and `unlock` send the corresponding Secret
 * Service calls over a new bus connection each time, and the destructor stops the daemon.
 */
#include "tests/support/qt/TestKeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>

namespace pelk::test {
namespace {

const QString secrets = QStringLiteral("org.freedesktop.secrets");
const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString servicePath = QStringLiteral("org.freedesktop.Secret.Service");
const QString loginCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QByteArray password = "pelk-test-password";

// Sends a blocking method call to the `org.freedesktop.secrets` object at
// `/org/freedesktop/secrets` on the given interface, waiting up to 10 s. Errors and timeouts are
// returned as the reply's message type, not thrown.
QDBusMessage call(QDBusConnection bus, const QString& interface, const QString& method,
                  const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(secrets, secretsPath, interface, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, 10000);
}

}  // namespace

TestKeyring& TestKeyring::shared(const QString& serviceFolder) {
    // The first call creates the instance, so any `serviceFolder` given on a later call is
    // ignored.
    static TestKeyring keyring(serviceFolder);
    return keyring;
}

TestKeyring::TestKeyring(const QString& serviceFolder) : bus_(serviceFolder) {
    // If the home folder or the bus failed, the constructor returns early. `running_` then stays
    // false and the session bus address is left as it was.
    if (!home_.isValid() || !bus_.isRunning()) return;
    QDir(home_.path()).mkpath(QStringLiteral("run"));
    // The runtime folder is made accessible to its owner only, as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(home_.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [key, value] : this->environment()) {
        environment.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    // With no display variables set, the daemon cannot put up a prompt window.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    daemon_.setProcessEnvironment(environment);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.setStandardOutputFile(QProcess::nullDevice());
    // The daemon must not outlive a test program that crashes.
    daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"), QStringLiteral("--unlock")});
    if (!daemon_.waitForStarted(5000)) return;
    // With `--unlock`, the daemon reads the password from stdin until it closes. Closing the write
    // channel marks the end of the password.
    daemon_.write(password);
    daemon_.waitForBytesWritten(5000);
    daemon_.closeWriteChannel();

    QDBusConnection connection = bus_.connect();
    QDeadlineTimer deadline(15000);
    // The service counts as ready only once its name is registered and its "default" alias
    // resolves to the login collection. It is checked every 50 ms for up to 15 s.
    while (!deadline.hasExpired()) {
        if (connection.interface()->isServiceRegistered(secrets)) {
            const QDBusMessage alias =
                call(connection, servicePath, QStringLiteral("ReadAlias"), {QStringLiteral("default")});
            if (alias.type() == QDBusMessage::ReplyMessage &&
                qvariant_cast<QDBusObjectPath>(alias.arguments().value(0)).path() == loginCollection) {
                running_ = true;
                break;
            }
        }
        QThread::msleep(50);
    }
    // libsecret reaches the Secret Service through the process's session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8().constData(), 1);
}

TestKeyring::~TestKeyring() {
    // This runs before the members are destroyed, so the daemon is stopped while its bus and home
    // still exist.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

std::map<std::string, std::string> TestKeyring::environment() const {
    const std::string home = home_.path().toStdString();
    // Only "run" is created by the constructor; the data and config folders are just named here.
    return {{"HOME", home},
            {"XDG_DATA_HOME", home + "/data"},
            {"XDG_CONFIG_HOME", home + "/config"},
            {"XDG_RUNTIME_DIR", home + "/run"},
            {"DBUS_SESSION_BUS_ADDRESS", bus_.address().toStdString()}};
}

bool TestKeyring::lock() {
    QDBusConnection connection = bus_.connect();
    const QDBusMessage reply =
        call(connection, servicePath, QStringLiteral("Lock"),
             {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(loginCollection)})});
    // Success means only that a reply came back; whether a prompt was needed is not checked.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool TestKeyring::unlock() {
    QDBusConnection connection = bus_.connect();
    const QDBusMessage session =
        call(connection, servicePath, QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (session.type() != QDBusMessage::ReplyMessage) return false;
    QDBusArgument secret;
    secret.beginStructure();
    // Builds a Secret Service secret: the session path from the `OpenSession` reply, no parameters
    // because the "plain" algorithm needs none, the password bytes, and a content type.
    secret << qvariant_cast<QDBusObjectPath>(session.arguments().value(1)) << QByteArray() << password
           << QStringLiteral("text/plain");
    secret.endStructure();
    const QDBusMessage reply =
        call(connection, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
             QStringLiteral("UnlockWithMasterPassword"),
             {QVariant::fromValue(QDBusObjectPath(loginCollection)), QVariant::fromValue(secret)});
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace pelk::test
