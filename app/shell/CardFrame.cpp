/*
 * Paints a borderless rounded rectangle over the whole widget in the fill colour; a repaint is
 * requested only when the fill really changes.
 */
#include "app/shell/CardFrame.h"

#include <QPainter>

namespace pelk {

CardFrame::CardFrame(QWidget* parent, double radius) : QWidget(parent), radius_(radius) {}

void CardFrame::setFill(const QColor& fill) {
    if (fill_ == fill) return;
    fill_ = fill;
    update();
}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

}  // namespace pelk
