// The session's answer to "iconik refused this token": one refresh shared by every request refused
// at the same time, and none once the token has already been replaced.
#include "app/iconik/IconikSession.h"
#include "core/iconik/IconikFailure.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/TaskProbe.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pelk::IconikHTTP;
using pelk::IconikSession;
using pelk::IconikTokens;
using pelk::test::FakeAnswer;
using pelk::test::FakeIconikService;
using pelk::test::FakeScheduler;
using pelk::test::FakeTokenStore;
using pelk::test::TaskProbe;

namespace {

// Both the refresh and the code exchange post here.
const QString tokenPath = QStringLiteral("/API/auth/v1/oauth/token/");
// A fixed instant that options.now always returns, so expiry comparisons are exact.
const IconikTokens::Clock::time_point now{std::chrono::seconds(1'900'000'000)};

// Each test starts signed in from a stored access-1 token with an hour left, so load() needs no
// refresh.
class IconikSessionReplacement : public testing::Test {
  protected:
    IconikSessionReplacement() : http_(IconikHTTP::Settings{fake_.trustedCAs(), 2000ms, 5000ms}) {
        store_.stored = IconikTokens{"access-1", "refresh-1", now + 1h};
        IconikSession::Options options;
        options.origin = fake_.origin();
        options.now = [] { return now; };
        session_ = std::make_unique<IconikSession>(http_, store_, scheduler_, options);
        TaskProbe(session_->load()).get();
    }

    FakeIconikService fake_;
    IconikHTTP http_;
    FakeTokenStore store_;
    FakeScheduler scheduler_;
    std::unique_ptr<IconikSession> session_;
};

TEST_F(IconikSessionReplacement, RequestsRefusedTogetherShareOneRefresh) {
    FakeAnswer fresh = FakeAnswer::json(
        200,
        R"({"access_token":"access-2","refresh_token":"refresh-2","expires_in":3600,"token_type":"bearer"})");
    // The delay keeps the refresh open while the second request is also refused.
    fresh.delay = 100ms;
    fake_.answer("POST", tokenPath, fresh);

    // Each call names the token that iconik refused. Both callers refused access-1, so they wait
    // on the same refresh.
    TaskProbe first(session_->accessTokenReplacing("access-1"));
    TaskProbe second(session_->accessTokenReplacing("access-1"));

    EXPECT_EQ(first.get(), "access-2");
    EXPECT_EQ(second.get(), "access-2");
    ASSERT_EQ(fake_.requestsTo(tokenPath).size(), 1u);
    // The refresh sends the stored refresh token.
    EXPECT_TRUE(fake_.requestsTo(tokenPath)[0].body.contains("refresh_token=refresh-1"));
    ASSERT_TRUE(store_.stored.has_value());
    EXPECT_EQ(store_.stored->access, "access-2");

    // A request that was refused with the old token after the refresh gets the new one as it is.
    EXPECT_EQ(TaskProbe(session_->accessTokenReplacing("access-1")).get(), "access-2");
    EXPECT_EQ(fake_.requestsTo(tokenPath).size(), 1u);
}

// iconik rejecting the refresh token signs the session out and deletes the stored tokens.
TEST_F(IconikSessionReplacement, ARefusedRefreshSignsOut) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(400, R"({"error":"invalid_grant"})"));

    TaskProbe replaced(session_->accessTokenReplacing("access-1"));

    ASSERT_TRUE(replaced.wait());
    ASSERT_TRUE(replaced.error());
    EXPECT_THROW(std::rethrow_exception(replaced.error()), pelk::IconikFailure);
    EXPECT_FALSE(session_->signedIn());
    EXPECT_FALSE(store_.stored.has_value());
}

}  // namespace
