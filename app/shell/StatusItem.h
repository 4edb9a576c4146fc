#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

namespace pelk {

// The tray icon and its menu.
class StatusItem : public QObject {
    Q_OBJECT
  public:
    explicit StatusItem(QObject* parent = nullptr);

    QMenu* menu() { return &menu_; }

  private:
    QMenu menu_;
    QSystemTrayIcon tray_;
};

}  // namespace pelk
