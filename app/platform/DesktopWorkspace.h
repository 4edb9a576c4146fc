#pragma once

#include "app/model/Workspace.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace pelk {

// The desktop as the model reaches it. Connecting asks the file manager to show the location
// (org.freedesktop.FileManager1.ShowFolders: GNOME Files mounts an smb URL through GVFS and asks for
// credentials itself); with no file manager answering, GIO mounts it (`gio mount`). xdg-open is no way
// to connect: `gio open` only opens what is already mounted, and other desktops hand smb URLs to a web
// browser. Revealing goes through ShowItems, falling back to the item's folder.
class DesktopWorkspace : public Workspace {
  public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    DesktopWorkspace();
    // `gio` is the program that mounts a location when no file manager answers.
    DesktopWorkspace(QDBusConnection bus, UrlOpener openUrl, QString gio = QStringLiteral("gio"));
    ~DesktopWorkspace() override;

    // Where a reveal takes the startup id it hands to the file manager, so that its window may come
    // forward; none sends an empty one.
    void setStartupId(std::function<QString()> take) { startupId_ = std::move(take); }

    bool open(const Url& url) override;
    void connect(const Url& location, std::function<void(bool accepted)> done) override;
    void reveal(const Url& item, std::function<void()> taken) override;

    static QUrl toQUrl(const Url& url);
    static QUrl parentFolder(const QUrl& item);

  private:
    void mount(const QUrl& location, std::function<void(bool)> done);
    QString takeStartupId() const { return startupId_ ? startupId_() : QString(); }

    QDBusConnection bus_;
    UrlOpener openUrl_;
    std::function<QString()> startupId_;
    QString gio_;
    // Parent of the calls and mounts in flight: they end with the workspace.
    std::unique_ptr<QObject> inFlight_;
};

}  // namespace pelk
