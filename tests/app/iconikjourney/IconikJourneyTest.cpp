// The iconik journey the way a user meets it, with the application installed into a temporary prefix
// by the build's install rules. "Create iconik share link…" in the file manager hands the action URL
// to the desktop, which starts the installed Pelk Link over D-Bus; the action waits for the sign-in; the
// sign-in opens the desktop's browser (headless Chromium) on iconik's authorize page, which sends it
// back to the loopback listener; the tokens land in a real GNOME Keyring; the mapping is verified and
// "Create & Copy Link" puts the share link on the X clipboard, read back by xclip.
//
// The session is the test's own: a network namespace (the callback's fixed port, iconik's 443), a
// mount namespace whose hosts file sends the iconik host to 127.0.0.1 and whose trusted roots are only
// the fake iconik's CA (the program has no switch for its origin), Xvfb, a private session bus with
// the keyring and the accessibility bus. The window is read as a screen reader reads it (AT-SPI) to
// find each control, and pressed and typed into through the X server (xdotool). Needs root, as CI has.
#include "ScreenReader.h"
#include "app/iconik/IconikKeychain.h"
#include "app/model/AppTexts.h"
#include "app/platform/ApplicationService.h"
#include "core/iconik/IconikAction.h"
#include "pelk/BuildConfig.h"
#include "tests/app/iconikview/IconikViewRig.h"
#include "tests/support/InstallPrefix.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/qt/PrivateNetworkEnvironment.h"
#include "tests/support/qt/TestKeyring.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstring>
#include <iostream>

namespace pelk::test {
namespace {

constexpr int stepMs = 60000;  // any one step, on a loaded machine under the sanitizer
std::string namespaceError;

// The file chosen in Files, its asset (the mapping is verified with clipPath, asset A).
const std::string item = "Projects/Show/Cut 2/scene + 1.mov";
const std::string assetB = "5d6e7f80-9a0b-4c1d-8e2f-3a4b5c6d7e8f";

// The session's mount namespace is entered before any thread exists, so that every thread and every
// program the session starts shares it; its mounts never reach the machine's.
class JourneyEnvironment : public PrivateNetworkEnvironment {
  public:
    JourneyEnvironment() : PrivateNetworkEnvironment("app_iconikjourney") {}
    void SetUp() override {
        if (::unshare(CLONE_NEWNS) != 0) {
            namespaceError = std::string("unshare: ") + std::strerror(errno);
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            namespaceError = std::string("private mounts: ") + std::strerror(errno);
        }
        PrivateNetworkEnvironment::SetUp();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new JourneyEnvironment);

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serves events for a while.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Checks a condition every so often while this thread serves the fake iconik, until it holds or the
// step's time is up.
template <typename Condition>
bool eventually(Condition condition) {
    return spinUntil(std::move(condition), stepMs, 150);
}

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end while this thread keeps serving the fake and the clipboard's readers.
Ran runHere(const QStringList& command, const QProcessEnvironment& environment, int limitMs = stepMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(command.front(), command.mid(1));
    Ran ran;
    if (!process.waitForStarted(10000)) {
        ran.err = command.front() + QStringLiteral(": ") + process.errorString();
        return ran;
    }
    QDeadlineTimer deadline(limitMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) pause(20);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ran.err = command.join(' ') + QStringLiteral(": timed out");
        return ran;
    }
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// A program of the session that must not outlive the test.
void startAttached(QProcess& process, const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(5000);
}

class IconikJourney : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(namespaceError.empty()) << namespaceError << " (this test needs root)";
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(fake_.isListening()) << "port 443 is not free";
        ASSERT_TRUE(
            installBuild(prefix().toStdString(), {{"XDG_CONFIG_HOME", folder("config").toStdString()},
                                                  {"XDG_DATA_HOME", prefix().toStdString() + "/share"}}));
        ASSERT_NO_FATAL_FAILURE(sendIconikToTheFake());
        ASSERT_NO_FATAL_FAILURE(installBrowser());

        ASSERT_TRUE(xvfb_.start()) << xvfb_.error();
        qputenv("DISPLAY", QByteArray::fromStdString(xvfb_.display()));
        // The session bus: the installed application's D-Bus service, the keyring, the desktop's
        // environment for what the bus starts.
        TestKeyring& keyring = TestKeyring::shared(prefix() + QStringLiteral("/share/dbus-1/services"));
        ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";
        ASSERT_TRUE(TaskProbe<bool>(keychain_.deleteItem()).wait(stepMs));
        busAddress_ = keyring.address();
        ASSERT_TRUE(QDir().mkpath(folder("run")));
        QFile::setPermissions(folder("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        session_ = sessionEnvironment();
        ASSERT_NO_FATAL_FAILURE(updateActivationEnvironment());
        ASSERT_NO_FATAL_FAILURE(startAccessibility());
    }

    void TearDown() override {
        const qint64 pid = applicationPid();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
        reader_.reset();
        // Files ends the way the extension's host would: its input closes.
        files_.closeWriteChannel();
        if (!files_.waitForFinished(10000)) stop(files_);
        stop(accessibility_);
        for (const char* target : {"/etc/hosts", "/etc/ssl/certs"}) ::umount2(target, MNT_DETACH);
    }

    QString folder(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }
    QString prefix() const { return folder("prefix"); }

    // The hosts file and the trusted roots of the session: iconik is the fake on this machine's 443.
    void sendIconikToTheFake() {
        const QString certs = folder("certs");
        const QByteArray ca = fake_.trustedCAs().front().toPem();
        ASSERT_TRUE(writeFile(certs + QStringLiteral("/pelk-test-ca.pem"), ca));
        ASSERT_TRUE(writeFile(certs + QStringLiteral("/ca-certificates.crt"), ca));
        const Ran rehash = runHere({QStringLiteral("openssl"), QStringLiteral("rehash"), certs},
                                   QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(rehash.status, 0) << rehash.err.toStdString();
        ASSERT_TRUE(writeFile(folder("hosts"),
                              "127.0.0.1 localhost\n127.0.0.1 " + QByteArray(build::iconikHost) + "\n"));
        ASSERT_EQ(::mount(folder("hosts").toLocal8Bit().constData(), "/etc/hosts", nullptr, MS_BIND, nullptr),
                  0)
            << std::strerror(errno);
        ASSERT_EQ(::mount(certs.toLocal8Bit().constData(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
    }

    // The desktop's browser: headless Chromium behind a desktop entry that is the session's default for
    // web links. It trusts the fake's CA as a root the user added (its NSS database), nothing more.
    void installBrowser() {
        const QString home = folder("home");
        const QString nss = home + QStringLiteral("/.pki/nssdb");
        ASSERT_TRUE(QDir().mkpath(nss));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        Ran made = runHere({QStringLiteral("certutil"), QStringLiteral("-N"), QStringLiteral("-d"),
                            QStringLiteral("sql:") + nss, QStringLiteral("--empty-password")},
                           environment);
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        Ran added = runHere({QStringLiteral("certutil"), QStringLiteral("-A"), QStringLiteral("-d"),
                             QStringLiteral("sql:") + nss, QStringLiteral("-t"), QStringLiteral("C,,"),
                             QStringLiteral("-n"), QStringLiteral("pelk-test-ca"), QStringLiteral("-i"),
                             folder("certs") + QStringLiteral("/pelk-test-ca.pem")},
                            environment);
        ASSERT_EQ(added.status, 0) << added.err.toStdString();

        const QString browser = folder("browser/pelk-test-browser");
        ASSERT_TRUE(writeFile(
            browser, QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$1\" >> '%1'\n"
                                    "exec chromium --headless --no-sandbox --disable-gpu --no-first-run "
                                    "--dump-dom \"$1\" >/dev/null 2>&1\n")
                         .arg(browsed())
                         .toUtf8()));
        QFile::setPermissions(browser,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(
            writeFile(folder("data/applications/pelk-test-browser.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Test browser\nExec=%1 %u\n"
                                     "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
                          .arg(browser)
                          .toUtf8()));
        for (const char* scheme : {"x-scheme-handler/http", "x-scheme-handler/https"}) {
            const Ran chosen =
                runHere({QStringLiteral("xdg-mime"), QStringLiteral("default"),
                         QStringLiteral("pelk-test-browser.desktop"), QString::fromLatin1(scheme)},
                        userEnvironment(QProcessEnvironment::systemEnvironment()));
            ASSERT_EQ(chosen.status, 0) << chosen.err.toStdString();
        }
    }

    // Where the browser notes each address it was opened on.
    QString browsed() const { return folder("browser/opened"); }

    // The user's folders: the prefix's data as the user's own, the browser among the system's.
    QProcessEnvironment userEnvironment(QProcessEnvironment environment) const {
        environment.insert(QStringLiteral("HOME"), folder("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), prefix() + QStringLiteral("/share"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), folder("data"));
        // No desktop is named: xdg-open takes the session's default handlers.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "KDE_FULL_SESSION", "WAYLAND_DISPLAY", "BROWSER", "PELK_LAUNCH"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    QProcessEnvironment sessionEnvironment() const {
        QProcessEnvironment environment = userEnvironment(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb_.display()));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("run"));
        return environment;
    }

    // What a desktop session tells its bus, so that the programs it starts find the display and the
    // user's folders.
    void updateActivationEnvironment() {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QMap<QString, QString> variables;
        for (const char* name :
             {"DISPLAY", "QT_QPA_PLATFORM", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
              "XDG_DATA_DIRS", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
            variables.insert(QString::fromLatin1(name), session_.value(QString::fromLatin1(name)));
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        update.setArguments({QVariant::fromValue(variables)});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(update, QDBus::Block, stepMs);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The accessibility bus, switched on as an assistive technology does; Qt applications started
    // afterwards show their windows on it.
    void startAccessibility() {
        QProcessEnvironment environment = session_;
        // Its settings' schemas are the system's; the user's data folders hold none.
        environment.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"),
                           QStringLiteral("/usr/share/glib-2.0/schemas"));
        startAttached(accessibility_, QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                      {QStringLiteral("--launch-immediately")}, environment);
        ASSERT_TRUE(accessibility_.waitForStarted(10000));
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString a11y = QStringLiteral("org.a11y.Bus");
        ASSERT_TRUE(eventually([&] { return bus.interface()->isServiceRegistered(a11y).value(); }));
        QDBusMessage enable = QDBusMessage::createMethodCall(
            a11y, QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"));
        enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                             QVariant::fromValue(QDBusVariant(true))});
        const QDBusMessage enabled = bus.call(enable, QDBus::Block, stepMs);
        ASSERT_EQ(enabled.type(), QDBusMessage::ReplyMessage) << enabled.errorMessage().toStdString();
        const QDBusMessage address =
            bus.call(QDBusMessage::createMethodCall(a11y, QStringLiteral("/org/a11y/bus"), a11y,
                                                    QStringLiteral("GetAddress")),
                     QDBus::Block, stepMs);
        ASSERT_EQ(address.type(), QDBusMessage::ReplyMessage) << address.errorMessage().toStdString();
        reader_ = std::make_unique<ScreenReader>(address.arguments().value(0).toString());
        ASSERT_TRUE(reader_->isConnected());
    }

    qint64 applicationPid() const {
        auto reply = QDBusConnection::sessionBus().interface()->servicePid(ApplicationService::busName());
        return reply.isValid() ? qint64(reply.value()) : 0;
    }

    // --- the window, as the user sees and uses it ---

    std::optional<Accessible> control(quint32 role, const QString& name = {}) const {
        return reader_->find(texts::iconikTitle, role, name);
    }

    // Waits until the control shows (and, with `enabled`, can be used).
    std::optional<Accessible> waitFor(quint32 role, const QString& name, bool enabled = true) const {
        std::optional<Accessible> found;
        eventually([&] {
            found = control(role, name);
            return found && (!enabled || found->enabled);
        });
        return found;
    }

    // What the window shows, one control a line, for a failure's message.
    std::string describeWindow() const {
        std::string lines;
        for (const Accessible& shown : reader_->showing(texts::iconikTitle)) {
            lines += std::to_string(shown.role) + " '" + shown.name.toStdString() + "' " +
                     (shown.enabled ? "enabled" : "disabled") + (shown.checked ? " checked" : "") + '\n';
        }
        return lines;
    }

    ::testing::AssertionResult xdotool(const QStringList& arguments) {
        const Ran ran = runHere(QStringList{QStringLiteral("xdotool")} + arguments, session_);
        if (ran.status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "xdotool " << arguments.join(' ').toStdString() << ": " << ran.err.toStdString();
    }

    // Scrolls the window with the wheel until the control is inside it, then clicks its middle. A
    // popup's control is where the popup shows it.
    ::testing::AssertionResult click(quint32 role, const QString& name = {}, bool inWindow = true) {
        std::optional<Accessible> target = waitFor(role, name);
        if (!target)
            return ::testing::AssertionFailure()
                   << "no usable control " << role << " '" << name.toStdString() << "' among:\n"
                   << describeWindow();
        for (int turns = 0; inWindow && turns < 40; ++turns) {
            const std::optional<Accessible> window = control(ScreenReader::frame, texts::iconikTitle);
            if (!window) return ::testing::AssertionFailure() << "the window is gone";
            const QRect inside = window->extents.adjusted(0, 8, 0, -8);
            if (inside.contains(target->extents.center())) break;
            const QPoint middle = window->extents.center();
            const bool down = target->extents.center().y() > inside.bottom();
            if (auto moved = xdotool({QStringLiteral("mousemove"), QString::number(middle.x()),
                                      QString::number(middle.y()), QStringLiteral("click"),
                                      down ? QStringLiteral("5") : QStringLiteral("4")});
                !moved)
                return moved;
            pause(100);
            target = waitFor(role, name);
            if (!target) return ::testing::AssertionFailure() << "lost " << name.toStdString();
        }
        const QPoint at = target->extents.center();
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    }

    // Replaces a field's text by typing, as the user does, and waits until the field shows it (a
    // password field shows nobody its text).
    ::testing::AssertionResult typeInto(quint32 role, const QString& name, const QString& text) {
        if (auto clicked = click(role, name); !clicked) return clicked;
        if (auto selected = xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}); !selected)
            return selected;
        if (auto typed =
                xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
            !typed || role == ScreenReader::passwordText)
            return typed;
        QString shown;
        const bool arrived = eventually([&] {
            const std::optional<Accessible> field = control(role, name);
            shown = field ? reader_->textOf(*field) : QString();
            return shown == text;
        });
        if (arrived) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << name.toStdString() << " shows '" << shown.toStdString() << "'";
    }

    // "Create iconik share link…" on the file in Files: the installed extension, loaded as Files loads
    // it, on a mount table where the share is mounted, hands the action to the desktop. Without the
    // extension in the build, the desktop is handed the action URL it would have made.
    void chooseShareInFiles() {
#ifdef PELK_FILES_MENU_CLICK
        QProcessEnvironment environment = session_;
        // GNOME Files' own settings for its extensions: GTK on X, no GVFS, no accessibility of its own.
        const std::pair<const char*, const char*> filesSettings[] = {
            {"GIO_USE_VFS", "local"}, {"GIO_USE_VOLUME_MONITOR", "unix"},
            {"GDK_BACKEND", "x11"},   {"GDK_DEBUG", "gl-disable"},
            {"GTK_A11Y", "none"},     { "NO_AT_BRIDGE", "1" }};
        for (const auto& [name, value] : filesSettings)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        files_.setProcessEnvironment(environment);
        files_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        files_.start(QStringLiteral("sh"),
                     {QStringLiteral(PELK_FINDER_NAMESPACE), QStringLiteral(PELK_FINDER_MOUNTINFO),
                      QStringLiteral(PELK_FILES_MENU_CLICK),
                      prefix() + QStringLiteral("/" PELK_FINDER_RELATIVE_DIR "/libpelkfinder.so"),
                      QStringLiteral("/srv/pelk-test/PELK-NAS-1/") + QString::fromStdString(item),
                      QStringLiteral("Create iconik share link\u2026")});
        ASSERT_TRUE(files_.waitForStarted(10000));
        QByteArray said;
        ASSERT_TRUE(eventually([&] {
            said += files_.readAllStandardOutput();
            return said.contains("chosen\n") || files_.state() == QProcess::NotRunning;
        })) << "Files did not choose the command";
        ASSERT_TRUE(said.contains("chosen\n")) << files_.readAllStandardError().toStdString();
#else
        const QString action =
            QString::fromStdString(IconikAction(IconikAction::Kind::share, item).url().string());
        const Ran opened = runHere({QStringLiteral("gio"), QStringLiteral("open"), action}, session_);
        ASSERT_EQ(opened.status, 0) << opened.err.toStdString();
#endif
    }

    QTemporaryDir root_;
    FakeIconikService fake_{443};
    QProcess files_;
    XvfbServer xvfb_;
    QString busAddress_;
    QProcessEnvironment session_;
    QProcess accessibility_;
    std::unique_ptr<ScreenReader> reader_;
    IconikKeychain keychain_;
};

QByteArray tokenAnswer() {
    return R"({"access_token":"journey-access","refresh_token":"journey-refresh","expires_in":3600,"token_type":"bearer"})";
}

// iconik's authorize page, once the user has signed in: back to the redirect URI the request names,
// with a code and the request's state.
FakeAnswer signedInAtIconik(const RecordedRequest& request) {
    const QUrlQuery query(QUrl::fromEncoded(request.target).query(QUrl::FullyEncoded));
    const QString callback = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    return FakeAnswer::redirect(
        302,
        (callback + QStringLiteral("?code=journey-code&state=") + QUrl::toPercentEncoding(state)).toUtf8());
}

// iconik's storage listing finds each of the two files at its server path, and nothing else.
FakeAnswer storageLookup(const RecordedRequest& request) {
    const QUrlQuery query(QUrl::fromEncoded(request.target).query(QUrl::FullyEncoded));
    const std::string path = query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded).toStdString();
    nlohmann::json found = nlohmann::json::array();
    if (path == "/media/PELK-NAS-1/" + clipPath) found.push_back(fileOf(assetA, storage1, clipPath));
    if (path == "/media/PELK-NAS-1/" + item) found.push_back(fileOf(assetB, storage1, item));
    return FakeAnswer::json(200, pageOf(found));
}

FakeAnswer assetRecord(const std::string& id, const char* title) {
    return FakeAnswer::json(200,
                            QByteArray::fromStdString(nlohmann::json{{"id", id}, {"title", title}}.dump()));
}

TEST_F(IconikJourney, AShareLinkFromTheFilesMenuToTheClipboard) {
    fake_.answerWith("GET", QStringLiteral("/oauth/authorize"), signedInAtIconik);
    fake_.answer("POST", QStringLiteral("/API/auth/v1/oauth/token/"), FakeAnswer::json(200, tokenAnswer()));
    fake_.answer("GET", assetPath(assetA), assetRecord(assetA, "Clip"));
    fake_.answer("GET", assetPath(assetB), assetRecord(assetB, "Scene"));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    fake_.answerWith("GET", storagePath(storage1), storageLookup);
    const QString share = QStringLiteral("https://share.example/s/journey");
    fake_.answer("POST", sharePath(assetB),
                 FakeAnswer::json(201, R"({"url":"https://share.example/s/journey"})"));

    ASSERT_NO_FATAL_FAILURE(chooseShareInFiles());

    // The bus started the installed program, and its window waits with the action.
    ASSERT_TRUE(eventually([&] { return applicationPid() > 0; }))
        << "the application did not start; Files said: " << files_.readAllStandardError().toStdString();
    const qint64 pid = applicationPid();
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
              prefix() + QStringLiteral("/bin/pelklink"));
    EXPECT_TRUE(
        readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains("PELK_LAUNCH=dbus"));
    const std::optional<Accessible> pending =
        waitFor(ScreenReader::pushButton, texts::continuePending, false);
    ASSERT_TRUE(pending.has_value()) << "no pending action in the iconik window";
    EXPECT_FALSE(pending->enabled) << "the action waits for the sign-in";

    // Sign-in in the browser; the tokens are in the keyring afterwards.
    ASSERT_TRUE(click(ScreenReader::pushButton, texts::iconikSignIn));
    ASSERT_TRUE(waitFor(ScreenReader::pushButton, texts::iconikSignOut).has_value())
        << "not signed in; the browser was opened on: " << readFile(browsed()).toStdString();
    const QList<QByteArray> pages = readFile(browsed()).trimmed().split('\n');
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.front().startsWith("https://" + QByteArray(build::iconikHost) + "/oauth/authorize?"))
        << pages.front().toStdString();
    EXPECT_EQ(fake_.requestsTo(QStringLiteral("/oauth/authorize")).size(), 1u)
        << "the browser came by iconik";
    const auto stored = TaskProbe<std::optional<IconikTokens>>(keychain_.read()).get();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->access, "journey-access");
    EXPECT_EQ(stored->refresh, "journey-refresh");

    // The mapping, verified with a sample typed into the window.
    ASSERT_TRUE(
        typeInto(ScreenReader::text, texts::sampleAssetPlaceholder,
                 QString::fromStdString("https://" + std::string(build::iconikHost) + "/asset/" + assetA)));
    ASSERT_TRUE(typeInto(ScreenReader::text, texts::samplePathPlaceholder, QString::fromStdString(clipPath)));
    ASSERT_TRUE(click(ScreenReader::pushButton, texts::verifyMapping));

    // The waiting action, then the share options as the user sets them.
    ASSERT_TRUE(click(ScreenReader::pushButton, texts::continuePending));
    ASSERT_TRUE(waitFor(ScreenReader::pushButton, texts::createAndCopy).has_value());
    ASSERT_TRUE(click(ScreenReader::comboBox, texts::expiryDays(7)));
    ASSERT_TRUE(click(ScreenReader::menuItem, texts::expiryDays(14), false));
    ASSERT_TRUE(waitFor(ScreenReader::comboBox, texts::expiryDays(14)).has_value()) << describeWindow();
    ASSERT_TRUE(click(ScreenReader::checkBox, texts::allowOriginal));
    ASSERT_TRUE(eventually([&] {
        const auto box = control(ScreenReader::checkBox, texts::allowOriginal);
        return box && box->checked;
    }));
    ASSERT_TRUE(
        typeInto(ScreenReader::passwordText, texts::sharePasswordPlaceholder, QStringLiteral("pw 1")));

    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(click(ScreenReader::pushButton, texts::createAndCopy));
    ASSERT_TRUE(waitFor(ScreenReader::pushButton, texts::copyAgain).has_value()) << "no link was copied";

    const Ran pasted =
        runHere({QStringLiteral("xclip"), QStringLiteral("-o"), QStringLiteral("-selection"),
                 QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("text/plain")},
                session_);
    EXPECT_EQ(pasted.status, 0) << pasted.err.toStdString();
    EXPECT_EQ(pasted.out, share);
    const auto posts = fake_.requestsTo(sharePath(assetB));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.front().headers.value("authorization"), "Bearer journey-access");
    const auto body = nlohmann::json::parse(posts.front().body.toStdString());
    EXPECT_EQ(body["allow_download"], true);
    EXPECT_EQ(body["allow_download_proxy"], false);
    EXPECT_EQ(body["password"], "pw 1");
    const QString expires = QString::fromStdString(body["expires"].get<std::string>());
    const QDateTime due = QDateTime::fromString(expires, Qt::ISODate);
    ASSERT_TRUE(due.isValid()) << expires.toStdString();
    EXPECT_NEAR(static_cast<double>(before.secsTo(due)), 14.0 * 86400, 300) << expires.toStdString();
}

}  // namespace
}  // namespace pelk::test

// Qt's network thread can still hold OpenSSL's per-thread state at exit; that is OpenSSL's to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}
