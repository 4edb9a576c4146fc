/*
 * Implements a QIconEngine that draws each time it is asked instead of keeping bitmaps. An empty
 * symbol selects the link icon and a non-empty one a tinted theme symbol, both produced by
 * LinkIconPainter. paint draws straight into the centred square of the given rectangle, while
 * pixmap and scaledPixmap go through render to an image of the requested device size. size_ only
 * adds one more entry to the offered sizes, and clone copies all three fields.
 */
#include "app/platform/LinkIconEngine.h"

#include "app/platform/LinkIconPainter.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelk {

LinkIconEngine::LinkIconEngine(int size, bool background, std::string symbol)
    : size_(size), background_(background), symbol_(std::move(symbol)) {}

LinkIconEngine* LinkIconEngine::linkIcon(int size, bool background) {
    return new LinkIconEngine(size, background, {});
}

LinkIconEngine* LinkIconEngine::menuSymbol(std::string symbol, int size) {
    return new LinkIconEngine(size, false, std::move(symbol));
}

QImage LinkIconEngine::render(int side, qreal devicePixelRatio) const {
    if (symbol_.empty()) return LinkIconPainter::iconImage(side, background_, devicePixelRatio);
    return LinkIconPainter::menuSymbolImage(symbol_, side, devicePixelRatio);
}

void LinkIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const int side = std::min(rect.width(), rect.height());
    if (side <= 0) return;
    // Centres the largest square in the rectangle: a 40×20 rectangle at (0,0) gives side 20 and
    // the square (10,0,20,20).
    const QRectF square(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side,
                        side);
    if (symbol_.empty()) {
        LinkIconPainter::paint(*painter, square, background_);
        return;
    }
    // The tint composites source-in, which must only see the symbol: compose it apart, then draw.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The symbol image is rendered at the target device's pixel ratio, or 1 without a device, so
    // it matches the pixels it lands on.
    painter->drawImage(square, render(side, ratio));
}

QPixmap LinkIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap LinkIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    // A non-positive scale counts as 1; a 48-pixel request at scale 2 renders a 24-point drawing
    // at ratio 2, which blankImage turns back into 48 device pixels.
    const qreal ratio = scale > 0 ? scale : 1.0;
    // `size` is in device pixels; the drawing is sized in logical pixels.
    const int logical = std::max(1, static_cast<int>(std::lround(side / ratio)));
    QPixmap result = QPixmap::fromImage(render(logical, ratio));
    return result;
}

// Always square, the smaller side of the request, since the drawing fits any size.
QSize LinkIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = std::min(size.width(), size.height());
    return {side, side};
}

QList<QSize> LinkIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    // Vector drawing: offer the requested size and the sizes tray hosts and menus commonly ask for.
    QList<QSize> sizes;
    // Duplicates are dropped, so a size_ of 24 adds nothing while 20 becomes an eighth entry.
    for (int side : {16, 22, 24, 32, 48, 64, 128, size_}) {
        if (!sizes.contains(QSize(side, side))) sizes.append(QSize(side, side));
    }
    return sizes;
}

QIconEngine* LinkIconEngine::clone() const {
    return new LinkIconEngine(size_, background_, symbol_);
}

QString LinkIconEngine::key() const {
    return QStringLiteral("pelk-link-artwork");
}

}  // namespace pelk
