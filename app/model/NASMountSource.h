#pragma once

#include "app/model/MountSource.h"

namespace pelk {

// The live mount table.
class NASMountSource : public MountSource {
  public:
    std::vector<ShareMount> mounts() override;
};

}  // namespace pelk
