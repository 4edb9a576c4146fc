#pragma once

#include "app/iconik/IconikWaiter.h"
#include "app/model/AppTexts.h"
#include "app/model/Scheduler.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace pelk {

// Receives the browser's redirect at the end of one iconik sign-in: listens on the loopback
// interface, port 49183, opens the authorization URL once listening, answers each request with a
// fixed page and hands the authorization code to the waiting sign-in. Used once; main thread only.
class IconikLoopback : public QObject {
    Q_OBJECT

  public:
    using BrowserOpener = std::function<bool(const QUrl&)>;

    static constexpr quint16 port = 49183;
    static constexpr std::chrono::seconds signInTimeout{300};
    static constexpr std::chrono::seconds connectionTimeout{5};
    static constexpr std::size_t mostConnections = 8;
    static constexpr qint64 largestRead = 8192;
    static constexpr qsizetype largestRequest = 16384;

    static constexpr std::string_view successPage = texts::iconikSession::callbackPage;

    explicit IconikLoopback(Scheduler& scheduler, QObject* parent = nullptr);
    ~IconikLoopback() override;

    // The authorization code of the redirect that carries `state`. Throws IconikFailure,
    // IconikSignInDeclined, or IconikCancelled after `cancel`.
    QCoro::Task<std::string> authorize(QUrl url, std::string state,
                                       BrowserOpener openBrowser = defaultBrowser());
    // Ends the pending sign-in, if any, with IconikCancelled.
    void cancel();

    // Only 127.0.0.1, ::1 and ::ffff:127.0.0.1 are loopback peers.
    static bool isLoopback(const QHostAddress& address);
    static BrowserOpener defaultBrowser();

  private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
    };

    void listenerFailed(const QString& systemText);
    void listenerReady(std::size_t index, const QUrl& url, const BrowserOpener& openBrowser);
    void accept(QTcpServer* listener);
    void receive(const QUuid& id);
    void handle(const QUuid& id);
    void drop(const QUuid& id);
    void reply(QTcpSocket* socket, const QByteArray& bytes);
    void finish(std::exception_ptr error, std::optional<std::string> code = std::nullopt);

    Scheduler& scheduler_;
    std::vector<QTcpServer*> listeners_;
    std::map<QUuid, Connection> connections_;
    std::unique_ptr<IconikWaiter<std::string>> continuation_;
    std::uint64_t timer_ = 0;  // the pending sign-in time-out; zero when none
    std::uint64_t timers_ = 0;
    std::set<std::size_t> ready_;
    std::string state_;
};

}  // namespace pelk
