#include "AppProcess.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/qt/PrivateBus.h"
#include "tests/support/qt/XWindowTree.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

namespace pelk {
namespace {

// A window of the application by its title, as the tree lists it with its class.
bool hasWindow(const QString& tree, const QString& title) {
    return !test::applicationWindow(tree, title).isEmpty();
}

// The desktop starts the application by the bus to open an iconik action: the real program shows the
// iconik window and nothing else; a later Activate brings the main window beside it.
TEST(IconikWindowOnDisplay, ALaunchByAnActionShowsOnlyTheIconikWindow) {
    test::XvfbServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const QString display = QString::fromStdString(server.display());
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    QProcessEnvironment environment = test::appEnvironment(bus.address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("PELK_LAUNCH"), QStringLiteral("dbus"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(test::appProgram(), {});
    ASSERT_TRUE(test::waitForOwner(bus.address(), QStringLiteral("com.pelk.PelkLink"), 15000));

    QDBusConnection caller = bus.connect();
    const auto call = [&caller](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("com.pelk.PelkLink"), QStringLiteral("/com/pelk/PelkLink"),
            QStringLiteral("org.freedesktop.Application"), method);
        message.setArguments(arguments);
        return caller.call(message, QDBus::Block, 10000);
    };
    const QDBusMessage opened =
        call(QStringLiteral("Open"),
             {QStringList{QStringLiteral("pelklink://iconik?v=1&action=share&path=Projects%2Fa.mov")},
              QVariantMap{}});
    EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();

    QString tree;
    for (int i = 0; i < 100 && !hasWindow(tree, QStringLiteral("Pelk Link + iconik")); ++i) {
        QTest::qWait(100);
        tree = test::windowTree(display);
    }
    EXPECT_TRUE(hasWindow(tree, QStringLiteral("Pelk Link + iconik"))) << tree.toStdString();
    // Time for a main window to appear, were it coming.
    QTest::qWait(500);
    tree = test::windowTree(display);
    EXPECT_FALSE(hasWindow(tree, QStringLiteral("Pelk Link"))) << tree.toStdString();

    const QDBusMessage activated = call(QStringLiteral("Activate"), {QVariantMap{}});
    EXPECT_EQ(activated.type(), QDBusMessage::ReplyMessage) << activated.errorMessage().toStdString();
    for (int i = 0; i < 100 && !hasWindow(tree, QStringLiteral("Pelk Link")); ++i) {
        QTest::qWait(100);
        tree = test::windowTree(display);
    }
    EXPECT_TRUE(hasWindow(tree, QStringLiteral("Pelk Link"))) << tree.toStdString();
    EXPECT_TRUE(hasWindow(tree, QStringLiteral("Pelk Link + iconik")));

    app.terminate();
    test::waitForExit(app, 10000);
    if (app.state() != QProcess::NotRunning) app.kill();
}

}  // namespace
}  // namespace pelk
