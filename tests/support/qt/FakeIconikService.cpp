#include "tests/support/qt/FakeIconikService.h"

#include "pelk/BuildConfig.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace pelk::test {
namespace {

struct Credentials {
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
};

// Merges stderr into stdout so that openssl's complaint ends up in the exception text. A run that
// is still going after 30 s, or that never starts, also throws, because `waitForFinished` returns
// false.
void openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() +
                                 " failed: " + process.readAll().toStdString());
    }
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// A CA and a server certificate for 127.0.0.1, localhost and the iconik host, made once per test program.
const Credentials& credentials() {
    // A function-local static: the lambda runs on the first call only. If it throws, the static
    // stays uninitialized and the next call tries again. The temporary folder and its key files
    // are removed when the lambda returns, after their contents have been loaded into memory.
    static const Credentials made = [] {
        QTemporaryDir folder;
        const QString dir = folder.path();
        QFile extensions(folder.filePath(QStringLiteral("server.ext")));
        if (!extensions.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write server.ext");
        // Extensions for the leaf certificate: it is not a CA, it is only for server
        // authentication, and it names the loopback IP, localhost and the build's host so that
        // clients accept it under any of those names.
        extensions.write(
            "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n"
            "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:" +
            QByteArray(pelk::build::iconikHost) + "\n");
        extensions.close();
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // Step one: a self-signed P-256 CA valid for two days, whose key can sign certificates.
        openssl(dir, QStringList{"req", "-x509"} + ec +
                         QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                     "/CN=Pelk Link test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        // Step two: a new P-256 key for the server and a signing request for it, with `-nodes`
        // leaving the key unencrypted.
        openssl(dir,
                QStringList{"req"} + ec +
                    QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"});
        // Step three: the CA signs the request and applies `server.ext`, so the subjectAltNames
        // come from that file and not from the request.
        openssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                      "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
        Credentials result;
        result.ca = QSslCertificate(fileBytes(folder.filePath(QStringLiteral("ca.pem"))));
        result.server = QSslCertificate(fileBytes(folder.filePath(QStringLiteral("server.pem"))));
        result.key = QSslKey(fileBytes(folder.filePath(QStringLiteral("server.key"))), QSsl::Ec);
        // Qt gives back null objects instead of throwing when PEM does not parse, so each one is
        // checked here.
        if (result.ca.isNull() || result.server.isNull() || result.key.isNull()) {
            throw std::runtime_error("the test certificates did not load");
        }
        return result;
    }();
    return made;
}

// Gives the status line's reason phrase. Any code not listed gets the word "Status", so a 418 goes
// out as "HTTP/1.1 418 Status".
QByteArray reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Filler is written in 64 KiB chunks and only while less than 256 KiB waits in the socket, plain
// or encrypted. This keeps memory bounded and lets a client that stops reading stall the transfer.
constexpr qint64 fillerPiece = 64 * 1024;
constexpr qint64 queuedLimit = 256 * 1024;

}  // namespace

// State for a single socket: `buffer` collects request bytes, `answered` turns on once a full
// request has been taken, and `bodySent` counts body bytes passed to the socket, some of which may
// still be queued there.
struct FakeIconikService::Connection {
    QByteArray buffer;
    qint64 fillerLeft = 0;  // filler bytes still to hand over
    qint64 bodySent = 0;
    bool answered = false;
};

// Builds a JSON answer. Because `declareLength` defaults to true, `respond` adds a Content-Length
// equal to `body.size()`.
FakeAnswer FakeAnswer::json(int status, QByteArray body) {
    FakeAnswer answer;
    answer.status = status;
    answer.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    answer.body = std::move(body);
    return answer;
}

// Builds a redirect with no body, which therefore goes out with "Content-Length: 0".
FakeAnswer FakeAnswer::redirect(int status, QByteArray location) {
    FakeAnswer answer;
    answer.status = status;
    answer.headers.append(std::pair<QByteArray, QByteArray>("Location", std::move(location)));
    return answer;
}

FakeIconikService::FakeIconikService(quint16 port) : server_(new QSslServer(this)) {
    const Credentials& made = credentials();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(made.server);
    tls.setPrivateKey(made.key);
    // The server asks clients for no certificate. Only the client checks the server, against
    // `trustedCAs()`.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    connect(server_, &QSslServer::pendingConnectionAvailable, this, &FakeIconikService::accept);
    // A failed listen throws nothing; it shows up as `isListening()` returning false.
    server_->listen(QHostAddress::LocalHost, port);
}

FakeIconikService::~FakeIconikService() {
    // Each socket is detached from this object before `abort`, so the `disconnected` handler,
    // which erases from `connections_`, cannot run while this loop is walking it.
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool FakeIconikService::isListening() const {
    return server_->isListening();
}

QString FakeIconikService::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(server_->serverPort());
}

QUrl FakeIconikService::url(const QString& pathAndQuery) const {
    return QUrl(origin() + pathAndQuery);
}

QList<QSslCertificate> FakeIconikService::trustedCAs() const {
    return {credentials().ca};
}

void FakeIconikService::answer(const QByteArray& method, const QString& path, FakeAnswer answer) {
    standing_[{method, path}] = std::move(answer);
}

void FakeIconikService::answerOnce(const QByteArray& method, const QString& path, FakeAnswer answer) {
    queued_[{method, path}].push_back(std::move(answer));
}

void FakeIconikService::answerWith(const QByteArray& method, const QString& path, Responder responder) {
    responders_[{method, path}] = std::move(responder);
}

std::vector<RecordedRequest> FakeIconikService::requestsTo(const QString& path) const {
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests_) {
        // Matches on the path with its query removed, so asking for "/a" also returns "/a?x=1".
        if (QString::fromUtf8(request.path()) == path) matching.push_back(request);
    }
    return matching;
}

void FakeIconikService::accept() {
    // Takes every pending connection in one go, since one signal can stand for several.
    while (QTcpSocket* next = server_->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(next);
        connections_[socket] = std::make_unique<Connection>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, socket] { pump(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            auto found = connections_.find(socket);
            if (found == connections_.end()) return;
            // On close, this records how many body bytes actually left: those handed to the socket
            // minus those still queued. For example, 300 KiB written with 40 KiB still queued
            // gives 260 KiB.
            lastBodyBytesSent_ =
                found->second->bodySent - socket->bytesToWrite() - socket->encryptedBytesToWrite();
            connections_.erase(found);
            socket->deleteLater();
        });
        // Reads right away in case the request bytes came in with the handshake, before any
        // `readyRead` was connected.
        readFrom(socket);
    }
}

void FakeIconikService::readFrom(QSslSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    connection.buffer += socket->readAll();
    // Only one request is served per connection, since every answer says "Connection: close".
    // Bytes that come after it are buffered and then ignored.
    if (connection.answered) return;
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return;

    RecordedRequest request;
    // Splits the head on '\n' and trims each part, which also strips the '\r'. Header names are
    // lower-cased, and when a name repeats, the last value wins.
    const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // Waits for the whole body. For example, with "\r\n\r\n" at index 120 and Content-Length 10,
    // at least 134 bytes must be buffered. With no Content-Length the body is empty.
    if (connection.buffer.size() < headEnd + 4 + length) return;
    request.body = connection.buffer.mid(headEnd + 4, length);
    connection.answered = true;
    requests_.push_back(request);
    const FakeAnswer answer = answerFor(request);
    // Emitted after the request is stored, so a slot already finds it in `requests()`. The answer
    // is chosen before the signal, so a slot that changes the answers affects only later requests.
    emit requestReceived();
    // A frozen answer writes nothing and leaves the socket open. Since `answered` is already set,
    // the connection just sits there until the client closes it.
    if (answer.frozen) return;
    if (answer.hangUp) {
        socket->abort();
        return;
    }
    if (answer.delay.count() > 0) {
        QTimer::singleShot(answer.delay, this, [this, socket, answer] {
            // The client may have left during the delay. In that case the disconnect handler has
            // dropped the entry, and the raw pointer must not be used.
            if (connections_.count(socket) != 0) respond(socket, answer);
        });
    } else {
        respond(socket, answer);
    }
}

FakeAnswer FakeIconikService::answerFor(const RecordedRequest& request) {
    // Answers are keyed by method and by path without its query. Lookup goes queued, then
    // responder, then standing, then a JSON 404.
    const std::pair<QByteArray, QString> key{request.method, QString::fromUtf8(request.path())};
    auto queued = queued_.find(key);
    if (queued != queued_.end() && !queued->second.empty()) {
        FakeAnswer next = std::move(queued->second.front());
        queued->second.pop_front();
        return next;
    }
    auto responder = responders_.find(key);
    if (responder != responders_.end()) return responder->second(request);
    auto standing = standing_.find(key);
    if (standing != standing_.end()) return standing->second;
    return FakeAnswer::json(404, R"({"errors":["not found"]})");
}

void FakeIconikService::respond(QSslSocket* socket, const FakeAnswer& answer) {
    Connection& connection = *connections_.at(socket);
    // When filler is set, its size takes the place of `body` in both the Content-Length and the
    // body itself.
    const qint64 bodySize = answer.fillerSize >= 0 ? answer.fillerSize : answer.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    if (answer.declareLength) head += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // Resets the count for this answer, so a test only ever sees the count for the most recent
    // response.
    lastBodyBytesSent_ = 0;

    if (answer.fillerSize >= 0) {
        connection.fillerLeft = answer.fillerSize;
        pump(socket);
        return;
    }
    if (answer.pieceInterval.count() == 0) {
        socket->write(answer.body);
        connection.bodySent = answer.body.size();
        // `disconnectFromHost` waits for the queued bytes to be written before closing. Because of
        // that, the disconnect handler can count everything as sent.
        socket->disconnectFromHost();
        return;
    }
    // Slow: one piece now, the rest on a timer, as long as the client stays.
    auto offset = std::make_shared<qsizetype>(0);
    // The timer is a child of the socket, and the connection uses the socket as its context, so
    // deleting the socket also stops the piece sending.
    auto* timer = new QTimer(socket);
    auto sendPiece = [this, socket, answer, offset, timer] {
        auto found = connections_.find(socket);
        if (found == connections_.end()) return;
        const QByteArray piece = answer.body.mid(*offset, answer.pieceSize);
        socket->write(piece);
        *offset += piece.size();
        found->second->bodySent += piece.size();
        lastBodyBytesSent_ = found->second->bodySent;
        // For example, with body "abc", `pieceSize` 1 and a 10 ms interval, pieces go out at
        // roughly 0, 10 and 20 ms. After the third, the offset reaches 3, and the timer stops and
        // the socket closes.
        if (*offset >= answer.body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    };
    connect(timer, &QTimer::timeout, socket, sendPiece);
    timer->start(answer.pieceInterval);
    sendPiece();
}

void FakeIconikService::pump(QSslSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    // This is also called for every `encryptedBytesWritten` on sockets that carry no filler; in
    // those cases it returns without doing anything.
    if (connection.fillerLeft <= 0) return;
    // For example, with 200 KiB of filler and an empty queue, it writes 64, 64, 64 and then 8 KiB
    // in one call, and then closes. A bigger filler stops at the limit and continues the next time
    // written bytes are reported.
    while (connection.fillerLeft > 0 &&
           socket->bytesToWrite() + socket->encryptedBytesToWrite() < queuedLimit) {
        const qint64 piece = std::min(fillerPiece, connection.fillerLeft);
        socket->write(QByteArray(piece, 'x'));
        connection.fillerLeft -= piece;
        connection.bodySent += piece;
    }
    lastBodyBytesSent_ = connection.bodySent - socket->bytesToWrite() - socket->encryptedBytesToWrite();
    if (connection.fillerLeft == 0) socket->disconnectFromHost();
}

}  // namespace pelk::test
