/*
 * Renders a symbol image, by symbol name or from the icon theme, and recolours it. Each pixel
 * takes the given colour while keeping its own alpha.
 */
#include "app/shell/TintedSymbol.h"

#include "app/platform/LinkIconPainter.h"

#include <QIcon>
#include <QPainter>

namespace pelk::TintedSymbol {
namespace {

// The painter tints teal; source-in keeps each pixel's coverage and swaps the colour.
QPixmap recoloured(QImage image, const QColor& colour) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The device-independent size covers the whole image at any pixel ratio, so a high-density
    // image is filled edge to edge.
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), colour);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap named(std::string_view symbol, int size, const QColor& colour, qreal devicePixelRatio) {
    return recoloured(LinkIconPainter::menuSymbolImage(symbol, size, devicePixelRatio), colour);
}

QPixmap themed(const QString& iconName, int size, const QColor& colour, qreal devicePixelRatio) {
    return recoloured(LinkIconPainter::tintedSymbol(QIcon::fromTheme(iconName), size, devicePixelRatio),
                      colour);
}

}  // namespace pelk::TintedSymbol
