/*
 * Fake login-item service. status reads `current`, and register and unregister change it.
 * openSettings only counts its calls, and programFolder and acceptedFolders return fields the test
 * can replace.
 */
#pragma once

#include "app/model/LoginItemService.h"

namespace pelk::test {

// A login-item service whose status and failures the test sets; a successful register moves to
// `statusAfterRegister`, a successful unregister to not registered.
class FakeLoginItems final : public LoginItemService {
  public:
    LoginItemStatus status() const override { return current; }
    // Counted even when it fails. A failure returns the test's message and leaves `current`
    // unchanged.
    std::optional<std::string> registerItem() override {
        ++registers;
        if (registerFailure) return registerFailure;
        current = statusAfterRegister;
        return std::nullopt;
    }
    // Follows the same rule as registerItem: the call is counted, and on failure the status stays
    // as it was.
    std::optional<std::string> unregisterItem() override {
        ++unregisters;
        if (unregisterFailure) return unregisterFailure;
        current = LoginItemStatus::notRegistered;
        return std::nullopt;
    }
    void openSettings() override { ++settingsOpened; }
    std::filesystem::path programFolder() const override { return folder; }
    std::vector<std::filesystem::path> acceptedFolders() const override { return accepted; }

    LoginItemStatus current = LoginItemStatus::notRegistered;
    LoginItemStatus statusAfterRegister = LoginItemStatus::enabled;
    std::optional<std::string> registerFailure;
    std::optional<std::string> unregisterFailure;
    // With these defaults the program folder is one of the accepted folders, until a test changes
    // either field.
    std::filesystem::path folder = "/usr/bin";
    std::vector<std::filesystem::path> accepted = {"/usr/bin", "/home/user/.local/bin"};
    int registers = 0;
    int unregisters = 0;
    int settingsOpened = 0;
};

}  // namespace pelk::test
