#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QSslServer;
class QSslSocket;

namespace pelk::test {

// One answer of the fake iconik service, faults included.
struct FakeAnswer {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait this long before sending anything.
    std::chrono::milliseconds delay{0};
    // Never answer; the connection stays open until the client gives up.
    bool frozen = false;
    // Send the body in pieces of `pieceSize` bytes with this pause between them.
    std::chrono::milliseconds pieceInterval{0};
    qsizetype pieceSize = 1;
    // Instead of `body`, stream this many filler bytes, as fast as the client takes them.
    qint64 fillerSize = -1;
    // Without a Content-Length the body ends when the connection closes.
    bool declareLength = true;
    // Close the connection once the request is in, without a word.
    bool hangUp = false;

    static FakeAnswer json(int status, QByteArray body);
    static FakeAnswer redirect(int status, QByteArray location);
};

// One request as the fake received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;                     // path and query, as sent
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QByteArray path() const {
        return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    }
};

// iconik's HTTPS endpoints played on 127.0.0.1 with a certificate from a throwaway CA made at test
// time (openssl), also valid for the build's iconik host. The code under test trusts it only because
// the test hands `trustedCAs()` to it.
// Answers are set per method and path: queued ones are used first, in order, then the standing one;
// anything else gets 404. Every request is recorded.
class FakeIconikService : public QObject {
    Q_OBJECT

  public:
    // Port 0 picks a free one.
    explicit FakeIconikService(quint16 port = 0);
    ~FakeIconikService() override;

    bool isListening() const;
    QString origin() const;  // "https://127.0.0.1:<port>"
    QUrl url(const QString& pathAndQuery) const;
    QList<QSslCertificate> trustedCAs() const;

    void answer(const QByteArray& method, const QString& path, FakeAnswer answer);
    void answerOnce(const QByteArray& method, const QString& path, FakeAnswer answer);
    // An answer made from the request itself (iconik's authorize page sends the browser back to the
    // redirect URI it names, with its state); comes after the queued ones, before the standing one.
    using Responder = std::function<FakeAnswer(const RecordedRequest&)>;
    void answerWith(const QByteArray& method, const QString& path, Responder responder);

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    std::vector<RecordedRequest> requestsTo(const QString& path) const;
    // Body bytes the fake managed to hand to the network for the latest answer: shows whether a
    // client stopped a transfer early.
    qint64 lastBodyBytesSent() const { return lastBodyBytesSent_; }
    // Connections currently open to the fake.
    int openConnections() const { return static_cast<int>(connections_.size()); }

  signals:
    void requestReceived();

  private:
    struct Connection;
    void accept();
    void readFrom(QSslSocket* socket);
    void respond(QSslSocket* socket, const FakeAnswer& answer);
    void pump(QSslSocket* socket);
    FakeAnswer answerFor(const RecordedRequest& request);

    QSslServer* server_;
    std::map<QSslSocket*, std::unique_ptr<Connection>> connections_;
    std::map<std::pair<QByteArray, QString>, FakeAnswer> standing_;
    std::map<std::pair<QByteArray, QString>, std::deque<FakeAnswer>> queued_;
    std::map<std::pair<QByteArray, QString>, Responder> responders_;
    std::vector<RecordedRequest> requests_;
    qint64 lastBodyBytesSent_ = 0;
};

}  // namespace pelk::test
