/*
 * Answers every mounts() call by delegating to NAS::mounts, with nothing cached here.
 */
#include "app/model/NASMountSource.h"

#include "core/link/NAS.h"

namespace pelk {

std::vector<ShareMount> NASMountSource::mounts() {
    return NAS::mounts();
}

}  // namespace pelk
