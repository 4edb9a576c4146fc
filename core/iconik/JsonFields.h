#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace pelk::jsonFields {

// The value of a key that must be present with the given type; throws nlohmann::json::exception.
template <typename T>
T requiredField(const nlohmann::json& object, std::string_view key) {
    return object.at(key).get<T>();
}

// An optional key: absent or null is no value; any other type than T throws.
template <typename T>
std::optional<T> optionalField(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return object.at(key).get<T>();  // throws the type error
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<T>();
}

}  // namespace pelk::jsonFields
