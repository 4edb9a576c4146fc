/*
 * Builds the tray menu at once, then creates the tray icon at most once. It does so on whichever
 * comes first: no usable bus, the watcher name being registered, the bus reporting that the name
 * already has an owner, or the fallback timer running out.
 */
#include "app/shell/StatusItem.h"

#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/platform/ShortcutText.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace pelk {

StatusItem::StatusItem(Commands commands, std::optional<QDBusConnection> watcherBus, QObject* parent)
    : QObject(parent), showWindow_(commands.showWindow) {
    menu_.addAction(literalText(texts::openPelkLink), this, std::move(commands.showWindow));
    menu_.addAction(literalText(texts::openClipboardLink), this, std::move(commands.openClipboardLink));
    quitSeparator_ = menu_.addSeparator();
    menu_.addAction(literalText(texts::about), this, std::move(commands.showAbout));
    menu_.addAction(literalText(texts::quit), qApp, &QApplication::quit);

    // Without a connected bus there is nothing to wait for.
    if (!watcherBus || !watcherBus->isConnected()) {
        createTray();
        return;
    }
    watcher_ =
        new QDBusServiceWatcher(watcherName(), *watcherBus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &StatusItem::createTray);
    fallback_.setSingleShot(true);
    fallback_.setInterval(fallbackDelay);
    connect(&fallback_, &QTimer::timeout, this, &StatusItem::createTray);
    fallback_.start();
    // Asked without waiting: the bus must not hold up the start.
    auto* pending = new QDBusPendingCallWatcher(
        watcherBus->interface()->asyncCall(QStringLiteral("NameHasOwner"), watcherName()));
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        QDBusPendingReply<bool> reply = *pending;
        // A false answer or an error leaves the decision to the watcher and the timer.
        if (!reply.isError() && reply.value()) createTray();
        pending->deleteLater();
    });
}

StatusItem::~StatusItem() = default;

void StatusItem::createTray() {
    // Later triggers find the icon already made and do nothing, so trayCreated is emitted once.
    if (tray_) return;
    fallback_.stop();
    // Uses deleteLater because this call may come from the watcher's own signal.
    if (watcher_ != nullptr) watcher_->deleteLater();
    watcher_ = nullptr;
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setIcon(LinkIconPainter::icon(20, true));
    tray_->setToolTip(texts::appName);
    // tray_ is declared after menu_, so it is destroyed first and never holds a destroyed menu.
    tray_->setContextMenu(&menu_);
    // A click on the icon, in the status-notifier form or the embedded one, opens the window.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showWindow_();
    });
    tray_->show();
    emit trayCreated();
}

}  // namespace pelk
