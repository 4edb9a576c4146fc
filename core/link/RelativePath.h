#pragma once

#include <string_view>

namespace pelk::relativePath {

// Throws LinkError tooLong or invalidPath when the path breaks the rules of a link's relative path.
// The iconik action URLs share these rules.
void validate(std::string_view path);

}  // namespace pelk::relativePath
