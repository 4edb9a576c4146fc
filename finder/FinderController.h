#pragma once

#include "core/link/Url.h"

#include <optional>
#include <vector>

namespace pelk {

// What the extension needs from the file manager: the selection at the moment of asking, and the
// folders it is shown for.
class FinderController {
  public:
    virtual ~FinderController() = default;

    // The URLs of the selected items; nothing when the file manager has no selection to give.
    virtual std::optional<std::vector<Url>> selectedItemURLs() const = 0;
    virtual void setWatchedFolders(std::vector<Url> folders) = 0;
};

}  // namespace pelk
