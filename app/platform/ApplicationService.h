#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pelk {

// The application's presence on the session bus: it owns the application id and exports
// org.freedesktop.Application, through which the desktop hands it opened URLs (Open) and reopens it
// (Activate). A later start finds the name taken and forwards to the running instance instead.
class ApplicationService : public QObject {
    Q_OBJECT
  public:
    enum class Start {
        primary,    // this process owns the name and receives the calls
        forwarded,  // another instance runs and has been handed this start: exit 0
        noBus,      // no session bus: run alone, without the single-instance check
        failed,     // the name could not be claimed or the running instance did not answer
    };

    explicit ApplicationService(QDBusConnection bus, QObject* parent = nullptr);
    ~ApplicationService() override;

    // Claims the name. When another instance holds it, calls its Open (with `uris`, sent as written)
    // or Activate, unless the start is a quiet one: the bus delivers the call that started this
    // process to the running instance itself, and a start at login must not bring up the running
    // one's window.
    Start start(bool quietStart = false, const QStringList& uris = {});

    // What went wrong, for Start::noBus and Start::failed.
    QString errorText() const { return errorText_; }

    static QString busName();
    // The object path derived from the application id, as the desktop derives it.
    static QString objectPath(const QString& appId);

  signals:
    // The startup id (X11) or activation token (Wayland) that comes with an Activate or Open call, just
    // before the call's own signal; empty when the call carried none.
    void startupIdReceived(const QString& startupId);
    // Activate: the user started or clicked the application again.
    void activated();
    // Open: the desktop hands over opened URLs (one per click, in practice).
    void opened(const QList<QUrl>& urls);
    // The same Open call with the URLs as the caller sent them: QUrl folds the host's case and
    // re-escapes, and drops a text it cannot parse, where the link rules must see the original.
    void openedTexts(const QStringList& uris);

  private:
    Start forward(const QStringList& uris);

    QDBusConnection bus_;
    bool exported_ = false;
    bool ownsName_ = false;
    QString errorText_;
};

}  // namespace pelk
