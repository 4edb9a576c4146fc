#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace pelk {

// The desktop's own place for start-up applications: GNOME Tweaks where it is installed (KDE's
// autostart settings on KDE), else the autostart folder in the file manager. Requests made in one go
// (the approval path asks twice) open it once.
class StartupSettingsPage {
  public:
    struct Desktop {
        std::function<QString(const QString& program)> findExecutable;
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
        std::function<bool(const QUrl& url)> openUrl;
        QByteArray currentDesktop;
    };

    static Desktop system();

    explicit StartupSettingsPage(Desktop desktop = system()) : desktop_(std::move(desktop)) {}

    // Opens the page once the current event has been handled.
    void open(const QString& autostartFolder);

  private:
    void openNow(const QString& autostartFolder);

    Desktop desktop_;
    bool pending_ = false;
};

}  // namespace pelk
