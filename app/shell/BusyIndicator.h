/*
 * Declares a fixed 16-pixel widget whose timer advances an angle and repaints; the colour and
 * angle drive painting, and isAnimating simply reports whether that timer runs.
 */
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace pelk {

// A small spinning arc; it only animates while visible.
class BusyIndicator : public QWidget {
    Q_OBJECT
  public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    bool isAnimating() const { return timer_.isActive(); }
    QSize sizeHint() const override { return {16, 16}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QTimer timer_;
    QColor colour_;
    // Degrees in steps of 30, always below 360.
    int angle_ = 0;
};

}  // namespace pelk
