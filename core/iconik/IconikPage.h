#pragma once

#include "core/iconik/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

// One page of an iconik listing. Record is decoded with nlohmann's get<Record>().
template <typename Record>
struct IconikPage {
    std::vector<Record> objects;
    std::optional<std::string> next_url;
    std::optional<std::int64_t> total;

    // "objects" is a required array of records; "next_url" an optional string and "total" an
    // optional integer (absent or null is none). Other keys are ignored. Faults throw
    // nlohmann::json::exception.
    static IconikPage fromJson(const nlohmann::json& json) {
        const nlohmann::json& objects = json.at("objects");
        if (!objects.is_array()) {
            throw nlohmann::json::type_error::create(302, "\"objects\" must be an array", &objects);
        }
        IconikPage page;
        page.objects.reserve(objects.size());
        for (const auto& object : objects) page.objects.push_back(object.template get<Record>());
        page.next_url = jsonFields::optionalField<std::string>(json, "next_url");
        page.total = integer(json, "total");
        return page;
    }

    bool operator==(const IconikPage&) const = default;

  private:
    // A count is a whole JSON number: nlohmann would otherwise truncate 12.5 and wrap 2^64 - 1.
    static std::optional<std::int64_t> integer(const nlohmann::json& json, const char* key) {
        auto found = json.find(key);
        if (found == json.end() || found->is_null()) return std::nullopt;
        if (found->is_number_unsigned()) {
            auto value = found->template get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return static_cast<std::int64_t>(value);
            }
        } else if (found->is_number_integer()) {
            return found->template get<std::int64_t>();
        }
        throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" must be an integer",
                                                 &*found);
    }
};

}  // namespace pelk
