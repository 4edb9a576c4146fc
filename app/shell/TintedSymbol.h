#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <string_view>

namespace pelk::TintedSymbol {

// A symbol of the menus and windows ("info.circle") as a square pixmap of `size` points in `colour`,
// at the given device pixel ratio; the bare link icon in that colour when the theme has no such icon.
QPixmap named(std::string_view symbol, int size, const QColor& colour, qreal devicePixelRatio = 1);

// The same for an icon-theme name that has no symbol name of its own ("folder-symbolic").
QPixmap themed(const QString& iconName, int size, const QColor& colour, qreal devicePixelRatio = 1);

}  // namespace pelk::TintedSymbol
