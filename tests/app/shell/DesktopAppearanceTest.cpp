/*
 * Serves a fake desktop portal Settings object on a private D-Bus and checks that
 * DesktopAppearance reads the color-scheme setting and follows its SettingChanged signals. It also
 * checks that a view told to follow the desktop switches its theme with them. Without a portal,
 * the preference stays empty and the palette decides the theme. A table test covers how
 * DesktopStyle::choose picks a style from the desktop name, the installed styles, darkness and the
 * user's own choice.
 */
#include "ShellRig.h"
#include "app/platform/DesktopAppearance.h"
#include "app/shell/DesktopStyle.h"
#include "tests/support/qt/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

namespace pelk {
namespace {

// The desktop portal's Settings interface as GNOME's portal serves it, with one setting.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  public:
    // Keeps a copy of its connection to send signals on.
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Stores the new value and broadcasts SettingChanged with the group, the key and the value in
    // a single variant.
    void setScheme(uint scheme) {
        scheme_ = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme_));
        bus_.send(signal);
    }

  public slots:
    // Read answers the value wrapped in one variant more than the signal carries.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
        // Any other group or key gets an empty variant.
        return QDBusVariant(QVariant());
    }

  private:
    QDBusConnection bus_;
    // The starting value, which the test expects to be read as light.
    uint scheme_ = 2;
};

bool waitFor(const std::function<bool()>& condition) {
    // Polls up to 100 times with 20 ms waits; the waits run the event loop, so D-Bus replies and
    // signals are delivered in between.
    for (int i = 0; i < 100 && !condition(); ++i) QTest::qWait(20);
    return condition();
}

TEST(DesktopAppearance, FollowsThePortalLiveFromLightToDarkAndBack) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The portal and the client use separate connections to the same bus, as two processes would.
    QDBusConnection portalSide = bus.connect();
    FakePortal portal(portalSide);
    ASSERT_TRUE(portalSide.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                          QDBusConnection::ExportAllSlots));
    // DesktopAppearance looks for the portal's well-known service name, so the name is claimed
    // after the object is exported.
    ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    DesktopAppearance desktop(bus.connect());
    test::ViewRig rig;
    rig.view.followDesktop(&desktop);
    // The first Read answer arrives asynchronously, so the test waits for a preference before
    // checking the theme.
    ASSERT_TRUE(waitFor([&] { return desktop.prefersDark().has_value(); })) << "the portal's answer";
    EXPECT_FALSE(rig.view.theme().dark);

    portal.setScheme(1);
    EXPECT_TRUE(waitFor([&] { return rig.view.theme().dark; })) << "dark";
    EXPECT_EQ(rig.view.palette().color(QPalette::Window), ContentTheme::make(true).background);

    portal.setScheme(2);
    EXPECT_TRUE(waitFor([&] { return !rig.view.theme().dark; })) << "light again";
    EXPECT_EQ(rig.view.palette().color(QPalette::Window), ContentTheme::make(false).background);

    // Value 0 makes the preference empty again, so the theme falls back to the palette.
    portal.setScheme(0);  // no preference: the palette decides
    EXPECT_TRUE(waitFor([&] { return !desktop.prefersDark().has_value(); }));
    EXPECT_EQ(rig.view.theme().dark, ContentTheme::systemIsDark());
}

TEST(DesktopAppearance, WithoutAPortalThePaletteDecides) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    DesktopAppearance desktop(bus.connect());
    test::ViewRig rig;
    rig.view.followDesktop(&desktop);
    // A fixed wait gives the lookup time to fail before checking that there is still no
    // preference.
    QTest::qWait(200);
    EXPECT_FALSE(desktop.prefersDark().has_value());
    EXPECT_EQ(rig.view.theme().dark, ContentTheme::systemIsDark());
}

TEST(DesktopStyle, AdwaitaOnGnomeWhereInstalledUnlessTheUserChoseAStyle) {
    const QStringList installed = {QStringLiteral("Adwaita"), QStringLiteral("Adwaita-Dark"),
                                   QStringLiteral("Fusion")};
    struct Case {
        const char* desktop;
        QStringList available;
        bool dark;
        bool userChose;
        const char* expected;
    };
    // Adwaita is chosen only when the desktop string names GNOME, as in "ubuntu:GNOME", and
    // Adwaita is installed. Dark picks Adwaita-Dark, and a style the user chose wins with an empty
    // answer.
    const Case cases[] = {
        {"GNOME", installed, false, false, "Adwaita"},
        {"ubuntu:GNOME", installed, true, false, "Adwaita-Dark"},
        {"GNOME", {QStringLiteral("Fusion")}, false, false, ""},
        {"GNOME", installed, false, true, ""},
        {"KDE", installed, false, false, ""},
        {"", installed, true, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopStyle::choose(c.desktop, c.available, c.dark, c.userChose),
                  QString::fromLatin1(c.expected))
            << c.desktop << " dark " << c.dark;
    }
}

}  // namespace
}  // namespace pelk

#include "DesktopAppearanceTest.moc"
