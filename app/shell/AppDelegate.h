#pragma once

#include "app/iconik/IconikModel.h"
#include "app/model/AppModel.h"
#include "app/shell/LaunchContext.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;

namespace pelk {

class DesktopAppServices;
class DesktopAppearance;
class IconikHTTP;
class IconikTokenStore;
class IconikWindow;
class MainWindow;
class StatusItem;

// The menu-bar application: owns the model, the tray item, the menus and the main window, decides what
// to show at launch, and routes the URLs the desktop opens with the application.
class AppDelegate : public QObject {
    Q_OBJECT
  public:
    // Whether the application would have a Dock icon and menu bar of its own. Linux has nothing to
    // apply it to; it is kept as the state of the windows.
    enum class ActivationPolicy { regular, accessory };

    // Where the iconik model reaches iconik and keeps its sign-in; both outlive the delegate.
    struct IconikParts {
        IconikHTTP& http;
        IconikTokenStore& tokens;
        IconikModel::Options options;
    };

    // On the desktop's services; create after the application object.
    explicit AppDelegate(QObject* parent = nullptr);
    // On the given services, which outlive the delegate; without iconik parts, iconik is reached
    // over the network with the sign-in in the keyring.
    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    AppDelegate(AppServices services, std::optional<IconikParts> iconik, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Menus, tray item and callbacks; then, once the events queued at launch have run, the main window
    // unless the launch was at login, by the bus (its call decides), or a URL has arrived meanwhile.
    void finishLaunching(LaunchContext::Launch launch);

    AppModel& model() { return model_; }
    IconikModel& iconik() { return *iconik_; }
    // Absent until first shown; then kept.
    IconikWindow* iconikWindow() const;
    MainWindow* window() const;
    StatusItem* statusItem() const { return statusItem_.get(); }
    QMenu* applicationMenu() { return &applicationMenu_; }
    QMenu* editMenu() { return &editMenu_; }
    bool receivedURL() const { return receivedURL_; }
    // The desktop's light or dark preference, which the windows follow; absent on fakes.
    DesktopAppearance* desktopAppearance() const { return appearance_.get(); }
    ActivationPolicy activationPolicy() const { return activationPolicy_; }

    // Another window of the application that keeps the activation policy regular while it is visible.
    void addWindow(QWidget* window);

  public slots:
    // Shows and raises the main window, creating it on first use.
    void showWindow();
    // Shows and raises the iconik window, creating it on first use.
    void showIconik();
    // The user started or clicked the application again: always the main window.
    void reopen();
    // URLs the desktop opened with the application, as their texts; only a single URL is handled.
    void open(const QStringList& urls);
    void openClipboardLink();
    void showAbout();
    // The startup id or activation token of the request being handled: the next window brought forward
    // or the next reveal in the file manager uses it.
    void setStartupId(const QString& startupId) { startupId_ = startupId; }

  private:
    AppDelegate(std::unique_ptr<DesktopAppServices> desktop, QObject* parent);
    void buildMenus();
    void installShowWindow();
    void windowWillClose(QWidget* closing);

    std::unique_ptr<DesktopAppServices> desktop_;
    std::unique_ptr<DesktopAppearance> appearance_;
    AppModel model_;
    std::unique_ptr<IconikHTTP> ownHTTP_;
    std::unique_ptr<IconikTokenStore> ownTokens_;
    std::unique_ptr<IconikModel> iconik_;
    QPointer<IconikWindow> iconikWindow_;
    QPointer<MainWindow> window_;
    bool receivedURL_ = false;
    std::unique_ptr<StatusItem> statusItem_;
    QMenu applicationMenu_;
    QMenu editMenu_;
    QPointer<QMessageBox> about_;
    std::vector<QPointer<QWidget>> windows_;
    ActivationPolicy activationPolicy_ = ActivationPolicy::accessory;
    QString startupId_;
};

}  // namespace pelk
