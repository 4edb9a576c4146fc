/*
 * Opens the desktop's start-up applications settings through an injectable Desktop of callbacks,
 * which system() fills with Qt's real calls. open hands the work to the event loop and folds
 * repeated requests into one. openNow then tries KDE's settings module, then GNOME Tweaks, then
 * the autostart folder in the file manager.
 */
#include "app/platform/StartupSettingsPage.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace pelk {

StartupSettingsPage::Desktop StartupSettingsPage::system() {
    Desktop desktop;
    desktop.findExecutable = [](const QString& program) { return QStandardPaths::findExecutable(program); };
    desktop.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    desktop.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    desktop.currentDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    return desktop;
}

void StartupSettingsPage::open(const QString& autostartFolder) {
    // A call made while one is already queued is dropped, so two requests in one event open the
    // page once.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, [this, autostartFolder] {
        pending_ = false;
        openNow(autostartFolder);
    });
}

void StartupSettingsPage::openNow(const QString& autostartFolder) {
    auto launch = [this](const QString& name, const QStringList& arguments) {
        const QString program = desktop_.findExecutable(name);
        // A program that is not found counts as a failed launch, so the next choice is tried.
        return !program.isEmpty() && desktop_.startDetached(program, arguments);
    };
    if (desktop_.currentDesktop.contains("KDE") &&
        launch(QStringLiteral("systemsettings"), {QStringLiteral("kcm_autostart")}))
        return;
    // GNOME 43 has no start-up applications page of its own; Tweaks has one.
    if (launch(QStringLiteral("gnome-tweaks"), {})) return;
    QDir().mkpath(autostartFolder);
    desktop_.openUrl(QUrl::fromLocalFile(autostartFolder));
}

}  // namespace pelk
