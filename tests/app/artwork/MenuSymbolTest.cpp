/*
 * Checks how LinkIconPainter turns a named menu symbol into an icon, using a fixture that points
 * Qt at a temporary icon theme holding one 32-px ring glyph. A known name gives the theme icon
 * tinted teal and fitted inside a 1-point margin; unknown names, missing icons and a null QIcon
 * fall back to the bare link icon; wide symbols are fitted by their width. The last test shows
 * that menuSymbol's QIcon consults the current theme at every render. The fixture saves the
 * process-wide theme paths and name in SetUp and restores them in TearDown.
 */
#include "app/platform/LinkIconPainter.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using pelk::LinkIconPainter;

namespace {

QImage argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Unpremultiplied teal, allowing for rounding where coverage is partial.
bool isTeal(QRgb p) {
    // Partial coverage magnifies rounding when colour is unpremultiplied, so faint pixels get 24
    // levels of slack instead of 2.
    const int slack = qAlpha(p) >= 128 ? 2 : 24;
    return std::abs(qRed(p) - 0) <= slack && std::abs(qGreen(p) - 255) <= slack &&
           std::abs(qBlue(p) - 204) <= slack;
}

// A red 32-px glyph: a square ring (opaque from 4 to 27, hollow from 12 to 19), on clear.
QImage ringGlyph() {
    QImage glyph(32, 32, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.fillRect(4, 4, 24, 24, Qt::red);
    // Clear mode writes transparent pixels whatever the brush, punching the hollow out of the red
    // square.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(12, 12, 8, 8, Qt::transparent);
    return glyph;
}

// An icon theme in a temporary folder holding only "edit-copy-symbolic", the icon of "doc.on.doc".
class MenuSymbol : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // "pelk-test" holds the icon; "pelk-empty" has the same layout but no icon, so switching
        // to it later removes the symbol.
        const QString theme = dir_.filePath(QStringLiteral("pelk-test"));
        ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/32x32/actions")));
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("pelk-empty"))));
        for (const QString& name : {QStringLiteral("pelk-test"), QStringLiteral("pelk-empty")}) {
            QFile index(dir_.filePath(name + QStringLiteral("/index.theme")));
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
            // Each theme declares one fixed 32-px directory, matching the saved glyph.
            index.write("[Icon Theme]\nName=" + name.toUtf8() +
                        "\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n");
        }
        ASSERT_TRUE(ringGlyph().save(theme + QStringLiteral("/32x32/actions/edit-copy-symbolic.png")));
        // Theme settings are global to the process, so the previous ones are saved and restored in
        // TearDown.
        savedPaths_ = QIcon::themeSearchPaths();
        savedTheme_ = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("pelk-test"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedTheme_);
    }

    QTemporaryDir dir_;
    QStringList savedPaths_;
    QString savedTheme_;
};

TEST_F(MenuSymbol, KnownSymbolIsTheThemeIconTintedTealWhereItHasAlpha) {
    // The 32-px glyph is fitted into 18 px, a factor of 0.5625: the ring spans about 3.25 to 16.75
    // and the hollow about 7.75 to 12.25.
    const QImage image = argb(LinkIconPainter::menuSymbolImage("doc.on.doc", 20));
    ASSERT_EQ(image.size(), QSize(20, 20));
    int covered = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            ++covered;
            EXPECT_TRUE(isTeal(p)) << x << "," << y << " is " << std::hex << p;
            // The glyph is fitted into the square less a 1-point margin.
            EXPECT_TRUE(x >= 1 && x <= 18 && y >= 1 && y <= 18) << x << "," << y;
        }
    }
    // The ring is there, opaque, and its hollow stays clear.
    EXPECT_GT(covered, 100);
    // From those spans, column 4 and column 15 lie in the ring's band and column 10 in the hollow.
    EXPECT_EQ(qAlpha(image.pixel(4, 10)), 255);
    EXPECT_EQ(qAlpha(image.pixel(15, 10)), 255);
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    // Differs from the bare link icon, so the fallback was not taken.
    EXPECT_NE(image, argb(LinkIconPainter::iconImage(20, false)));
}

TEST_F(MenuSymbol, UnknownOrMissingSymbolGivesTheBareLinkIcon) {
    const QImage link = argb(LinkIconPainter::iconImage(20, false));
    // Unknown names, and "power", which the theme has no icon for.
    for (const char* name : {"no.such.symbol", "", "Doc.On.Doc", "power"}) {
        EXPECT_EQ(argb(LinkIconPainter::menuSymbolImage(name, 20)), link) << '"' << name << '"';
    }
    // A null icon is treated like a missing symbol.
    EXPECT_EQ(argb(LinkIconPainter::tintedSymbol(QIcon(), 20)), link);
    // The fallback is drawn at the requested scale too.
    EXPECT_EQ(argb(LinkIconPainter::menuSymbolImage("no.such.symbol", 32, 2.0)),
              argb(LinkIconPainter::iconImage(32, false, 2.0)));
}

TEST_F(MenuSymbol, WideSymbolIsScaledByItsWidth) {
    QPixmap wide(40, 20);
    wide.fill(Qt::blue);
    // Blue input checks that tinting replaces the colour; only alpha is kept.
    const QImage image = argb(LinkIconPainter::tintedSymbol(QIcon(wide), 20));
    // 18 points wide, so 9 high, centred: rows 5.5 to 14.5.
    for (int x = 0; x < 20; ++x) {
        for (int y : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19})
            EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
    for (int y : {6, 10, 13}) {
        // Columns 0 and 19 are the 1-point margin, clear even where the bar is drawn.
        EXPECT_EQ(qAlpha(image.pixel(0, y)), 0);
        EXPECT_EQ(qAlpha(image.pixel(19, y)), 0);
        for (int x = 1; x <= 18; ++x) {
            EXPECT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
            EXPECT_TRUE(isTeal(image.pixel(x, y))) << x << "," << y;
        }
    }
}

TEST_F(MenuSymbol, IconIsDrawnFromTheThemeEachTimeItIsRendered) {
    const QIcon icon = LinkIconPainter::menuSymbol("doc.on.doc", 20);
    EXPECT_EQ(argb(icon.pixmap(QSize(20, 20), 1.0).toImage()),
              argb(LinkIconPainter::menuSymbolImage("doc.on.doc", 20)));
    // Switching to the empty theme after the icon exists changes what it paints, so the theme is
    // read at render time, not at creation.
    QIcon::setThemeName(QStringLiteral("pelk-empty"));
    EXPECT_EQ(argb(icon.pixmap(QSize(20, 20), 1.0).toImage()), argb(LinkIconPainter::iconImage(20, false)));
    QIcon::setThemeName(QStringLiteral("pelk-test"));
    // Restored so the 2× pixmap is drawn from the real symbol; it must be 40×40 and match the
    // scaled image.
    const QPixmap sharp = icon.pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
    EXPECT_EQ(argb(sharp.toImage()), argb(LinkIconPainter::menuSymbolImage("doc.on.doc", 20, 2.0)));
}

}  // namespace
