#pragma once

#include "app/model/MountSource.h"

namespace pelk::test {

// Mounts as the test sets them.
class FakeMountSource final : public MountSource {
  public:
    std::vector<ShareMount> mounts() override {
        ++reads;
        return list;
    }

    std::vector<ShareMount> list;
    int reads = 0;
};

}  // namespace pelk::test
