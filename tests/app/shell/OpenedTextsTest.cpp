#include "app/platform/ApplicationInterface.h"
#include "app/platform/ApplicationService.h"
#include "app/shell/AppDelegate.h"
#include "tests/support/FakeAppServices.h"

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

    const QStringList sent{QStringLiteral("pelklink://ICONIK?v=1&path=%41b"),
                           QStringLiteral("pelklink://nas?%zz")};
    interface->Open(sent, {});
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toStringList(), sent);
    EXPECT_EQ(urls.count(), 1);
}

TEST(OpenedTexts, AnUpperCaseHostNeverReachesTheIconikSide) {
    test::FakeAppServices fakes;
    AppDelegate delegate(fakes.services());
    delegate.finishLaunching(LaunchContext::Launch::login);
    int iconik = 0;
    delegate.setIconikHandler([&iconik](const QString&) { ++iconik; });

    ApplicationService service(QDBusConnection(QStringLiteral("pelk-shell-no-bus")));
    QObject::connect(&service, &ApplicationService::openedTexts, &delegate, &AppDelegate::open);
    service.findChild<ApplicationInterface*>()->Open({QStringLiteral("pelklink://ICONIK?v=1&path=x")}, {});
    EXPECT_EQ(iconik, 0);
    EXPECT_TRUE(delegate.model().isError());
    service.findChild<ApplicationInterface*>()->Open({QStringLiteral("pelklink://iconik?v=1&path=x")}, {});
    EXPECT_EQ(iconik, 1);
}

}  // namespace
}  // namespace pelk
