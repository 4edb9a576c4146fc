#pragma once

#include "app/model/AppServices.h"
#include "app/model/Scheduler.h"
#include "core/link/PelkLink.h"
#include "core/link/ResolutionGate.h"
#include "core/link/ShareMount.h"
#include "core/link/Url.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pelk {

// The model behind the main window and the tray menu: copying links, opening them, connecting to the
// share and waiting for it, and open at login. Lives on the main thread; every operation ends in
// `status` and `isError`.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY isErrorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString copiedName READ copiedNameText NOTIFY copiedNameChanged)
    Q_PROPERTY(bool hasCopiedName READ hasCopiedName NOTIFY copiedNameChanged)
    Q_PROPERTY(QString copiedURL READ copiedURL NOTIFY copiedURLChanged)
    Q_PROPERTY(bool mounted READ mounted NOTIFY mountedChanged)
    Q_PROPERTY(bool extensionEnabled READ extensionEnabled NOTIFY extensionEnabledChanged)
    Q_PROPERTY(bool opensAtLogin READ opensAtLogin NOTIFY opensAtLoginChanged)
    Q_PROPERTY(bool loginNeedsApproval READ loginNeedsApproval NOTIFY loginNeedsApprovalChanged)

  public:
    static constexpr std::chrono::milliseconds pollInterval{1000};
    static constexpr std::chrono::seconds mountWait{60};
    static constexpr std::chrono::milliseconds resolutionTimeout{15000};
    // A resolution that ends sooner shows the views only its outcome: announcing its start would have
    // the window repaint before the file manager is even asked to reveal the item.
    static constexpr std::chrono::milliseconds quietResolution{150};
    // How long the window waits for the file manager to take a revealed item before it shows the result.
    static constexpr std::chrono::milliseconds revealAnswerWait{100};

    explicit AppModel(AppServices services, QObject* parent = nullptr);
    ~AppModel() override;

    const QString& status() const { return status_; }
    bool isError() const { return isError_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& copiedName() const { return copiedName_; }
    QString copiedNameText() const { return copiedName_.value_or(QString()); }
    bool hasCopiedName() const { return copiedName_.has_value(); }
    const QString& copiedURL() const { return copiedURL_; }
    bool mounted() const { return mounted_; }
    bool extensionEnabled() const { return extensionEnabled_; }
    bool opensAtLogin() const { return opensAtLogin_; }
    bool loginNeedsApproval() const { return loginNeedsApproval_; }

    void setShowWindow(std::function<void()> callback) { showWindow_ = std::move(callback); }
    void setShowIconik(std::function<void()> callback) { showIconik_ = std::move(callback); }
    // Brings the iconik window forward when a callback is installed.
    void showIconik();

    void refresh();
    void chooseItem();
    void copyItem(const Url& fileURL);
    void copyAgain();
    void openCopiedLink();
    void openLink(const Url& url);
    // A link as the desktop sent it: text our URL parser refuses still ends in the link's own error.
    void openLink(std::string_view text);
    void openClipboardLink();
    void connect(std::optional<PelkLink> thenReveal);
    void testConnection();
    void cancelWaiting();
    void pollConnection();

    void setOpenAtLogin(bool on);
    void enableExtension();

  signals:
    void statusChanged();
    void isErrorChanged();
    void busyChanged();
    void copiedNameChanged();
    void copiedURLChanged();
    void mountedChanged();
    void extensionEnabledChanged();
    void opensAtLoginChanged();
    void loginNeedsApprovalChanged();

  private:
    // `mounts` is the table the caller has just read: an open reads it once.
    void resolve(const PelkLink& link, bool reveal, std::vector<ShareMount> mounts);
    // refresh with the share's mount state already known.
    void refresh(bool mounted);
    void resolutionTimedOut(const QUuid& op);
    void revealFirst(const QUuid& op, const Url& item, const PelkLink& link);
    bool refuseWhileGateRuns();
    void stopWaiting();
    bool installedInAcceptedFolder() const;
    void finishLoginChange(const std::optional<std::string>& failure);

    void report(const QString& status, bool isError);
    // Tells the views about a resolution's start once it has run for `quietResolution`, or about
    // everything at once when it has already ended.
    void announceResolution();
    // Sets busy and status, clears the error flag, and leaves telling the views to announceResolution.
    void setUnannounced(bool busy, const QString& status);
    void setBusy(bool busy);
    void callShowWindow();
    void openAfterAlert();

    AppServices services_;

    QString status_;
    bool isError_ = false;
    bool busy_ = false;
    std::optional<QString> copiedName_;
    QString copiedURL_;
    bool mounted_ = false;
    bool extensionEnabled_ = false;
    bool opensAtLogin_ = false;
    bool loginNeedsApproval_ = false;

    std::optional<QUuid> operation_;
    // The resolution started last, until its outcome is told; an earlier one's no longer belongs in the
    // window.
    QUuid latestResolution_;
    ResolutionGate resolver_;
    std::unique_ptr<RepeatingTimer> mountTimer_;
    Scheduler::Clock::time_point connectDeadline_ = Scheduler::Clock::time_point::min();
    std::optional<PelkLink> pendingLink_;
    // A resolution has set busy, status and the error flag without telling the views yet.
    bool unannounced_ = false;
    // Counts connection requests, so that a late answer to an earlier one is recognised.
    quint64 connectAttempt_ = 0;
    std::function<void()> showWindow_;
    std::function<void()> showIconik_;
    bool alertShowing_ = false;
    std::deque<std::string> afterAlert_;
};

}  // namespace pelk
