/*
 * Tests ApplicationService against a private D-Bus daemon. Each fixture starts a service that must
 * become primary, then calls org.freedesktop.Application on it from a second connection. Calls are
 * sent asynchronously and awaited with a signal spy, so this thread's event loop stays free to
 * dispatch them to the service in the same process. Spies on opened, activated and openedTexts
 * show what each call handed over. Further cases cover a later start forwarding to the running
 * one, an owner that never answers, no bus at all, and the object path derived from an application
 * id.
 */
#include "app/platform/ApplicationService.h"
#include "tests/support/qt/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace pelk {
namespace {

// The path holds percent-encoded UTF-8 and the reserved characters #, & and =. Any decoding or
// re-encoding along the way would change the FullyEncoded text the tests compare against.
const QString link = QStringLiteral(
    "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=Projects%2FCut%20%C3%A9t%C3%A9%20%23%26%3D");

QDBusMessage applicationCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(ApplicationService::busName(), QStringLiteral("/com/pelk/PelkLink"),
                                       QStringLiteral("org.freedesktop.Application"), method);
    call.setArguments(arguments);
    return call;
}

// Sends a call without blocking the event loop the service answers from, and waits for the answer.
QDBusMessage callAndWait(QDBusConnection& bus, const QDBusMessage& call) {
    // The call times out after 5000 ms while the spy waits up to 6000, so the call's own timeout
    // ends the wait first and yields an error reply.
    QDBusPendingCall pending = bus.asyncCall(call, 5000);
    QDBusPendingCallWatcher watcher(pending);
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    // The watcher can already be finished when it is made. In that case finished never fires
    // again, and waiting would only use up the full timeout.
    if (!watcher.isFinished()) finished.wait(6000);
    // On a timeout or a failed call this is an error message, which the tests detect by its type.
    return pending.reply();
}

class ApplicationServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.isRunning());
        // The service and the client get separate connections, so the client is a different sender
        // on the bus from the service it calls.
        service_ = std::make_unique<ApplicationService>(bus_.connect());
        ASSERT_EQ(service_->start(), ApplicationService::Start::primary)
            << service_->errorText().toStdString();
        client_ = bus_.connect();
    }

    test::PrivateBus bus_;
    std::unique_ptr<ApplicationService> service_;
    // Starts as a connection with an empty name and is replaced in SetUp.
    QDBusConnection client_{QString()};
};

TEST_F(ApplicationServiceTest, OpenHandsTheUrlsOverUnchanged) {
    QSignalSpy opened(service_.get(), &ApplicationService::opened);
    QDBusMessage reply =
        callAndWait(client_, applicationCall(QStringLiteral("Open"), {QStringList{link}, QVariantMap{}}));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(opened.count(), 1);
    // The first argument of the first emission is the list of URLs.
    const auto urls = opened.at(0).at(0).value<QList<QUrl>>();
    ASSERT_EQ(urls.size(), 1);
    // Compared as FullyEncoded text with the original, so %2F, %C3%A9, %23, %26 and %3D must all
    // come through exactly as sent.
    EXPECT_EQ(urls.at(0).toString(QUrl::FullyEncoded), link);

    // Several at once and malformed ones still arrive, in order; a malformed one is not repaired into
    // another link.
    const QString second = QStringLiteral("pelklink://iconik?v=1&action=open&path=a");
    // %zz is not a valid percent escape, so this text does not parse into a valid QUrl.
    const QString malformed = QStringLiteral("pelklink://nas?path=%zz");
    callAndWait(client_,
                applicationCall(QStringLiteral("Open"), {QStringList{second, malformed}, QVariantMap{}}));
    ASSERT_EQ(opened.count(), 2);
    const auto both = opened.at(1).at(0).value<QList<QUrl>>();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both.at(0).toString(QUrl::FullyEncoded), second);
    // The malformed link still arrives, in second place, as an invalid QUrl. It is neither dropped
    // nor reshaped into a different valid link.
    EXPECT_FALSE(both.at(1).isValid());
}

TEST_F(ApplicationServiceTest, ActivateIsTheReopen) {
    QSignalSpy activated(service_.get(), &ApplicationService::activated);
    QSignalSpy opened(service_.get(), &ApplicationService::opened);
    QVariantMap platformData{{QStringLiteral("desktop-startup-id"), QStringLiteral("x")}};
    // Activate takes only platform data. The startup id here is arbitrary.
    QDBusMessage reply = callAndWait(client_, applicationCall(QStringLiteral("Activate"), {platformData}));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(ApplicationServiceTest, CallsItDoesNotHandleGetAnErrorAndChangeNothing) {
    struct Case {
        const char* name;
        QString method;
        QVariantList arguments;
        QString error;
    };
    // Each case either names a method the service does not handle or uses a signature that differs
    // from the exported one. The error name tells the two kinds apart.
    const Case cases[] = {
        {"an action",
         QStringLiteral("ActivateAction"),
         {QStringLiteral("quit"), QVariantList{}, QVariantMap{}},
         QStringLiteral("org.freedesktop.DBus.Error.NotSupported")},
        {"Open with one string, not a list",
         QStringLiteral("Open"),
         {link, QVariantMap{}},
         QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
        {"Activate without platform data",
         QStringLiteral("Activate"),
         {},
         QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
    };
    QSignalSpy activated(service_.get(), &ApplicationService::activated);
    QSignalSpy opened(service_.get(), &ApplicationService::opened);
    for (const auto& c : cases) {
        QDBusMessage reply = callAndWait(client_, applicationCall(c.method, c.arguments));
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.name;
        EXPECT_EQ(reply.errorName(), c.error) << c.name;
    }
    // Checked after all the cases, so no rejected call may have emitted either signal.
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(ApplicationServiceTest, ALaterStartForwardsToTheRunningOne) {
    QSignalSpy activated(service_.get(), &ApplicationService::activated);
    QSignalSpy opened(service_.get(), &ApplicationService::opened);

    ApplicationService plain(bus_.connect());
    // service_ already owns the name, so this start forwards an Activate to it instead of becoming
    // primary.
    EXPECT_EQ(plain.start(), ApplicationService::Start::forwarded);
    EXPECT_EQ(activated.count(), 1);

    // Forwarded as written: no re-encoding, even of what a URL parser would repair.
    QSignalSpy texts(service_.get(), &ApplicationService::openedTexts);
    const QString raw =
        QStringLiteral("pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=A b/c%2B+d/Café");
    ApplicationService withLink(bus_.connect());
    // Spaces, a raw +, %2B and an unencoded é are left in the link. openedTexts must carry the
    // string exactly as passed.
    EXPECT_EQ(withLink.start(false, {raw}), ApplicationService::Start::forwarded);
    ASSERT_EQ(opened.count(), 1);
    // The first argument of the first openedTexts emission is compared as a string list.
    EXPECT_EQ(texts.value(0).value(0).toStringList(), QStringList{raw});

    // A quiet start (by the bus, at login) hands nothing over.
    ApplicationService quiet(bus_.connect());
    // start(true) is the quiet start. processEvents gives any forwarded call time to arrive, so a
    // stray Activate or Open would show in the counts.
    EXPECT_EQ(quiet.start(true), ApplicationService::Start::forwarded);
    QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(opened.count(), 1);

    // Once the running one is gone the name is free again.
    service_.reset();
    ApplicationService next(bus_.connect());
    EXPECT_EQ(next.start(), ApplicationService::Start::primary);
}

TEST_F(ApplicationServiceTest, ARunningOneThatDoesNotAnswerFailsTheForward) {
    // Owns the name without exporting the application interface.
    QDBusConnection squatter = bus_.connect();
    // The primary service is removed first, so the squatter can take the name.
    service_.reset();
    ASSERT_TRUE(squatter.registerService(ApplicationService::busName()));
    ApplicationService late(bus_.connect());
    // The squatter exports nothing, so the forwarded call gets an error. start must report that as
    // failed, with a message.
    EXPECT_EQ(late.start(), ApplicationService::Start::failed);
    EXPECT_FALSE(late.errorText().isEmpty());
}

TEST(ApplicationServiceWithoutBus, RunsAlone) {
    // Nothing listens at this path, so the connection is not up. start must report noBus and set a
    // message.
    ApplicationService service(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/pelk-bus"), QStringLiteral("none")));
    EXPECT_EQ(service.start(), ApplicationService::Start::noBus);
    EXPECT_FALSE(service.errorText().isEmpty());
    // Drops the named connection, so the name "none" does not stay registered for later tests.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

TEST(ApplicationServiceObjectPath, FollowsTheApplicationId) {
    // Dots become path separators. A dash, which D-Bus object path elements do not allow, becomes
    // an underscore.
    EXPECT_EQ(ApplicationService::objectPath(QStringLiteral("com.pelk.PelkLink")), "/com/pelk/PelkLink");
    EXPECT_EQ(ApplicationService::objectPath(QStringLiteral("org.example.my-app")), "/org/example/my_app");
}

}  // namespace
}  // namespace pelk
