/*
 * Renders LinkArtwork icons to SVG, reads them with the strict XmlElement reader and checks every
 * shape against fixed fractions of the size s. The document has its root dimensions and viewBox,
 * an optional ink tile, and one teal stroked group holding two rounded rects. Local helpers parse
 * numbers and fold the group's translate and rotate items into an Affine map, so the test can
 * carry the glyph's own coordinates into image space. It then checks the centre, the turn angle
 * and that every stroke corner stays inside the tile. The suite runs over several sizes with and
 * without the tile, and non-finite or non-positive sizes must throw.
 */
#include "core/link/LinkArtwork.h"
#include "core/link/LinkIconSvg.h"
#include "tests/unit/artwork/XmlElement.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using pelk::LinkArtwork;
using pelk::LinkIconSvg;
using pelk::test::XmlElement;

namespace {

// The whole text must be consumed, so "12px", "" or "1,2" throws instead of quietly giving a
// partial value.
double toNumber(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        throw std::runtime_error("not a number: " + std::string(text));
    }
    return value;
}

double number(const XmlElement& e, const std::string& key) {
    return toNumber(e.attribute(key));
}

// Splits on spaces and commas and skips empty tokens, so "0 0 20 20" and "0,0, 20,20" both give
// four numbers and "" gives none.
std::vector<double> numbers(std::string_view text) {
    std::vector<double> out;
    std::string token;
    auto flush = [&] {
        if (!token.empty()) out.push_back(toNumber(token));
        token.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',') {
            flush();
        } else {
            token += c;
        }
    }
    flush();
    return out;
}

// An affine map x' = a·x + c·y + e, y' = b·x + d·y + f, as SVG writes it.
struct Affine {
    // The defaults are the identity map.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // Returns the matrix product this·m, whose apply runs m first and this second. For example,
    // translate(10,0).then(rotate 90°) sends (1,0) to (0,1) and then to (10,1).
    Affine then(const Affine& m) const {  // this, then the inner map m (SVG applies right to left)
        return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    std::array<double, 2> apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
};

// Reads a transform list of translate(...) and rotate(angle) items.
Affine parseTransform(const std::string& text) {
    // Items are read left to right and each one is composed as the inner map, so the leftmost item
    // acts last, as SVG requires.
    Affine m;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == ',') {
            ++pos;
            continue;
        }
        // Each item is assumed to be flat, `name(args)`, with no nested parentheses; a ')' before
        // '(' is rejected.
        const auto open = text.find('(', pos);
        const auto close = text.find(')', pos);
        if (open == std::string::npos || close == std::string::npos || close < open) {
            throw std::runtime_error("bad transform: " + text);
        }
        // The name runs right up to '(', so a space before the parenthesis gives a name like
        // "translate " and throws.
        const std::string name = text.substr(pos, open - pos);
        const auto args = numbers(std::string_view(text).substr(open + 1, close - open - 1));
        // A one-argument translate moves only along x.
        if (name == "translate" && (args.size() == 1 || args.size() == 2)) {
            m = m.then({1, 0, 0, 1, args[0], args.size() == 2 ? args[1] : 0});
        } else if (name == "rotate" && args.size() == 1) {
            // Degrees are converted to radians; with SVG's y axis pointing down, a positive angle
            // turns clockwise on screen.
            const double r = args[0] * std::numbers::pi / 180;
            m = m.then({std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0});
        } else {
            throw std::runtime_error("unexpected transform item: " + name);
        }
        pos = close + 1;
    }
    return m;
}

struct IconCase {
    double size;
    bool background;
};

class LinkIconSvgDocument : public testing::TestWithParam<IconCase> {};

// An absolute tolerance, large enough for numbers written with limited decimals and small next to
// the smallest size tested (17.5).
constexpr double tolerance = 1e-3;

TEST_P(LinkIconSvgDocument, HoldsTheIconGeometry) {
    const auto [s, background] = GetParam();
    const XmlElement svg = XmlElement::parse(LinkIconSvg::write(LinkArtwork::icon(s, background)));

    ASSERT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.attribute("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_NEAR(number(svg, "width"), s, tolerance);
    EXPECT_NEAR(number(svg, "height"), s, tolerance);
    const auto viewBox = numbers(svg.attribute("viewBox"));
    ASSERT_EQ(viewBox.size(), 4u);
    EXPECT_NEAR(viewBox[0], 0, tolerance);
    EXPECT_NEAR(viewBox[1], 0, tolerance);
    EXPECT_NEAR(viewBox[2], s, tolerance);
    EXPECT_NEAR(viewBox[3], s, tolerance);

    // The tile: the image inset by 0.04·s, corner radius 0.22·s, in ink.
    const auto tiles = svg.childrenNamed("rect");
    // Without the tile, the bounds fall back to the whole image, 0..s.
    ASSERT_EQ(tiles.size(), background ? 1u : 0u);
    double tileLeft = 0, tileRight = s;
    if (background) {
        const XmlElement& tile = *tiles[0];
        // At s = 20 the tile is at x = y = 0.8, 18.4 wide and high, with corner radius 4.4.
        EXPECT_NEAR(number(tile, "x"), 0.04 * s, tolerance);
        EXPECT_NEAR(number(tile, "y"), 0.04 * s, tolerance);
        EXPECT_NEAR(number(tile, "width"), 0.92 * s, tolerance);
        EXPECT_NEAR(number(tile, "height"), 0.92 * s, tolerance);
        EXPECT_NEAR(number(tile, "rx"), 0.22 * s, tolerance);
        EXPECT_NEAR(number(tile, "ry"), 0.22 * s, tolerance);
        EXPECT_EQ(tile.attribute("fill"), "#132038");
        tileLeft = 0.04 * s;
        tileRight = 0.96 * s;
    }

    // The glyph: two stroked links in teal, scaled by k, turned about the centre.
    const auto groups = svg.childrenNamed("g");
    ASSERT_EQ(groups.size(), 1u);
    const XmlElement& glyph = *groups[0];
    // k is the glyph scale: at s = 20, k = 13 with the tile and 19 without.
    const double k = (background ? 0.65 : 0.95) * s;
    EXPECT_EQ(glyph.attribute("fill"), "none");
    EXPECT_EQ(glyph.attribute("stroke"), "#00FFCC");
    const double stroke = number(glyph, "stroke-width");
    // At k = 13 the stroke is 0.975 wide.
    EXPECT_NEAR(stroke, 0.075 * k, tolerance);

    const Affine transform = parseTransform(glyph.attribute("transform"));
    // The links are drawn about the group's own origin, so that origin must land on the image
    // centre.
    const auto centre = transform.apply(0, 0);
    EXPECT_NEAR(centre[0], 0.5 * s, tolerance);
    EXPECT_NEAR(centre[1], 0.5 * s, tolerance);
    // On a y-up plane the glyph's axis is turned by −38°, i.e. clockwise: it runs down to the right.
    const auto axis = transform.apply(1, 0);
    // The y difference is negated to measure the angle on a y-up plane; −38 means the axis points
    // down and to the right in image coordinates.
    const double turn = std::atan2(-(axis[1] - centre[1]), axis[0] - centre[0]) * 180 / std::numbers::pi;
    EXPECT_NEAR(turn, -38, 1e-6);

    const auto links = glyph.childrenNamed("rect");
    ASSERT_EQ(links.size(), 2u);
    // The links span −0.41k..0.03k and −0.03k..0.41k, symmetric about the origin. Their height is
    // 0.28k and rx = 0.14k is half of it, so the ends are fully round.
    const std::array<double, 2> lefts{-0.41 * k, -0.03 * k};
    for (std::size_t i = 0; i < 2; ++i) {
        const XmlElement& link = *links[i];
        EXPECT_NEAR(number(link, "x"), lefts[i], tolerance) << i;
        EXPECT_NEAR(number(link, "y"), -0.14 * k, tolerance) << i;
        EXPECT_NEAR(number(link, "width"), 0.44 * k, tolerance) << i;
        EXPECT_NEAR(number(link, "height"), 0.28 * k, tolerance) << i;
        EXPECT_NEAR(number(link, "rx"), 0.14 * k, tolerance) << i;
        EXPECT_NEAR(number(link, "ry"), 0.14 * k, tolerance) << i;
        EXPECT_FALSE(link.attributes.contains("fill")) << "links are stroked, not filled";
    }
    // −0.41k + 0.44k − (−0.03k) = 0.06k, which is 0.78 at k = 13.
    const double overlap = number(*links[0], "x") + number(*links[0], "width") - number(*links[1], "x");
    EXPECT_NEAR(overlap, 0.06 * k, tolerance);

    // The whole stroke, corners included, stays inside the tile (or the image for the bare glyph).
    for (const XmlElement* link : links) {
        // Half the stroke lies outside the path, so the box grows by stroke/2 on each side. Its
        // square corners lie beyond the rounded ends, so checking them is stricter than the drawn
        // shape needs.
        const double x = number(*link, "x") - stroke / 2, y = number(*link, "y") - stroke / 2;
        const double w = number(*link, "width") + stroke, h = number(*link, "height") + stroke;
        for (const auto& [px, py] : {std::array{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
            const auto p = transform.apply(px, py);
            EXPECT_GT(p[0], tileLeft);
            EXPECT_LT(p[0], tileRight);
            // The tile is square and centred, so the same bounds serve for y. At s = 20 with the
            // tile, the farthest corner is about 6.26 from the centre against a half-width of 9.2.
            EXPECT_GT(p[1], tileLeft);
            EXPECT_LT(p[1], tileRight);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LinkIconSvgDocument,
                         testing::Values(IconCase{20, true}, IconCase{20, false}, IconCase{64, true},
                                         IconCase{128, true}, IconCase{128, false}, IconCase{17.5, false}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             // Names are the size times ten, truncated, plus the variant, such as
                             // "175_bare" or "200_tile". This keeps the names unique and free of
                             // the '.' that gtest names may not contain.
                             return std::to_string(static_cast<int>(info.param.size * 10)) +
                                    (info.param.background ? "_tile" : "_bare");
                         });

TEST(LinkIconSvg, RefusesSizesThatMakeNoImage) {
    for (double size :
         {0.0, -20.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Either icon() or write() may throw; the test accepts either as long as it is
        // invalid_argument.
        EXPECT_THROW(LinkIconSvg::write(LinkArtwork::icon(size, true)), std::invalid_argument) << size;
    }
}

}  // namespace
