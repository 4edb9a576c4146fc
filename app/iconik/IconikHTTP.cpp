/*
 * Implements the iconik transport on a QNetworkAccessManager that is created lazily and never
 * follows redirects, keeps cookies or caches answers. `perform` builds a QNetworkRequest with the
 * same settings repeated per request, starts it, and watches it with an idle timer, a total timer,
 * a body-size limit and the cancellation signal. Whichever of these fires first records its reason
 * in a shared Transfer and queues an abort. Once the reply finishes, a recorded reason wins over
 * Qt's own error; otherwise the HTTP status, if any, is returned, and failing that, Qt's error is
 * mapped to a transport code.
 */
#include "app/iconik/IconikHTTP.h"

#include "app/iconik/IconikSendOnceBody.h"
#include "app/model/AppTexts.h"

#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikTransportError.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

namespace pelk {
namespace {

// How Qt's transfer errors read in the URL loading numbering. Anything not listed is `unknown`.
constexpr std::array<std::pair<QNetworkReply::NetworkError, IconikTransportError::Code>, 15> transportCodes{{
    {QNetworkReply::OperationCanceledError, IconikTransportError::cancelled},
    {QNetworkReply::TimeoutError, IconikTransportError::timedOut},
    {QNetworkReply::HostNotFoundError, IconikTransportError::cannotFindHost},
    {QNetworkReply::ConnectionRefusedError, IconikTransportError::cannotConnectToHost},
    {QNetworkReply::ProxyConnectionRefusedError, IconikTransportError::cannotConnectToHost},
    {QNetworkReply::ProxyNotFoundError, IconikTransportError::cannotFindHost},
    {QNetworkReply::RemoteHostClosedError, IconikTransportError::networkConnectionLost},
    {QNetworkReply::ProxyConnectionClosedError, IconikTransportError::networkConnectionLost},
    {QNetworkReply::TemporaryNetworkFailureError, IconikTransportError::notConnectedToInternet},
    {QNetworkReply::NetworkSessionFailedError, IconikTransportError::notConnectedToInternet},
    {QNetworkReply::ProtocolFailure, IconikTransportError::badServerResponse},
    {QNetworkReply::ProtocolInvalidOperationError, IconikTransportError::badServerResponse},
    {QNetworkReply::SslHandshakeFailedError, IconikTransportError::secureConnectionFailed},
    {QNetworkReply::ProxyTimeoutError, IconikTransportError::timedOut},
    // A send-once request whose connection closed before any answer.
    {QNetworkReply::ContentReSendError, IconikTransportError::networkConnectionLost},
}};

// A linear search of the table: TimeoutError gives timedOut, for example, and any unlisted error
// gives unknown.
IconikTransportError::Code transportCode(QNetworkReply::NetworkError error) {
    for (const auto& [qtError, code] : transportCodes) {
        if (qtError == error) return code;
    }
    return IconikTransportError::unknown;
}

// Keeps nothing: iconik's cookies never outlive the request that brought them.
class NoCookies : public QNetworkCookieJar {
  public:
    // Hands no cookies to any request.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    // Returning false reports that no cookie was stored.
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Why the transport itself stopped a transfer, when it did.
enum class Stop { none, cancelled, timedOut, oversized };

// Shared through a shared_ptr by the coroutine and the reply's handlers, so the recorded body and
// stop reason stay valid for whichever of them finishes last.
struct Transfer {
    QByteArray body;
    Stop stop = Stop::none;
};

}  // namespace

IconikHTTP& IconikHTTP::shared() {
    // Never destroyed: its network objects must not outlive the application object at exit.
    static IconikHTTP* const instance = new IconikHTTP(Settings{});
    return *instance;
}

IconikHTTP::IconikHTTP(Settings settings) : settings_(std::move(settings)) {}

IconikHTTP::~IconikHTTP() = default;

// Created on the first request rather than in the constructor. The manager takes ownership of the
// cookie jar it is given.
QNetworkAccessManager& IconikHTTP::manager() {
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager_->setCookieJar(new NoCookies);
        manager_->setCache(nullptr);
        // No HSTS policy is learned or applied, so no remembered host state outlives a request.
        manager_->setStrictTransportSecurityEnabled(false);
    }
    return *manager_;
}

QCoro::Task<IconikResponse> IconikHTTP::perform(IconikRequest request,
                                                std::shared_ptr<IconikCancellation> cancellation) {
    // An already cancelled request throws before any network traffic starts.
    if (cancellation && cancellation->isCancelled()) {
        throw IconikTransportError(IconikTransportError::cancelled, "cancelled before it started");
    }

    QNetworkRequest prepared(request.url);
    prepared.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    prepared.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    prepared.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    prepared.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    prepared.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : request.headers) prepared.setRawHeader(name, value);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // When trustedCAs is not empty, setCaCertificates replaces the system roots, so only the given
    // CAs can verify the peer.
    if (!settings_.trustedCAs.isEmpty()) tls.setCaCertificates(settings_.trustedCAs);
    prepared.setSslConfiguration(tls);

    IconikSendOnceBody* once = nullptr;
    // A send-once body is uploaded from a device without buffering. Qt therefore cannot resend it
    // when a connection drops, and ends with ContentReSendError instead of silently repeating the
    // request. The explicit Content-Length is needed because the device is not buffered.
    if (request.sendOnce) {
        once = new IconikSendOnceBody(request.body);
        prepared.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        prepared.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    }
    // The deleter defers deletion to the event loop, so the reply goes away on every exit path,
    // throws included, but never while its own signal is being handled.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        once ? manager().sendCustomRequest(prepared, request.method, once)
             : manager().sendCustomRequest(prepared, request.method, request.body),
        [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    // Not the reply's child: Qt's reader of the body outlives the reply's children.
    if (once) QObject::connect(raw, &QObject::destroyed, once, &QObject::deleteLater);
    auto transfer = std::make_shared<Transfer>();

    // Only the first reason is kept, and nothing happens once the reply has finished. A late timer
    // or cancel therefore cannot override an outcome that is already known.
    auto stop = [raw, transfer](Stop why) {
        if (transfer->stop != Stop::none || raw->isFinished()) return;
        transfer->stop = why;
        // Not from inside the reply's own signal: Qt reports the abort once the handler returns.
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    // No data for the idle limit, or the whole limit passed: the request has timed out.
    auto* idle = new QTimer(raw);
    idle->setSingleShot(true);
    idle->setInterval(settings_.idleTimeout);
    // Connected with the reply as context, so these handlers are dropped together with the reply.
    QObject::connect(idle, &QTimer::timeout, raw, [stop] { stop(Stop::timedOut); });
    auto* total = new QTimer(raw);
    total->setSingleShot(true);
    auto whole = settings_.resourceTimeout;
    // The total limit is the smaller of the transport's and the request's, and a zero request
    // timeout leaves the transport's. For example, 45 s against 60 s gives 45 s, 45 s against 30 s
    // gives 30 s, and 45 s against 0 gives 45 s.
    if (request.timeout.count() > 0 && request.timeout < whole) whole = request.timeout;
    total->setInterval(whole);
    QObject::connect(total, &QTimer::timeout, raw, [stop] { stop(Stop::timedOut); });
    // Any upload progress, download progress or header change restarts the idle countdown from its
    // full length.
    auto progress = [idle] { idle->start(); };
    QObject::connect(raw, &QNetworkReply::uploadProgress, idle, progress);
    QObject::connect(raw, &QNetworkReply::downloadProgress, idle, progress);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, idle, progress);
    idle->start();
    total->start();

    // A declared length over the limit is refused before any of the body is read; an undeclared
    // one is counted as it streams in, so an oversized body is never held in full.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, stop] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // A declared length above largestBody stops the transfer before any of the body is read.
        if (length.isValid() && length.toLongLong() > largestBody) stop(Stop::oversized);
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, transfer, stop] {
        if (transfer->stop != Stop::none) return;
        transfer->body += raw->readAll();
        if (transfer->body.size() > largestBody) {
            // The partial body is released as soon as the limit is passed, so an oversized answer
            // is never kept in memory.
            transfer->body.clear();
            stop(Stop::oversized);
        }
    });
    if (cancellation) {
        QObject::connect(cancellation.get(), &IconikCancellation::cancelled, raw,
                         [stop] { stop(Stop::cancelled); });
    }

    // The -1 wait has no limit of its own; the two timers bound how long the transfer can take.
    co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    idle->stop();
    total->stop();

    // A recorded reason takes precedence over Qt's error, which after a queued abort would only
    // say that the operation was cancelled.
    switch (transfer->stop) {
        case Stop::cancelled:
            throw IconikTransportError(IconikTransportError::cancelled, "cancelled");
        case Stop::timedOut:
            throw IconikTransportError(IconikTransportError::timedOut, texts::iconikSession::timedOut);
        case Stop::oversized:
            throw IconikFailure(texts::iconikSession::unexpectedResponse);
        case Stop::none:
            break;
    }
    // Bytes still buffered after the last readyRead are collected here, and the size limit is
    // checked again on the full body.
    if (raw->bytesAvailable() > 0) transfer->body += raw->readAll();
    if (transfer->body.size() > largestBody) throw IconikFailure(texts::iconikSession::unexpectedResponse);

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP status, 4xx and 5xx included, comes back as a response; judging the status is left
    // to the caller.
    if (status.isValid()) co_return IconikResponse{std::move(transfer->body), status.toInt()};
    if (raw->error() != QNetworkReply::NoError) {
        throw IconikTransportError(transportCode(raw->error()), raw->errorString().toStdString());
    }
    // Reached when the reply carries neither an HTTP status nor a Qt error.
    throw IconikFailure(texts::iconikSession::unexpectedResponse);
}

}  // namespace pelk
