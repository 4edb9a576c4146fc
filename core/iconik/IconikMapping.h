#pragma once

#include "core/iconik/IconikFile.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// How an iconik storage lists the files of the share: the storage, what it puts before
// "/" + share-relative path, and whether its paths begin with "/".
class IconikMapping {
  public:
    // The prefix is empty or begins with "/" (std::invalid_argument otherwise).
    IconikMapping(std::string storage, std::string prefix, std::optional<bool> absolutePaths);

    // The mapping under which `file` is the share item at `relativePath`. Throws LinkError for an
    // invalid path, IconikFailure when the file cannot be such an item.
    static IconikMapping infer(const IconikFile& file, std::string_view relativePath);

    // "storage" and "prefix" are required strings, "absolutePaths" an optional boolean. A prefix
    // that is neither empty nor begins with "/" is refused, since server paths would lose its first
    // character. Faults throw nlohmann::json::exception.
    static IconikMapping fromJson(const nlohmann::json& json);
    // "absolutePaths" is left out when absent.
    nlohmann::json toJson() const;

    const std::string& storage() const { return storage_; }
    const std::string& prefix() const { return prefix_; }
    const std::optional<bool>& absolutePaths() const { return absolutePaths_; }

    // The path under which iconik lists the share item; throws LinkError (invalidPath when empty).
    std::string serverPath(std::string_view relativePath) const;
    // Whether `file` is exactly the share item at `relativePath`; throws like serverPath.
    bool matches(const IconikFile& file, std::string_view relativePath) const;

    // matches() for one share item and many files: the path is judged, and its server path made and
    // normalized, once.
    class Matcher {
      public:
        bool operator()(const IconikFile& file) const;

      private:
        friend class IconikMapping;
        Matcher(std::string storage, std::string target);

        std::string storage_;
        std::string target_;
        std::optional<std::string> canonicalTarget_;
    };
    // Throws like serverPath.
    Matcher matcher(std::string_view relativePath) const;

    bool operator==(const IconikMapping&) const = default;

  private:
    std::string storage_;
    std::string prefix_;
    std::optional<bool> absolutePaths_;
};

}  // namespace pelk

namespace nlohmann {

template <>
struct adl_serializer<pelk::IconikMapping> {
    static pelk::IconikMapping from_json(const json& j) { return pelk::IconikMapping::fromJson(j); }
    static void to_json(json& j, const pelk::IconikMapping& mapping) { j = mapping.toJson(); }
};

}  // namespace nlohmann
