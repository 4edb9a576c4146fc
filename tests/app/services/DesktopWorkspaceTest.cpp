/*
 * Tests DesktopWorkspace, which opens web pages with an injected URL opener, reveals files and
 * shows shares by calling org.freedesktop.FileManager1 over a D-Bus connection, and mounts shares
 * by running a gio program at a given path. A RecordingFileManager registered on a private bus
 * takes calls so they can be inspected. An unreachable bus address, or a bus without that service,
 * exercises the fallbacks. For reveal the fallback opens the containing folder through the opener;
 * for connect it runs a gio mount. Answers arrive in callbacks after the D-Bus reply or the
 * process exit, so tests wait on the event loop for them.
 */
#include "app/platform/DesktopWorkspace.h"
#include "tests/support/qt/PrivateBus.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace pelk::test {
namespace {

// A file manager on the private bus that only records what it was asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    // One entry per ShowItems call, each holding the URIs passed in that call.
    QList<QStringList> shown;
    QList<QStringList> folders;
    QStringList startupIds;

  public slots:
    // The startup id is ignored here; only the folder URIs of each call are kept.
    void ShowFolders(const QStringList& uris, const QString&) { folders.append(uris); }
    void ShowItems(const QStringList& uris, const QString& startupId) {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

// The opener captures this, so an Opened must outlive any workspace built with it. Each test
// declares it before the workspace.
struct Opened {
    QList<QUrl> urls;
    DesktopWorkspace::UrlOpener opener() {
        return [this](const QUrl& url) {
            urls.append(url);
            return true;
        };
    }
};

// The file name contains a space, so the reveal URI must carry %20. The folder fallback is its
// parent, /mnt/PELK-NAS-1/Projects.
const Url item = Url::fromFilePath("/mnt/PELK-NAS-1/Projects/Cut 3.mov");

// A web page goes to the desktop's opener as written, and its refusal is reported; the file manager is
// not asked.
TEST(DesktopWorkspace, OpenHandsAPageToTheDesktopsOpener) {
    const Url page = *Url::parse("https://app.iconik.io/asset/0a1b?x=a%2Bb");
    Opened opened;
    // A connection name that was never opened gives an unusable bus, so open must not depend on
    // D-Bus.
    DesktopWorkspace workspace(QDBusConnection(QStringLiteral("none")), opened.opener());
    EXPECT_TRUE(workspace.open(page));
    ASSERT_EQ(opened.urls.size(), 1);
    // Comparing in FullyEncoded form checks that the escaped %2B in the query reaches the opener
    // unchanged instead of being decoded.
    EXPECT_EQ(opened.urls.front().toString(QUrl::FullyEncoded), QString::fromStdString(page.string()));

    // When the opener returns false, open reports false.
    DesktopWorkspace refusing(QDBusConnection(QStringLiteral("none")), [](const QUrl&) { return false; });
    EXPECT_FALSE(refusing.open(page));
}

TEST(DesktopWorkspace, RevealAsksTheFileManagerOverDBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The service side and the workspace use two separate connections to the same private bus, so
    // the call really travels over the bus.
    QDBusConnection serviceSide = bus.connect();
    RecordingFileManager fileManager;
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    // Owning the well-known name is what routes the workspace's call to the recording object.
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Opened opened;
    DesktopWorkspace workspace(bus.connect(), opened.opener());
    int taken = 0;
    workspace.reveal(item, [&] { ++taken; });
    EXPECT_EQ(taken, 0);  // the answer comes later: nothing waits for it
    // Allows up to 5 s for the D-Bus round trip before the callback must have run exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(taken, 1, 5000);
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.front(),
              QStringList{QStringLiteral("file:///mnt/PELK-NAS-1/Projects/Cut%203.mov")});
    // Give a wrongly taken fallback the chance to show up.
    QTest::qWait(50);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(DesktopWorkspace, RevealHandsOnTheStartupIdOfTheRequest) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection serviceSide = bus.connect();
    RecordingFileManager fileManager;
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Opened opened;
    DesktopWorkspace workspace(bus.connect(), opened.opener());
    // Each reveal takes the next token, so the two reveals send "pelk-token-1" and then an empty
    // id. The empty id must still be passed on, not dropped.
    QStringList tokens{QStringLiteral("pelk-token-1"), QString()};
    workspace.setStartupId([&tokens] { return tokens.takeFirst(); });
    workspace.reveal(item, [] {});
    workspace.reveal(item, [] {});
    QTRY_COMPARE_WITH_TIMEOUT(fileManager.startupIds.size(), 2, 5000);
    EXPECT_EQ(fileManager.startupIds, (QStringList{QStringLiteral("pelk-token-1"), QString()}));
}

// No file manager is registered on this bus, so the call fails and reveal must open the parent
// folder instead.
TEST(DesktopWorkspace, RevealFallsBackToTheFolderWhenNobodyAnswers) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Opened opened;
    DesktopWorkspace workspace(bus.connect(), opened.opener());
    int taken = 0;
    workspace.reveal(item, [&] {
        // The callback must come only after the folder has been opened, not before.
        EXPECT_EQ(opened.urls.size(), 1);  // taken once the folder is open
        ++taken;
    });
    EXPECT_TRUE(opened.urls.isEmpty());  // the answer comes later: nothing waits for it
    QTRY_COMPARE_WITH_TIMEOUT(taken, 1, 5000);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front(), QUrl::fromLocalFile(QStringLiteral("/mnt/PELK-NAS-1/Projects")));
}

TEST(DesktopWorkspace, RevealWithoutASessionBusOpensTheFolder) {
    Opened opened;
    // A socket path that does not exist gives a disconnected connection. Reveal then falls back at
    // once, so taken is already 1 without any waiting.
    DesktopWorkspace workspace(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("pelk-no-bus")),
                               opened.opener());
    int taken = 0;
    workspace.reveal(item, [&] { ++taken; });
    EXPECT_EQ(taken, 1);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front(), QUrl::fromLocalFile(QStringLiteral("/mnt/PELK-NAS-1/Projects")));
    // Removes the named connection so a later test can reuse the name "pelk-no-bus".
    QDBusConnection::disconnectFromBus(QStringLiteral("pelk-no-bus"));
}

// A stand-in for gio that records its arguments and exits with the given status.
QString fakeGio(const QTemporaryDir& folder, int status) {
    // The script name carries the exit status, so scripts for different statuses do not clash. All
    // of them append to the same gio-args file in that folder.
    const QString path = folder.filePath(QStringLiteral("gio-%1").arg(status));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // printf '%s\n' "$@" writes each argument on its own line. %1 and %2 are QString::arg slots
    // for the log path and the exit status.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\nexit %2\n")
                     .arg(folder.filePath(QStringLiteral("gio-args")))
                     .arg(status)
                     .toUtf8());
    script.close();
    // Owner execute permission lets the workspace run the script directly by its path.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString readText(const QString& path) {
    QFile file(path);
    // A missing file reads as an empty string, which is how the tests show that gio never ran.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const Url share = *Url::parse("smb://pelk-nas/PELK-NAS-1");

// The answer of one open, once it has come.
std::optional<bool> connectTo(DesktopWorkspace& workspace) {
    std::optional<bool> answer;
    // The callback only records the answer. The loop below polls every 10 ms for up to 10 s and
    // yields nullopt if nothing ever came.
    workspace.connect(share, [&answer](bool accepted) { answer = accepted; });
    QDeadlineTimer deadline(10000);
    while (!answer && !deadline.hasExpired()) QTest::qWait(10);
    return answer;
}

TEST(DesktopWorkspace, ConnectingAsksTheFileManagerToShowTheShare) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection serviceSide = bus.connect();
    RecordingFileManager fileManager;
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    QTemporaryDir folder;
    Opened opened;
    // The third argument is the path of the gio program used for mounting.
    DesktopWorkspace workspace(bus.connect(), opened.opener(), fakeGio(folder, 0));

    EXPECT_EQ(connectTo(workspace), std::optional<bool>(true));
    // ShowFolders must receive the share URL as the only entry of one call.
    EXPECT_EQ(fileManager.folders, QList<QStringList>{{QStringLiteral("smb://pelk-nas/PELK-NAS-1")}});
    EXPECT_TRUE(opened.urls.isEmpty()) << "xdg-open cannot mount";
    EXPECT_EQ(readText(folder.filePath(QStringLiteral("gio-args"))), QString()) << "no mount of our own";
}

TEST(DesktopWorkspace, WithoutAFileManagerGioMountsTheShare) {
    struct Case {
        const char* name;
        bool bus;
        int gioStatus;  // -1: no gio at all
        bool accepted;
    };
    // A bus with no file manager leaves gio to decide: exit 0 accepts, exit 2 refuses, and a
    // missing program refuses. Without any session bus, gio still mounts.
    const Case cases[] = {
        {"mounted", true, 0, true},
        {"mount failed", true, 2, false},
        {"no gio", true, -1, false},
        {"no session bus, mounted", false, 0, true},
    };
    for (const auto& c : cases) {
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        QTemporaryDir folder;
        Opened opened;
        // A path inside the temporary folder that is never written, so starting it fails.
        const QString gio =
            c.gioStatus < 0 ? folder.filePath(QStringLiteral("no-such-gio")) : fakeGio(folder, c.gioStatus);
        DesktopWorkspace workspace(
            c.bus ? bus.connect()
                  : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                  QStringLiteral("pelk-no-bus")),
            opened.opener(), gio);
        EXPECT_EQ(connectTo(workspace), std::optional<bool>(c.accepted)) << c.name;
        // The argument log is checked only when a script exists. It must hold exactly "mount" and
        // the share URL.
        if (c.gioStatus >= 0) {
            EXPECT_EQ(readText(folder.filePath(QStringLiteral("gio-args"))),
                      QStringLiteral("mount\nsmb://pelk-nas/PELK-NAS-1\n"))
                << c.name;
        }
        EXPECT_TRUE(opened.urls.isEmpty()) << c.name;
        // Drops the named connection each round so the next round can open "pelk-no-bus" again.
        if (!c.bus) QDBusConnection::disconnectFromBus(QStringLiteral("pelk-no-bus"));
    }
}

}  // namespace
}  // namespace pelk::test

#include "DesktopWorkspaceTest.moc"
