/*
 * Builds an IconikAsset from one JSON object, requiring a string id and taking a title only when
 * present.
 */
#include "core/iconik/IconikAsset.h"

#include "core/iconik/JsonFields.h"

namespace pelk {

IconikAsset IconikAsset::fromJson(const nlohmann::json& json) {
    auto id = jsonFields::requiredField<std::string>(json, "id");
    auto title = jsonFields::optionalField<std::string>(json, "title");
    return IconikAsset{std::move(id), std::move(title)};
}

}  // namespace pelk
