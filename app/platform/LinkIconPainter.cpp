/*
 * Turns LinkArtwork's geometry and colours into QPainter drawing. paint is the one drawing
 * routine: it draws the optional ink tile, then the teal link shapes rotated about the geometry's
 * centre. The image functions start from a transparent blankImage sized in device pixels and
 * either run paint or, for menu symbols, load a theme icon and tint it teal; each failure on that
 * path falls back to the bare link icon. icon and menuSymbol only wrap LinkIconEngine, which calls
 * back into these image functions.
 */
#include "app/platform/LinkIconPainter.h"

#include "app/platform/LinkIconEngine.h"
#include "core/link/LinkArtwork.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <string>

namespace pelk {

namespace {

QColor toQColor(const LinkArtworkColour& c) {
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

QRectF toQRect(const LinkIconGeometry::RoundedRect& r) {
    return {r.x, r.y, r.width, r.height};
}

QImage blankImage(int size, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Sizes below 1 and non-positive ratios both count as 1; size 20 at ratio 1.5 gives a 30-pixel
    // image whose device pixel ratio makes it 20 points.
    const int side = std::max(1, static_cast<int>(std::lround(std::max(size, 1) * ratio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

QColor LinkIconPainter::teal() {
    return toQColor(LinkArtwork::teal());
}
QColor LinkIconPainter::ink() {
    return toQColor(LinkArtwork::ink());
}
QColor LinkIconPainter::snow() {
    return toQColor(LinkArtwork::snow());
}

void LinkIconPainter::paint(QPainter& painter, const QRectF& square, bool background) {
    // The negated comparison also rejects a NaN width.
    if (!(square.width() > 0)) return;
    const LinkIconGeometry g = LinkArtwork::icon(square.width(), background);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    if (g.tile) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink());
        painter.drawRoundedRect(toQRect(*g.tile), g.tile->radius, g.tile->radius);
    }
    // The link shapes are placed relative to the icon centre and rotated, after the tile was drawn
    // unrotated.
    painter.translate(g.centreX, g.centreY);
    painter.rotate(g.screenRotationDegrees());
    QPen pen(teal(), g.strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const auto& link : g.links) painter.drawRoundedRect(toQRect(link), link.radius, link.radius);
    painter.restore();
}

QIcon LinkIconPainter::icon(int size, bool background) {
    return QIcon(LinkIconEngine::linkIcon(size, background));
}

QIcon LinkIconPainter::menuSymbol(std::string_view name, int size) {
    return QIcon(LinkIconEngine::menuSymbol(std::string(name), size));
}

QImage LinkIconPainter::iconImage(int size, bool background, qreal devicePixelRatio) {
    QImage image = blankImage(size, devicePixelRatio);
    QPainter painter(&image);
    // Painting in points: the image's device pixel ratio scales the drawing onto its pixels.
    paint(painter, QRectF(0, 0, std::max(size, 1), std::max(size, 1)), background);
    return image;
}

QImage LinkIconPainter::menuSymbolImage(std::string_view name, int size, qreal devicePixelRatio) {
    const auto themeName = LinkArtwork::themeIconName(name);
    // An unknown name gives the link icon without background rather than an empty image.
    if (!themeName) return iconImage(size, false, devicePixelRatio);
    const QIcon symbol =
        QIcon::fromTheme(QString::fromUtf8(themeName->data(), static_cast<qsizetype>(themeName->size())));
    return tintedSymbol(symbol, size, devicePixelRatio);
}

QImage LinkIconPainter::tintedSymbol(const QIcon& symbol, int size, qreal devicePixelRatio) {
    // A 1-point margin on every side, as menus expect of their images.
    const qreal inner = size - 2;
    if (symbol.isNull() || !(inner > 0)) return iconImage(size, false, devicePixelRatio);
    // A large request asks for the icon's biggest size only to learn its aspect ratio.
    const QSize natural = symbol.actualSize(QSize(1024, 1024));
    if (natural.isEmpty()) return iconImage(size, false, devicePixelRatio);

    // Fit the symbol both ways: a wide symbol is scaled by its width and stays clear of top and bottom.
    const qreal f = std::min(inner / natural.width(), inner / natural.height());
    // For a 20-point image inner is 18; a 32×16 symbol gets f 0.5625, is drawn 18×9 and placed at
    // (1, 5.5).
    const QSizeF drawn(f * natural.width(), f * natural.height());
    const QRectF target((size - drawn.width()) / 2, (size - drawn.height()) / 2, drawn.width(),
                        drawn.height());

    QImage image = blankImage(size, devicePixelRatio);
    // The glyph is fetched at its device pixel count, rounded up, so it is not upscaled when
    // drawn; at ratio 2 the 18×9 above becomes 36×18.
    const QSize pixels(static_cast<int>(std::ceil(drawn.width() * image.devicePixelRatio())),
                       static_cast<int>(std::ceil(drawn.height() * image.devicePixelRatio())));
    const QPixmap glyph = symbol.pixmap(pixels, 1.0);
    if (glyph.isNull()) return iconImage(size, false, devicePixelRatio);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, glyph, QRectF(glyph.rect()));
    // Source-in keeps the symbol's coverage and replaces its colours with teal; clear stays clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), teal());
    return image;
}

}  // namespace pelk
