#include "core/link/LinkIconGeometry.h"

namespace pelk {

namespace {

// The shapes are defined on a y-up plane by their lower-left corner; a y-down renderer wants the top
// edge, which is the mirror of the upper edge.
LinkIconGeometry::RoundedRect fromYUp(double left, double bottom, double width, double height,
                                      double radius) {
    return {left, -(bottom + height), width, height, radius};
}

}  // namespace

LinkIconGeometry LinkIconGeometry::make(double size, bool background) {
    LinkIconGeometry g;
    g.size = size;
    if (background) {
        const double inset = 0.04 * size;
        g.tile = RoundedRect{inset, inset, size - 2 * inset, size - 2 * inset, 0.22 * size};
    }
    g.centreX = 0.5 * size;
    g.centreY = 0.5 * size;
    g.rotationDegrees = -38;
    const double k = (background ? 0.65 : 0.95) * size;
    g.glyphScale = k;
    g.strokeWidth = 0.075 * k;
    g.links = {fromYUp(-0.41 * k, -0.14 * k, 0.44 * k, 0.28 * k, 0.14 * k),
               fromYUp(-0.03 * k, -0.14 * k, 0.44 * k, 0.28 * k, 0.14 * k)};
    return g;
}

}  // namespace pelk
