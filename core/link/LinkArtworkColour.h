#pragma once

#include <cstdint>
#include <string>

namespace pelk {

// An opaque sRGB colour of the brand, kept as the exact components it was defined with.
struct LinkArtworkColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    std::uint8_t red8() const { return to8(red); }
    std::uint8_t green8() const { return to8(green); }
    std::uint8_t blue8() const { return to8(blue); }
    // "#RRGGBB", upper-case hex.
    std::string hex() const;

  private:
    static std::uint8_t to8(double component);
};

}  // namespace pelk
