/*
 * Tests StartupSettingsPage, which chooses how to show the user's autostart settings through an
 * injected Desktop of function hooks. It either launches a settings program found by name or opens
 * the autostart folder as a URL. Launches records every program started and URL opened. The test
 * checks which route each desktop gets, that opening is deferred to the event loop, and that
 * requests made before events run produce only one launch.
 */
#include "app/platform/StartupSettingsPage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pelk {
namespace {

struct Launches {
    // findExecutable answers /usr/bin/<name> only for installed names and an empty string
    // otherwise. The current desktop defaults to GNOME.
    StartupSettingsPage::Desktop desktop(QStringList installed, QByteArray current = "GNOME") {
        StartupSettingsPage::Desktop d;
        d.findExecutable = [installed](const QString& name) {
            return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
        // The hooks capture this, so the Launches must outlive the page built from it; each round
        // declares it first.
        d.startDetached = [this](const QString& program, const QStringList&) {
            started << program;
            return true;
        };
        d.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        d.currentDesktop = std::move(current);
        return d;
    }
    QStringList started;
    QList<QUrl> opened;
};

TEST(StartupSettingsPage, TweaksWhenInstalledElseOneFolderWindowOnceForRequestsMadeTogether) {
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/autostart");
    struct Case {
        const char* name;
        QStringList installed;
        QByteArray desktop;
        QStringList started;
        QList<QUrl> opened;
    };
    // GNOME with gnome-tweaks launches it. GNOME with nothing installed opens the folder URL. KDE
    // launches systemsettings even though gnome-tweaks is also installed.
    const Case cases[] = {
        {"Tweaks installed", {"gnome-tweaks"}, "GNOME", {"/usr/bin/gnome-tweaks"}, {}},
        {"nothing installed", {}, "GNOME", {}, {QUrl::fromLocalFile(folder)}},
        {"KDE", {"systemsettings", "gnome-tweaks"}, "KDE", {"/usr/bin/systemsettings"}, {}},
    };
    for (const Case& c : cases) {
        Launches launches;
        StartupSettingsPage page(launches.desktop(c.installed, c.desktop));
        page.open(folder);
        page.open(folder);  // the approval path asks twice in one go
        // Neither open has acted yet; the launch waits for the event loop.
        EXPECT_TRUE(launches.started.isEmpty() && launches.opened.isEmpty()) << c.name << ": after the event";
        QCoreApplication::processEvents();
        EXPECT_EQ(launches.started, c.started) << c.name;
        EXPECT_EQ(launches.opened, c.opened) << c.name;

        page.open(folder);  // a later request opens it again
        QCoreApplication::processEvents();
        // Two launches in all: one for the merged pair of requests and one for the later request.
        EXPECT_EQ(launches.started.size() + launches.opened.size(), 2) << c.name;
    }
}

}  // namespace
}  // namespace pelk
