/*
 * Drives AppDelegate over D-Bus the way a desktop launcher reaches it. SetUp starts an
 * ApplicationService as the primary owner of the bus name on a private session bus, connects its
 * openedTexts signal to AppDelegate::open, and opens a second connection as the caller.
 * openOverTheBus sends the org.freedesktop.Application Open call and waits for the reply. The
 * tests then check that iconik links land in the iconik window, both on a bus-activated launch and
 * while the main window is already showing.
 */
#include "ShellRig.h"
#include "app/iconik/IconikHTTP.h"
#include "app/platform/ApplicationService.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IconikWindow.h"
#include "app/shell/MainWindow.h"
#include "core/link/LinkError.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/PrivateBus.h"
#include "tests/support/qt/TaskProbe.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QLabel>
#include <QSignalSpy>

#include <memory>

namespace pelk {
namespace {

// The delegate behind the application's bus name, as the desktop reaches it: Open calls on a private
// session bus.
class IconikRouting : public testing::Test {
  protected:
    // The order matters. The bus must be running before any connection is made, and the service
    // must be primary so that Open reaches this process's delegate. If it is not primary,
    // errorText explains why.
    void SetUp() override {
        ASSERT_TRUE(bus_.isRunning());
        service_ = std::make_unique<ApplicationService>(bus_.connect());
        ASSERT_EQ(service_->start(), ApplicationService::Start::primary)
            << service_->errorText().toStdString();
        QObject::connect(service_.get(), &ApplicationService::openedTexts, &delegate_, &AppDelegate::open);
        // A separate connection, so the call travels over the bus as it would from another
        // process.
        client_ = bus_.connect();
    }

    void openOverTheBus(const QString& url) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            ApplicationService::busName(), QStringLiteral("/com/pelk/PelkLink"),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
        call.setArguments({QStringList{url}, QVariantMap{}});
        // The call times out after 5000 ms and the spy waits up to 6000 ms. A hung call therefore
        // ends as an error reply rather than as an unfinished call. The isFinished check skips the
        // wait when the reply is already in.
        QDBusPendingCall pending = client_.asyncCall(call, 5000);
        QDBusPendingCallWatcher watcher(pending);
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        if (!watcher.isFinished()) finished.wait(6000);
        // Any error reply fails the test and shows the bus's error message.
        ASSERT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage)
            << pending.reply().errorMessage().toStdString();
        // Lets pending events, such as showing and laying out the windows, be handled before the
        // test inspects them.
        QCoreApplication::processEvents();
    }

    // Returns an empty string when no label has that object name, so the comparison fails visibly.
    // Callers must first assert that iconikWindow() is not null, since it is dereferenced here.
    QString iconikStatusLine() const {
        auto* label = delegate_.iconikWindow()->findChild<QLabel*>(QStringLiteral("iconikStatus"));
        return label != nullptr ? label->text() : QString();
    }

    test::PrivateBus bus_;
    test::FakeAppServices fakes_;
    IconikHTTP http_{IconikHTTP::Settings{}};
    test::FakeTokenStore tokens_;
    // Built from fakes_, http_ and tokens_, so those members must stay declared above delegate_.
    AppDelegate delegate_{fakes_.services(), AppDelegate::IconikParts{http_, tokens_, {}}};
    std::unique_ptr<ApplicationService> service_;
    // Starts as a connection with an empty name; SetUp replaces it with a real connection to the
    // private bus.
    QDBusConnection client_{QString()};
};

TEST_F(IconikRouting, ALaunchByAnActionShowsOnlyTheIconikWindowWithTheActionWaiting) {
    // After a bus-activated launch, only the iconik window should appear; the main window stays
    // null.
    delegate_.finishLaunching(LaunchContext::Launch::busActivation);
    openOverTheBus(QStringLiteral("pelklink://iconik?v=1&action=share&path=Projects%2FCut%203.mov"));
    ASSERT_NE(delegate_.iconikWindow(), nullptr);
    EXPECT_TRUE(delegate_.iconikWindow()->isVisible());
    EXPECT_EQ(delegate_.window(), nullptr);
    // The pending action may be recorded after the reply, so spinUntil polls rather than checking
    // once.
    ASSERT_TRUE(test::spinUntil([this] { return delegate_.iconik().hasPending(); }));
    EXPECT_EQ(iconikStatusLine(), delegate_.iconik().status());
    EXPECT_FALSE(delegate_.iconik().isError());
}

TEST_F(IconikRouting, AMalformedActionWhileRunningShowsTheLinkErrorInTheIconikWindow) {
    delegate_.finishLaunching(LaunchContext::Launch::user);
    QCoreApplication::processEvents();
    ASSERT_TRUE(delegate_.window() != nullptr && delegate_.window()->isVisible());
    // An unknown action ("erase") and a bad percent escape ("%zz") must both show exactly the
    // invalidLink message.
    const QString invalid = QString::fromUtf8(LinkError(LinkError::Code::invalidLink).what());
    for (const QString& url : {QStringLiteral("pelklink://iconik?v=1&action=erase&path=a.mov"),
                               QStringLiteral("pelklink://iconik?v=1&action=open&path=%zz")}) {
        SCOPED_TRACE(url.toStdString());
        openOverTheBus(url);
        ASSERT_NE(delegate_.iconikWindow(), nullptr);
        EXPECT_TRUE(delegate_.iconikWindow()->isVisible());
        EXPECT_TRUE(delegate_.iconik().isError());
        EXPECT_EQ(iconikStatusLine(), invalid);
        EXPECT_FALSE(delegate_.model().isError()) << "the main window's status line is not the place";
    }
}

}  // namespace
}  // namespace pelk
