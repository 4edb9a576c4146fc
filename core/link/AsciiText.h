#pragma once

#include <string>
#include <string_view>

namespace pelk::ascii {

// Lower case for ASCII letters only: schemes, host names and share names compare this way whatever
// the process locale.
inline std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace pelk::ascii
