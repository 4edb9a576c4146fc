/*
 * Runs the local side of one browser sign-in. `authorize` binds a listener on each loopback
 * address at the fixed port, arms a sign-in time-out and opens the browser once the first listener
 * is ready. Each accepted socket is buffered in `connections_` by `receive` until a full, valid
 * UTF-8 request head arrives. `handle` then replies and turns the request into a code or an error.
 * Every ending (the code, a refusal, a listener failure, the time-out, `cancel` or destruction)
 * passes through `finish`, which closes the listeners, drops the pending sockets and resumes the
 * waiting coroutine exactly once.
 */
#include "app/iconik/IconikLoopback.h"

#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikSignInDeclined.h"
#include "core/link/Unicode.h"

#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>

namespace pelk {
namespace {

// The length header is left open here; `handle` inserts the page's byte count between this head
// and `successTail`.
const QByteArray successHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
const QByteArray successTail = "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
const QByteArray declinedResponse =
    "HTTP/1.1 200 OK\r\nContent-Length: 18\r\nConnection: close\r\n\r\nSign-in cancelled.";
const QByteArray badRequestResponse =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The listeners: 127.0.0.1 always; ::1 where the machine has IPv6 at all.
bool machineLacksIPv6(QAbstractSocket::SocketError error) {
    // Only these two errors mean that IPv6 is absent; any other IPv6 bind error, such as the port
    // being taken, still fails the sign-in.
    return error == QAbstractSocket::UnsupportedSocketOperationError ||
           error == QAbstractSocket::SocketAddressNotAvailableError;
}

}  // namespace

IconikLoopback::IconikLoopback(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {}

IconikLoopback::~IconikLoopback() {
    // Quitting mid sign-in releases the port at once; the waiting sign-in ends as cancelled.
    finish(std::make_exception_ptr(IconikCancelled()));
}

IconikLoopback::BrowserOpener IconikLoopback::defaultBrowser() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool IconikLoopback::isLoopback(const QHostAddress& address) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toIPv4Address() == 0x7f000001u;
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    static constexpr std::array<quint8, 16> loopback6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static constexpr std::array<quint8, 16> mapped4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1};
    // A scoped address is refused even when its bytes match one of the two accepted IPv6 forms.
    if (!address.scopeId().isEmpty()) return false;
    const auto equals = [&bytes](const std::array<quint8, 16>& other) {
        for (int i = 0; i < 16; ++i) {
            if (bytes[i] != other[static_cast<std::size_t>(i)]) return false;
        }
        return true;
    };
    return equals(loopback6) || equals(mapped4);
}

QCoro::Task<std::string> IconikLoopback::authorize(QUrl url, std::string state, BrowserOpener openBrowser) {
    state_ = std::move(state);
    // The waiter is created before any listener exists, so an early failure in the loop below
    // already has something to fail.
    continuation_ = std::make_unique<IconikWaiter<std::string>>();
    // `waiter` is a copy that stays usable after `finish` has moved `continuation_` out and
    // destroyed it.
    IconikWaiter<std::string> waiter = *continuation_;

    const std::array<QHostAddress, 2> addresses{QHostAddress(QHostAddress::LocalHost),
                                                QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const QHostAddress& address : addresses) {
        auto* listener = new QTcpServer(this);
        if (!listener->listen(address, port)) {
            // A failed IPv6 bind is skipped only when the machine lacks IPv6. The IPv4 bind, and
            // any other IPv6 error, ends the sign-in with the system's error text.
            const bool optional = address.protocol() == QAbstractSocket::IPv6Protocol &&
                                  machineLacksIPv6(listener->serverError());
            const QString text = listener->errorString();
            delete listener;
            if (optional) continue;
            listenerFailed(text);
            // `listenerFailed` has already failed the waiter, so this await rethrows that failure.
            co_return co_await waiter;
        }
        listeners_.push_back(listener);
        connect(listener, &QTcpServer::newConnection, this, [this, listener] { accept(listener); });
    }

    // Each sign-in takes a new number, for example 1, then 2. After `finish` sets `timer_` to 0,
    // or a later sign-in sets it to 2, the time-out callback holding 1 returns without doing
    // anything.
    const std::uint64_t timer = timer_ = ++timers_;
    scheduler_.after(signInTimeout, [self = QPointer(this), timer] {
        if (!self || self->timer_ != timer) return;
        self->finish(std::make_exception_ptr(IconikFailure(texts::iconikSession::signInTimedOut)));
    });

    // Every listener is bound and listening once listen() returns: only now may the browser go.
    for (std::size_t index = 0; index < listeners_.size() && continuation_; ++index) {
        // The loop stops as soon as `continuation_` is gone, for example when the browser could
        // not be opened.
        listenerReady(index, url, openBrowser);
    }
    co_return co_await waiter;
}

void IconikLoopback::listenerFailed(const QString& systemText) {
    finish(std::make_exception_ptr(
        IconikFailure(std::string(texts::iconikSession::portInUse) + systemText.toStdString() + ")")));
}

void IconikLoopback::listenerReady(std::size_t index, const QUrl& url, const BrowserOpener& openBrowser) {
    ready_.insert(index);
    // Only the first ready listener opens the browser. With both IPv4 and IPv6 bound, the browser
    // is still opened once.
    if (ready_.size() != 1) return;
    if (!openBrowser(url))
        finish(std::make_exception_ptr(IconikFailure(texts::iconikSession::browserFailed)));
}

void IconikLoopback::cancel() {
    finish(std::make_exception_ptr(IconikCancelled()));
}

void IconikLoopback::accept(QTcpServer* listener) {
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        // Rejected sockets are non-loopback peers, the ninth and later concurrent connection
        // (limit 8), and any connection that arrives after the sign-in has ended.
        if (!isLoopback(socket->peerAddress()) || connections_.size() >= mostConnections || !continuation_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        // Limits each read to 8192 bytes. `receive` also caps the total at 16384.
        socket->setReadBufferSize(largestRead);
        const QUuid id = QUuid::createUuid();
        connections_[id] = Connection{socket, {}};
        // The 5-second time-out is keyed by id. It does nothing once the connection has been
        // answered or dropped, or once this object is gone.
        scheduler_.after(connectionTimeout, [self = QPointer(this), id] {
            if (self && self->connections_.count(id) != 0) self->drop(id);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { receive(id); });
        // A peer that closes or fails before a full head is dropped; answered sockets are no longer
        // in `connections_` and only go away, even after this object.
        connect(socket, &QTcpSocket::disconnected, this, [this, id] {
            if (connections_.count(id) != 0) drop(id);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, this, [this, id] {
            if (connections_.count(id) != 0) drop(id);
        });
        // Data that arrived before these connections were made is read immediately rather than
        // waiting for the next readyRead.
        receive(id);
    }
}

void IconikLoopback::receive(const QUuid& id) {
    for (;;) {
        auto found = connections_.find(id);
        if (found == connections_.end() || !found->second.socket) return;
        QTcpSocket* socket = found->second.socket;
        const QByteArray content = socket->read(largestRead);
        // An empty read means the socket has no more buffered data; the loop waits for the next
        // readyRead.
        if (content.isEmpty()) return;
        QByteArray& buffer = found->second.buffer;
        buffer += content;
        // For example, two full 8192-byte reads reach 16384 and are kept, but a third read exceeds
        // the cap and the peer is dropped.
        if (buffer.size() > largestRequest) return drop(id);
        // A head that is not yet valid UTF-8, such as one cut inside a multi-byte character, keeps
        // the connection reading.
        if (buffer.contains("\r\n\r\n") &&
            unicode::isValidUtf8(
                std::string_view(buffer.constData(), static_cast<std::size_t>(buffer.size())))) {
            return handle(id);
        }
    }
}

void IconikLoopback::handle(const QUuid& id) {
    // The entry is copied before it is erased, so the buffer and socket stay usable while the
    // request is answered.
    Connection connection = connections_.at(id);
    const std::string request(connection.buffer.constData(),
                              static_cast<std::size_t>(connection.buffer.size()));
    connections_.erase(id);
    QTcpSocket* socket = connection.socket;
    try {
        // Throws `IconikSignInDeclined` for a refused sign-in, or another exception for a request
        // that is not the expected callback.
        std::string code = IconikOAuth::callbackCode(request, state_);
        const QByteArray page =
            QByteArray::fromRawData(successPage.data(), static_cast<qsizetype>(successPage.size()));
        reply(socket, successHead + QByteArray::number(page.size()) + successTail + page);
        finish(nullptr, std::move(code));
    } catch (const IconikSignInDeclined&) {
        reply(socket, declinedResponse);
        finish(std::make_exception_ptr(IconikSignInDeclined()));
    } catch (const std::exception&) {
        // A stray request (a favicon, a second tab, a probe) leaves the sign-in waiting.
        reply(socket, badRequestResponse);
    }
}

void IconikLoopback::reply(QTcpSocket* socket, const QByteArray& bytes) {
    // The answer outlives the sign-in that it ends: the socket deletes itself once closed.
    socket->setParent(nullptr);
    // The bytes are queued, and the socket closes after they have been sent.
    socket->write(bytes);
    // Closes once everything written has gone out.
    socket->disconnectFromHost();
}

void IconikLoopback::drop(const QUuid& id) {
    auto found = connections_.find(id);
    if (found == connections_.end()) return;
    // Guarded by QPointer because the socket may already have been deleted, for example after a
    // disconnect.
    QPointer<QTcpSocket> socket = found->second.socket;
    connections_.erase(found);
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

void IconikLoopback::finish(std::exception_ptr error, std::optional<std::string> code) {
    // The continuation is taken first, so a repeated `finish` (from `cancel`, the time-out or the
    // destructor) finds nothing and resolves nothing a second time.
    std::unique_ptr<IconikWaiter<std::string>> waiter = std::move(continuation_);
    for (QTcpServer* listener : listeners_) {
        listener->close();
        listener->deleteLater();
    }
    listeners_.clear();
    while (!connections_.empty()) drop(connections_.begin()->first);
    timer_ = 0;
    ready_.clear();
    if (!waiter) return;
    if (error) {
        waiter->fail(error);
    } else {
        // When `error` is null, callers always pass a code; `handle` is the only caller that does
        // so.
        waiter->resolve(std::move(*code));
    }
}

}  // namespace pelk
