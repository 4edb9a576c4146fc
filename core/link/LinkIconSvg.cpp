/*
 * Serialises a LinkIconGeometry into a standalone SVG document. The document holds an optional
 * ink-filled tile, then a group translated to the centre, rotated for a y-down screen and stroked
 * in teal, holding the two link rects. Every number passes through number(), so a non-finite or
 * huge value throws std::invalid_argument instead of producing broken SVG text.
 */
#include "core/link/LinkIconSvg.h"

#include "core/link/LinkArtwork.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace pelk {

namespace {

// Four decimals, far below a device pixel at any icon size, without binary noise such as
// "11.648000000000001"; independent of the C locale (no decimal commas).
std::string number(double value) {
    if (!std::isfinite(value) || std::abs(value) > 1e9) {
        throw std::invalid_argument("link icon geometry is out of range");
    }
    char buffer[32];
    // Fixed notation with four decimals, so 11.648 first becomes "11.6480". 32 bytes hold any
    // value up to 1e9 with its sign, point and decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    // Fixed notation always writes a point, so the zero trimming above stops at it and never eats
    // an integer's own zeros. "20.0000" arrives here as "20." and leaves as "20".
    if (text.back() == '.') text.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims to "-0", which is written as
    // "0".
    if (text == "-0") text = "0";
    return text;
}

std::string rect(const LinkIconGeometry::RoundedRect& r, const std::string& extra) {
    return "<rect x=\"" + number(r.x) + "\" y=\"" + number(r.y) + "\" width=\"" + number(r.width) +
           "\" height=\"" + number(r.height) + "\" rx=\"" + number(r.radius) + "\" ry=\"" + number(r.radius) +
           "\"" + extra + "/>";
}

}  // namespace

std::string LinkIconSvg::write(const LinkIconGeometry& g) {
    // Written as !(size > 0) so that a NaN size is refused as well.
    if (!(g.size > 0)) throw std::invalid_argument("link icon size must be positive");
    const std::string size = number(g.size);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
           "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    if (g.tile) svg += "  " + rect(*g.tile, " fill=\"" + LinkArtwork::ink().hex() + "\"") + "\n";
    svg += "  <g transform=\"translate(" + number(g.centreX) + " " + number(g.centreY) + ") rotate(" +
           number(g.screenRotationDegrees()) + ")\" fill=\"none\" stroke=\"" + LinkArtwork::teal().hex() +
           "\" stroke-width=\"" + number(g.strokeWidth) + "\">\n";
    for (const auto& link : g.links) svg += "    " + rect(link, "") + "\n";
    svg += "  </g>\n</svg>\n";
    return svg;
}

}  // namespace pelk
