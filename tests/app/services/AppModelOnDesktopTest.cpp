/*
 * Runs AppModel on the real XDG autostart login items, writing into a temporary folder, with fakes
 * for the other services. The first test follows one entry from creation, through the desktop
 * disabling it, to removal and a failed second removal. The second test checks that
 * DesktopAppServices builds a working model from a fresh configuration folder.
 */
#include "app/model/AppModel.h"
#include "app/platform/DesktopAppServices.h"
#include "app/platform/XdgAutostartLoginItems.h"
#include "tests/support/FakeAppServices.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace pelk::test {
namespace {

// Open at login from the model down to the autostart entry on disk.
TEST(AppModelOnDesktop, OpenAtLoginThroughTheAutostartEntry) {
    // Keeps the entry out of the user's own configuration; the folder is deleted when the test
    // ends.
    QTemporaryDir config;
    const QString folder = config.filePath(QStringLiteral("autostart"));
    const QString entry = folder + QStringLiteral("/com.pelk.PelkLink.desktop");
    int settingsOpened = 0;
    // The program lies in the one listed folder, so turning on is accepted, and each request to
    // open the settings is counted.
    XdgAutostartLoginItems loginItems({folder,
                                       QStringLiteral("/usr/local/bin/pelklink"),
                                       {QStringLiteral("/usr/local/bin")},
                                       [&](const QString&) { ++settingsOpened; }});
    FakeAppServices fakes;
    AppModel model(fakes.services(&loginItems));

    model.setOpenAtLogin(true);
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(model.opensAtLogin());
    EXPECT_EQ(model.status(),
              QStringLiteral("Pelk Link will start quietly when you sign in. Closing this window "
                             "leaves it in the system tray."));

    {  // the user switches it off in the desktop's start-up settings
        // Appending the disabled key stands for the desktop switching the entry off. Refresh then
        // reports approval needed, and turning on again opens the settings twice, as in the
        // model's pending-approval row.
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("X-GNOME-Autostart-enabled=false\n");
    }
    model.refresh();
    EXPECT_FALSE(model.opensAtLogin());
    EXPECT_TRUE(model.loginNeedsApproval());
    model.setOpenAtLogin(true);
    EXPECT_EQ(model.status(), QStringLiteral("Allow Pelk Link in Tweaks → Startup Applications to finish "
                                             "enabling startup."));
    EXPECT_EQ(settingsOpened, 2);

    // Turning off deletes the file, and a second off fails because nothing is registered.
    model.setOpenAtLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(model.loginNeedsApproval());
    EXPECT_EQ(model.status(),
              QStringLiteral("Open at login is off. Closing this window leaves Pelk Link in the "
                             "system tray until you quit."));
    model.setOpenAtLogin(false);
    EXPECT_TRUE(model.isError());
    EXPECT_EQ(model.status(),
              QStringLiteral("Couldn’t change Open at login: Pelk Link is not registered to open at login."));
}

TEST(AppModelOnDesktop, BuildsOnTheDesktopServices) {
    QTemporaryDir config;
    // The variable is restored right after construction, so the empty folder is seen only if the
    // services read it while being built.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    DesktopAppServices desktop;
    qputenv("XDG_CONFIG_HOME", saved);
    AppModel model(desktop.services());
    model.refresh();
    EXPECT_FALSE(model.opensAtLogin());  // a fresh configuration folder has no autostart entry
    EXPECT_FALSE(model.busy());
}

}  // namespace
}  // namespace pelk::test
