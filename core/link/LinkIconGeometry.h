#pragma once

#include <array>
#include <optional>

namespace pelk {

// The link icon as shapes, for renderers whose y axis points down (SVG, raster images). The glyph
// is drawn around the image's centre after rotating the drawing by `screenRotationDegrees()`.
struct LinkIconGeometry {
    struct RoundedRect {
        double x = 0;  // left edge
        double y = 0;  // top edge
        double width = 0;
        double height = 0;
        double radius = 0;  // the same in both directions
    };

    double size = 0;
    // The ink tile in image coordinates; absent for the bare glyph.
    std::optional<RoundedRect> tile;
    double centreX = 0;
    double centreY = 0;
    // The glyph's turn on a y-up plane, counter-clockwise positive: negative turns it clockwise.
    double rotationDegrees = 0;
    // The glyph's scale k: every length of the links is a fraction of it.
    double glyphScale = 0;
    double strokeWidth = 0;
    // The two stroked links, in glyph coordinates around the centre, before the rotation.
    std::array<RoundedRect, 2> links;

    // The same turn for a y-down renderer, whose positive angles turn clockwise on screen.
    double screenRotationDegrees() const { return -rotationDegrees; }

    // The icon of side `size`, on the tile when `background` is true.
    static LinkIconGeometry make(double size, bool background);
};

}  // namespace pelk
