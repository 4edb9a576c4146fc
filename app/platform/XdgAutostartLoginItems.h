#pragma once

#include "app/model/LoginItemService.h"

#include <QString>
#include <functional>

namespace pelk {

// Open at login through an XDG autostart entry: no entry = not registered, an entry = enabled, an
// entry the desktop switched off (Hidden=true, X-GNOME-Autostart-enabled=false) = waits for the user.
class XdgAutostartLoginItems : public LoginItemService {
  public:
    struct Setup {
        QString autostartFolder;               // $XDG_CONFIG_HOME/autostart
        QString programPath;                   // the running executable
        std::vector<QString> acceptedFolders;  // where an installed copy lives
        std::function<void(const QString& autostartFolder)> openSettingsPage;
    };

    explicit XdgAutostartLoginItems(Setup setup);
    // The current user's autostart folder, the running program, and the install prefix's bin and
    // ~/.local/bin as accepted folders.
    static Setup currentUser();

    LoginItemStatus status() const override;
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;
    void openSettings() override;
    std::filesystem::path programFolder() const override;
    std::vector<std::filesystem::path> acceptedFolders() const override;

    QString entryPath() const;
    // The entry's text for a program path.
    static QString entryText(const QString& programPath);
    // The desktop's start-up applications settings where there are any, else the autostart folder.
    static void openStartupSettings(const QString& autostartFolder);

  private:
    Setup setup_;
};

}  // namespace pelk
