/*
 * Checks LinkIconPainter's raster output: brand colours, that the glyph stays inside and fills its
 * predicted bounds, is centred and turned 38°, that the tile is inset ink with clear corners, that
 * painter and written SVG give matching pictures, and that QIcon pixmaps are drawn afresh for each
 * size and scale. argb normalises every image before pixels are read, isTealish separates the
 * glyph from the ink tile, and glyphReach gives the geometric half extents the bounds test
 * compares against.
 */
#include "app/platform/LinkIconPainter.h"
#include "core/link/LinkArtwork.h"
#include "core/link/LinkIconSvg.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using pelk::LinkArtwork;
using pelk::LinkIconPainter;
using pelk::LinkIconSvg;

namespace {

// Converting to unpremultiplied ARGB32 makes pixel() values comparable and lets images of
// different source formats compare equal.
QImage argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Loose on purpose: antialiased edges blend teal with ink, and ink's green of 32 keeps the tile
// itself out.
bool isTealish(QRgb p) {
    return qAlpha(p) > 0 && qGreen(p) > 120 && qRed(p) < 100;
}

// The glyph's reach from the centre on screen: each link is a stadium whose end circles sit
// 0.27·k from the centre along the axis turned 38°, with outer radius 0.14·k plus half the stroke.
struct Reach {
    double x, y;
};
// Example for a 64-px tile, k = 0.65·64 = 41.6: radius = 5.824 + 1.56 = 7.384, axis offset 11.232,
// so x = 11.232·cos 38° + 7.384 ≈ 16.2 and y = 11.232·sin 38° + 7.384 ≈ 14.3.
Reach glyphReach(double k) {
    const double turn = 38 * std::numbers::pi / 180;
    const double radius = 0.14 * k + 0.075 * k / 2;
    return {0.27 * k * std::cos(turn) + radius, 0.27 * k * std::sin(turn) + radius};
}

TEST(LinkIconPainter, BrandColours) {
    EXPECT_EQ(LinkIconPainter::teal(), QColor(0, 255, 204));
    EXPECT_EQ(LinkIconPainter::ink(), QColor(19, 32, 56));
    EXPECT_EQ(LinkIconPainter::snow(), QColor(245, 247, 250));
}

struct GlyphCase {
    int size;
    bool background;
};

class LinkIconRaster : public testing::TestWithParam<GlyphCase> {};

TEST_P(LinkIconRaster, GlyphStaysWithinItsBoundsAndFillsThem) {
    const auto [size, background] = GetParam();
    const QImage image = argb(LinkIconPainter::iconImage(size, background));
    ASSERT_EQ(image.size(), QSize(size, size));

    const double c = size / 2.0;
    // The glyph is drawn at 0.65 of the size on a tile and 0.95 bare, so the reach is scaled the
    // same way.
    const Reach reach = glyphReach((background ? 0.65 : 0.95) * size);
    double farthestX = 0, farthestY = 0;
    int exactTeal = 0;
    double mass = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            // On a tile every pixel is opaque, so the glyph is found by colour; bare, any coverage
            // counts.
            const bool glyph = background ? isTealish(p) : qAlpha(p) > 0;
            if (!glyph) continue;
            // A pixel [x, x+1] may touch the shape only if it overlaps its reach; 1 px for smoothing.
            EXPECT_GE(x + 1, c - reach.x - 1) << x << "," << y;
            EXPECT_LE(x, c + reach.x + 1) << x << "," << y;
            EXPECT_GE(y + 1, c - reach.y - 1) << x << "," << y;
            EXPECT_LE(y, c + reach.y + 1) << x << "," << y;
            if (qAlpha(p) == 255 && isTealish(p)) {
                // Distance from the centre to the pixel's far edge: centre offset plus half a
                // pixel.
                farthestX = std::max(farthestX, std::abs(x + 0.5 - c) + 0.5);
                farthestY = std::max(farthestY, std::abs(y + 0.5 - c) + 0.5);
            }
            // Counts pixels of the exact brand teal, allowing 2 levels of rounding.
            if (qAlpha(p) == 255 && qRed(p) <= 2 && qGreen(p) >= 253 && std::abs(qBlue(p) - 204) <= 2) {
                ++exactTeal;
            }
            // Moment weight: on a tile, green runs from ink's 32 to teal's 255, mapped to 0..1;
            // bare, coverage is the alpha.
            const double w = background ? std::clamp((qGreen(p) - 32) / 223.0, 0.0, 1.0) : qAlpha(p) / 255.0;
            const double px = x + 0.5 - c, py = y + 0.5 - c;
            mass += w, sx += w * px, sy += w * py, sxx += w * px * px, syy += w * py * py, sxy += w * px * py;
        }
    }
    EXPECT_GT(exactTeal, 0);
    // Within 1.5 px of the predicted reach, so the glyph fills its bounds rather than just fitting
    // inside.
    EXPECT_GT(farthestX, reach.x - 1.5);
    EXPECT_GT(farthestY, reach.y - 1.5);
    // The glyph's long axis, from its second moments: turned 38° clockwise on screen (y down), so the
    // links run from top left to bottom right; and it is centred.
    ASSERT_GT(mass, 0);
    const double mx = sx / mass, my = sy / mass;
    EXPECT_NEAR(mx, 0, 0.5);
    EXPECT_NEAR(my, 0, 0.5);
    // Weighted covariance of the pixel positions about the centroid.
    const double vxx = sxx / mass - mx * mx, vyy = syy / mass - my * my, vxy = sxy / mass - mx * my;
    // Principal-axis angle; a positive vxy means y grows with x, which with y pointing down is a
    // clockwise turn.
    const double axis = 0.5 * std::atan2(2 * vxy, vxx - vyy) * 180 / std::numbers::pi;
    // Small icons quantise the shape more, hence the wider tolerance below 64 px.
    EXPECT_NEAR(axis, 38, size >= 64 ? 2 : 5);
}

// Test names come out as "64_tile", "64_bare", "20_tile" and "128_bare".
INSTANTIATE_TEST_SUITE_P(Sizes, LinkIconRaster,
                         testing::Values(GlyphCase{64, true}, GlyphCase{64, false}, GlyphCase{20, true},
                                         GlyphCase{128, false}),
                         [](const testing::TestParamInfo<GlyphCase>& info) {
                             return std::to_string(info.param.size) +
                                    (info.param.background ? "_tile" : "_bare");
                         });

TEST(LinkIconPainter, TileIsInkInsideItsInsetAndClearOutside) {
    const int s = 64;
    const QImage image = argb(LinkIconPainter::iconImage(s, true));
    const QColor ink = LinkIconPainter::ink();
    // Outside the tile: the 0.04·s margin and the rounded corners.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, s / 2), QPoint(s / 2, s - 1), QPoint(s - 1, s - 1),
                           QPoint(3, 3), QPoint(s - 4, 4)}) {
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();
    }
    // Inside, away from the glyph: opaque ink.
    for (const QPoint p : {QPoint(4, s / 2), QPoint(s / 2, 4), QPoint(14, 14), QPoint(s - 6, s / 2 + 10)}) {
        // Chosen clear of the glyph's reach (about 16 by 14 px around the centre at this size).
        EXPECT_EQ(image.pixelColor(p), ink) << p.x() << "," << p.y();
    }
    // The bare glyph has no tile at all.
    const QImage bare = argb(LinkIconPainter::iconImage(s, false));
    EXPECT_EQ(qAlpha(bare.pixel(4, s / 2)), 0);
    EXPECT_EQ(qAlpha(bare.pixel(14, s - 14)), 0);
}

// The installed SVG and the painter draw from one geometry: their pictures must agree.
TEST(LinkIconPainter, AgreesWithTheWrittenSvg) {
    for (const bool background : {true, false}) {
        const int s = 64;
        const std::string svg = LinkIconSvg::write(LinkArtwork::icon(s, background));
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid());
        // Painted premultiplied, then converted by argb like the painter's image.
        QImage fromSvg(s, s, QImage::Format_ARGB32_Premultiplied);
        fromSvg.fill(Qt::transparent);
        {
            QPainter painter(&fromSvg);
            renderer.render(&painter, QRectF(0, 0, s, s));
        }
        const QImage a = argb(fromSvg);
        const QImage b = argb(LinkIconPainter::iconImage(s, background));
        int differing = 0, covered = 0;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (qAlpha(p) || qAlpha(q)) ++covered;
                const int d = std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                        std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
                // A pixel differs when any channel is off by more than 48 levels, which tolerates
                // antialiasing.
                if (d > 48) ++differing;
            }
        }
        EXPECT_GT(covered, 200) << background;
        // Fewer than 2% of covered pixels plus 4 may differ; with 1000 covered, up to 23.
        EXPECT_LT(differing, covered / 50 + 4) << "background " << background;
    }
}

TEST(LinkIconPainter, IconIsDrawnAtTheSizeAndScaleAsked) {
    const QIcon icon = LinkIconPainter::icon(20, true);
    ASSERT_FALSE(icon.isNull());
    // Each requested size and scale must equal a fresh iconImage: 2.0 gives 40×40 drawn at that
    // scale, and 64 is drawn at 64 rather than scaled up from 20.
    EXPECT_EQ(argb(icon.pixmap(QSize(20, 20), 1.0).toImage()), argb(LinkIconPainter::iconImage(20, true)));
    const QPixmap sharp = icon.pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
    EXPECT_EQ(argb(sharp.toImage()), argb(LinkIconPainter::iconImage(20, true, 2.0)));
    EXPECT_EQ(argb(icon.pixmap(QSize(64, 64), 1.0).toImage()), argb(LinkIconPainter::iconImage(64, true)));
}

}  // namespace
