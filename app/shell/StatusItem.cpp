#include "app/shell/StatusItem.h"

#include "app/platform/LinkIconPainter.h"

#include <QApplication>

namespace pelk {

StatusItem::StatusItem(std::function<void()> showWindow, std::function<void()> openClipboardLink,
                       QObject* parent)
    : QObject(parent) {
    menu_.addAction(QStringLiteral("Open Pelk Link…"), this, std::move(showWindow));
    menu_.addAction(QStringLiteral("Open link from clipboard"), this, std::move(openClipboardLink));
    quitSeparator_ = menu_.addSeparator();
    menu_.addAction(QStringLiteral("Quit Pelk Link"), qApp, &QApplication::quit);
    tray_.setIcon(LinkIconPainter::icon(20, true));
    tray_.setToolTip(QStringLiteral("Pelk Link"));
    tray_.setContextMenu(&menu_);
    tray_.show();
}

}  // namespace pelk
