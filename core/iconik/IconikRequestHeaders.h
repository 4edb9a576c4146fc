#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk {

// The header fields every iconik REST request carries.
class IconikRequestHeaders {
  public:
    IconikRequestHeaders() = delete;

    using Field = std::pair<std::string, std::string>;

    // The bearer token and "Accept: application/json" always; "Content-Type: application/json" only
    // for a request with a body.
    static std::vector<Field> fields(std::string_view accessToken, bool hasBody);
};

}  // namespace pelk
