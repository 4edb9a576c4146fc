#pragma once

#include <gio/gio.h>
#include <gio/gunixmounts.h>

#include <functional>

namespace pelk {

// Calls back on every mount and unmount: kernel mounts through the unix-mount monitor, GVFS mounts
// (which leave the kernel table alone) through the volume monitor. Signals arrive on the main
// context of the thread that created the watch.
class MountWatch {
  public:
    explicit MountWatch(std::function<void()> changed);
    ~MountWatch();
    MountWatch(const MountWatch&) = delete;
    MountWatch& operator=(const MountWatch&) = delete;

    // Disconnects every handler; safe to call more than once.
    void stop();

  private:
    static void onMountsChanged(GUnixMountMonitor*, gpointer self);
    static void onMount(GVolumeMonitor*, GMount*, gpointer self);

    std::function<void()> changed_;
    GUnixMountMonitor* unixMonitor_ = nullptr;
    GVolumeMonitor* volumeMonitor_ = nullptr;
    gulong mountsChanged_ = 0;
    gulong mountAdded_ = 0;
    gulong mountRemoved_ = 0;
};

}  // namespace pelk
