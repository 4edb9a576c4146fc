#pragma once

#include <QMainWindow>

#include <initializer_list>

class QMenu;

namespace pelk {

class AppModel;
class ContentView;

// The "Pelk Link" window: the content view under the application's menus. Closing it only hides it,
// so the same window, with its state, comes back.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(AppModel& model, std::initializer_list<QMenu*> menus, QWidget* parent = nullptr);

    ContentView* content() const { return content_; }

  signals:
    // The window is about to be hidden by a close (title bar, keyboard, window manager).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    ContentView* content_;
};

}  // namespace pelk
