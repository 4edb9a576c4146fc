#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelk {

// The body of a token request: pairs sorted by name, names and values percent-encoded so that only
// the 66 unreserved characters stay literal (a space is %20, never "+"), joined by "&".
class IconikForm {
  public:
    IconikForm() = delete;
    static std::string encode(std::vector<std::pair<std::string, std::string>> pairs);
};

}  // namespace pelk
