/*
 * Holds one iconik file record and converts it to and from JSON under iconik's key names. fromJson
 * needs storage_id, directory_path and original_name as strings and accepts asset_id, status and
 * type as absent or null. toJson writes the optional keys only when they are set. fullPath() joins
 * the trimmed directory and the name, and available() tests the record's type and status.
 */
#include "core/iconik/IconikFile.h"

#include "core/iconik/JsonFields.h"

namespace pelk {

IconikFile::IconikFile(std::optional<std::string> asset_id, std::string storage_id,
                       std::string directory_path, std::string original_name,
                       std::optional<std::string> status, std::optional<std::string> type)
    : asset_id_(std::move(asset_id)),
      storage_id_(std::move(storage_id)),
      directory_path_(std::move(directory_path)),
      original_name_(std::move(original_name)),
      status_(std::move(status)),
      type_(std::move(type)) {}

IconikFile IconikFile::fromJson(const nlohmann::json& json) {
    using jsonFields::optionalField;
    using jsonFields::requiredField;
    // One key after the other, so that the first fault in key order is the one reported.
    auto asset_id = optionalField<std::string>(json, "asset_id");
    // Each required key throws from here if it is missing or not a string, before the later keys
    // are read.
    auto storage_id = requiredField<std::string>(json, "storage_id");
    auto directory_path = requiredField<std::string>(json, "directory_path");
    auto original_name = requiredField<std::string>(json, "original_name");
    auto status = optionalField<std::string>(json, "status");
    auto type = optionalField<std::string>(json, "type");
    return IconikFile(std::move(asset_id), std::move(storage_id), std::move(directory_path),
                      std::move(original_name), std::move(status), std::move(type));
}

nlohmann::json IconikFile::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    // Left out rather than written as null; fromJson reads either as nullopt, so the output
    // decodes to an equal record.
    if (asset_id_) json["asset_id"] = *asset_id_;
    json["storage_id"] = storage_id_;
    json["directory_path"] = directory_path_;
    json["original_name"] = original_name_;
    if (status_) json["status"] = *status_;
    if (type_) json["type"] = *type_;
    return json;
}

std::string IconikFile::fullPath() const {
    // Example: directory "/media/clips/" with name "a.mov" gives "media/clips/a.mov"; a directory
    // of "/" or "" gives just "a.mov".
    std::string_view directory = directory_path_;
    while (!directory.empty() && directory.front() == '/') directory.remove_prefix(1);
    while (!directory.empty() && directory.back() == '/') directory.remove_suffix(1);
    if (directory.empty()) return original_name_;
    return std::string(directory) + "/" + original_name_;
}

bool IconikFile::available() const {
    // An optional compared with a literal is false when it is nullopt, so a record without a type
    // or status is never available.
    return type_ == "FILE" && (status_ == "CLOSED" || status_ == "ARCHIVED");
}

}  // namespace pelk
