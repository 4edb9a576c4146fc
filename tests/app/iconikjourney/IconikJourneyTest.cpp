// The iconik journey the way a user meets it: an action handed over by the file manager arrives over
// the application's Open call, waits for the sign-in, the sign-in runs in a real browser (headless
// Chromium) against the fake iconik's authorize page, which sends it back to the loopback listener;
// the tokens land in a real GNOME Keyring, the mapping is verified, and "Create & Copy Link" puts the
// share link on a real X clipboard, read back by xclip. iconik is the fake service, handed to the
// model as its origin; the program has its own network, X server and session bus.
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikKeychain.h"
#include "app/model/AppServices.h"
#include "app/platform/ApplicationService.h"
#include "app/platform/QtPasteboard.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IconikWindow.h"
#include "core/iconik/IconikAction.h"
#include "tests/app/iconikview/IconikViewRig.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/Process.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/qt/TestKeyring.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDateTime>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <cstdlib>
#include <future>
#include <iostream>

namespace pelk::test {
namespace {

XvfbServer* server = nullptr;
QApplication* app = nullptr;

class JourneyEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // The sign-in's callback port is fixed: a network of our own first, before any socket.
        const std::string why = enterPrivateNetwork();
        if (!why.empty()) std::cerr << "Running on the machine's own network (" << why << ")\n";
        server = new XvfbServer;
        if (!server->start()) return;
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "app_iconikjourney";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        // The Secret Service on a private bus, which becomes this process's session bus.
        TestKeyring::shared();
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        delete server;
        server = nullptr;
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new JourneyEnvironment);

// Reads the clipboard as text while this thread keeps serving it.
std::string clipboardText() {
    auto running = std::async(std::launch::async, [] {
        return run({"xclip", "-o", "-selection", "clipboard", "-t", "text/plain"}, {}, {}, 20);
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    const ProcessResult result = running.get();
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

QByteArray tokenAnswer() {
    return R"({"access_token":"journey-access","refresh_token":"journey-refresh","expires_in":3600,"token_type":"bearer"})";
}

TEST(IconikJourney, AShareLinkFromAFilesActionToTheClipboard) {
    ASSERT_NE(app, nullptr) << server->error();
    ASSERT_TRUE(TestKeyring::shared().isRunning());
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QTemporaryDir browserProfile;

    FakeIconikService fake;
    IconikHTTP http(IconikHTTP::Settings{fake.trustedCAs(), 5000ms, 10000ms});
    IconikKeychain keychain;
    ASSERT_TRUE(TaskProbe<bool>(keychain.deleteItem()).wait());

    FakeAppServices fakes;
    QtPasteboard clipboard;
    AppServices services{fakes.scheduler, fakes.dispatch, fakes.mounts,    fakes.workspace,  fakes.alert,
                         fakes.panel,     clipboard,      fakes.clipboard, fakes.loginItems, fakes.extension};

    // The browser: iconik's authorize page answers with the redirect to the callback the request names,
    // as iconik does once the user has signed in; Chromium follows it to the loopback listener.
    QProcess browser;
    // A headless browser in a bare session complains about every desktop service it misses.
    browser.setStandardErrorFile(QProcess::nullDevice());
    browser.setStandardOutputFile(QProcess::nullDevice());
    IconikModel::Options options;
    options.origin = fake.origin();
    options.openBrowser = [&](const QUrl& url) {
        const QUrlQuery query(url);
        const QString callback = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        fake.answerOnce("GET", QStringLiteral("/oauth/authorize"),
                        FakeAnswer::redirect(302, (callback + QStringLiteral("?code=journey-code&state=") +
                                                   QString::fromLatin1(QUrl::toPercentEncoding(state)))
                                                      .toUtf8()));
        browser.start(
            QStringLiteral("chromium"),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--ignore-certificate-errors"), QStringLiteral("--no-first-run"),
             QStringLiteral("--user-data-dir=") + browserProfile.path(), QStringLiteral("--dump-dom"),
             url.toString(QUrl::FullyEncoded)});
        return browser.waitForStarted(10000);
    };
    fake.answer("POST", QStringLiteral("/API/auth/v1/oauth/token/"), FakeAnswer::json(200, tokenAnswer()));

    AppDelegate delegate(services, AppDelegate::IconikParts{http, keychain, options});
    ApplicationService service(QDBusConnection::sessionBus());
    ASSERT_EQ(service.start(), ApplicationService::Start::primary) << service.errorText().toStdString();
    QObject::connect(&service, &ApplicationService::openedTexts, &delegate, &AppDelegate::open);
    delegate.finishLaunching(LaunchContext::Launch::busActivation);

    // The file manager's hand-off: the action URL through the Open call on the session bus.
    const QString action =
        QString::fromStdString(IconikAction(IconikAction::Kind::share, clipPath).url().string());
    QDBusMessage open =
        QDBusMessage::createMethodCall(ApplicationService::busName(), QStringLiteral("/com/pelk/PelkLink"),
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    open.setArguments({QStringList{action}, QVariantMap{}});
    QDBusConnection desktop =
        QDBusConnection::connectToBus(TestKeyring::shared().address(), QStringLiteral("desktop"));
    desktop.asyncCall(open);
    ASSERT_TRUE(spinUntil([&] { return delegate.iconik().hasPending(); }));
    IconikWindow* window = delegate.iconikWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(delegate.window(), nullptr);
    const auto button = [window](const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    };

    // Sign-in in the browser; the tokens are in the keyring afterwards.
    button("signInOut")->click();
    ASSERT_TRUE(spinUntil([&] { return !delegate.iconik().busy(); }, 60000));
    ASSERT_TRUE(delegate.iconik().signedIn()) << delegate.iconik().status().toStdString();
    browser.waitForFinished(10000);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/oauth/authorize")).size(), 1u) << "the browser came by iconik";
    IconikKeychain reader;
    const std::optional<IconikTokens> stored = TaskProbe<std::optional<IconikTokens>>(reader.read()).get();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->access, "journey-access");

    // The mapping, verified with the sample typed into the window.
    fake.answer("GET", assetPath(assetA),
                FakeAnswer::json(200, QByteArray::fromStdString(
                                          nlohmann::json{{"id", assetA}, {"title", "Clip"}}.dump())));
    fake.answer("GET", filesPath(assetA),
                FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    fake.answer("GET", storagePath(storage1),
                FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    auto* sampleAsset = window->findChild<QLineEdit*>(QStringLiteral("sampleAsset"));
    auto* samplePath = window->findChild<QLineEdit*>(QStringLiteral("samplePath"));
    sampleAsset->selectAll();
    QTest::keyClicks(sampleAsset, QString::fromStdString("https://app.iconik.io/asset/" + assetA));
    samplePath->selectAll();
    QTest::keyClicks(samplePath, QString::fromStdString(clipPath));
    button("verifyMapping")->click();
    ASSERT_TRUE(spinUntil([&] { return !delegate.iconik().busy(); }));
    ASSERT_TRUE(delegate.iconik().hasMapping()) << delegate.iconik().status().toStdString();

    // The waiting action, then the share options as the user sets them.
    ASSERT_TRUE(button("continuePending")->isEnabled());
    button("continuePending")->click();
    ASSERT_TRUE(spinUntil([&] { return delegate.iconik().shareReady(); }));
    auto* expiry = window->findChild<QComboBox*>(QStringLiteral("expiry"));
    emit expiry->activated(expiry->findText(QStringLiteral("14 days")));
    window->findChild<QCheckBox*>(QStringLiteral("originalDownload"))->click();
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("sharePassword")), QStringLiteral("pw 1"));

    const QString share = QStringLiteral("https://share.example/s/journey");
    fake.answer("POST", sharePath(assetA),
                FakeAnswer::json(201, R"({"url":"https://share.example/s/journey"})"));
    const QDateTime before = QDateTime::currentDateTimeUtc();
    button("createShare")->click();
    ASSERT_TRUE(spinUntil([&] { return !delegate.iconik().busy(); }));
    ASSERT_TRUE(delegate.iconik().copiedURL().has_value()) << delegate.iconik().status().toStdString();

    EXPECT_EQ(clipboardText(), share.toStdString());
    const auto posts = fake.requestsTo(sharePath(assetA));
    ASSERT_EQ(posts.size(), 1u);
    const auto body = nlohmann::json::parse(posts.front().body.toStdString());
    EXPECT_EQ(body["allow_download"], true);
    EXPECT_EQ(body["allow_download_proxy"], false);
    EXPECT_EQ(body["password"], "pw 1");
    // Expiry in fourteen days.
    const QString expires = QString::fromStdString(body["expires"].get<std::string>());
    const QDateTime due = QDateTime::fromString(expires, Qt::ISODate);
    ASSERT_TRUE(due.isValid()) << expires.toStdString();
    EXPECT_NEAR(static_cast<double>(before.secsTo(due)), 14.0 * 86400, 120) << expires.toStdString();
    if (browser.state() != QProcess::NotRunning) browser.kill();
}

}  // namespace
}  // namespace pelk::test
