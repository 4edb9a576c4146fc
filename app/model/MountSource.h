#pragma once

#include "core/link/ShareMount.h"

#include <vector>

namespace pelk {

// The qualifying mounts of the share, read without waiting on the network.
class MountSource {
  public:
    virtual ~MountSource() = default;
    virtual std::vector<ShareMount> mounts() = 0;
};

}  // namespace pelk
