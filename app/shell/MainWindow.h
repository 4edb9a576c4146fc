#pragma once

#include <QMainWindow>

#include <initializer_list>

class QMenu;

namespace pelk {

class AppModel;
class ContentView;

// The "Pelk Link" window: the content view at a fixed size that fits a laptop screen. As in GNOME apps
// it has no menu bar: the first menu is the primary menu behind the header's menu button, and the
// shortcuts of every menu work in the window. Closing it only hides it, so the same window, with its
// state, comes back.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(AppModel& model, std::initializer_list<QMenu*> menus, QWidget* parent = nullptr);

    ContentView* content() const { return content_; }

    // Centres the window on the screen it will show on (the window manager decides where it cannot).
    void centre();

  signals:
    // The window is about to be hidden by a close (title bar, keyboard, window manager).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void fitContent();

    ContentView* content_;
};

}  // namespace pelk
