/*
 * Reports the extension as enabled when its module file exists in the configured folder, and opens
 * that folder through the injected URL opener to manage it.
 */
#include "app/platform/NautilusExtensionStatus.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace pelk {

const char* const NautilusExtensionStatus::defaultFolder = PELK_NAUTILUS_EXTENSION_DIR;

NautilusExtensionStatus::NautilusExtensionStatus()
    : NautilusExtensionStatus(QString::fromUtf8(defaultFolder),
                              [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

NautilusExtensionStatus::NautilusExtensionStatus(QString folder, UrlOpener openUrl)
    : folder_(std::move(folder)), openUrl_(std::move(openUrl)) {}

bool NautilusExtensionStatus::isEnabled() const {
    // isFile is false for a missing path or a directory of that name, so neither counts as
    // enabled.
    return QFileInfo(folder_ + QLatin1Char('/') + QString::fromUtf8(moduleName)).isFile();
}

void NautilusExtensionStatus::showManagementInterface() {
    openUrl_(QUrl::fromLocalFile(folder_));
}

}  // namespace pelk
