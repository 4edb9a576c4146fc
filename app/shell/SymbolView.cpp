/*
 * Paints a square symbol from a name and a colour. The setters skip the repaint when nothing
 * changed, and each paint renders a fresh tinted pixmap at the screen's current pixel ratio.
 */
#include "app/shell/SymbolView.h"

#include "app/shell/TintedSymbol.h"

#include <QPainter>

namespace pelk {

SymbolView::SymbolView(std::string symbol, int size, QWidget* parent, bool isThemeName)
    : QWidget(parent), symbol_(std::move(symbol)), size_(size), isThemeName_(isThemeName), colour_(Qt::gray) {
    setFixedSize(size, size);
}

void SymbolView::setSymbol(std::string symbol) {
    if (symbol_ == symbol) return;
    symbol_ = std::move(symbol);
    update();
}

void SymbolView::setColour(const QColor& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    // A ratio below 1 is raised to 1.
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1);
    const QPixmap pixmap = isThemeName_
                               ? TintedSymbol::themed(QString::fromStdString(symbol_), size_, colour_, ratio)
                               : TintedSymbol::named(symbol_, size_, colour_, ratio);
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), pixmap);
}

}  // namespace pelk
