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

    // Where a reveal takes the startup id it hands to the file manager, so that its window may come
    // forward; none sends an empty one.
    void setStartupId(std::function<QString()> take) { startupId_ = std::move(take); }

    bool open(const Url& url) override;
    void reveal(const Url& item) override;

    static QUrl toQUrl(const Url& url);
    static QUrl parentFolder(const QUrl& item);

  private:
    QDBusConnection bus_;
    UrlOpener openUrl_;
    std::function<QString()> startupId_;
};

}  // namespace pelk
