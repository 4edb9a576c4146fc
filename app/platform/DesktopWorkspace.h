#pragma once

#include "app/model/Workspace.h"

#include <QDBusConnection>
#include <QUrl>
#include <functional>

namespace pelk {

// Opens URLs through the desktop and reveals items through the file manager's D-Bus interface,
// falling back to the item's folder when no file manager answers.
class DesktopWorkspace : public Workspace {
  public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    DesktopWorkspace();
    DesktopWorkspace(QDBusConnection bus, UrlOpener openUrl);

    bool open(const Url& url) override;
    void reveal(const Url& item) override;

    static QUrl toQUrl(const Url& url);
    static QUrl parentFolder(const QUrl& item);

  private:
    QDBusConnection bus_;
    UrlOpener openUrl_;
};

}  // namespace pelk
