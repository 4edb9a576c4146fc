#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

// Starting the application when the user signs in.
class LoginItemService {
  public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // Each answers nullopt on success, else the system's description of the failure.
    virtual std::optional<std::string> registerItem() = 0;
    virtual std::optional<std::string> unregisterItem() = 0;
    // Opens the desktop's page where start-up programs are switched on and off.
    virtual void openSettings() = 0;

    // The folder of the running program and the folders it may be registered from.
    virtual std::filesystem::path programFolder() const = 0;
    virtual std::vector<std::filesystem::path> acceptedFolders() const = 0;
};

}  // namespace pelk
