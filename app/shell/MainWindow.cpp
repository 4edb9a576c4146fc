#include "app/shell/MainWindow.h"

#include "app/shell/ContentView.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>

namespace pelk {

MainWindow::MainWindow(AppModel& model, std::initializer_list<QMenu*> menus, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      content_(new ContentView(model, this)) {
    setWindowTitle(QStringLiteral("Pelk Link"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (QMenu* menu : menus) menuBar()->addMenu(menu);
    setCentralWidget(content_);
    // The menu bar and the window's edges in the content's colours, light or dark.
    setPalette(content_->theme().palette());
    connect(content_, &ContentView::themeChanged, this, [this] { setPalette(content_->theme().palette()); });
    // Not resizable: the window takes the size its content asks for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

}  // namespace pelk
