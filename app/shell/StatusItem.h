#pragma once

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>

namespace pelk {

// The tray icon (the link on its ink tile) and its menu: open the window, open the link on the
// clipboard, quit.
class StatusItem : public QObject {
    Q_OBJECT
  public:
    StatusItem(std::function<void()> showWindow, std::function<void()> openClipboardLink,
               QObject* parent = nullptr);

    QMenu* menu() { return &menu_; }
    QSystemTrayIcon* tray() { return &tray_; }
    // Further commands go above the separator that sets "Quit Pelk Link" apart.
    void addCommand(QAction* action) { menu_.insertAction(quitSeparator_, action); }

  private:
    QMenu menu_;
    QAction* quitSeparator_ = nullptr;
    QSystemTrayIcon tray_;
};

}  // namespace pelk
