/*
 * Connects one callback to three GIO signals, passing `this` as user data, and stop disconnects
 * them and drops both monitors. The destructor runs stop, so no handler can reach a destroyed
 * watch.
 */
#include "finder/MountWatch.h"

#include <utility>

namespace pelk {

MountWatch::MountWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    unixMonitor_ = g_unix_mount_monitor_get();
    volumeMonitor_ = g_volume_monitor_get();
    mountsChanged_ = g_signal_connect(unixMonitor_, "mounts-changed", G_CALLBACK(onMountsChanged), this);
    mountAdded_ = g_signal_connect(volumeMonitor_, "mount-added", G_CALLBACK(onMount), this);
    mountRemoved_ = g_signal_connect(volumeMonitor_, "mount-removed", G_CALLBACK(onMount), this);
}

MountWatch::~MountWatch() {
    stop();
}

void MountWatch::stop() {
    // A null monitor marks a part already stopped, so a second call skips that block.
    if (unixMonitor_) {
        g_signal_handler_disconnect(unixMonitor_, mountsChanged_);
        g_object_unref(unixMonitor_);
        unixMonitor_ = nullptr;
    }
    if (volumeMonitor_) {
        g_signal_handler_disconnect(volumeMonitor_, mountAdded_);
        g_signal_handler_disconnect(volumeMonitor_, mountRemoved_);
        g_object_unref(volumeMonitor_);
        volumeMonitor_ = nullptr;
    }
}

void MountWatch::onMountsChanged(GUnixMountMonitor*, gpointer self) {
    static_cast<MountWatch*>(self)->changed_();
}

void MountWatch::onMount(GVolumeMonitor*, GMount*, gpointer self) {
    static_cast<MountWatch*>(self)->changed_();
}

}  // namespace pelk
