#pragma once

#include <QAction>
#include <QDBusConnection>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace pelk {

// The tray icon (the link on its ink tile) and its menu: open the window, open the link on the
// clipboard, about, quit. A click on the icon opens the window.
class StatusItem : public QObject {
    Q_OBJECT
  public:
    struct Commands {
        std::function<void()> showWindow;
        std::function<void()> openClipboardLink;
        std::function<void()> showAbout;
    };

    // Qt settles on a tray protocol when the first icon is made: with no status-notifier watcher on the
    // bus it takes the old embedded icon for good. GNOME's tray extension can load after an autostart
    // at login, so with a bus the icon waits for the watcher (or, on a desktop that never has one, for
    // `fallbackDelay`). Without a bus it is made at once.
    static constexpr std::chrono::seconds fallbackDelay{30};
    static QString watcherName() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }

    explicit StatusItem(Commands commands, std::optional<QDBusConnection> watcherBus = std::nullopt,
                        QObject* parent = nullptr);
    ~StatusItem() override;

    QMenu* menu() { return &menu_; }
    // Absent until the icon is made.
    QSystemTrayIcon* tray() { return tray_.get(); }
    // Further commands go above the separator that sets "About" and "Quit" apart.
    void addCommand(QAction* action) { menu_.insertAction(quitSeparator_, action); }

  signals:
    void trayCreated();

  private:
    void createTray();

    std::function<void()> showWindow_;
    QMenu menu_;
    QAction* quitSeparator_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QTimer fallback_;
};

}  // namespace pelk
