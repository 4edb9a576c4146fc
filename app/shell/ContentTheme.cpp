/*
 * Builds the colours and fonts for one appearance from the brand colours and turns them into a
 * palette for standard controls. make picks foreground and background by darkness, then derives
 * the secondary and card colours with blend; palette reuses those colours across every colour
 * group, and the font helpers keep the desktop's families while fixing sizes in pixels.
 */
#include "app/shell/ContentTheme.h"

#include "app/platform/LinkIconPainter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace pelk {

// A linear mix per channel with the result always opaque: opacity 0 gives base, 1 gives colour;
// red 0.0 mixed toward 1.0 at 0.25 yields 0.25.
QColor blend(const QColor& base, const QColor& colour, double opacity) {
    auto mix = [opacity](double a, double b) { return a + (b - a) * opacity; };
    return QColor::fromRgbF(static_cast<float>(mix(base.redF(), colour.redF())),
                            static_cast<float>(mix(base.greenF(), colour.greenF())),
                            static_cast<float>(mix(base.blueF(), colour.blueF())));
}

// Multiplies rather than replaces, so a colour already at alpha 0.5 given 0.5 ends at 0.25.
QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

// Both roles are set because labels draw with WindowText and text-entry widgets with Text.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

ContentTheme ContentTheme::make(bool dark) {
    ContentTheme theme;
    theme.dark = dark;
    theme.teal = LinkIconPainter::teal();
    theme.ink = LinkIconPainter::ink();
    theme.snow = LinkIconPainter::snow();
    theme.orange = dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    theme.foreground = dark ? theme.snow : theme.ink;
    theme.background = dark ? theme.ink : theme.snow;
    // Secondary text is the foreground carried most of the way over the background: 62% in dark,
    // 58% in light.
    theme.secondary = blend(theme.background, theme.foreground, dark ? 0.62 : 0.58);
    theme.cardFill = dark ? blend(theme.ink, theme.snow, 0.07) : QColor(Qt::white);
    return theme;
}

// A window darker than its own text counts as dark; equal lightness counts as light.
bool ContentTheme::systemIsDark() {
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Only system falls through the switch to the palette check; a fixed choice never reads it.
bool ContentTheme::resolveDark(Appearance appearance) {
    switch (appearance) {
        case Appearance::light:
            return false;
        case Appearance::dark:
            return true;
        case Appearance::system:
            break;
    }
    return systemIsDark();
}

QPalette ContentTheme::palette() const {
    // The button colour also seeds the palette constructor, which derives the roles not set below,
    // such as the bevel shades.
    const QColor button = dark ? blend(ink, snow, 0.12) : QColor(Qt::white);
    QPalette palette(button, background);
    const QColor disabledText = blend(background, foreground, 0.4);
    // Every group gets the same colours, except that Disabled dims the three text roles to 40% of
    // the way from background to foreground.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, off ? disabledText : foreground);
        palette.setColor(group, QPalette::Base, dark ? blend(ink, snow, 0.10) : QColor(Qt::white));
        palette.setColor(group, QPalette::AlternateBase, cardFill);
        palette.setColor(group, QPalette::Text, off ? disabledText : foreground);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, off ? disabledText : foreground);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Highlight, teal);
        // Selected text stays ink in both appearances, drawn on the teal highlight.
        palette.setColor(group, QPalette::HighlightedText, ink);
        palette.setColor(group, QPalette::ToolTipBase, cardFill);
        palette.setColor(group, QPalette::ToolTipText, foreground);
        palette.setColor(group, QPalette::Link, teal);
    }
    return palette;
}

// Starts from the application font so the family follows the desktop; only size and weight change.
QFont ContentTheme::font(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The desktop's fixed-width font, sized in pixels like font().
QFont ContentTheme::monospaced(int pixelSize, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

}  // namespace pelk
