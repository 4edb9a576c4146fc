#pragma once

#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"
#include "core/link/Url.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// Finding the iconik asset of a share item: the storage listing to walk, then the one asset among
// the files it returns that are exactly the item under the mapping.
class IconikLookup {
  public:
    // The server path of the item first (LinkError for an invalid path), then the mapping's storage
    // made canonical (IconikFailure for one that is no UUID): both before any traffic.
    IconikLookup(const IconikEndpoints& endpoints, std::string relativePath, IconikMapping mapping);

    // The first page of the storage's listing for the item's server path.
    const Url& listingURL() const { return listingURL_; }
    const std::string& serverPath() const { return serverPath_; }

    // The canonical identifier of the one asset whose file is the item. Several matching files of
    // one asset are one asset; none, two assets, or an invalid asset identifier on a matching file
    // fail with IconikFailure.
    std::string assetID(const std::vector<IconikFile>& files) const;

  private:
    std::string relativePath_;
    IconikMapping mapping_;
    std::string serverPath_;
    Url listingURL_;
};

}  // namespace pelk
