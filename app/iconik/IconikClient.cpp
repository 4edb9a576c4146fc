/*
 * Implements the iconik client's operations as coroutines that all pass through `request`. That
 * method attaches the session token, hands the request to the transport, and turns the status into
 * a body, a token refresh with one more try, or a failure. Listings walk pages through
 * IconikListing until it gives no next URL. Lookup chains a listing and an asset fetch, and share
 * posts once, turning a lost connection into a user-facing failure. The cancellation is checked
 * between steps and is passed on to the transport only for reads.
 */
#include "app/iconik/IconikClient.h"

#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikListing.h"
#include "core/iconik/IconikLookup.h"
#include "core/iconik/IconikRequestHeaders.h"
#include "core/iconik/IconikResponseBody.h"
#include "core/iconik/IconikShareRequest.h"
#include "core/iconik/IconikStatusMessage.h"
#include "core/iconik/IconikTransportError.h"

#include <string_view>
#include <utility>

namespace pelk {
namespace {

// An empty origin selects the default endpoints; any other value is used as given.
IconikEndpoints endpointsOf(const QString& origin) {
    if (origin.isEmpty()) return IconikEndpoints();
    return IconikEndpoints(origin.toStdString());
}

// A null cancellation means the caller can never cancel, so this never throws for it.
void dropIfCancelled(const IconikClient::Cancellation& cancellation) {
    if (cancellation && cancellation->isCancelled()) throw IconikCancelled();
}

// The view borrows the array's bytes, so it is only valid while the array lives; each caller
// decodes it at once.
std::string_view textOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

IconikClient::IconikClient(IconikTokenSource& tokens, IconikHTTP& http)
    : IconikClient(tokens, http, Options()) {}

IconikClient::IconikClient(IconikTokenSource& tokens, IconikHTTP& http, Options options)
    : tokens_(tokens), http_(http), endpoints_(endpointsOf(options.origin)), now_(std::move(options.now)) {}

QCoro::Task<IconikAsset> IconikClient::asset(std::string assetID, Cancellation cancellation) {
    const Url url = endpoints_.asset(assetID);
    const QByteArray body = co_await request(url, "GET", std::nullopt, std::move(cancellation));
    co_return IconikResponseBody::decode<IconikAsset>(textOf(body), "GET");
}

QCoro::Task<std::vector<IconikFile>> IconikClient::files(std::string assetID, Cancellation cancellation) {
    co_return co_await listing(endpoints_.assetFiles(assetID), std::move(cancellation));
}

QCoro::Task<IconikAsset> IconikClient::lookup(std::string relativePath, IconikMapping mapping,
                                              Cancellation cancellation) {
    // The lookup object supplies the listing URL and then picks the asset ID out of the files. The
    // cancellation is copied into the listing rather than moved, because the asset fetch needs it
    // afterwards.
    const IconikLookup lookup(endpoints_, std::move(relativePath), std::move(mapping));
    const std::vector<IconikFile> files = co_await listing(lookup.listingURL(), cancellation);
    co_return co_await asset(lookup.assetID(files), std::move(cancellation));
}

QCoro::Task<Url> IconikClient::share(std::string assetID, IconikShareOptions options,
                                     Cancellation cancellation) {
    // The clock is read once, when the request is built, not when it is sent.
    const IconikShareRequest share(endpoints_, assetID, options, now_());
    QByteArray answer;
    try {
        // Only transport errors are rewritten here, into a message chosen by their code. Status
        // failures thrown by `request` pass through unchanged.
        answer = co_await request(share.url(), QByteArray(IconikShareRequest::method.data()), share.body(),
                                  std::move(cancellation));
    } catch (const IconikTransportError& error) {
        throw IconikFailure(IconikShareRequest::lostConnectionMessage(error.code()));
    }
    co_return IconikShareRequest::shareURL(textOf(answer));
}

QCoro::Task<std::vector<IconikFile>> IconikClient::listing(Url first, Cancellation cancellation) {
    // Cancellation is checked before each page. The loop ends when the listing reports no next
    // URL, after the last page's body has been received.
    IconikListing pages(endpoints_, std::move(first));
    while (true) {
        dropIfCancelled(cancellation);
        const std::optional<Url> next = pages.next();
        if (!next) break;
        const QByteArray body = co_await request(*next, "GET", std::nullopt, cancellation);
        pages.receive(textOf(body));
    }
    co_return pages.takeFiles();
}

QCoro::Task<QByteArray> IconikClient::request(Url url, QByteArray method, std::optional<std::string> body,
                                              Cancellation cancellation) {
    // Every method but POST counts as a read. A read hands the cancellation to the transport and
    // is dropped if cancelled even after its answer arrives; the share POST does neither.
    const bool read = method != "POST";
    const std::string_view methodText = textOf(method);
    // The token is fetched once, before the loop. A retry asks for its replacement by passing the
    // refused token back.
    std::string token = co_await tokens_.accessToken();
    // afterRefresh is false on the first pass and true on every pass after a refresh. This lets
    // the verdict treat a refusal of the refreshed token differently from the first refusal.
    for (bool afterRefresh = false;; afterRefresh = true) {
        dropIfCancelled(cancellation);
        IconikRequest request;
        request.method = method;
        // The request is rebuilt on each pass because the previous one was moved into the
        // transport.
        request.url = QUrl(QString::fromStdString(url.string()), QUrl::StrictMode);
        for (const auto& [name, value] : IconikRequestHeaders::fields(token, body.has_value())) {
            request.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        }
        if (body) request.body = QByteArray::fromStdString(*body);
        request.timeout = requestTimeout;
        // A share request that may have landed is never repeated, not even by the transport.
        request.sendOnce = !read;

        // Named, not a conditional temporary: GCC 12 destroys those twice inside co_await.
        Cancellation transferCancellation;
        // For a POST the transfer cancellation stays empty, so the transport cannot abort a share
        // request that may already have landed.
        if (read) transferCancellation = cancellation;
        IconikResponse response;
        try {
            // Once sent, a share request is never taken back: its outcome must be reported.
            response = co_await http_.perform(std::move(request), std::move(transferCancellation));
        } catch (const IconikTransportError&) {
            // A transport error on a cancelled read surfaces as IconikCancelled instead of the
            // transport error; otherwise the error is rethrown as it came.
            if (read) dropIfCancelled(cancellation);
            throw;
        }
        // A read cancelled while its answer was arriving is dropped even though a full response is
        // in hand.
        if (read) dropIfCancelled(cancellation);

        switch (IconikStatusMessage::verdict(response.status, afterRefresh)) {
            case IconikStatusMessage::Verdict::decode:
                co_return response.body;
            case IconikStatusMessage::Verdict::refreshAndRetry:
                // `continue` goes back to the top of the loop, so the retry re-checks cancellation
                // and builds a fresh request with the new token.
                token = co_await tokens_.accessTokenReplacing(token);
                continue;
            case IconikStatusMessage::Verdict::fail:
                throw IconikStatusMessage::failure(response.status, methodText);
        }
    }
}

}  // namespace pelk
