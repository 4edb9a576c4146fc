/*
 * Builds the header list for one iconik REST request, adding the JSON content type only when a
 * body is sent.
 */
#include "core/iconik/IconikRequestHeaders.h"

namespace pelk {

std::vector<IconikRequestHeaders::Field> IconikRequestHeaders::fields(std::string_view accessToken,
                                                                      bool hasBody) {
    std::vector<Field> fields = {
        {"Authorization", "Bearer " + std::string(accessToken)},
        {"Accept", "application/json"},
    };
    // A GET carries no body and so gets only the two fixed fields.
    if (hasBody) fields.emplace_back("Content-Type", "application/json");
    return fields;
}

}  // namespace pelk
