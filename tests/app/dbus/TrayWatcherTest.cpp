/*
 * Starts the program as at login on a virtual X display and a private bus, and only after a delay
 * publishes a fake status notifier watcher. The test passes when the program registers exactly one
 * tray item with that late watcher, and the item answers property reads with its id, title and
 * status.
 */
#include "AppProcess.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/qt/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace pelk {
namespace {

// The tray side of GNOME's AppIndicator extension: the watcher that items register with.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

  public:
    // Always reports a host as present, so the item finds a host registered.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return registered; }

    QStringList registered;
    QString sender;

  public slots:
    // Qt fills the trailing QDBusMessage with the incoming call, so sender records the caller's
    // unique bus name.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        registered << service;
        sender = message.service();
    }
    void RegisterStatusNotifierHost(const QString&) {}
};

TEST(TrayWatcher, ItemRegistersWithAWatcherThatAppearsAfterTheStart) {
    test::XvfbServer display;
    ASSERT_TRUE(display.start()) << display.error();
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    QProcessEnvironment environment = test::appEnvironment(bus.address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.display()));
    environment.insert(QStringLiteral("PELK_LAUNCH"), QStringLiteral("login"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(test::appProgram(), {});
    ASSERT_TRUE(test::waitForOwner(bus.address(), QStringLiteral("com.pelk.PelkLink"), 30000));

    // The extension loads a few seconds after the autostart entry.
    QTest::qWait(5000);
    QDBusConnection connection = bus.connect();
    FakeWatcher watcher;
    ASSERT_TRUE(
        connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    QDeadlineTimer deadline(15000);
    while (watcher.registered.isEmpty() && !deadline.hasExpired()) QTest::qWait(50);
    // Exactly one registration is required: none means the late watcher was missed, and two means
    // the item registered twice.
    ASSERT_EQ(watcher.registered.size(), 1) << "no item registered with the late watcher";

    // The item answers on the bus with its icon and its menu.
    QString service = watcher.registered.front();
    // An item may register with an object path instead of a bus name; in that case the service to
    // call is the caller's own name.
    if (service.startsWith(QLatin1Char('/'))) service = watcher.sender;
    // Properties.Get rather than a QDBusInterface: introspecting the item builds a meta-object that Qt
    // never frees.
    const auto property = [&](const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QString::fromLatin1(name);
        const QDBusMessage reply = connection.call(get, QDBus::Block, 10000);
        // An error or timed-out reply carries no arguments and yields an empty string, which fails
        // the checks below.
        return reply.arguments().isEmpty()
                   ? QString()
                   : qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toString();
    };
    EXPECT_FALSE(property("Id").isEmpty());
    EXPECT_EQ(property("Title"), QStringLiteral("Pelk Link"));
    EXPECT_EQ(property("Status"), QStringLiteral("Active"));

    // Terminates first and kills only if the process is still up after ten seconds.
    app.terminate();
    test::waitForExit(app, 10000);
    if (app.state() != QProcess::NotRunning) app.kill();
}

}  // namespace
}  // namespace pelk

#include "TrayWatcherTest.moc"
