/*
 * Starts the program on a virtual X display and inspects its main window with xprop and xwininfo.
 * It checks the class against the built desktop entry, an icon, equal minimum and maximum sizes,
 * Motif function hints without maximize, and a centred position. It then sends Activate with a
 * startup id over the private bus and waits for that id to appear on the window.
 */
#include "AppProcess.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/qt/PrivateBus.h"
#include "tests/support/qt/XWindowTree.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace pelk {
namespace {

// The value of a key of the built desktop entry.
QString desktopEntryValue(const QString& key) {
    // The path is fixed at build time from PELK_BINARY_DIR; a missing file or key gives an empty
    // string.
    QFile entry(QStringLiteral(PELK_BINARY_DIR "/../packaging/com.pelk.PelkLink.desktop"));
    if (!entry.open(QIODevice::ReadOnly)) return {};
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        // The first line starting with the key and an equals sign wins, so a longer key that only
        // shares its start is not taken.
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    }
    return {};
}

// The main window as the X server sees it: the class the dock groups by, its icon, a fixed size
// without maximize, and a place in the middle of the screen.
TEST(WindowOnDisplay, ClassIconFixedSizeAndCentred) {
    test::XvfbServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const QString display = QString::fromStdString(server.display());
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    QProcessEnvironment environment = test::appEnvironment(bus.address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(test::appProgram(), {});

    QString window;
    // Polls up to 150 times at 100 ms, about 15 seconds, for the window to appear.
    for (int i = 0; i < 150 && window.isEmpty(); ++i) {
        QTest::qWait(100);
        const QString tree = test::windowTree(display);
        // Qt also keeps a hidden 1×1 helper window under the application's name: take the one with a class.
        const auto match =
            QRegularExpression(QStringLiteral(R"((0x[0-9a-f]+) "Pelk Link": \("[^"]+" "[^"]+"\))"))
                .match(tree);
        if (match.hasMatch()) window = match.captured(1);
    }
    ASSERT_FALSE(window.isEmpty()) << "no window titled Pelk Link";

    const QString props = test::x11Output(QStringLiteral("xprop"),
                                          {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS"),
                                           QStringLiteral("_NET_WM_ICON"), QStringLiteral("WM_NORMAL_HINTS")},
                                          display);
    const auto wmClass =
        QRegularExpression(QString::fromLatin1(R"re(WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)")re"))
            .match(props);
    ASSERT_TRUE(wmClass.hasMatch()) << props.toStdString();
    // WM_CLASS lists instance then class; the second value, the class, must equal the entry's
    // StartupWMClass.
    EXPECT_EQ(wmClass.captured(2), desktopEntryValue(QStringLiteral("StartupWMClass")))
        << "the desktop entry names the window's class";
    EXPECT_TRUE(props.contains(QStringLiteral("_NET_WM_ICON(CARDINAL) = "))) << props.toStdString();
    const auto minimum = QRegularExpression(QStringLiteral(R"(minimum size: (\d+) by (\d+))")).match(props);
    const auto maximum = QRegularExpression(QStringLiteral(R"(maximum size: (\d+) by (\d+))")).match(props);
    ASSERT_TRUE(minimum.hasMatch() && maximum.hasMatch()) << props.toStdString();
    // Both matches start with a seven-letter word and a space, so mid(8) compares the rest:
    // minimum size: 400 by 300 and maximum size: 400 by 300 both become size: 400 by 300.
    EXPECT_EQ(minimum.captured(0).mid(8), maximum.captured(0).mid(8)) << "fixed size: nothing to maximize";

    // The window manager is told the functions the window allows: no maximize among them.
    const QString motif = test::x11Output(
        QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")}, display);
    const auto hints = QRegularExpression(QStringLiteral(R"(= (0x[0-9a-f]+), (0x[0-9a-f]+))")).match(motif);
    ASSERT_TRUE(hints.hasMatch()) << motif.toStdString();
    // In _MOTIF_WM_HINTS the first value is the flags and the second the allowed functions; bit
    // 0x1 would allow all of them, 0x10 is maximize and 0x20 is close.
    const uint functions = hints.captured(2).toUInt(nullptr, 16);
    EXPECT_EQ(functions & 0x1u, 0u) << "not all functions " << motif.toStdString();
    EXPECT_EQ(functions & 0x10u, 0u) << "no maximize " << motif.toStdString();
    EXPECT_NE(functions & 0x20u, 0u) << "close " << motif.toStdString();

    const QString info =
        test::x11Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, display);
    const QString root = test::x11Output(QStringLiteral("xwininfo"), {QStringLiteral("-root")}, display);
    auto number = [](const QString& text, const char* label) {
        const auto match =
            QRegularExpression(QStringLiteral(R"(%1:\s+(-?\d+))").arg(QString::fromLatin1(label)))
                .match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const int x = number(info, "Absolute upper-left X"), y = number(info, "Absolute upper-left Y");
    const int width = number(info, "Width"), height = number(info, "Height");
    const int screenWidth = number(root, "Width"), screenHeight = number(root, "Height");
    // The window's centre must lie within 2 pixels of the screen's: on a 1024-wide screen, a
    // 400-wide window needs x between 310 and 314.
    EXPECT_NEAR(x + width / 2, screenWidth / 2, 2) << info.toStdString();
    EXPECT_NEAR(y + height / 2, screenHeight / 2, 2) << info.toStdString();

    // A later Activate from the launcher carries its startup id onto the window, which is how the
    // window manager learns that the click asked for this window.
    QDBusConnection caller = bus.connect();
    QDBusMessage activate = QDBusMessage::createMethodCall(
        QStringLiteral("com.pelk.PelkLink"), QStringLiteral("/com/pelk/PelkLink"),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap{{QStringLiteral("desktop-startup-id"), QStringLiteral("pelk-test-42_TIME4242")}};
    const QDBusMessage reply = caller.call(activate, QDBus::Block, 10000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QString startupId;
    // Polls up to 50 times at 100 ms for the id, since the property is set only after the Activate
    // is handled.
    for (int i = 0; i < 50 && !startupId.contains(QStringLiteral("pelk-test-42")); ++i) {
        QTest::qWait(100);
        startupId =
            test::x11Output(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), window, QStringLiteral("_NET_STARTUP_ID")}, display);
    }
    EXPECT_TRUE(startupId.contains(QStringLiteral("\"pelk-test-42_TIME4242\""))) << startupId.toStdString();

    app.terminate();
    test::waitForExit(app, 10000);
    if (app.state() != QProcess::NotRunning) app.kill();
}

}  // namespace
}  // namespace pelk
