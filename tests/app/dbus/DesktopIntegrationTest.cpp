#include "AppProcess.h"
#include "app/platform/ApplicationService.h"
#include "tests/support/Process.h"
#include "tests/support/qt/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace pelk {
namespace {

const QString link = QStringLiteral("pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=x");
constexpr int timeoutMs = 30000;

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every libpelkfinder.so below a folder.
QStringList modulesBelow(const QString& root) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("libpelkfinder.so")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

// Installs the application, its desktop files and the file-manager module with the build's install
// rules into a temporary prefix.
class DesktopIntegrationTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const char* folder : {"config", "data", "empty"}) QDir(root_.path()).mkpath(folder);
        ASSERT_TRUE(install(prefix()));
    }

    QString prefix() const { return root_.filePath(QStringLiteral("prefix")); }

    std::map<std::string, std::string> userFolders() const {
        return {{"XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toStdString()},
                {"XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toStdString()}};
    }

    ::testing::AssertionResult install(const QString& to, const std::string& destdir = {}) {
        auto environment = userFolders();
        environment["DESTDIR"] = destdir;
        for (const char* folder : {"app", "packaging", "finder"}) {
            const std::string script = std::string(PELK_BINARY_DIR "/../") + folder + "/cmake_install.cmake";
            if (!QFile::exists(QString::fromStdString(script))) continue;  // extension not built
            test::ProcessResult result = test::run(
                {"cmake", "-DCMAKE_INSTALL_PREFIX=" + to.toStdString(), "-P", script}, {}, environment);
            if (result.status != 0) return ::testing::AssertionFailure() << folder << ": " << result.err;
        }
        return ::testing::AssertionSuccess();
    }

    // What a click on a link runs on GNOME, with this prefix as the only data folder.
    QProcessEnvironment clickEnvironment(const QString& busAddress) const {
        QProcessEnvironment environment = test::appEnvironment(busAddress);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), prefix() + QStringLiteral("/share"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root_.filePath(QStringLiteral("empty")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
        return environment;
    }

    QTemporaryDir root_;
};

TEST_F(DesktopIntegrationTest, InstallsTheEntriesForThePrefixAndRegistersTheScheme) {
    EXPECT_TRUE(QFileInfo(prefix() + "/bin/pelklink").isExecutable());
    const QString entry = readAll(prefix() + "/share/applications/com.pelk.PelkLink.desktop");
    EXPECT_TRUE(entry.contains("\nExec=gapplication launch com.pelk.PelkLink %U\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=x-scheme-handler/pelklink;\n"));
    EXPECT_TRUE(entry.contains("\nDBusActivatable=true\n"));
    EXPECT_EQ(readAll(prefix() + "/share/dbus-1/services/com.pelk.PelkLink.service"),
              "[D-BUS Service]\nName=com.pelk.PelkLink\nExec=/usr/bin/env PELK_LAUNCH=dbus " + prefix() +
                  "/bin/pelklink\n");
    EXPECT_TRUE(readAll(prefix() + "/share/applications/mimeinfo.cache")
                    .contains("\nx-scheme-handler/pelklink=com.pelk.PelkLink.desktop;\n"));
    EXPECT_TRUE(QFile::exists(prefix() + "/share/metainfo/com.pelk.PelkLink.metainfo.xml"));
    // The file-manager module stays inside a user prefix; GNOME Files' own folder is for system installs.
    if (QFile::exists(PELK_BINARY_DIR "/../finder/cmake_install.cmake")) {
        EXPECT_EQ(modulesBelow(prefix()),
                  QStringList{prefix() + "/" PELK_FINDER_RELATIVE_DIR "/libpelkfinder.so"});
    }

    // A staged package install names the final location and leaves registration to the package.
    const QString stage = root_.filePath(QStringLiteral("stage"));
    ASSERT_TRUE(install(QStringLiteral("/usr"), stage.toStdString()));
    EXPECT_EQ(
        readAll(stage + "/usr/share/dbus-1/services/com.pelk.PelkLink.service"),
        "[D-BUS Service]\nName=com.pelk.PelkLink\nExec=/usr/bin/env PELK_LAUNCH=dbus /usr/bin/pelklink\n");
    EXPECT_TRUE(QFile::exists(stage + "/usr/share/applications/com.pelk.PelkLink.desktop"));
    EXPECT_FALSE(QFile::exists(stage + "/usr/share/applications/mimeinfo.cache"));
    if (QFile::exists(PELK_BINARY_DIR "/../finder/cmake_install.cmake")) {
        EXPECT_EQ(modulesBelow(stage), QStringList{stage + PELK_NAUTILUS_EXTENSION_DIR "/libpelkfinder.so"});
    }
}

TEST_F(DesktopIntegrationTest, GioOpenHandsTheLinkToTheRunningInstance) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ApplicationService running(bus.connect());
    ASSERT_EQ(running.start(), ApplicationService::Start::primary);
    QSignalSpy opened(&running, &ApplicationService::opened);

    QProcess gio;
    gio.setProcessEnvironment(clickEnvironment(bus.address()));
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), link});
    ASSERT_TRUE(test::waitForExit(gio, timeoutMs));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    if (opened.isEmpty()) opened.wait(timeoutMs);
    ASSERT_EQ(opened.count(), 1);
    const auto urls = opened.at(0).at(0).value<QList<QUrl>>();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.at(0).toString(QUrl::FullyEncoded), link);
}

TEST_F(DesktopIntegrationTest, GioOpenStartsTheInstalledApplicationThroughTheBus) {
    test::PrivateBus bus(prefix() + QStringLiteral("/share/dbus-1/services"));
    ASSERT_TRUE(bus.isRunning());
    // Watches the calls and answers on the bus, to see the started program answer the Open.
    QProcess monitor;
    monitor.start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--address"), bus.address(), QStringLiteral("type='method_return'"),
         QStringLiteral("type='error'"), QStringLiteral("interface='org.freedesktop.Application'")});
    ASSERT_TRUE(monitor.waitForStarted());
    QTest::qWait(300);

    QProcess gio;
    gio.setProcessEnvironment(clickEnvironment(bus.address()));
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), link});
    ASSERT_TRUE(test::waitForExit(gio, timeoutMs));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();

    const bool started = test::waitForOwner(bus.address(), ApplicationService::busName(), timeoutMs);
    const qint64 pid = started ? test::ownerProcessId(bus.address(), ApplicationService::busName()) : 0;
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    const QString connection = test::ownerConnection(bus.address(), ApplicationService::busName());

    // The Open call and the started program's answer to it.
    const QRegularExpression openCall(
        QStringLiteral(R"(method call time=\S+ sender=(\S+) -> destination=com\.pelk\.PelkLink serial=(\d+) )"
                       R"(path=/com/pelk/PelkLink; interface=org\.freedesktop\.Application; member=Open\n)"
                       R"re(\s*array \[\n\s*string "([^"]*)")re"));
    QString seen;
    QRegularExpressionMatch call;
    bool answered = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!answered && !deadline.hasExpired()) {
        QTest::qWait(50);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        call = openCall.match(seen);
        answered =
            call.hasMatch() &&
            QRegularExpression(QStringLiteral(R"(method return time=\S+ sender=%1 -> destination=%2 )"
                                              R"(serial=\d+ reply_serial=%3\n)")
                                   .arg(QRegularExpression::escape(connection),
                                        QRegularExpression::escape(call.captured(1)), call.captured(2)))
                .match(seen)
                .hasMatch();
    }
    monitor.kill();
    monitor.waitForFinished();
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);

    ASSERT_TRUE(started);
    EXPECT_EQ(program, prefix() + QStringLiteral("/bin/pelklink"));
    ASSERT_TRUE(call.hasMatch()) << seen.toStdString();
    EXPECT_EQ(call.captured(3), link);
    EXPECT_TRUE(answered) << seen.toStdString();
}

}  // namespace
}  // namespace pelk
