/*
 * Converts the colour's double components to 8-bit channels and to the upper-case "#RRGGBB" text.
 */
#include "core/link/LinkArtworkColour.h"

#include <algorithm>
#include <cmath>

namespace pelk {

std::uint8_t LinkArtworkColour::to8(double component) {
    // The component is clamped first, so 1.2 gives 255 and -0.2 gives 0, and then rounded to
    // nearest, so 0.8 × 255 = 204.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

std::string LinkArtworkColour::hex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t c : {red8(), green8(), blue8()}) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

}  // namespace pelk
