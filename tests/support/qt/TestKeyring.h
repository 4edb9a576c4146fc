#pragma once

#include "tests/support/qt/PrivateBus.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace pelk::test {

// A real GNOME Keyring serving the Secret Service on a private bus, in a throwaway home, its login
// keyring created and unlocked with a throwaway password. libsecret keeps the first session bus a
// process uses, so there is one per test program: `shared()` starts it and points this process's
// session bus at it, and must come before anything talks to the Secret Service. The bus starts
// programs for the names in `serviceFolder` (an installed application's), as the first call names it.
class TestKeyring {
  public:
    static TestKeyring& shared(const QString& serviceFolder = {});
    ~TestKeyring();

    bool isRunning() const { return running_; }
    QString address() const { return bus_.address(); }
    // The environment a command-line client (secret-tool) needs to reach it.
    std::map<std::string, std::string> environment() const;

    // Locks the login keyring, as the desktop does after a while or on screen lock.
    bool lock();
    // Unlocks it again with its password, without any prompt.
    bool unlock();

  private:
    explicit TestKeyring(const QString& serviceFolder);

    QTemporaryDir home_;
    PrivateBus bus_;
    QProcess daemon_;
    bool running_ = false;
};

}  // namespace pelk::test
