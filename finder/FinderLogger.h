#pragma once

#include <string_view>

namespace pelk {

// The extension's system log. Entries are fixed texts without arguments, so nothing about the user's
// files ends up in the log.
class FinderLogger {
  public:
    virtual ~FinderLogger() = default;

    virtual void error(std::string_view fixedText) = 0;
};

}  // namespace pelk
