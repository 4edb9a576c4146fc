/*
 * Signs in to iconik with an OAuth authorization code and PKCE through a loopback redirect, keeps
 * the tokens in the token store and hands out access tokens, refreshing them when they near
 * expiry. A generation UUID is replaced on every sign-out; each sign-in or refresh remembers the
 * generation it began under and treats any change as cancellation. The counter tokenChanges_ rises
 * on every local change, so an older store read never overwrites a newer result. Concurrent
 * refreshes share one waiter, and every await is followed by a QPointer check because the session
 * can be destroyed while suspended.
 */
#include "app/iconik/IconikSession.h"

#include "app/model/AppTexts.h"
#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikForm.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikTransportError.h"

#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace pelk {
namespace {

using namespace std::chrono_literals;

// A token is refreshed once its expiry is 90 seconds or less away, so it cannot lapse while a
// request is in flight.
constexpr auto refreshMargin = 90s;
constexpr auto tokenRequestTimeout = 60s;

// A refresh that failed because iconik could not be reached, or said "not now", says nothing about
// the refresh token: the sign-in is kept.
bool transient(std::exception_ptr error, int status) {
    // A status of 5xx or 429 counts as transient whatever the exception; status stays 0 when the
    // POST itself threw.
    if (status >= 500 || status == 429) return true;
    try {
        // Transport failures other than cancellation are transient; a cancelled transfer, a
        // non-200 answer such as 400 or any other error is not, and leads the caller to drop the
        // sign-in.
        std::rethrow_exception(error);
    } catch (const IconikTransportError& transport) {
        return transport.code() != IconikTransportError::cancelled;
    } catch (...) {
        return false;
    }
}

}  // namespace

IconikSession::IconikSession(IconikHTTP& http, IconikTokenStore& store, Scheduler& scheduler, Options options)
    : http_(http), store_(store), scheduler_(scheduler), options_(std::move(options)) {
    if (options_.origin.isEmpty()) options_.origin = QString::fromStdString(IconikOAuth::webOrigin());
}

IconikSession::~IconikSession() {
    if (refreshCancellation_) refreshCancellation_->cancel();
    if (loginCancellation_) loginCancellation_->cancel();
}

// Produces 32 random bytes as unpadded base64url: 32 bytes encode to 44 characters ending in one
// '=', so 43 remain. The buffer holds 45 because the encoder also writes a terminating NUL.
std::string IconikSession::random() {
    std::array<unsigned char, 32> bytes{};
    // A generator failure throws instead of returning a weak value.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw IconikFailure(texts::iconikSession::randomFailed);
    }
    std::array<unsigned char, 45> encoded{};
    const int length = EVP_EncodeBlock(encoded.data(), bytes.data(), static_cast<int>(bytes.size()));
    std::string text;
    for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(encoded[static_cast<std::size_t>(i)]);
        if (c == '+') {
            text += '-';
        } else if (c == '/') {
            text += '_';
        } else if (c != '=') {
            text += c;
        }
    }
    return text;
}

QCoro::Task<void> IconikSession::load() {
    QPointer<IconikSession> self(this);
    // A snapshot of the counter, compared after the read to see whether the session changed
    // meanwhile.
    const std::uint64_t changesBefore = tokenChanges_;
    std::optional<IconikTokens> stored = co_await store_.read();
    if (!self) throw IconikCancelled();
    // Every call reads again, so a sign-in made or removed elsewhere is seen; but a sign-in, refresh or
    // sign-out that ended here meanwhile knows better than this read.
    if (tokenChanges_ != changesBefore) co_return;
    tokens_ = std::move(stored);
    loaded_ = true;
}

QCoro::Task<void> IconikSession::signIn() {
    // Only one browser sign-in may be open at a time.
    if (login_) throw IconikFailure(texts::iconikSession::signInAlreadyOpen);
    const std::string verifier = random();
    const std::string state = random();

    QUrl url(options_.origin + QStringLiteral("/oauth/authorize"));
    QUrlQuery query;
    // Each value is percent-encoded as UTF-8 before it is added to the query.
    const auto add = [&query](const char* name, std::string_view value) {
        query.addQueryItem(QString::fromLatin1(name),
                           QString::fromUtf8(QUrl::toPercentEncoding(
                               QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())))));
    };
    add("client_id", IconikOAuth::clientID);
    add("redirect_uri", IconikOAuth::redirectURI);
    add("scope", IconikOAuth::scopes);
    add("response_type", "code");
    // Only the challenge goes to the browser; the verifier stays here and is sent with the code
    // exchange.
    add("code_challenge", IconikOAuth::challenge(verifier));
    add("code_challenge_method", "S256");
    add("state", state);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);

    // The loopback is parented to the session, and login_ marks a sign-in as open until it is
    // released.
    auto* loopback = new IconikLoopback(scheduler_, this);
    login_ = loopback;
    auto cancellation = std::make_shared<IconikCancellation>();
    loginCancellation_ = cancellation;
    // The generation captured here lets every later step detect a sign-out that happened while it
    // waited.
    const QUuid started = generation_;
    QPointer<IconikSession> self(this);

    try {
        const std::string code = co_await loopback->authorize(url, state, options_.openBrowser);
        if (!self || cancellation->isCancelled()) throw IconikCancelled();
        Form form;
        form.emplace_back("grant_type", "authorization_code");
        form.emplace_back("code", code);
        form.emplace_back("code_verifier", verifier);
        form.emplace_back("redirect_uri", std::string(IconikOAuth::redirectURI));
        const IconikResponse response = co_await postToken(std::move(form), cancellation);
        if (!self || cancellation->isCancelled() || generation_ != started) throw IconikCancelled();
        const IconikTokens tokens = tokensFrom(response);
        co_await store_.write(tokens);
        if (!self) throw IconikCancelled();
        if (generation_ != started) {
            // Signed out while saving: the sign-out's delete may have run before this save landed.
            try {
                co_await store_.deleteItem();
            } catch (...) {
            }
            throw IconikCancelled();
        }
        // Raising the counter stops a load that is already running from replacing these tokens
        // with its older read.
        ++tokenChanges_;
        tokens_ = tokens;
        loaded_ = true;
    } catch (...) {
        if (!self) throw IconikCancelled();
        // Releases only if this loopback is still the current one; cancelLogin may already have
        // cleared it.
        releaseLogin(loopback);
        // A transfer stopped by the sign-out or the cancel is that cancellation.
        if (cancellation->isCancelled() || generation_ != started) throw IconikCancelled();
        throw;
    }
    releaseLogin(loopback);
}

void IconikSession::releaseLogin(IconikLoopback* loopback) {
    if (login_ != loopback) return;
    login_ = nullptr;
    loginCancellation_.reset();
    loopback->deleteLater();
}

// Cancels both the token transfer and the loopback wait, then schedules the loopback for deletion.
void IconikSession::cancelLogin() {
    if (loginCancellation_) loginCancellation_->cancel();
    if (login_) {
        login_->cancel();
        login_->deleteLater();
    }
    login_ = nullptr;
    loginCancellation_.reset();
}

QCoro::Task<void> IconikSession::signOut() {
    QPointer<IconikSession> self(this);
    // The store is cleared first; if that delete throws, the exception ends sign-out with the
    // local state unchanged.
    co_await store_.deleteItem();
    if (!self) co_return;
    // The new generation turns any in-flight sign-in or refresh into a cancellation, and refresh
    // waiters fail with IconikCancelled.
    generation_ = QUuid::createUuid();
    if (refreshCancellation_) refreshCancellation_->cancel();
    refreshCancellation_.reset();
    if (refreshTask_) refreshTask_->fail(std::make_exception_ptr(IconikCancelled()));
    refreshTask_.reset();
    cancelLogin();
    ++tokenChanges_;
    tokens_.reset();
    // Marked as loaded so the next access token request reports "sign in first" without reading
    // the store again.
    loaded_ = true;
}

QCoro::Task<std::string> IconikSession::accessToken() {
    QPointer<IconikSession> self(this);
    if (!loaded_) {
        co_await load();
        if (!self) throw IconikCancelled();
    }
    if (!tokens_) throw IconikFailure(texts::iconikSession::signInFirst);
    // For example, a token expiring in 120 s is returned as it is, while one expiring in 60 s is
    // refreshed.
    if (tokens_->expires - options_.now() > refreshMargin) {
        std::string access = tokens_->access;
        co_return access;
    }

    co_return co_await refreshed();
}

// Used after the server refused a token: a refresh happens even far from expiry when the current
// token is the refused one.
QCoro::Task<std::string> IconikSession::accessTokenReplacing(std::string rejected) {
    QPointer<IconikSession> self(this);
    if (!loaded_) {
        co_await load();
        if (!self) throw IconikCancelled();
    }
    if (!tokens_) throw IconikFailure(texts::iconikSession::signInFirst);
    // Another request that was refused at the same time has already brought a new one.
    if (tokens_->access != rejected && tokens_->expires - options_.now() > refreshMargin) {
        std::string access = tokens_->access;
        co_return access;
    }
    co_return co_await refreshed();
}

QCoro::Task<std::string> IconikSession::refreshed() {
    // The first caller creates the shared waiter and starts the refresh without awaiting it; later
    // callers find refreshTask_ set and wait on the same flight.
    if (!refreshTask_) {
        refreshTask_ = std::make_shared<IconikWaiter<IconikTokens>>();
        refreshCancellation_ = std::make_shared<IconikCancellation>();
        refresh(*refreshTask_, *tokens_, generation_);
    }
    // A local copy, so waiting survives the refresh resetting refreshTask_.
    IconikWaiter<IconikTokens> flight = *refreshTask_;
    const IconikTokens fresh = co_await flight;
    co_return fresh.access;
}

QCoro::Task<void> IconikSession::refresh(IconikWaiter<IconikTokens> flight, IconikTokens current,
                                         QUuid started) {
    QPointer<IconikSession> self(this);
    // Held locally because sign-out may reset the member while the POST runs.
    std::shared_ptr<IconikCancellation> cancellation = refreshCancellation_;
    std::exception_ptr failure;
    int status = 0;
    try {
        Form form;
        form.emplace_back("grant_type", "refresh_token");
        form.emplace_back("refresh_token", current.refresh);
        const IconikResponse response = co_await postToken(std::move(form), cancellation);
        status = response.status;
        if (!self || generation_ != started) throw IconikCancelled();
        const IconikTokens fresh = tokensFrom(response);
        co_await store_.write(fresh);
        if (!self) throw IconikCancelled();
        if (generation_ != started) {
            // Signed out while saving: the sign-out's delete may have run before this save landed.
            try {
                co_await store_.deleteItem();
            } catch (...) {
            }
            throw IconikCancelled();
        }
        ++tokenChanges_;
        tokens_ = fresh;
        // Cleared before resolving, so a waiter resumed by the result that needs another refresh
        // starts a new one.
        refreshTask_.reset();
        refreshCancellation_.reset();
        flight.resolve(fresh);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // After a sign-out or destruction, waiters get a cancellation; the members were already reset
    // by the sign-out.
    if (!self || generation_ != started) {
        flight.fail(std::make_exception_ptr(IconikCancelled()));
        co_return;
    }
    refreshTask_.reset();
    refreshCancellation_.reset();
    if (transient(failure, status)) {
        // Passed on as it is: the stored sign-in is still good for a later try.
        flight.fail(failure);
        co_return;
    }
    // A permanent failure means the refresh token is dead: tokens are dropped here and in the
    // store, a store error is ignored, and waiters are told to sign in afresh.
    ++tokenChanges_;
    tokens_.reset();
    try {
        co_await store_.deleteItem();
    } catch (...) {
    }
    flight.fail(std::make_exception_ptr(IconikFailure(texts::iconikSession::freshSignIn)));
}

QCoro::Task<IconikResponse> IconikSession::postToken(Form form,
                                                     std::shared_ptr<IconikCancellation> cancellation) {
    // The client ID is appended to every token request, whether code exchange or refresh.
    form.emplace_back("client_id", std::string(IconikOAuth::clientID));
    IconikRequest request;
    request.method = "POST";
    request.url = QUrl(options_.origin + QStringLiteral("/API/auth/v1/oauth/token/"));
    request.headers.append(
        std::pair<QByteArray, QByteArray>("Content-Type", "application/x-www-form-urlencoded"));
    request.body = QByteArray::fromStdString(IconikForm::encode(std::move(form)));
    request.timeout = tokenRequestTimeout;
    co_return co_await http_.perform(std::move(request), std::move(cancellation));
}

IconikTokens IconikSession::tokensFrom(const IconikResponse& response) const {
    // Any status but 200, redirects included, throws with the status in the message.
    if (response.status != 200) {
        throw IconikFailure(texts::iconikSession::tokenStatusBefore + std::to_string(response.status) +
                            texts::iconikSession::tokenStatusAfter);
    }
    // The current time is passed so the expiry is stored as a point in time, which the refresh
    // margin is measured against.
    return IconikTokens::fromTokenResponse(
        std::string_view(response.body.constData(), static_cast<std::size_t>(response.body.size())),
        options_.now());
}

}  // namespace pelk
