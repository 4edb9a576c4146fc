#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pelk {

// An asset as iconik's API returns it; other keys are ignored.
struct IconikAsset {
    std::string id;
    std::optional<std::string> title;

    // "id" is a required string, "title" an optional one (absent or null is none); faults throw
    // nlohmann::json::exception.
    static IconikAsset fromJson(const nlohmann::json& json);

    bool operator==(const IconikAsset&) const = default;
};

}  // namespace pelk
