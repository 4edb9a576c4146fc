#pragma once

namespace pelk {

class Alert;
class ClipboardText;
class Dispatch;
class ExtensionStatus;
class LoginItemService;
class MountSource;
class OpenPanel;
class Pasteboard;
class Scheduler;
class Workspace;

// The platform as the application model reaches it; every service outlives the model.
struct AppServices {
    Scheduler& scheduler;
    Dispatch& dispatch;
    MountSource& mounts;
    Workspace& workspace;
    Alert& alert;
    OpenPanel& openPanel;
    Pasteboard& pasteboard;
    ClipboardText& clipboard;
    LoginItemService& loginItems;
    ExtensionStatus& extension;
};

}  // namespace pelk
