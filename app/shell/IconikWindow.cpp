/*
 * Hosts the iconik view in a fixed-size main window whose height fits the screen, and turns a
 * close into hiding plus a closing signal.
 */
#include "app/shell/IconikWindow.h"

#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/IconikView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace pelk {

IconikWindow::IconikWindow(IconikModel& model, QWidget* parent)
    // Titled, closable and minimizable: a window of fixed size offers no maximize.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint),
      view_(new IconikView(model, this)) {
    setWindowTitle(texts::iconikTitle);
    setWindowIcon(LinkIconPainter::icon(64, true));
    // An accepted close then only hides the window; the object and its state survive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Light whatever the desktop's preference, edges included.
    setPalette(ContentTheme::make(false).palette());
    setCentralWidget(view_);
    QScreen* screen = QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().height() - 60 : preferredHeight;
    // The height is the available height minus 60, capped at preferredHeight and at least 320. For
    // example, 736 available pixels give 676, so 660; 500 give 440; with no screen it is 660.
    setFixedSize(view_->minimumWidth(), std::max(320, std::min(preferredHeight, room)));
}

void IconikWindow::centre() {
    // Falls back to the primary screen; with none at all the window is left where it is.
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void IconikWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

}  // namespace pelk
