#pragma once

#include "app/iconik/IconikCancellation.h"
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikLoopback.h"
#include "app/iconik/IconikTokenSource.h"
#include "app/iconik/IconikTokenStore.h"
#include "app/iconik/IconikWaiter.h"
#include "app/model/Scheduler.h"
#include "core/iconik/IconikTokens.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelk {

// The user's iconik credentials: signs in (authorization code with PKCE through the loopback
// callback), exchanges and refreshes tokens, keeps them in memory and in the token store, and hands
// a fresh access token to every API call. Main thread only; asynchronous calls suspend without
// blocking it. `generation` changes on every sign-out, so a sign-in or refresh that started before
// stores nothing.
class IconikSession : public QObject, public IconikTokenSource {
    Q_OBJECT

  public:
    using WallClock = std::function<IconikTokens::Clock::time_point()>;

    struct Options {
        // "https://" and the iconik host; tests use their fake service's origin.
        QString origin;
        IconikLoopback::BrowserOpener openBrowser = IconikLoopback::defaultBrowser();
        WallClock now = [] { return IconikTokens::Clock::now(); };
    };

    IconikSession(IconikHTTP& http, IconikTokenStore& store, Scheduler& scheduler, Options options);
    ~IconikSession() override;

    bool signedIn() const { return tokens_.has_value(); }
    bool signingIn() const { return !login_.isNull(); }
    bool loaded() const { return loaded_; }
    QUuid generation() const { return generation_; }

    // Reads the token store, again on every call, so that a sign-in made or removed elsewhere is seen;
    // a sign-in, refresh or sign-out that ends here meanwhile wins over what was read.
    QCoro::Task<void> load();
    // A complete sign-in; on return the tokens are kept here and in the store.
    QCoro::Task<void> signIn();
    // Forgets the tokens here and in the store, and ends any sign-in or refresh in progress.
    QCoro::Task<void> signOut();
    // Ends the sign-in in progress, if any.
    void cancelLogin();
    // An access token valid for more than 90 seconds, refreshed when needed; concurrent callers share
    // one refresh.
    QCoro::Task<std::string> accessToken() override;
    // A refreshed token after iconik refused `rejected`, shared with any refresh in flight.
    QCoro::Task<std::string> accessTokenReplacing(std::string rejected) override;

    // 32 bytes from the system's secure random source, base64url without padding (43 characters).
    static std::string random();

  private:
    using Form = std::vector<std::pair<std::string, std::string>>;

    QCoro::Task<IconikResponse> postToken(Form form, std::shared_ptr<IconikCancellation> cancellation);
    IconikTokens tokensFrom(const IconikResponse& response) const;
    QCoro::Task<std::string> refreshed();
    QCoro::Task<void> refresh(IconikWaiter<IconikTokens> flight, IconikTokens current, QUuid started);
    void releaseLogin(IconikLoopback* loopback);

    IconikHTTP& http_;
    IconikTokenStore& store_;
    Scheduler& scheduler_;
    Options options_;

    std::optional<IconikTokens> tokens_;
    bool loaded_ = false;
    // Counts every change of `tokens_` other than a load, so a load overtaken by one keeps out.
    std::uint64_t tokenChanges_ = 0;
    std::shared_ptr<IconikWaiter<IconikTokens>> refreshTask_;
    std::shared_ptr<IconikCancellation> refreshCancellation_;
    QPointer<IconikLoopback> login_;
    std::shared_ptr<IconikCancellation> loginCancellation_;
    QUuid generation_ = QUuid::createUuid();
};

}  // namespace pelk
