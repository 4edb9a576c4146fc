#pragma once

#include "app/model/ExtensionStatus.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace pelk {

// The file-manager extension counts as enabled when its module is in GNOME Files' extension folder;
// managing it means looking at that folder.
class NautilusExtensionStatus : public ExtensionStatus {
  public:
    // GNOME Files' extension folder, as the build found it.
    static const char* const defaultFolder;
    static constexpr const char* moduleName = "libpelkfinder.so";

    using UrlOpener = std::function<bool(const QUrl&)>;

    NautilusExtensionStatus();
    NautilusExtensionStatus(QString folder, UrlOpener openUrl);

    bool isEnabled() const override;
    void showManagementInterface() override;

  private:
    QString folder_;
    UrlOpener openUrl_;
};

}  // namespace pelk
