#include "app/shell/MainWindow.h"

#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/shell/ContentView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace pelk {

MainWindow::MainWindow(AppModel& model, std::initializer_list<QMenu*> menus, QWidget* parent)
    // Our own choice of buttons: a window of fixed size offers no maximize.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint),
      content_(new ContentView(model, this)) {
    setWindowTitle(texts::appName);
    setWindowIcon(LinkIconPainter::icon(64, true));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(content_);
    for (QMenu* menu : menus) addActions(menu->actions());
    if (menus.size() > 0) content_->setPrimaryMenu(*menus.begin());
    // The window's edges in the content's colours, light or dark.
    setPalette(content_->theme().palette());
    connect(content_, &ContentView::themeChanged, this, [this] { setPalette(content_->theme().palette()); });
    fitContent();
}

void MainWindow::fitContent() {
    // Every part of the page keeps its height whatever the state, so the height the page needs at its
    // width is the window's height once and for all.
    ensurePolished();
    content_->ensurePolished();
    const int width = ContentView::columnWidth;
    setFixedSize(width, content_->heightForWidth(width));
}

void MainWindow::centre() {
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

}  // namespace pelk
