#pragma once

#include <string_view>

namespace pelk::uuidText {

// Whether the text is a UUID in its standard form: 8-4-4-4-12 hexadecimal digits, either case.
bool isValid(std::string_view text);

}  // namespace pelk::uuidText
