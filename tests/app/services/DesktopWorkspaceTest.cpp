#include "app/platform/DesktopWorkspace.h"
#include "tests/support/qt/PrivateBus.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>

namespace pelk::test {
namespace {

// A file manager on the private bus that only records what it was asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QList<QStringList> shown;
    QStringList startupIds;

  public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

struct Opened {
    QList<QUrl> urls;
    DesktopWorkspace::UrlOpener opener() {
        return [this](const QUrl& url) {
            urls.append(url);
            return true;
        };
    }
};

const Url item = Url::fromFilePath("/mnt/PELK-NAS-1/Projects/Cut 3.mov");

TEST(DesktopWorkspace, RevealAsksTheFileManagerOverDBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection serviceSide = bus.connect();
    RecordingFileManager fileManager;
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Opened opened;
    DesktopWorkspace workspace(bus.connect(), opened.opener());
    workspace.reveal(item);
    QTRY_COMPARE_WITH_TIMEOUT(fileManager.shown.size(), 1, 5000);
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
    QStringList tokens{QStringLiteral("pelk-token-1"), QString()};
    workspace.setStartupId([&tokens] { return tokens.takeFirst(); });
    workspace.reveal(item);
    workspace.reveal(item);
    QTRY_COMPARE_WITH_TIMEOUT(fileManager.startupIds.size(), 2, 5000);
    EXPECT_EQ(fileManager.startupIds, (QStringList{QStringLiteral("pelk-token-1"), QString()}));
}

TEST(DesktopWorkspace, RevealFallsBackToTheFolderWhenNobodyAnswers) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Opened opened;
    DesktopWorkspace workspace(bus.connect(), opened.opener());
    workspace.reveal(item);
    EXPECT_TRUE(opened.urls.isEmpty());  // the answer comes later: nothing waits for it
    QTRY_COMPARE_WITH_TIMEOUT(opened.urls.size(), 1, 5000);
    EXPECT_EQ(opened.urls.front(), QUrl::fromLocalFile(QStringLiteral("/mnt/PELK-NAS-1/Projects")));
}

TEST(DesktopWorkspace, RevealWithoutASessionBusOpensTheFolder) {
    Opened opened;
    DesktopWorkspace workspace(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("pelk-no-bus")),
                               opened.opener());
    workspace.reveal(item);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front(), QUrl::fromLocalFile(QStringLiteral("/mnt/PELK-NAS-1/Projects")));
    QDBusConnection::disconnectFromBus(QStringLiteral("pelk-no-bus"));
}

TEST(DesktopWorkspace, OpenPassesTheLinkTextUnchanged) {
    Opened opened;
    DesktopWorkspace workspace(QDBusConnection(QStringLiteral("pelk-unused")), opened.opener());
    const Url smb = *Url::parse("smb://pelk-nas/PELK-NAS-1");
    EXPECT_TRUE(workspace.open(smb));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front().toString(QUrl::FullyEncoded), QStringLiteral("smb://pelk-nas/PELK-NAS-1"));

    DesktopWorkspace refusing(QDBusConnection(QStringLiteral("pelk-unused")),
                              [](const QUrl&) { return false; });
    EXPECT_FALSE(refusing.open(smb));
}

}  // namespace
}  // namespace pelk::test

#include "DesktopWorkspaceTest.moc"
