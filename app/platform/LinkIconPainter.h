#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

#include <string_view>

class QPainter;

namespace pelk {

// Draws the link artwork with QPainter from the core's geometry: the link icon, the tinted menu
// symbols, and the brand colours as QColor.
class LinkIconPainter {
  public:
    LinkIconPainter() = delete;

    static QColor teal();
    static QColor ink();
    static QColor snow();

    // Draws the icon into `square` (its width is the icon's size).
    static void paint(QPainter& painter, const QRectF& square, bool background);

    // Icons whose drawing runs each time they are rendered, at whatever size and scale is asked.
    static QIcon icon(int size = 20, bool background = false);
    static QIcon menuSymbol(std::string_view name, int size = 20);

    // The same drawings as images of size·devicePixelRatio pixels.
    static QImage iconImage(int size = 20, bool background = false, qreal devicePixelRatio = 1);
    // A symbol of the icon theme fitted into the square with a 1-point margin and tinted teal; the
    // bare link icon when the name is unknown or the theme has no such icon.
    static QImage menuSymbolImage(std::string_view name, int size = 20, qreal devicePixelRatio = 1);
    // The tinting step on its own, for a symbol already loaded; the bare link icon for a null icon.
    static QImage tintedSymbol(const QIcon& symbol, int size = 20, qreal devicePixelRatio = 1);
};

}  // namespace pelk
