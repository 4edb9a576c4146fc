// "Connect & Reveal" against a real Samba share and GVFS: smbd serves the share on the standard port
// of the loopback interface of a private network namespace, where the NAS's host name points to it; a
// private session bus starts GVFS, whose FUSE folder shows the mount to the model's mount table. Needs
// root, as CI runs.
#include "app/model/AppModel.h"
#include "app/model/NASMountSource.h"
#include "app/platform/DesktopWorkspace.h"
#include "app/platform/QtDispatch.h"
#include "app/platform/QtScheduler.h"
#include "core/link/NAS.h"
#include "core/link/NASIdentity.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/Process.h"
#include "tests/support/qt/PrivateBus.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelk::test {
namespace {

constexpr int timeoutMs = 45000;
const QString nasHost = QString::fromUtf8(NASIdentity::host.data(), qsizetype(NASIdentity::host.size()));

// GNOME Files as far as connecting goes: it mounts the folder it is asked to show (as a guest, where
// the real one would ask for credentials) and records the items it is asked to show.
class MountingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList folders;
    QStringList items;
    QProcess mount;

  public slots:
    void ShowFolders(const QStringList& uris, const QString&) {
        folders += uris;
        mount.start(QStringLiteral("gio"),
                    {QStringLiteral("mount"), QStringLiteral("--anonymous"), uris.value(0)});
    }
    void ShowItems(const QStringList& uris, const QString&) { items += uris; }
};

bool portAnswers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

void write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

class ConnectToShare : public testing::Test {
  protected:
    void SetUp() override {
        // Namespaces of this thread and of the processes it starts: the host's network, mounts and
        // name resolution stay untouched.
        ASSERT_EQ(::unshare(CLONE_NEWNS | CLONE_NEWNET), 0) << std::strerror(errno);
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        ASSERT_EQ(run({"ip", "link", "set", "lo", "up"}).status, 0);
        write(dir(QStringLiteral("hosts")), QStringLiteral("127.0.0.1 localhost %1\n").arg(nasHost));
        ASSERT_EQ(::mount(dir(QStringLiteral("hosts")).toLocal8Bit().constData(), "/etc/hosts", nullptr,
                          MS_BIND, nullptr),
                  0)
            << std::strerror(errno);

        for (const char* folder : {"share/Projects", "state", "run", "runtime"})
            QDir(root_.path()).mkpath(folder);
        QFile::setPermissions(dir(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(dir(QStringLiteral("share/Projects/Cut 3.mov")), QStringLiteral("cut"));
        write(
            dir(QStringLiteral("smb.conf")),
            QStringLiteral("[global]\n"
                           "  server role = standalone server\n"
                           "  map to guest = Bad User\n"
                           "  guest account = root\n"
                           "  interfaces = lo\n  bind interfaces only = yes\n  disable netbios = yes\n"
                           "  smb ports = 445\n"
                           "  lock directory = %1\n  state directory = %1\n  cache directory = %1\n"
                           "  private dir = %1\n  pid directory = %2\n  ncalrpc dir = %2/ncalrpc\n"
                           "  log file = %1/smbd.log\n"
                           "  load printers = no\n  printing = bsd\n  printcap name = /dev/null\n"
                           "[PELK-NAS-1]\n  path = %3\n  guest ok = yes\n  read only = yes\n")
                .arg(dir(QStringLiteral("state")), dir(QStringLiteral("run")), dir(QStringLiteral("share"))));
        smbd_.start(QStringLiteral("smbd"),
                    {QStringLiteral("--foreground"),
                     QStringLiteral("--configfile=") + dir(QStringLiteral("smb.conf"))});
        ASSERT_TRUE(smbd_.waitForStarted());
        QDeadlineTimer deadline(timeoutMs);
        while (!portAnswers(445) && !deadline.hasExpired()) QTest::qWait(50);
        ASSERT_TRUE(portAnswers(445)) << smbd_.readAllStandardError().toStdString();

        // GVFS, started by the bus, mounts its FUSE folder in this runtime folder.
        qputenv("XDG_RUNTIME_DIR", dir(QStringLiteral("runtime")).toLocal8Bit());
        bus_ = std::make_unique<PrivateBus>(QStringLiteral("/usr/share/dbus-1/services"));
        ASSERT_TRUE(bus_->isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().toLocal8Bit());
    }

    void TearDown() override {
        ::umount2(dir(QStringLiteral("runtime/gvfs")).toLocal8Bit().constData(), MNT_DETACH);
        ::umount2("/etc/hosts", MNT_DETACH);
        bus_.reset();
        smbd_.terminate();
        smbd_.waitForFinished();
        // What the bus started (GVFS, the keyring) lives in this network namespace only: end it here.
        const QString ours = QFile::symLinkTarget(QStringLiteral("/proc/thread-self/ns/net"));
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t id = static_cast<pid_t>(pid.toInt(&number));
            if (!number || id == ::getpid()) continue;
            if (QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/net").arg(pid)) == ours) ::kill(id, SIGKILL);
        }
    }

    QString dir(const QString& relative) const { return root_.filePath(relative); }

    QString gvfsItem(const QString& relative) const {
        return dir(QStringLiteral("runtime/gvfs/smb-share:server=%1,share=pelk-nas-1/").arg(nasHost)) +
               relative;
    }

    QTemporaryDir root_;
    QProcess smbd_;
    std::unique_ptr<PrivateBus> bus_;
};

// The model on the desktop's own mount table, workspace, timers and threads; the rest are fakes.
struct DesktopModel {
    explicit DesktopModel(QDBusConnection bus)
        : workspace(std::move(bus),
                    [this](const QUrl& url) {
                        opened.append(url);
                        return true;
                    }),
          model(AppServices{scheduler, dispatch, mounts, workspace, fakes.alert, fakes.panel,
                            fakes.pasteboard, fakes.clipboard, fakes.loginItems, fakes.extension}) {}

    // Opens the link of an item on an unmounted share and answers "Connect & Reveal".
    void openAndConnect(const std::string& relativePath) {
        model.openLink(PelkLink(relativePath).url());
        ASSERT_TRUE(fakes.alert.isOpen());
        fakes.alert.answer(0);
    }

    FakeAppServices fakes;
    QtScheduler scheduler;
    QtDispatch dispatch;
    NASMountSource mounts;
    QList<QUrl> opened;
    DesktopWorkspace workspace;
    AppModel model;
};

TEST_F(ConnectToShare, TheFileManagerMountsTheShareAndTheItemIsRevealed) {
    QDBusConnection serviceSide = bus_->connect();
    MountingFileManager fileManager;
    fileManager.mount.setProcessChannelMode(QProcess::ForwardedChannels);
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    DesktopModel desktop(bus_->connect());
    ASSERT_TRUE(NAS::mounts().empty());

    desktop.openAndConnect("Projects/Cut 3.mov");
    EXPECT_TRUE(desktop.model.busy());
    QDeadlineTimer deadline(timeoutMs);
    while (fileManager.items.isEmpty() && !deadline.hasExpired()) QTest::qWait(50);

    EXPECT_EQ(fileManager.folders, QStringList{QString::fromStdString(NAS::connectionURL().string())});
    ASSERT_EQ(fileManager.items.size(), 1) << desktop.model.status().toStdString();
    EXPECT_EQ(QUrl(fileManager.items.front()).toLocalFile(), gvfsItem(QStringLiteral("Projects/Cut 3.mov")));
    EXPECT_EQ(desktop.model.status(), QStringLiteral("Revealed Cut 3.mov in the file manager."));
    EXPECT_FALSE(desktop.model.isError());
    EXPECT_TRUE(desktop.model.mounted());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ConnectToShare, WithoutAFileManagerGioTriesAndAFailureIsReported) {
    // Nobody answers ShowFolders; GIO's own mount needs credentials that nobody can type here.
    DesktopModel desktop(bus_->connect());
    desktop.openAndConnect("Projects/Cut 3.mov");
    QDeadlineTimer deadline(timeoutMs);
    while (!desktop.model.isError() && !deadline.hasExpired()) QTest::qWait(50);
    EXPECT_EQ(
        desktop.model.status(),
        QStringLiteral(
            "Could not open Connect to Server. Use Files → Other Locations → Connect to Server and enter ") +
            QString::fromStdString(NAS::connectionURL().string()) + QStringLiteral("."));
    EXPECT_FALSE(desktop.model.busy());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

}  // namespace
}  // namespace pelk::test

#include "ConnectToShareTest.moc"
