/*
 * Runs the real program as a second instance on a private session bus where the test already owns
 * the application's name. The signals received show which call the second start made before
 * exiting: no marker activates, dbus or login call nothing, and open passes the arguments on as
 * text. Other tests start two real processes, or one with no reachable bus or no display.
 */
#include "AppProcess.h"
#include "app/platform/ApplicationService.h"
#include "tests/support/qt/PrivateBus.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace pelk {
namespace {

constexpr int startTimeoutMs = 30000;

// Outcome of one run: ended is false when the process outlived startTimeoutMs, code stays -1 on
// timeout or crash, and err is read only after a finished run.
struct Exit {
    bool ended = false;
    int code = -1;
    QString err;
};

Exit runApp(const QProcessEnvironment& environment, const QStringList& arguments = {}) {
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(test::appProgram(), arguments);
    Exit exit;
    exit.ended = test::waitForExit(app, startTimeoutMs);
    // A run that hangs is killed and reaped, so no stray instance stays on the bus for the next
    // test.
    if (!exit.ended) {
        app.kill();
        app.waitForFinished();
        return exit;
    }
    exit.code = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    exit.err = QString::fromUtf8(app.readAllStandardError());
    return exit;
}

class SecondStartTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.isRunning());
        // The fixture must hold the name as primary, so the program under test finds it taken and
        // acts as the second instance.
        ASSERT_EQ(running_.start(), ApplicationService::Start::primary);
    }

    test::PrivateBus bus_;
    // Declared after bus_ because its initializer connects to that bus; in the other order it
    // would connect to a bus not yet started.
    ApplicationService running_{bus_.connect()};
};

TEST_F(SecondStartTest, ActivatesTheRunningInstanceAndExits) {
    QSignalSpy activated(&running_, &ApplicationService::activated);
    QSignalSpy opened(&running_, &ApplicationService::opened);
    Exit exit = runApp(test::appEnvironment(bus_.address()));
    ASSERT_TRUE(exit.ended) << "the second start kept running";
    EXPECT_EQ(exit.code, 0) << exit.err.toStdString();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(SecondStartTest, StartedByTheBusOrAtLoginItLeavesTheRunningInstanceAlone) {
    QSignalSpy activated(&running_, &ApplicationService::activated);
    for (const char* marker : {"dbus", "login"}) {
        QProcessEnvironment environment = test::appEnvironment(bus_.address());
        environment.insert(QStringLiteral("PELK_LAUNCH"), QString::fromLatin1(marker));
        Exit exit = runApp(environment);
        ASSERT_TRUE(exit.ended) << marker;
        EXPECT_EQ(exit.code, 0) << marker << ": " << exit.err.toStdString();
    }
    // Gives a late Activate, were one sent, time to arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(SecondStartTest, UnderTheDesktopEntrysMarkerTheArgumentsAreOpenedAsWritten) {
    QSignalSpy texts(&running_, &ApplicationService::openedTexts);
    QSignalSpy activated(&running_, &ApplicationService::activated);
    const QStringList arguments = {QStringLiteral("pelklink://nas?v=1&path=A b/c%2B+d&e/Café")};
    QProcessEnvironment environment = test::appEnvironment(bus_.address());
    environment.insert(QStringLiteral("PELK_LAUNCH"), QStringLiteral("open"));
    // Both lists go through the same marker, so the option --mounts arrives as written, and so do
    // the spaces, percent escapes, plus signs and non-ASCII text in the link.
    for (const QStringList& sent : {arguments, QStringList{QStringLiteral("--mounts")}}) {
        Exit exit = runApp(environment, sent);
        ASSERT_TRUE(exit.ended);
        EXPECT_EQ(exit.code, 0) << exit.err.toStdString();
    }
    ASSERT_EQ(texts.count(), 2);
    EXPECT_EQ(texts.at(0).at(0).toStringList(), arguments);
    EXPECT_EQ(texts.at(1).at(0).toStringList(), QStringList{QStringLiteral("--mounts")});
    EXPECT_EQ(activated.count(), 0);

    // Without it, the same option is the command line's.
    Exit plain = runApp(test::appEnvironment(bus_.address()), {QStringLiteral("--mounts")});
    ASSERT_TRUE(plain.ended);
    EXPECT_EQ(plain.code, 0);
    // Waits so a forwarded text, were one sent, would be counted; a count still at two means the
    // option stayed with the command line.
    QTest::qWait(100);
    EXPECT_EQ(texts.count(), 2);
}

TEST(AppInstances, TheSecondRealStartIsAnsweredByTheFirst) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess first;
    first.setProcessEnvironment(test::appEnvironment(bus.address()));
    first.start(test::appProgram(), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(test::waitForOwner(bus.address(), ApplicationService::busName(), startTimeoutMs))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(test::ownerProcessId(bus.address(), ApplicationService::busName()), first.processId());

    // The second exits 0 only when the first replied to its Activate.
    Exit second = runApp(test::appEnvironment(bus.address()));
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST(AppInstances, WithoutASessionBusItRunsAloneAndSaysSoOnce) {
    QTemporaryDir folder;
    QProcess app;
    // The bus address names a socket that does not exist in a fresh temporary folder, so no
    // session bus can be reached.
    app.setProcessEnvironment(test::appEnvironment(QStringLiteral("unix:path=") + folder.filePath("no-bus")));
    app.start(test::appProgram(), {});
    ASSERT_TRUE(app.waitForStarted());
    QByteArray err;
    QDeadlineTimer deadline(startTimeoutMs);
    // Reads standard error until a full line, the end of the process or the deadline; the extra
    // 500 ms afterwards catches any repeat of the message.
    while (!err.contains('\n') && app.state() == QProcess::Running && !deadline.hasExpired()) {
        QTest::qWait(50);
        err += app.readAllStandardError();
    }
    QTest::qWait(500);
    err += app.readAllStandardError();
    EXPECT_EQ(app.state(), QProcess::Running) << err.toStdString();
    EXPECT_EQ(err.count("Pelk Link could not reach the session bus"), 1) << err.toStdString();
    app.kill();
    app.waitForFinished();
}

TEST(AppInstances, WithoutADisplayItSaysWhatIsMissing) {
    QProcessEnvironment environment = test::appEnvironment(QStringLiteral("unix:path=/nonexistent"));
    // With QT_QPA_PLATFORM removed the program must find no display, exit with code 1 and print
    // exactly this one line.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    Exit exit = runApp(environment);
    ASSERT_TRUE(exit.ended);
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.err, QStringLiteral("Pelk Link needs a graphical session: no display found.\n"));
}

}  // namespace
}  // namespace pelk
