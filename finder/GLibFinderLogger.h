#pragma once

#include "finder/FinderLogger.h"

namespace pelk {

// GLib structured logging at critical level, in the extension's domain, category "Menu".
class GLibFinderLogger final : public FinderLogger {
  public:
    void error(std::string_view fixedText) override;
};

}  // namespace pelk
