#pragma once

#include <QColor>
#include <QProxyStyle>

namespace pelk {

// The filled call-to-action button: ink label on a teal rounded rectangle, faded while disabled or
// pressed. Set on one button at a time (`button->setStyle`); it draws over the application style.
class PelkPrimaryButtonStyle : public QProxyStyle {
    Q_OBJECT
  public:
    static constexpr int horizontalMargin = 15;
    static constexpr int verticalMargin = 11;
    static constexpr double cornerRadius = 9;

    PelkPrimaryButtonStyle(QColor fill, QColor text);

    // 0.4 disabled, 0.72 pressed, else opaque.
    static double opacity(bool enabled, bool pressed);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

  private:
    QColor fill_;
    QColor text_;
};

}  // namespace pelk
