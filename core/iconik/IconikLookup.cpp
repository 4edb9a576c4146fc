#include "core/iconik/IconikLookup.h"

#include "core/iconik/IconikFailure.h"

#include <set>

namespace pelk {
namespace {

constexpr const char* noMatch =
    "No matching indexed file was found in iconik. Check the NAS mapping or whether this file has been "
    "indexed.";
constexpr const char* duplicate =
    "More than one iconik asset matches this file. Resolve the duplicate in iconik before sharing.";

}  // namespace

IconikLookup::IconikLookup(const IconikEndpoints& endpoints, std::string relativePath, IconikMapping mapping)
    : relativePath_(std::move(relativePath)),
      mapping_(std::move(mapping)),
      serverPath_(mapping_.serverPath(relativePath_)),
      listingURL_(endpoints.storageFiles(mapping_.storage(), serverPath_)) {}

std::string IconikLookup::assetID(const std::vector<IconikFile>& files) const {
    IconikMapping::Matcher matches = mapping_.matcher(relativePath_);
    std::set<std::string> assets;
    for (const auto& file : files) {
        if (!matches(file) || !file.asset_id()) continue;
        assets.insert(IconikEndpoints::identifier(*file.asset_id()));
    }
    if (assets.empty()) throw IconikFailure(noMatch);
    if (assets.size() > 1) throw IconikFailure(duplicate);
    return *assets.begin();
}

}  // namespace pelk
