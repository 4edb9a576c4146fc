#include "core/iconik/IconikMapping.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/JsonFields.h"
#include "core/iconik/UuidText.h"
#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"
#include "core/link/Unicode.h"

#include <stdexcept>

namespace pelk {
namespace {

bool isValidPrefix(std::string_view prefix) {
    return prefix.empty() || prefix.front() == '/';
}

// The relative-path rules of a link; the link itself is not needed.
void validateRelativePath(std::string_view relativePath) {
    PelkLink verdict{std::string(relativePath)};
}

// NFC, without a copy through the normalizer for ASCII, which is its own normal form; nullopt for
// invalid UTF-8.
std::optional<std::string> canonicalForm(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return unicode::nfc(text);
    }
    return std::string(text);
}

std::string_view withoutOuterSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

}  // namespace

IconikMapping::IconikMapping(std::string storage, std::string prefix, std::optional<bool> absolutePaths)
    : storage_(std::move(storage)), prefix_(std::move(prefix)), absolutePaths_(absolutePaths) {
    if (!isValidPrefix(prefix_)) throw std::invalid_argument("iconik mapping prefix must begin with /");
}

IconikMapping IconikMapping::infer(const IconikFile& file, std::string_view relativePath) {
    validateRelativePath(relativePath);
    if (relativePath.empty()) throw IconikFailure(texts::notAvailableIndexedFile);
    if (!uuidText::isValid(file.storage_id())) throw IconikFailure(texts::notAvailableIndexedFile);
    if (!file.available()) throw IconikFailure(texts::notAvailableIndexedFile);

    // Compared in NFC on both sides, so either side may store names decomposed. B begins with "/",
    // so the cut always falls on a component boundary.
    std::string a = unicode::canonical("/" + file.fullPath());
    std::string b = unicode::canonical("/" + std::string(relativePath));
    if (!std::string_view(a).ends_with(b)) throw IconikFailure(texts::pathMismatch);
    a.resize(a.size() - b.size());

    bool absolute = file.directory_path().starts_with('/');
    return IconikMapping(file.storage_id(), std::move(a), absolute);
}

IconikMapping IconikMapping::fromJson(const nlohmann::json& json) {
    auto storage = jsonFields::requiredField<std::string>(json, "storage");
    auto prefix = jsonFields::requiredField<std::string>(json, "prefix");
    auto absolutePaths = jsonFields::optionalField<bool>(json, "absolutePaths");
    if (!isValidPrefix(prefix)) {
        throw nlohmann::json::other_error::create(501, "iconik mapping prefix must be empty or begin with /",
                                                  &json);
    }
    return IconikMapping(std::move(storage), std::move(prefix), absolutePaths);
}

nlohmann::json IconikMapping::toJson() const {
    nlohmann::json json = {{"storage", storage_}, {"prefix", prefix_}};
    if (absolutePaths_) json["absolutePaths"] = *absolutePaths_;
    return json;
}

std::string IconikMapping::serverPath(std::string_view relativePath) const {
    validateRelativePath(relativePath);
    if (relativePath.empty()) throw LinkError(LinkError::Code::invalidPath);
    std::string path = prefix_ + "/" + std::string(relativePath);
    // The prefix is empty or begins with "/", so this drops a "/".
    if (!absolutePaths_.value_or(false)) path.erase(0, 1);
    return path;
}

bool IconikMapping::matches(const IconikFile& file, std::string_view relativePath) const {
    return matcher(relativePath)(file);
}

IconikMapping::Matcher IconikMapping::matcher(std::string_view relativePath) const {
    std::string server = serverPath(relativePath);
    return Matcher(storage_, std::string(withoutOuterSlashes(server)));
}

IconikMapping::Matcher::Matcher(std::string storage, std::string target)
    : storage_(std::move(storage)), target_(std::move(target)), canonicalTarget_(unicode::nfc(target_)) {}

bool IconikMapping::Matcher::operator()(const IconikFile& file) const {
    if (file.type() != "FILE") return false;
    if (file.status() != "CLOSED" && file.status() != "ARCHIVED") return false;
    if (file.storage_id() != storage_) return false;
    if (!canonicalTarget_) return file.fullPath() == target_;

    // Normalization never reaches across a "/" (a starter that composes with nothing), so the full
    // path's normal form is the directory's, "/", and the name's: the name, which tells files apart,
    // is compared first and the directory only for the files it leaves.
    std::string_view target = *canonicalTarget_;
    auto name = canonicalForm(file.original_name());
    if (!name || !target.ends_with(*name)) return false;
    std::string_view directory = withoutOuterSlashes(file.directory_path());
    if (directory.empty()) return target.size() == name->size();
    target.remove_suffix(name->size());
    if (!target.ends_with('/')) return false;
    target.remove_suffix(1);
    auto canonicalDirectory = canonicalForm(directory);
    return canonicalDirectory && *canonicalDirectory == target;
}

}  // namespace pelk
