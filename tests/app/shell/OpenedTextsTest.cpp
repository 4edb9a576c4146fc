/*
 * Checks the path from the bus interface's Open method into the application without a running bus.
 * ApplicationService is built on a named connection with no bus behind it, and its
 * ApplicationInterface child is called directly. The first test shows that openedTexts carries the
 * strings untouched. The second connects openedTexts to AppDelegate::open and shows that only the
 * lower-case "iconik" host reaches the iconik window.
 */
#include "app/iconik/IconikHTTP.h"
#include "app/platform/ApplicationInterface.h"
#include "app/platform/ApplicationService.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IconikWindow.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/qt/FakeTokenStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pelk {
namespace {

// The Open call as the bus delivers it, on a service that is not on any bus.
TEST(OpenedTexts, OpenHandsTheUrlsOverAsSent) {
    ApplicationService service(QDBusConnection(QStringLiteral("pelk-shell-no-bus")));
    auto* interface = service.findChild<ApplicationInterface*>();
    ASSERT_NE(interface, nullptr);
    QSignalSpy texts(&service, &ApplicationService::openedTexts);
    QSignalSpy urls(&service, &ApplicationService::opened);

    // An upper-case host and an invalid "%zz" escape are included, so any normalising or dropping
    // of texts would show up as a difference.
    const QStringList sent{QStringLiteral("pelklink://ICONIK?v=1&path=%41b"),
                           QStringLiteral("pelklink://nas?%zz")};
    interface->Open(sent, {});
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toStringList(), sent);
    // Both texts arrive together, so opened is emitted once as well.
    EXPECT_EQ(urls.count(), 1);
}

TEST(OpenedTexts, AnUpperCaseHostNeverReachesTheIconikSide) {
    test::FakeAppServices fakes;
    IconikHTTP http{IconikHTTP::Settings{}};
    test::FakeTokenStore tokens;
    AppDelegate delegate(fakes.services(), AppDelegate::IconikParts{http, tokens, {}});
    delegate.finishLaunching(LaunchContext::Launch::login);

    ApplicationService service(QDBusConnection(QStringLiteral("pelk-shell-no-bus")));
    QObject::connect(&service, &ApplicationService::openedTexts, &delegate, &AppDelegate::open);
    service.findChild<ApplicationInterface*>()->Open({QStringLiteral("pelklink://ICONIK?v=1&path=x")}, {});
    EXPECT_EQ(delegate.iconikWindow(), nullptr);
    // The upper-case host is reported as an error on the main model, and no iconik window is
    // created.
    EXPECT_TRUE(delegate.model().isError());
    // The same text with the host in lower case is an iconik action, a malformed one.
    service.findChild<ApplicationInterface*>()->Open({QStringLiteral("pelklink://iconik?v=1&path=x")}, {});
    ASSERT_NE(delegate.iconikWindow(), nullptr);
    EXPECT_TRUE(delegate.iconikWindow()->isVisible());
    EXPECT_TRUE(delegate.iconik().isError());
}

}  // namespace
}  // namespace pelk
