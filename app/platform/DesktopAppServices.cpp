/*
 * Hands AppModel one AppServices bundle built from the owned desktop implementations, and points
 * alerts and open panels at the same parent-window source.
 */
#include "app/platform/DesktopAppServices.h"

namespace pelk {

DesktopAppServices::DesktopAppServices() : loginItems_(XdgAutostartLoginItems::currentUser()) {}

AppServices DesktopAppServices::services() {
    return AppServices{scheduler_, dispatch_,   mounts_,    workspace_,  alert_,
                       openPanel_, pasteboard_, clipboard_, loginItems_, extension_};
}

void DesktopAppServices::setDialogParent(const std::function<QWidget*()>& parent) {
    alert_.setParentWindow(parent);
    openPanel_.setParentWindow(parent);
}

}  // namespace pelk
