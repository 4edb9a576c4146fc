#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace pelk {

// Which appearance the main window draws: the desktop's (read from the application palette) or a
// fixed one.
enum class Appearance { system, light, dark };

// The colours and fonts of the main window in one appearance: ink on snow in light, snow on ink in
// dark, with the brand teal for accents.
struct ContentTheme {
    bool dark = false;
    QColor teal;
    QColor ink;
    QColor snow;
    QColor orange;
    QColor foreground;
    QColor background;
    QColor secondary;
    QColor cardFill;

    static ContentTheme make(bool dark);
    // A dark window colour in the application palette stands for the desktop's dark style.
    static bool systemIsDark();
    static bool resolveDark(Appearance appearance);

    // The palette the window's standard controls draw with.
    QPalette palette() const;

    // Sizes are in pixels, as the layout is: point sizes would grow with the screen's DPI setting.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    static QFont monospaced(int pixelSize, QFont::Weight weight = QFont::Normal);
};

// `colour` at `opacity` over `base`, as an opaque colour.
QColor blend(const QColor& base, const QColor& colour, double opacity);
// `colour` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);
// Text of a label in its own colour (the secondary colour, teal), in every colour group.
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace pelk
