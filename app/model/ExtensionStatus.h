#pragma once

namespace pelk {

// The file-manager extension as the desktop sees it.
class ExtensionStatus {
  public:
    virtual ~ExtensionStatus() = default;
    virtual bool isEnabled() const = 0;
    // Shows where the user manages the extension.
    virtual void showManagementInterface() = 0;
};

}  // namespace pelk
