#pragma once

#include "app/iconik/IconikTokenStore.h"

#include <string>

namespace pelk {

// The tokens as one Secret Service item (GNOME Keyring, KWallet, KeePassXC) through libsecret's
// asynchronous calls, whose answers arrive on the main thread's event loop: the user's session bus
// is never waited on. The item carries the attributes service = "<app id>.iconik" and account = the
// OAuth client identifier, so `secret-tool lookup service … account …` finds it.
class IconikKeychain final : public IconikTokenStore {
  public:
    // Statuses in the Keychain numbering, shown inside the keyring messages.
    enum Status : int {
        success = 0,
        itemNotFound = -25300,
        noSecretService = -25291,
        collectionLocked = -25308,
        promptDismissed = -128,  // the unlock was cancelled
        otherFailure = -25293,
    };

    static std::string service();
    static std::string account();

    QCoro::Task<std::optional<IconikTokens>> read() override;
    QCoro::Task<void> write(IconikTokens tokens) override;
    QCoro::Task<void> deleteItem() override;
};

}  // namespace pelk
