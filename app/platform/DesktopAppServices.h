#pragma once

#include "app/model/AppServices.h"
#include "app/model/NASMountSource.h"
#include "app/platform/DesktopWorkspace.h"
#include "app/platform/FileDialogOpenPanel.h"
#include "app/platform/MessageBoxAlert.h"
#include "app/platform/NautilusExtensionStatus.h"
#include "app/platform/QtClipboardText.h"
#include "app/platform/QtDispatch.h"
#include "app/platform/QtPasteboard.h"
#include "app/platform/QtScheduler.h"
#include "app/platform/XdgAutostartLoginItems.h"

namespace pelk {

// The desktop implementations of everything AppModel reaches, owned together; create after the
// application object and keep for as long as the model.
class DesktopAppServices {
  public:
    DesktopAppServices();
    DesktopAppServices(const DesktopAppServices&) = delete;
    DesktopAppServices& operator=(const DesktopAppServices&) = delete;

    AppServices services();
    // Alerts and open panels belong to the window this answers when they show.
    void setDialogParent(const std::function<QWidget*()>& parent);
    // A reveal hands the file manager the startup id this answers.
    void setStartupId(std::function<QString()> take) { workspace_.setStartupId(std::move(take)); }

  private:
    QtScheduler scheduler_;
    QtDispatch dispatch_;
    NASMountSource mounts_;
    DesktopWorkspace workspace_;
    MessageBoxAlert alert_;
    FileDialogOpenPanel openPanel_;
    QtPasteboard pasteboard_;
    QtClipboardText clipboard_;
    XdgAutostartLoginItems loginItems_;
    NautilusExtensionStatus extension_;
};

}  // namespace pelk
