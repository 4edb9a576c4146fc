// The session against the fake iconik service, the real callback server and an in-memory store.
#include "app/iconik/IconikSession.h"
#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikTransportError.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/TaskProbe.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pelk::IconikCancelled;
using pelk::IconikFailure;
using pelk::IconikHTTP;
using pelk::IconikLoopback;
using pelk::IconikOAuth;
using pelk::IconikSession;
using pelk::IconikTokens;
using pelk::IconikTransportError;
using pelk::test::FakeAnswer;
using pelk::test::FakeIconikService;
using pelk::test::FakeScheduler;
using pelk::test::FakeTokenStore;
using pelk::test::spinUntil;
using pelk::test::TaskProbe;

namespace {

// The endpoint for both the sign-in code exchange and refreshes.
const QString tokenPath = QStringLiteral("/API/auth/v1/oauth/token/");
// The starting value of clock_, which options.now returns and tests advance by hand.
const IconikTokens::Clock::time_point now{std::chrono::seconds(1'900'000'000)};

// A token response with the given tokens and lifetime in seconds.
QByteArray tokenAnswer(const char* access, const char* refresh, int expiresIn = 3600) {
    return QStringLiteral(
               R"({"access_token":"%1","refresh_token":"%2","expires_in":%3,"token_type":"bearer"})")
        .arg(QString::fromLatin1(access), QString::fromLatin1(refresh))
        .arg(expiresIn)
        .toUtf8();
}

// Reduces a probe's outcome to one comparable string. It gives the IconikFailure message, or a
// bracketed tag for cancellation, a transport error code, another exception, success, or a task
// still running.
template <typename T>
std::string failure(const TaskProbe<T>& probe) {
    if (!probe.wait()) return "(still running)";
    if (!probe.error()) return "(succeeded)";
    try {
        std::rethrow_exception(probe.error());
    } catch (const IconikFailure& failure) {
        return failure.message();
    } catch (const IconikCancelled&) {
        return "(cancelled)";
    } catch (const IconikTransportError& error) {
        return "(transport " + std::to_string(error.code()) + ")";
    } catch (const std::exception& other) {
        return std::string("(other: ") + other.what() + ")";
    }
}

class IconikSessionTest : public testing::Test {
  protected:
    // fake_, http_ and store_ are declared before session_, so they exist when the initializer
    // builds the session through options().
    IconikSessionTest()
        : http_(IconikHTTP::Settings{fake_.trustedCAs(), 10'000ms, 20'000ms}),
          session_(std::make_unique<IconikSession>(http_, store_, scheduler_, options())) {}

    IconikSession::Options options() {
        IconikSession::Options options;
        options.origin = fake_.origin();
        options.now = [this] { return clock_; };
        // Records each authorize URL. Unless answerCallback_ is off, it replies with a
        // percent-encoded code and the URL's state.
        options.openBrowser = [this](const QUrl& url) {
            authorizeURLs_.push_back(url);
            if (answerCallback_) {
                // The browser comes back later, from the event loop, like a real one.
                const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
                QTimer::singleShot(
                    0, [this, state] { sendCallback("code=the%20code&state=" + state.toUtf8()); });
            }
            return true;
        };
        return options;
    }

    void sendCallback(const QByteArray& query) {
        auto* browser = new QTcpSocket;
        browser->connectToHost(QHostAddress::LocalHost, IconikLoopback::port);
        browser->waitForConnected(2000);
        browser->write("GET /iconik/callback?" + query + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n");
        QObject::connect(browser, &QTcpSocket::disconnected, browser, &QObject::deleteLater);
    }

    // A new session, as at start-up, over a stored sign-in.
    void signedInWith(const IconikTokens& tokens, IconikHTTP* http = nullptr) {
        store_.stored = tokens;
        session_ = std::make_unique<IconikSession>(http ? *http : http_, store_, scheduler_, options());
        TaskProbe(session_->load()).get();
    }

    static bool portIsFree() {
        QTcpServer server;
        return server.listen(QHostAddress::LocalHost, IconikLoopback::port);
    }

    FakeIconikService fake_;
    IconikHTTP http_;
    FakeTokenStore store_;
    FakeScheduler scheduler_;
    IconikTokens::Clock::time_point clock_ = now;
    std::vector<QUrl> authorizeURLs_;
    bool answerCallback_ = true;
    std::unique_ptr<IconikSession> session_;
};

// The authorize URL carries exactly seven query items. The code exchange posts a form with the
// callback's code and the PKCE verifier whose challenge the URL carried.
TEST_F(IconikSessionTest, SignInSendsPkceAndStoresTheTokens) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("A1", "R1")));

    TaskProbe(session_->signIn()).get();

    ASSERT_EQ(authorizeURLs_.size(), 1u);
    const QUrl& url = authorizeURLs_[0];
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery).toString(), fake_.origin() + "/oauth/authorize");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 7);
    const auto item = [&query](const char* name) {
        return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
    };
    EXPECT_EQ(item("client_id"), IconikOAuth::clientID);
    EXPECT_EQ(item("redirect_uri"), IconikOAuth::redirectURI);
    EXPECT_EQ(item("scope"), "assets:read assets:write");
    EXPECT_EQ(item("response_type"), "code");
    EXPECT_EQ(item("code_challenge_method"), "S256");
    // The state is a value from random(), 43 characters long.
    EXPECT_EQ(item("state").size(), 43u);

    const auto requests = fake_.requestsTo(tokenPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    const std::string body = requests[0].body.toStdString();
    // The verifier is random, so it is cut from the body: 14 is the length of "code_verifier=" and
    // 43 the verifier's length.
    const std::string verifier = body.substr(body.find("code_verifier=") + 14, 43);
    // The form fields are sorted by name and form-encoded, including the redirect URI.
    EXPECT_EQ(
        body,
        "client_id=3e34d5d8-45db-94a5-d4f6-9c9b43a29c77&code=the%20code&code_verifier=" + verifier +
            "&grant_type=authorization_code&redirect_uri=http%3A%2F%2Flocalhost%3A49183%2Ficonik%2Fcallback");
    EXPECT_EQ(item("code_challenge"), IconikOAuth::challenge(verifier));
    // The state and the verifier are independent random values.
    EXPECT_NE(verifier, item("state"));

    // The expiry is the clock at exchange plus expires_in.
    const IconikTokens expected{"A1", "R1", now + 3600s};
    EXPECT_EQ(store_.stored, expected);
    EXPECT_TRUE(session_->signedIn());
    EXPECT_FALSE(session_->signingIn());
    // The callback server has released the port once sign-in is done.
    EXPECT_TRUE(portIsFree());
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "A1");
}

// What the token endpoint may answer instead, and the message each gives; nothing is stored.
TEST_F(IconikSessionTest, BadTokenAnswersFailTheSignInAndStoreNothing) {
    // An error status, a redirect that is reported with its status instead of being followed, and
    // an empty refresh token.
    const std::vector<std::pair<FakeAnswer, std::string>> cases{
        {FakeAnswer::json(400, R"({"error":"invalid_grant"})"),
         "iconik sign-in failed (HTTP 400). Check the application’s callback and scopes, then try again."},
        {FakeAnswer::redirect(302, "https://elsewhere.example/"),
         "iconik sign-in failed (HTTP 302). Check the application’s callback and scopes, then try again."},
        {FakeAnswer::json(200,
                          R"({"access_token":"A","refresh_token":"","expires_in":60,"token_type":"bearer"})"),
         "iconik returned an incomplete sign-in response."},
    };
    for (const auto& [answer, message] : cases) {
        // answerOnce lets each case get its own answer from the token endpoint.
        fake_.answerOnce("POST", tokenPath, answer);
        EXPECT_EQ(failure(TaskProbe(session_->signIn())), message);
        EXPECT_FALSE(store_.stored.has_value());
        EXPECT_FALSE(session_->signedIn());
        EXPECT_FALSE(session_->signingIn());
        EXPECT_TRUE(portIsFree());
    }
    // Undecodable JSON fails with an exception other than the known types, and nothing is stored.
    FakeAnswer garbled = FakeAnswer::json(200, "{not json");
    fake_.answerOnce("POST", tokenPath, garbled);
    EXPECT_NE(failure(TaskProbe(session_->signIn())).find("(other:"), std::string::npos);
    EXPECT_FALSE(store_.stored.has_value());
}

TEST_F(IconikSessionTest, SaveFailureFailsTheSignInWithoutKeepingTokens) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("A", "R")));
    store_.writeFailure = "Couldn’t save iconik sign-in in the keyring (-25291). Please sign in again.";
    // The store's error text becomes the sign-in failure unchanged.
    EXPECT_EQ(failure(TaskProbe(session_->signIn())), store_.writeFailure);
    EXPECT_FALSE(session_->signedIn());
}

// A second sign-in fails at once while the first keeps its browser session, and the first then
// completes with its own state.
TEST_F(IconikSessionTest, SecondSignInWhileOneIsOpenLeavesTheFirstAlone) {
    answerCallback_ = false;
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("A", "R")));
    TaskProbe first(session_->signIn());
    EXPECT_EQ(failure(TaskProbe(session_->signIn())), "Sign-in is already open in your browser.");
    EXPECT_TRUE(session_->signingIn());

    const QString state = QUrlQuery(authorizeURLs_.at(0)).queryItemValue(QStringLiteral("state"));
    sendCallback("code=c&state=" + state.toUtf8());
    first.get();
    EXPECT_TRUE(session_->signedIn());
}

// Signing out before the callback arrives cancels the sign-in and frees the port, and no code
// exchange is attempted.
TEST_F(IconikSessionTest, SignOutDuringSignInCancelsItAndStoresNothing) {
    answerCallback_ = false;
    TaskProbe signIn(session_->signIn());
    ASSERT_TRUE(session_->signingIn());
    TaskProbe(session_->signOut()).get();

    EXPECT_EQ(failure(signIn), "(cancelled)");
    EXPECT_FALSE(session_->signingIn());
    EXPECT_TRUE(portIsFree());
    EXPECT_TRUE(fake_.requestsTo(tokenPath).empty());
}

// Destroying the session cancels an open sign-in and frees the port straight away.
TEST_F(IconikSessionTest, QuittingDuringSignInReleasesThePort) {
    answerCallback_ = false;
    TaskProbe signIn(session_->signIn());
    session_.reset();
    EXPECT_TRUE(portIsFree());
    EXPECT_EQ(failure(signIn), "(cancelled)");
}

// The delay keeps the exchange open so the sign-out lands while it is in flight. The late tokens
// are dropped, not stored.
TEST_F(IconikSessionTest, SignOutWhileTokensAreExchangedDropsThem) {
    FakeAnswer slow = FakeAnswer::json(200, tokenAnswer("late", "late"));
    slow.delay = 300ms;
    fake_.answer("POST", tokenPath, slow);
    TaskProbe signIn(session_->signIn());
    ASSERT_TRUE(spinUntil([&] { return fake_.requestsTo(tokenPath).size() == 1; }));
    TaskProbe(session_->signOut()).get();

    EXPECT_EQ(failure(signIn), "(cancelled)");
    EXPECT_FALSE(store_.stored.has_value());
    EXPECT_FALSE(session_->signedIn());
}

// At 91 seconds left the token is used as it is. At exactly 90 seconds it is refreshed.
TEST_F(IconikSessionTest, TokenWithMoreThanNinetySecondsLeftIsUsedAsIs) {
    signedInWith({"A", "R+/ =", now + 91s});
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "A");
    EXPECT_TRUE(fake_.requests().empty());

    clock_ += 1s;  // exactly 90 seconds left
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("A2", "R2")));
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "A2");
    const auto requests = fake_.requestsTo(tokenPath);
    ASSERT_EQ(requests.size(), 1u);
    // The refresh token is form-encoded: "+" becomes %2B, "/" becomes %2F, a space %20 and "="
    // %3D.
    EXPECT_EQ(requests[0].body,
              "client_id=3e34d5d8-45db-94a5-d4f6-9c9b43a29c77&grant_type=refresh_token&refresh_token=R%2B%2F%"
              "20%3D");
    // The new expiry counts from the advanced clock, not from `now`.
    EXPECT_EQ(store_.stored, (IconikTokens{"A2", "R2", clock_ + 3600s}));
}

// Another copy of the application signs in or out: the next load sees it.
TEST_F(IconikSessionTest, EveryLoadReadsTheStoreAgain) {
    // Three reads in all: one for signedInWith's load and one for each load after it.
    signedInWith({"A", "R", now + 1h});
    store_.stored = IconikTokens{"B", "R2", now + 1h};
    TaskProbe(session_->load()).get();
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "B");

    store_.stored.reset();
    TaskProbe(session_->load()).get();
    EXPECT_FALSE(session_->signedIn());
    EXPECT_EQ(store_.reads, 3);
}

// The token expired ten seconds ago. Three callers arriving during the slow refresh share the one
// request.
TEST_F(IconikSessionTest, ConcurrentCallersShareOneRefresh) {
    signedInWith({"old", "R", now - 10s});
    FakeAnswer slow = FakeAnswer::json(200, tokenAnswer("new", "R2"));
    slow.delay = 100ms;
    fake_.answer("POST", tokenPath, slow);

    TaskProbe a(session_->accessToken());
    TaskProbe b(session_->accessToken());
    TaskProbe c(session_->accessToken());
    EXPECT_EQ(a.get(), "new");
    EXPECT_EQ(b.get(), "new");
    EXPECT_EQ(c.get(), "new");
    EXPECT_EQ(fake_.requestsTo(tokenPath).size(), 1u);
}

// A 400, a 401 and an unreadable 200 are each taken as a refused refresh. The session signs out,
// the store is emptied, and the next call asks for a sign-in.
TEST_F(IconikSessionTest, RefusedRefreshSignsOutAndDeletesTheItem) {
    for (const FakeAnswer& refusal : {FakeAnswer::json(400, R"({"error":"invalid_grant"})"),
                                      FakeAnswer::json(401, "{}"), FakeAnswer::json(200, "garbled")}) {
        signedInWith({"old", "R", now});
        fake_.answerOnce("POST", tokenPath, refusal);
        EXPECT_EQ(failure(TaskProbe(session_->accessToken())),
                  "Your iconik session needs a fresh sign-in. Please reconnect.");
        EXPECT_FALSE(session_->signedIn());
        EXPECT_FALSE(store_.stored.has_value());
        EXPECT_EQ(failure(TaskProbe(session_->accessToken())), "Sign in to iconik first.");
    }
}

// Server errors, rate limiting and a transport failure fail only the current call. The sign-in and
// the stored tokens stay.
TEST_F(IconikSessionTest, TransientRefreshFailureKeepsTheSignIn) {
    const IconikTokens stored{"old", "R", now};
    FakeAnswer frozen;
    frozen.frozen = true;
    const std::vector<std::pair<FakeAnswer, std::string>> cases{
        {FakeAnswer::json(503, "{}"),
         "iconik sign-in failed (HTTP 503). Check the application’s callback and scopes, then try again."},
        {FakeAnswer::json(429, "{}"),
         "iconik sign-in failed (HTTP 429). Check the application’s callback and scopes, then try again."},
        {frozen, "(transport -1001)"},
    };
    // Gives up on a frozen iconik quickly.
    IconikHTTP impatient(IconikHTTP::Settings{fake_.trustedCAs(), 1500ms, 20'000ms});
    for (const auto& [answer, message] : cases) {
        signedInWith(stored, &impatient);
        fake_.answerOnce("POST", tokenPath, answer);
        EXPECT_EQ(failure(TaskProbe(session_->accessToken())), message);
        EXPECT_TRUE(session_->signedIn());
        EXPECT_EQ(store_.stored, stored);
    }
    // The kept sign-in refreshes once iconik is back.
    fake_.answerOnce("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("back", "R2")));
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "back");
    // The session was built over `impatient`, a local, so it is destroyed before that local goes.
    session_.reset();
}

TEST_F(IconikSessionTest, SignOutDuringRefreshStoresNothing) {
    signedInWith({"old", "R", now});
    FakeAnswer slow = FakeAnswer::json(200, tokenAnswer("new", "R2"));
    slow.delay = 300ms;
    fake_.answer("POST", tokenPath, slow);

    TaskProbe refresh(session_->accessToken());
    ASSERT_TRUE(spinUntil([&] { return fake_.requestsTo(tokenPath).size() == 1; }));
    TaskProbe(session_->signOut()).get();

    EXPECT_EQ(failure(refresh), "(cancelled)");
    EXPECT_FALSE(session_->signedIn());
    EXPECT_FALSE(store_.stored.has_value());
    EXPECT_EQ(failure(TaskProbe(session_->accessToken())), "Sign in to iconik first.");
}

// The sign-out's delete runs before the save it races has landed: the save is taken back.
TEST_F(IconikSessionTest, SignOutDuringTheSaveLeavesNothingStored) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer("A", "R")));
    // The store runs this hook during the write, so the sign-out lands while the new tokens are
    // being saved.
    store_.duringWrite = [this] { TaskProbe(session_->signOut()).get(); };
    EXPECT_EQ(failure(TaskProbe(session_->signIn())), "(cancelled)");
    EXPECT_FALSE(store_.stored.has_value());
    EXPECT_FALSE(session_->signedIn());

    // The same race for a refresh's save.
    signedInWith({"old", "R", now});
    store_.duringWrite = [this] { TaskProbe(session_->signOut()).get(); };
    EXPECT_EQ(failure(TaskProbe(session_->accessToken())), "(cancelled)");
    EXPECT_FALSE(store_.stored.has_value());
    EXPECT_FALSE(session_->signedIn());
}

// A failed read leaves the session unloaded, so the next call reads the store again. A failed
// delete keeps the session signed in.
TEST_F(IconikSessionTest, StoreFailuresLeaveTheSessionAsItWas) {
    store_.readFailure = "Couldn’t read iconik sign-in from the keyring (-25308).";
    EXPECT_EQ(failure(TaskProbe(session_->accessToken())), store_.readFailure);
    EXPECT_FALSE(session_->loaded());
    store_.readFailure.clear();
    store_.stored = IconikTokens{"A", "R", now + 1h};
    EXPECT_EQ(TaskProbe(session_->accessToken()).get(), "A");
    EXPECT_EQ(store_.reads, 2);

    store_.deleteFailure = "Couldn’t remove iconik sign-in from the keyring (-25293).";
    EXPECT_EQ(failure(TaskProbe(session_->signOut())), store_.deleteFailure);
    EXPECT_TRUE(session_->signedIn());
    store_.deleteFailure.clear();
    TaskProbe(session_->signOut()).get();
    EXPECT_FALSE(session_->signedIn());
    // Signing out with nothing stored is fine.
    TaskProbe(session_->signOut()).get();
}

// random() gives 43 characters drawn only from the URL-safe alphabet, and two calls give different
// values.
TEST(IconikSessionRandom, IsUrlSafeAndFresh) {
    const std::string a = IconikSession::random();
    const std::string b = IconikSession::random();
    EXPECT_EQ(a.size(), 43u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
}

}  // namespace
