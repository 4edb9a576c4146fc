/*
 * Draws a faint full ring with a 100-degree arc over it and turns the arc every 40 ms, but only
 * between show and hide events.
 */
#include "app/shell/BusyIndicator.h"

#include <QPainter>

namespace pelk {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), colour_(Qt::gray) {
    setFixedSize(16, 16);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Steps of 30 degrees wrap from 330 back to 0, so one turn takes 12 ticks, about half a
        // second.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void BusyIndicator::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor track = colour_;
    track.setAlphaF(0.25F);
    painter.setPen(QPen(track, 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(colour_, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are sixteenths of a degree, counted counter-clockwise, so the negated angle
    // turns the arc clockwise; at angle 90 the start is -1440.
    painter.drawArc(ring, -angle_ * 16, 100 * 16);
}

void BusyIndicator::showEvent(QShowEvent*) {
    timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent*) {
    timer_.stop();
}

}  // namespace pelk
