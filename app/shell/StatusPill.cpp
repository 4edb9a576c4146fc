/*
 * Draws a pill-shaped outline with a coloured dot at its left, and lays out a title and a detail
 * label beside it. setState and setTheme store what paintEvent reads, then request a repaint.
 */
#include "app/shell/StatusPill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pelk {

StatusPill::StatusPill(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), detail_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    // Room on the left for the dot, which paintEvent draws.
    layout->setContentsMargins(12 + dotSize + 7, 4, 13, 4);
    layout->setSpacing(6);
    title_->setFont(ContentTheme::font(12, QFont::Medium));
    detail_->setFont(ContentTheme::font(12));
    layout->addWidget(title_);
    layout->addWidget(detail_);
    // Applies the default light theme so the detail label has its secondary colour from the start.
    setTheme(theme_);
}

QString StatusPill::title() const {
    return title_->text();
}

QString StatusPill::detail() const {
    return detail_->text();
}

void StatusPill::setState(const QString& detail, bool good) {
    detail_->setText(detail);
    good_ = good;
    update();
}

void StatusPill::setTheme(const ContentTheme& theme) {
    theme_ = theme;
    QPalette secondary = detail_->palette();
    secondary.setColor(QPalette::WindowText, theme.secondary);
    detail_->setPalette(secondary);
    update();
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(theme_.foreground, 0.1), 1));
    painter.setBrush(withOpacity(theme_.foreground, 0.04));
    // A radius of half the height makes both ends semicircles.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    // Centred vertically: at a height of 24, the dot's top is at 8.5.
    const QRectF dot(12, (height() - dotSize) / 2.0, dotSize, dotSize);
    painter.setBrush(dotColour());
    painter.setPen(QPen(withOpacity(theme_.ink, 0.22), 0.5));
    painter.drawEllipse(dot);
}

}  // namespace pelk
