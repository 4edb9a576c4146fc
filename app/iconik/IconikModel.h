#pragma once

#include "app/iconik/IconikCancellation.h"
#include "app/iconik/IconikClient.h"
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikLoopback.h"
#include "app/iconik/IconikSession.h"
#include "app/iconik/IconikTokenStore.h"
#include "core/iconik/IconikAction.h"
#include "core/iconik/IconikMapping.h"
#include "core/iconik/IconikShareOptions.h"
#include "core/link/Url.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

class MountSource;
class OpenPanel;
class Pasteboard;
class Scheduler;
class Workspace;

// The state behind the iconik window: the sign-in, the verified NAS mapping and the actions on one
// file of the share (open its asset page, copy it, share it). Runs one operation at a time, each
// with an identity of its own, and reports through one status line. Main thread only; every call
// returns at once and network work continues from the event loop.
class IconikModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY isErrorChanged)
    Q_PROPERTY(bool hasMapping READ hasMapping NOTIFY mappingChanged)
    Q_PROPERTY(QString mappingDetails READ mappingDetails NOTIFY mappingDetailsChanged)
    Q_PROPERTY(QString sampleAsset READ sampleAsset WRITE setSampleAsset NOTIFY sampleAssetChanged)
    Q_PROPERTY(QString samplePath READ samplePath WRITE setSamplePath NOTIFY samplePathChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedNameChanged)
    Q_PROPERTY(bool shareReady READ shareReady NOTIFY shareReadyChanged)
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(
        bool originalDownload READ originalDownload WRITE setOriginalDownload NOTIFY originalDownloadChanged)
    Q_PROPERTY(bool proxyDownload READ proxyDownload WRITE setProxyDownload NOTIFY proxyDownloadChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY canCancelChanged)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
    Q_PROPERTY(bool hasAsset READ hasAsset NOTIFY assetIDChanged)
    Q_PROPERTY(QString copiedURL READ copiedURLText NOTIFY copiedURLChanged)

  public:
    static constexpr const char* mappingKey = "iconik.nasMapping.v1";
    static constexpr int maxDetailFiles = 20;

    // The platform and the stores; each outlives the model.
    struct Services {
        IconikHTTP& http;
        IconikTokenStore& tokens;
        Scheduler& scheduler;
        MountSource& mounts;
        Workspace& workspace;
        OpenPanel& openPanel;
        Pasteboard& pasteboard;
    };

    struct Options {
        // Where the REST API and the sign-in live: "https://" and a host; empty means the build's.
        // Tests hand in their fake service's.
        QString origin;
        IconikLoopback::BrowserOpener openBrowser = IconikLoopback::defaultBrowser();
    };

    IconikModel(Services services, Options options, QObject* parent = nullptr);
    ~IconikModel() override;

    bool signedIn() const { return signedIn_; }
    bool busy() const { return busy_; }
    const QString& status() const { return status_; }
    bool isError() const { return isError_; }
    const std::optional<IconikMapping>& mapping() const { return mapping_; }
    bool hasMapping() const { return mapping_.has_value(); }
    const QString& mappingDetails() const { return mappingDetails_; }
    const std::vector<IconikMapping>& candidates() const { return candidates_; }
    const QString& sampleAsset() const { return sampleAsset_; }
    const QString& samplePath() const { return samplePath_; }
    const QString& selectedName() const { return selectedName_; }
    const std::optional<QString>& assetID() const { return assetID_; }
    bool shareReady() const { return shareReady_; }
    int days() const { return days_; }
    bool originalDownload() const { return originalDownload_; }
    bool proxyDownload() const { return proxyDownload_; }
    const QString& password() const { return password_; }
    const std::optional<Url>& copiedURL() const { return copiedURL_; }
    QString copiedURLText() const {
        return copiedURL_ ? QString::fromStdString(copiedURL_->string()) : QString();
    }
    bool hasAsset() const { return assetID_.has_value(); }
    const std::optional<QString>& selectedPath() const { return selectedPath_; }
    const std::optional<IconikAction>& pending() const { return pending_; }
    bool hasPending() const { return pending_.has_value(); }
    bool canCancel() const { return canCancel_; }

    void setSampleAsset(const QString& text);
    void setSamplePath(const QString& text);
    void setDays(int days);
    void setOriginalDownload(bool on);
    void setProxyDownload(bool on);
    void setPassword(const QString& text);

    // Set by whoever hosts the window: brings it forward.
    void setShowWindow(std::function<void()> callback) { showWindow_ = std::move(callback); }

    // Reads the stored sign-in again.
    void load();
    void signIn();
    void signOut();
    void verifyMapping();
    // One of `candidates`, proven with the sample of the verification that offered it.
    void chooseMapping(const IconikMapping& mapping);
    void cancel();

    // An action URL as the desktop handed it over.
    void handle(const QString& url);
    void run(const IconikAction& action);
    void continuePending();
    void chooseFile(IconikAction::Kind kind);
    void createShare();
    void openAsset();
    void copyAgain();

  signals:
    void signedInChanged();
    void busyChanged();
    void statusChanged();
    void isErrorChanged();
    void mappingChanged();
    void mappingDetailsChanged();
    void candidatesChanged();
    void sampleAssetChanged();
    void samplePathChanged();
    void selectedNameChanged();
    void assetIDChanged();
    void shareReadyChanged();
    void daysChanged();
    void originalDownloadChanged();
    void proxyDownloadChanged();
    void passwordChanged();
    void copiedURLChanged();
    void canCancelChanged();
    // The pending action came or went.
    void pendingChanged();

  private:
    using Cancellation = std::shared_ptr<IconikCancellation>;
    using Work = std::function<QCoro::Task<void>(Cancellation)>;

    void perform(const QString& text, bool canCancel, Work work);
    QCoro::Task<void> finish(QUuid operation, QCoro::Task<void> work);
    QCoro::Task<void> loadSession();
    QCoro::Task<void> runAfterLoading(IconikAction action, QUuid attempt);
    QCoro::Task<void> signOutSession();

    QCoro::Task<void> signInWork(Cancellation cancellation);
    QCoro::Task<void> verifyWork(std::string path, std::string assetID, Cancellation cancellation);
    QCoro::Task<void> validateMapping(IconikMapping mapping, std::string path, std::string assetID,
                                      Cancellation cancellation);
    QCoro::Task<void> actionWork(IconikAction action, IconikMapping mapping, Cancellation cancellation);
    QCoro::Task<void> shareWork(std::string path, IconikMapping mapping, std::string assetID,
                                IconikShareOptions options, Cancellation cancellation);

    void start(const IconikAction& action);
    Url assetURL(const std::string& assetID) const;
    void copy(const Url& url);
    // The sample path without the mount point in front of it.
    std::string sharePath(std::string path) const;
    IconikClient& client();
    void store(const IconikMapping& mapping);
    void restoreMapping();

    void report(const QString& status, bool isError);
    void setSignedIn(bool on);
    void setBusy(bool on);
    void setCanCancel(bool on);
    void setMapping(std::optional<IconikMapping> mapping);
    void setMappingDetails(const QString& text);
    void setCandidates(std::vector<IconikMapping> list);
    void setSelectedName(const QString& name);
    void setAssetID(std::optional<QString> id);
    void setShareReady(bool on);
    void setCopiedURL(std::optional<Url> url);
    void setPending(std::optional<IconikAction> action);

    Services services_;
    Options options_;

    bool signedIn_ = false;
    bool busy_ = false;
    QString status_;
    bool isError_ = false;
    std::optional<IconikMapping> mapping_;
    QString mappingDetails_;
    std::vector<IconikMapping> candidates_;
    QString sampleAsset_;
    QString samplePath_;
    QString selectedName_;
    std::optional<QString> assetID_;
    bool shareReady_ = false;
    int days_ = 7;
    bool originalDownload_ = false;
    bool proxyDownload_ = false;
    QString password_;
    std::optional<Url> copiedURL_;
    std::optional<QString> selectedPath_;
    std::optional<IconikAction> pending_;
    std::unique_ptr<IconikSession> session_;
    std::unique_ptr<IconikClient> client_;
    Cancellation task_;
    QUuid operation_ = QUuid::createUuid();
    bool canCancel_ = false;
    std::function<void()> showWindow_;

    // The path and asset the last verification checked: a choice among its candidates answers it.
    std::string verifiedPath_;
    std::string verifiedAsset_;
    // The latest action waiting for the stored sign-in to be read; an older one is dropped.
    QUuid runAttempt_;
};

}  // namespace pelk
