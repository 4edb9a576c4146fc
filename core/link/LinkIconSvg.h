#pragma once

#include "core/link/LinkIconGeometry.h"

#include <string>

namespace pelk {

// Writes the link icon as a standalone SVG document, for the installed application icons and for
// anything that can show an SVG but cannot run our painter.
class LinkIconSvg {
  public:
    LinkIconSvg() = delete;

    static std::string write(const LinkIconGeometry& geometry);
};

}  // namespace pelk
