#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pelk {

// A file record as iconik's API returns it; the accessors keep iconik's JSON key names.
class IconikFile {
  public:
    IconikFile(std::optional<std::string> asset_id, std::string storage_id, std::string directory_path,
               std::string original_name, std::optional<std::string> status = std::nullopt,
               std::optional<std::string> type = std::nullopt);

    // Required keys must be strings; optional ones may be absent or null. Anything else throws
    // nlohmann::json::exception.
    static IconikFile fromJson(const nlohmann::json& json);
    // Absent optional fields are left out.
    nlohmann::json toJson() const;

    const std::optional<std::string>& asset_id() const { return asset_id_; }
    const std::string& storage_id() const { return storage_id_; }
    const std::string& directory_path() const { return directory_path_; }
    const std::string& original_name() const { return original_name_; }
    const std::optional<std::string>& status() const { return status_; }
    const std::optional<std::string>& type() const { return type_; }

    // The directory without leading or trailing "/", then "/" and the name (just the name at the top).
    std::string fullPath() const;
    // A plain file whose content iconik has finished with.
    bool available() const;

    bool operator==(const IconikFile&) const = default;

  private:
    std::optional<std::string> asset_id_;
    std::string storage_id_;
    std::string directory_path_;
    std::string original_name_;
    std::optional<std::string> status_;
    std::optional<std::string> type_;
};

}  // namespace pelk

namespace nlohmann {

// Lets json.get<pelk::IconikFile>() and arrays of files decode although the record has no default.
template <>
struct adl_serializer<pelk::IconikFile> {
    static pelk::IconikFile from_json(const json& j) { return pelk::IconikFile::fromJson(j); }
    static void to_json(json& j, const pelk::IconikFile& file) { j = file.toJson(); }
};

}  // namespace nlohmann
