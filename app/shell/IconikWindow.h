#pragma once

#include <QMainWindow>

namespace pelk {

class IconikModel;
class IconikView;

// The "Pelk Link + iconik" window: the iconik page at a fixed size; a long page scrolls. Closing it only
// hides it, so the same window, with its state, comes back.
class IconikWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Short enough for a 1366×768 screen under GNOME's top bar.
    static constexpr int preferredHeight = 660;

    explicit IconikWindow(IconikModel& model, QWidget* parent = nullptr);

    IconikView* view() const { return view_; }

    // Centres the window on the screen it will show on (the window manager decides where it cannot).
    void centre();

  signals:
    // The window is about to be hidden by a close (title bar, keyboard, window manager).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    IconikView* view_;
};

}  // namespace pelk
