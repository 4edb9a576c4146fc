#include "app/shell/StatusItem.h"

#include <QApplication>
#include <QIcon>

namespace pelk {

StatusItem::StatusItem(QObject* parent) : QObject(parent) {
    menu_.addAction(QStringLiteral("Quit Pelk Link"), qApp, &QApplication::quit);
    tray_.setIcon(QIcon::fromTheme(QStringLiteral("insert-link")));
    tray_.setToolTip(QStringLiteral("Pelk Link"));
    tray_.setContextMenu(&menu_);
    tray_.show();
}

}  // namespace pelk
