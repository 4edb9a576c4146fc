#pragma once

#include <cstdio>
#include <string_view>

namespace pelk {

// One line of the command line's output: the text as it is (it may hold any byte), then a newline.
inline void writeLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

}  // namespace pelk
