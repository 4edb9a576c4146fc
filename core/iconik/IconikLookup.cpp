/*
 * Ties a share item's relative path to its iconik asset. The constructor derives the server path
 * and the storage listing URL, and assetID() filters the listed files through the mapping's
 * matcher, reducing their asset IDs to exactly one.
 */
#include "core/iconik/IconikLookup.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"

#include <set>

namespace pelk {

// Members initialize in declaration order, so serverPath_ is computed before listingURL_ uses it.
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
        // Canonical form makes upper- and lower-case spellings of one UUID count as one asset.
        assets.insert(IconikEndpoints::identifier(*file.asset_id()));
    }
    if (assets.empty()) throw IconikFailure(texts::noIndexedMatch);
    if (assets.size() > 1) throw IconikFailure(texts::duplicateAssets);
    return *assets.begin();
}

}  // namespace pelk
