#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <type_traits>

namespace pelk::jsonFields {

// The value as T. nlohmann reads true and false as 1 and 0 where a number is asked for; a number
// field must hold a number.
template <typename T>
T typed(const nlohmann::json& value) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (!value.is_number())
            throw nlohmann::json::type_error::create(
                302, std::string("type must be number, but is ") + value.type_name(), &value);
    }
    return value.get<T>();
}

// The value of a key that must be present with the given type; throws nlohmann::json::exception.
template <typename T>
T requiredField(const nlohmann::json& object, std::string_view key) {
    return typed<T>(object.at(key));
}

// An optional key: absent or null is no value; any other type than T throws.
template <typename T>
std::optional<T> optionalField(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return object.at(key).get<T>();  // throws the type error
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return typed<T>(*found);
}

}  // namespace pelk::jsonFields
