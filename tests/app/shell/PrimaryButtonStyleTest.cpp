/*
 * Checks PelkPrimaryButtonStyle on a real QPushButton. The teal fill must appear blended over
 * white at opacity 1.0, 0.4 and 0.72 for enabled, disabled and pressed. The size hint must be the
 * label's text size plus twice the style's margins. Each test removes the style from the button
 * before the style, declared after the button, is destroyed.
 */
#include "app/shell/ContentTheme.h"
#include "app/shell/PelkPrimaryButtonStyle.h"

#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pelk {
namespace {

// The button drawn over white; a pixel in its left margin shows the fill at the button's opacity.
QColor fillPixel(QPushButton& button) {
    // The image is filled white first, so a translucent fill comes out as the same blend over
    // white that the expected color uses.
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // x = 4 lies in the left margin, before the label text, at mid-height. The pixel therefore
    // shows the fill alone.
    return image.pixelColor(4, button.height() / 2);
}

// Allows up to 2 per channel for rounding in the blend; alpha is not compared.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

TEST(PelkPrimaryButtonStyle, TealFillFadesWhenDisabledOrPressed) {
    const ContentTheme theme = ContentTheme::make(false);
    QPushButton button(QStringLiteral("Choose item && copy link"));
    PelkPrimaryButtonStyle style(theme.teal, theme.ink);
    button.setStyle(&style);
    button.resize(button.sizeHint());

    struct Case {
        bool enabled;
        bool down;
        double opacity;
    };
    for (const Case c : {Case{true, false, 1.0}, Case{false, false, 0.4}, Case{true, true, 0.72}}) {
        button.setEnabled(c.enabled);
        button.setDown(c.down);
        // For the pressed case, 0.72 of teal over white is the color the pixel must match.
        const QColor expected = blend(Qt::white, theme.teal, c.opacity);
        const QColor seen = fillPixel(button);
        EXPECT_TRUE(near(seen, expected))
            << "enabled " << c.enabled << " down " << c.down << ": " << seen.name().toStdString() << " for "
            << expected.name().toStdString();
    }
    button.setStyle(nullptr);
}

TEST(PelkPrimaryButtonStyle, SizeIsTheLabelWithItsMargins) {
    const ContentTheme theme = ContentTheme::make(false);
    QPushButton button(QStringLiteral("Choose item && copy link"));
    PelkPrimaryButtonStyle style(theme.teal, theme.ink);
    button.setStyle(&style);
    const QSize hint = button.sizeHint();
    // The style sets a 13 px font, and the metrics below depend on it.
    EXPECT_EQ(button.font().pixelSize(), 13);
    const QFontMetrics metrics(button.font());
    // The ampersand is shown once: the doubled one is no mnemonic.
    EXPECT_EQ(hint.width(), metrics.horizontalAdvance(QStringLiteral("Choose item & copy link")) +
                                2 * PelkPrimaryButtonStyle::horizontalMargin);
    // Height is one line of the font plus the top and bottom margins.
    EXPECT_EQ(hint.height(), metrics.height() + 2 * PelkPrimaryButtonStyle::verticalMargin);
    button.setStyle(nullptr);
}

}  // namespace
}  // namespace pelk
