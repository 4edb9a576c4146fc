#include "tests/support/qt/ApplicationEnvironment.h"
#include "tests/support/qt/PrivateBus.h"
#include "tests/support/qt/TaskProbe.h"
#include "tests/support/qt/XWindowTree.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// The real application started inside GNOME's Wayland session (mutter, started by run-on-mutter.sh) the
// way GNOME Shell starts it, with no platform chosen: its windows must be X11 windows of mutter's
// XWayland, framed by mutter, centred, and without maximize.

namespace pelk {
namespace {

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new test::ApplicationEnvironment<QCoreApplication>("gnome_session"));

QString properties(const QString& window, const QStringList& names) {
    return test::x11Output(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), window} + names);
}

// Waits for a condition (one that runs an X client) while the event loop runs; a loaded machine may
// take long.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 60000) {
    return test::spinUntil(condition, milliseconds, 200);
}

QList<int> cardinals(const QString& text, const QString& property) {
    QList<int> numbers;
    const auto match =
        QRegularExpression(QStringLiteral(R"(%1\(CARDINAL\) = ([\d, ]+))").arg(property)).match(text);
    if (!match.hasMatch()) return numbers;
    for (const QString& number : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.append(number.trimmed().toInt());
    return numbers;
}

int number(const QString& text, const QString& label) {
    const auto match = QRegularExpression(QStringLiteral(R"(%1:\s+(-?\d+))").arg(label)).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The window as mutter manages it: title bar by mutter, no maximize among the allowed actions, a fixed
// size, and its frame in the middle of the work area. Qt places the window before mutter has framed it,
// so the title bar's height lands below the centre: the frame's middle is off by half of it at most.
void expectFramedFixedAndCentred(const QString& title) {
    QString window;
    ASSERT_TRUE(waitFor([&] {
        return !(window = test::applicationWindow(test::windowTree(), title)).isEmpty();
    })) << "no X11 window titled "
        << title.toStdString()
        << " (the application is not on XWayland): " << test::windowTree().toStdString();

    // Mutter publishes the frame and the allowed actions once it manages the window.
    QString props;
    const QStringList names{QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"),
                            QStringLiteral("WM_NORMAL_HINTS")};
    ASSERT_TRUE(waitFor([&] {
        props = properties(window, names);
        return cardinals(props, QStringLiteral("_NET_FRAME_EXTENTS")).size() == 4 &&
               props.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
    })) << props.toStdString();

    EXPECT_FALSE(props.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE"))) << props.toStdString();
    const auto minimum = QRegularExpression(QStringLiteral(R"(minimum size: (\d+ by \d+))")).match(props);
    const auto maximum = QRegularExpression(QStringLiteral(R"(maximum size: (\d+ by \d+))")).match(props);
    ASSERT_TRUE(minimum.hasMatch() && maximum.hasMatch()) << props.toStdString();
    EXPECT_EQ(minimum.captured(1), maximum.captured(1)) << props.toStdString();

    // Left, right, top, bottom: a server-side title bar, drawn by mutter.
    const QList<int> extents = cardinals(props, QStringLiteral("_NET_FRAME_EXTENTS"));
    EXPECT_GT(extents[2], 10) << "no title bar from mutter: " << props.toStdString();

    const QList<int> workArea = cardinals(
        test::x11Output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}),
        QStringLiteral("_NET_WORKAREA"));
    ASSERT_GE(workArea.size(), 4);
    const QString info = test::x11Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const int left = number(info, QStringLiteral("Absolute upper-left X")) - extents[0];
    const int top = number(info, QStringLiteral("Absolute upper-left Y")) - extents[2];
    const int width = number(info, QStringLiteral("Width")) + extents[0] + extents[1];
    const int height = number(info, QStringLiteral("Height")) + extents[2] + extents[3];
    EXPECT_NEAR(left + width / 2, workArea[0] + workArea[2] / 2, 3) << info.toStdString();
    EXPECT_NEAR(top + height / 2, workArea[1] + workArea[3] / 2, extents[2] / 2 + 3) << info.toStdString();
}

TEST(GnomeSession, WindowsAreMutterFramedCentredAndWithoutMaximize) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
        ASSERT_NE(std::getenv(name), nullptr) << name << ": run this under run-on-mutter.sh";
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.remove(QStringLiteral("PELK_LAUNCH"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(PELK_BINARY_DIR "/pelklink"), {});
    ASSERT_TRUE(app.waitForStarted(20000));

    expectFramedFixedAndCentred(QStringLiteral("Pelk Link"));

    // The iconik window, opened as the desktop hands over a link.
    QDBusMessage open = QDBusMessage::createMethodCall(
        QStringLiteral("com.pelk.PelkLink"), QStringLiteral("/com/pelk/PelkLink"),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    open.setArguments(
        {QStringList{QStringLiteral("pelklink://iconik?v=1&action=share&path=Projects%2Fa.mov")},
         QVariantMap{}});
    const QDBusMessage reply = bus.connect().call(open, QDBus::Block, 20000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    expectFramedFixedAndCentred(QStringLiteral("Pelk Link + iconik"));

    app.terminate();
    if (!waitFor([&] { return app.state() == QProcess::NotRunning; }, 20000)) app.kill();
    app.waitForFinished(5000);
}

}  // namespace
}  // namespace pelk
