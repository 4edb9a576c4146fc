/*
 * Installs the built application into a temporary prefix using the build's install rules, then
 * checks what the desktop relies on: the desktop entry, the D-Bus service file, the scheme
 * registration in mimeinfo.cache and the file-manager module. Further tests run real launchers
 * (gio, xdg-open, gapplication) against a private bus that reads the prefix's service folder, so
 * the installed program is either bus-activated or run from its Exec line. StartPathTest adds a
 * private mount namespace holding a bindfs share marked as GVFS's FUSE type, makes a link to a
 * file on that share, and collects the reveals that a recording file manager on the bus receives.
 */
#include "AppProcess.h"
#include "RecordingFileManager.h"
#include "app/platform/ApplicationService.h"
#include "tests/support/InstallPrefix.h"
#include "tests/support/Process.h"
#include "tests/support/qt/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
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
#include <cstring>
#include <functional>

#include <sched.h>
#include <sys/mount.h>

namespace pelk {
namespace {

// A minimal link with a one-character path. The start-path tests use links made from a real file
// instead.
const QString link = QStringLiteral("pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=x");
// One bound shared by every wait on launchers, bus names, replies and reveals.
constexpr int timeoutMs = 30000;

QString readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty string, which then simply fails the comparison
    // it is used in.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every libpelkfinder.so below a folder.
QStringList modulesBelow(const QString& root) {
    QStringList found;
    // Searches every subfolder, so a module installed anywhere under the root is found, and a
    // stray second copy shows up in the list.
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
        // config and data become the user's XDG folders during the install. empty is used later as
        // the whole XDG_DATA_DIRS, so no system desktop entry can answer a click.
        for (const char* folder : {"config", "data", "empty"}) QDir(root_.path()).mkpath(folder);
        ASSERT_TRUE(install(prefix()));
    }

    QString prefix() const { return root_.filePath(QStringLiteral("prefix")); }

    // Passed to the install, so any registration step writes into the temporary tree rather than
    // the real user folders.
    std::map<std::string, std::string> userFolders() const {
        return {{"XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toStdString()},
                {"XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toStdString()}};
    }

    ::testing::AssertionResult install(const QString& to, const std::string& destdir = {}) {
        // With an empty destdir the files go straight into `to`. Otherwise they are staged below
        // destdir, and `to` is written into the files as the final prefix.
        return test::installBuild(to.toStdString(), userFolders(), destdir);
    }

    // What a click on a link runs on GNOME, with this prefix as the only data folder.
    QProcessEnvironment clickEnvironment(const QString& busAddress) const {
        QProcessEnvironment environment = test::appEnvironment(busAddress);
        // The prefix's share folder becomes the user data folder, so the installed entry and its
        // mimeinfo.cache are what a launcher consults.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), prefix() + QStringLiteral("/share"));
        // Points the system data folders at an empty folder, so the prefix is the only source of
        // desktop entries.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root_.filePath(QStringLiteral("empty")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
        return environment;
    }

    QTemporaryDir root_;
};

TEST_F(DesktopIntegrationTest, InstallsTheEntriesForThePrefixAndRegistersTheScheme) {
    EXPECT_TRUE(QFileInfo(prefix() + "/bin/pelklink").isExecutable());
    const QString entry = readAll(prefix() + "/share/applications/com.pelk.PelkLink.desktop");
    // The Exec line holds the absolute prefix path and sets PELK_LAUNCH=open. %U passes the
    // clicked URLs.
    EXPECT_TRUE(entry.contains("\nExec=env PELK_LAUNCH=open " + prefix() + "/bin/pelklink %U\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=x-scheme-handler/pelklink;\n"));
    EXPECT_TRUE(entry.contains("\nDBusActivatable=true\n"));
    // The bus service file sets PELK_LAUNCH=dbus, which differs from the desktop entry's open. Its
    // Exec names env by absolute path.
    EXPECT_EQ(readAll(prefix() + "/share/dbus-1/services/com.pelk.PelkLink.service"),
              "[D-BUS Service]\nName=com.pelk.PelkLink\nExec=/usr/bin/env PELK_LAUNCH=dbus " + prefix() +
                  "/bin/pelklink\n");
    // For a direct install, mimeinfo.cache maps the pelklink scheme to this entry.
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
    // A staged install for /usr: the files land below the stage, but their contents name /usr.
    ASSERT_TRUE(install(QStringLiteral("/usr"), stage.toStdString()));
    EXPECT_EQ(
        readAll(stage + "/usr/share/dbus-1/services/com.pelk.PelkLink.service"),
        "[D-BUS Service]\nName=com.pelk.PelkLink\nExec=/usr/bin/env PELK_LAUNCH=dbus /usr/bin/pelklink\n");
    EXPECT_TRUE(readAll(stage + "/usr/share/applications/com.pelk.PelkLink.desktop")
                    .contains("\nExec=env PELK_LAUNCH=open /usr/bin/pelklink %U\n"));
    // No mimeinfo.cache appears when staged, because updating the cache is left to the package.
    EXPECT_FALSE(QFile::exists(stage + "/usr/share/applications/mimeinfo.cache"));
    if (QFile::exists(PELK_BINARY_DIR "/../finder/cmake_install.cmake")) {
        // When staged, the module goes to the Nautilus extension folder below the stage rather
        // than under the prefix.
        EXPECT_EQ(modulesBelow(stage), QStringList{stage + PELK_NAUTILUS_EXTENSION_DIR "/libpelkfinder.so"});
    }
}

TEST_F(DesktopIntegrationTest, GioOpenHandsTheLinkToTheRunningInstance) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // A service in this test process already owns the name, so gio's Open should reach it instead
    // of starting the installed program.
    ApplicationService running(bus.connect());
    ASSERT_EQ(running.start(), ApplicationService::Start::primary);
    QSignalSpy opened(&running, &ApplicationService::opened);

    QProcess gio;
    gio.setProcessEnvironment(clickEnvironment(bus.address()));
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), link});
    // waitForExit keeps the event loop turning, so `running` can answer gio's call while gio still
    // waits for the reply.
    ASSERT_TRUE(test::waitForExit(gio, timeoutMs));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    // The signal may already have fired during the wait. Only when it has not is it awaited here.
    if (opened.isEmpty()) opened.wait(timeoutMs);
    ASSERT_EQ(opened.count(), 1);
    const auto urls = opened.at(0).at(0).value<QList<QUrl>>();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.at(0).toString(QUrl::FullyEncoded), link);
}

TEST_F(DesktopIntegrationTest, GioOpenStartsTheInstalledApplicationThroughTheBus) {
    // The bus is given the prefix's service folder, so it can activate the installed program by
    // name.
    test::PrivateBus bus(prefix() + QStringLiteral("/share/dbus-1/services"));
    ASSERT_TRUE(bus.isRunning());
    // Watches the calls and answers on the bus, to see the started program answer the Open.
    QProcess monitor;
    monitor.start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--address"), bus.address(), QStringLiteral("type='method_return'"),
         QStringLiteral("type='error'"), QStringLiteral("interface='org.freedesktop.Application'")});
    ASSERT_TRUE(monitor.waitForStarted());
    // Gives dbus-monitor time to install its match rules, so the Open call is not missed.
    QTest::qWait(300);

    QProcess gio;
    gio.setProcessEnvironment(clickEnvironment(bus.address()));
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), link});
    ASSERT_TRUE(test::waitForExit(gio, timeoutMs));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();

    const bool started = test::waitForOwner(bus.address(), ApplicationService::busName(), timeoutMs);
    const qint64 pid = started ? test::ownerProcessId(bus.address(), ApplicationService::busName()) : 0;
    // Resolving /proc/<pid>/exe shows which binary the bus actually started. With no owner, pid 0
    // gives no useful target.
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // The owner's unique connection name must appear as the sender of the method return.
    const QString connection = test::ownerConnection(bus.address(), ApplicationService::busName());

    // The Open call and the started program's answer to it.
    const QRegularExpression openCall(
        QStringLiteral(R"(method call time=\S+ sender=(\S+) -> destination=com\.pelk\.PelkLink serial=(\d+) )"
                       R"(path=/com/pelk/PelkLink; interface=org\.freedesktop\.Application; member=Open\n)"
                       R"re(\s*array \[\n\s*string "([^"]*)")re"));
    // Monitor output is collected across polls, because a message can be split between reads.
    QString seen;
    QRegularExpressionMatch call;
    bool answered = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!answered && !deadline.hasExpired()) {
        QTest::qWait(50);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        // The captures are the caller's unique name, the call's serial number and the first URL
        // string in its array.
        call = openCall.match(seen);
        // The call counts as answered once a method return appears from the owner's connection to
        // the caller, with reply_serial equal to the Open's serial. The names are escaped because
        // unique names contain regex metacharacters, for example ":1.5".
        answered =
            call.hasMatch() &&
            QRegularExpression(QStringLiteral(R"(method return time=\S+ sender=%1 -> destination=%2 )"
                                              R"(serial=\d+ reply_serial=%3\n)")
                                   .arg(QRegularExpression::escape(connection),
                                        QRegularExpression::escape(call.captured(1)), call.captured(2)))
                .match(seen)
                .hasMatch();
    }
    // Cleanup comes before the assertions, because a failing ASSERT returns early and would
    // otherwise leave the monitor and the started program running.
    monitor.kill();
    monitor.waitForFinished();
    // The bus-started program is not a child of this test, so it is ended by pid.
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);

    ASSERT_TRUE(started);
    EXPECT_EQ(program, prefix() + QStringLiteral("/bin/pelklink"));
    ASSERT_TRUE(call.hasMatch()) << seen.toStdString();
    EXPECT_EQ(call.captured(3), link);
    EXPECT_TRUE(answered) << seen.toStdString();
}

// Every way the desktop starts the installed application with a link, on a share that GVFS shows (a
// FUSE file system of GVFS's type, in a mount namespace of this test), each ending in one reveal.
class StartPathTest : public DesktopIntegrationTest {
  protected:
    void SetUp() override {
        // Only this thread and the processes it starts see the namespace and the share.
        ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        DesktopIntegrationTest::SetUp();
        const QString gvfs = root_.filePath(QStringLiteral("gvfs-source"));
        // The folder is named like a GVFS SMB mount and holds &, spaces, a + and a literal %2B,
        // each of which needs its own encoding in the link.
        const QString folder =
            QStringLiteral("/smb-share:server=pelk-nas,share=pelk-nas-1/Media/Q&A + notes/50%2B off");
        ASSERT_TRUE(QDir().mkpath(gvfs + folder));
        QFile file(gvfs + folder + QStringLiteral("/Café 1.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(QDir().mkpath(mountPoint()));
        // bindfs mirrors the source folder. Its subtype and fsname give the mount the type of
        // GVFS's FUSE file system.
        test::ProcessResult bindfs = test::run({"bindfs", "-o", "subtype=gvfsd-fuse,fsname=gvfsd-fuse",
                                                gvfs.toStdString(), mountPoint().toStdString()});
        ASSERT_EQ(bindfs.status, 0) << bindfs.err;
        // Set only after a successful mount, so TearDown unmounts only what exists.
        mounted_ = true;
        item_ = mountPoint() + folder + QStringLiteral("/Café 1.txt");

        test::ProcessResult made =
            test::run({(prefix() + "/bin/pelklink").toStdString(), "--link", item_.toStdString()});
        ASSERT_EQ(made.status, 0) << made.err;
        link_ = QString::fromStdString(made.out).trimmed();
        // The link carries every character the desktop's launchers have mangled before; a hand-written
        // one may keep "+" as it is.
        EXPECT_TRUE(
            link_.endsWith(QStringLiteral("path=Media/Q%26A%20%2B%20notes/50%252B%20off/Caf%C3%A9%201.txt")))
            << link_.toStdString();
        // The same link with the encoded + turned into a raw one: "%20%2B%20" becomes "%20+%20".
        plusLink_ = QString(link_).replace(QStringLiteral("%20%2B%20"), QStringLiteral("%20+%20"));
    }

    void TearDown() override {
        // A detached unmount succeeds even if a process still holds the mount.
        if (mounted_) ::umount2(mountPoint().toLocal8Bit().constData(), MNT_DETACH);
    }

    QString mountPoint() const { return root_.filePath(QStringLiteral("gvfs")); }

    // Runs a launcher on a fresh bus with a file manager, waits for the reveals, and ends the
    // application. `before` runs once the bus is up; `handsOver`: the launcher must end by itself.
    std::string reveals(const QStringList& command, bool handsOver, const QProcessEnvironment& extra = {},
                        const std::function<void(test::PrivateBus&)>& before = {}) {
        // A fresh bus for each call, reading the prefix's service folder, so each launcher starts
        // with no instance unless `before` starts one.
        test::PrivateBus bus(prefix() + QStringLiteral("/share/dbus-1/services"));
        if (!bus.isRunning()) return "no bus";
        QDBusConnection serviceSide = bus.connect();
        test::RecordingFileManager fileManager;
        // The recording file manager takes FileManager1 calls on the service side and keeps the
        // URIs it was asked to show.
        serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                   QDBusConnection::ExportAllSlots);
        serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1"));
        if (before) before(bus);

        QProcess launcher;
        QProcessEnvironment environment = clickEnvironment(bus.address());
        // Test-specific variables are added on top of the click environment and override it.
        for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
        // No desktop is named: xdg-open then runs the desktop entry's Exec line itself.
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            environment.remove(QString::fromLatin1(name));
        launcher.setProcessEnvironment(environment);
        launcher.start(command.front(), command.mid(1));
        QDeadlineTimer deadline(timeoutMs);
        while (fileManager.shown.isEmpty() && !deadline.hasExpired()) QTest::qWait(20);
        QTest::qWait(1000);  // room for a second reveal that must not come
        // A launcher that hands the link over ends; one that runs the Exec line with no instance
        // running is the application itself.
        if (handsOver) {
            EXPECT_TRUE(test::waitForExit(launcher, timeoutMs)) << command.join(' ').toStdString();
            EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
        }
        // Whichever process owns the name, bus-started or the launcher itself, is asked to end
        // with SIGTERM.
        const qint64 pid = test::ownerProcessId(bus.address(), ApplicationService::busName());
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (launcher.state() != QProcess::NotRunning) launcher.kill();
        launcher.waitForFinished();
        QStringList files;
        // URIs become local paths, so the result compares directly with itemPath. Several reveals
        // give several lines and fail that comparison.
        for (const QString& uri : fileManager.shown) files << QUrl(uri).toLocalFile();
        return files.join(QLatin1Char('\n')).toStdString();
    }

    QString itemPath() const { return item_; }

    QString item_;
    QString link_;
    QString plusLink_;
    bool mounted_ = false;
};

TEST_F(StartPathTest, EachLauncherEndsInOneRevealOfTheItem) {
    QProcessEnvironment noDesktop;
    // xdg-open runs the Exec line where it knows no desktop; it only needs a display to be named.
    noDesktop.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("pelk-test-no-display"));
    struct Case {
        const char* name;
        QStringList command;
        bool handsOver;
        QProcessEnvironment environment;
    };
    const Case cases[] = {
        {"gio open (bus-activated cold start)",
         {QStringLiteral("gio"), QStringLiteral("open"), link_},
         true,
         {}},
        {"xdg-open without a desktop (Exec line)", {QStringLiteral("xdg-open"), link_}, false, noDesktop},
        {"xdg-open, a raw +", {QStringLiteral("xdg-open"), plusLink_}, false, noDesktop},
        {"gapplication launch (bus-activated)",
         {QStringLiteral("gapplication"), QStringLiteral("launch"), QStringLiteral("com.pelk.PelkLink"),
          link_},
         true,
         {}},
        {"gio open, a raw +", {QStringLiteral("gio"), QStringLiteral("open"), plusLink_}, true, {}},
    };
    // Each case gets a fresh bus and a fresh file manager through reveals.
    for (const auto& c : cases)
        EXPECT_EQ(reveals(c.command, c.handsOver, c.environment), itemPath().toStdString()) << c.name;
}

TEST_F(StartPathTest, ASecondStartHandsTheLinkToTheRunningApplication) {
    QProcessEnvironment noDesktop;
    noDesktop.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("pelk-test-no-display"));
    QProcess running;
    // Runs once the bus is up: it starts the installed program with no link and waits until it
    // owns the name, so the launcher finds it running.
    auto startFirst = [&](test::PrivateBus& bus) {
        running.setProcessEnvironment(clickEnvironment(bus.address()));
        running.start(prefix() + QStringLiteral("/bin/pelklink"), {});
        ASSERT_TRUE(test::waitForOwner(bus.address(), ApplicationService::busName(), timeoutMs));
    };
    for (const QStringList& command : {QStringList{QStringLiteral("xdg-open"), plusLink_},
                                       QStringList{QStringLiteral("gio"), QStringLiteral("open"), link_}}) {
        // handsOver is true even for xdg-open, because with an instance running the Exec line
        // forwards the link and then ends.
        EXPECT_EQ(reveals(command, true, noDesktop, startFirst), itemPath().toStdString())
            << command.front().toStdString();
        // reveals ended the first instance with SIGTERM. Waiting here lets `running` be started
        // again for the next command.
        running.waitForFinished();
    }
}

}  // namespace
}  // namespace pelk
