// The keychain against a real GNOME Keyring on a private bus, and against a bus without any Secret
// Service.
#include "app/iconik/IconikKeychain.h"
#include "app/iconik/IconikSession.h"
#include "core/iconik/IconikFailure.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/Process.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/PrivateBus.h"
#include "tests/support/qt/TaskProbe.h"
#include "tests/support/qt/TestKeyring.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace std::chrono_literals;
using pelk::IconikFailure;
using pelk::IconikKeychain;
using pelk::IconikTokens;
using pelk::test::TaskProbe;
using pelk::test::TestKeyring;

namespace {

// Builds a token pair whose strings carry the suffix, so two writes can be told apart by value.
// For example, tokens("2", 7200s) gives "access-2" and "refresh-2", expiring two hours from now.
// Now is truncated to the second before the offset is added, so the expiry compares equal after
// the round trip through the stored record.
IconikTokens tokens(const std::string& suffix, std::chrono::seconds expiresIn = 3600s) {
    // Whole seconds since 2001 survive the floating-point record exactly.
    const auto expires =
        std::chrono::time_point_cast<std::chrono::seconds>(IconikTokens::Clock::now()) + expiresIn;
    return IconikTokens{"access-" + suffix, "refresh-" + suffix, expires};
}

// Drives the keychain's read to its end through TaskProbe. A failed read escapes as the exception
// thrown by get().
std::optional<IconikTokens> read(IconikKeychain& keychain) {
    return TaskProbe(keychain.read()).get();
}

void write(IconikKeychain& keychain, const IconikTokens& value) {
    TaskProbe(keychain.write(value)).get();
}

// Runs the task to its end and returns the IconikFailure message. Any other exception type escapes
// to the test. A task that succeeds yields "(no failure)", so EXPECT_EQ shows the mismatch instead
// of crashing.
template <typename Awaitable>
std::string failure(Awaitable&& task) {
    try {
        std::forward<Awaitable>(task).get();
    } catch (const IconikFailure& failure) {
        return failure.message();
    }
    return "(no failure)";
}

// Every test uses the one shared test keyring and talks to it through a real keychain object.
class IconikKeychainTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(keyring_.isRunning()) << "gnome-keyring-daemon did not start"; }
    // Unlocks first because a test may leave the keyring locked, and the delete would then fail.
    // Deleting afterwards means the next test starts with nothing stored. wait() is used rather
    // than get(), so the outcome of the delete is not checked here.
    void TearDown() override {
        keyring_.unlock();
        TaskProbe(keychain_.deleteItem()).wait();
    }

    // Runs the desktop's secret-tool with the keyring's environment, so it reaches the same
    // private bus as the keychain. The input goes to its standard input, which is how store
    // receives the secret.
    pelk::test::ProcessResult secretTool(std::vector<std::string> arguments, const std::string& input = {}) {
        arguments.insert(arguments.begin(), "secret-tool");
        return pelk::test::run(arguments, input, keyring_.environment());
    }
    // Counts matching items as the number of "[/" item headers in the search --all output. Two
    // stored items give 2, and none give 0.
    int storedItems() {
        const auto found = secretTool(
            {"search", "--all", "service", IconikKeychain::service(), "account", IconikKeychain::account()});
        int items = 0;
        // Resuming the search one past the last match counts each header once.
        for (std::size_t at = found.out.find("[/"); at != std::string::npos;
             at = found.out.find("[/", at + 1))
            ++items;
        return items;
    }

    TestKeyring& keyring_ = TestKeyring::shared();
    IconikKeychain keychain_;
};

// Covers an empty read, a round trip, an overwrite in place, and a delete that is repeatable.
TEST_F(IconikKeychainTest, WritesReadsReplacesAndDeletesOneItem) {
    EXPECT_EQ(read(keychain_), std::nullopt);

    const IconikTokens first = tokens("1");
    write(keychain_, first);
    EXPECT_EQ(read(keychain_), first);
    // The desktop's own tool finds the record by its attributes.
    const auto lookup = secretTool(
        {"lookup", "service", "com.pelk.PelkLink.iconik", "account", "3e34d5d8-45db-94a5-d4f6-9c9b43a29c77"});
    // Status 0 means the lookup found the item. The printed secret is the raw record, which
    // fromRecord parses back to the same tokens. The hard-coded attribute strings pin the stored
    // values, not just whatever service() and account() return.
    EXPECT_EQ(lookup.status, 0) << lookup.err;
    EXPECT_EQ(IconikTokens::fromRecord(lookup.out), first);
    // The record is JSON, with the access token under the "access" key.
    EXPECT_NE(lookup.out.find("\"access\":\"access-1\""), std::string::npos) << lookup.out;

    const IconikTokens second = tokens("2", 7200s);
    write(keychain_, second);
    EXPECT_EQ(read(keychain_), second);
    // A second write replaces the item instead of adding one beside it.
    EXPECT_EQ(storedItems(), 1);

    TaskProbe(keychain_.deleteItem()).get();
    EXPECT_EQ(read(keychain_), std::nullopt);
    EXPECT_EQ(storedItems(), 0);
    // Nothing stored: deleting is still fine.
    TaskProbe(keychain_.deleteItem()).get();
}

// The whole sign-in, from the browser's redirect to the item the desktop's own tool reads back.
TEST_F(IconikKeychainTest, SignInKeepsTheTokensInTheKeyring) {
    // The fake service answers the token exchange with the fixed tokens "A" and "R".
    pelk::test::FakeIconikService iconik;
    iconik.answer(
        "POST", "/API/auth/v1/oauth/token/",
        pelk::test::FakeAnswer::json(
            200, R"({"access_token":"A","refresh_token":"R","expires_in":3600,"token_type":"bearer"})"));
    // Passes the fake's CAs, so its TLS certificate is accepted.
    pelk::IconikHTTP http(pelk::IconikHTTP::Settings{iconik.trustedCAs(), 10'000ms, 20'000ms});
    pelk::test::FakeScheduler scheduler;
    QTcpSocket browser;
    pelk::IconikSession::Options options;
    options.origin = iconik.origin();
    // Stands in for the browser. It takes the state from the authorize URL and, on a later
    // event-loop turn, sends the callback request with that state to the loopback port. It returns
    // true to report that the browser opened.
    options.openBrowser = [&browser](const QUrl& url) {
        const QByteArray state = QUrlQuery(url).queryItemValue(QStringLiteral("state")).toUtf8();
        QTimer::singleShot(0, [&browser, state] {
            browser.connectToHost(QHostAddress::LocalHost, pelk::IconikLoopback::port);
            browser.write("GET /iconik/callback?code=c&state=" + state +
                          " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n");
        });
        return true;
    };
    pelk::IconikSession session(http, keychain_, scheduler, options);

    // Runs the whole flow: browser, callback code, token exchange with the fake, then a write to
    // the keychain.
    TaskProbe(session.signIn()).get();

    const auto lookup =
        secretTool({"lookup", "service", IconikKeychain::service(), "account", IconikKeychain::account()});
    ASSERT_EQ(lookup.status, 0) << lookup.err;
    EXPECT_EQ(IconikTokens::fromRecord(lookup.out).access, "A");
    EXPECT_EQ(IconikTokens::fromRecord(lookup.out).refresh, "R");

    // A new session, as at the next start, finds the sign-in; signing out removes the item.
    pelk::IconikSession next(http, keychain_, scheduler, options);
    // A freshly built session returns "A", which it can only get from the keyring item written by
    // the first session.
    EXPECT_EQ(TaskProbe(next.accessToken()).get(), "A");
    TaskProbe(next.signOut()).get();
    EXPECT_EQ(storedItems(), 0);
}

// secret-tool stores under its own schema with the same service and account attributes. Reading
// matches on those attributes, and writing replaces that item rather than adding a second one.
TEST_F(IconikKeychainTest, ItemStoredUnderAnotherSchemaIsReplacedNotDuplicated) {
    const IconikTokens old = tokens("old");
    // The old tokens' record is fed to secret-tool's standard input as the secret.
    ASSERT_EQ(secretTool({"store", "--label=old", "service", IconikKeychain::service(), "account",
                          IconikKeychain::account()},
                         old.record())
                  .status,
              0);
    EXPECT_EQ(read(keychain_), old);

    const IconikTokens fresh = tokens("fresh");
    write(keychain_, fresh);
    EXPECT_EQ(storedItems(), 1);
    EXPECT_EQ(read(keychain_), fresh);
}

// With the keyring locked, both read and write throw IconikFailure with a code in the message
// instead of returning nothing. A locked keyring is therefore not mistaken for a missing sign-in.
TEST_F(IconikKeychainTest, LockedKeyringIsAFailureNotASignOut) {
    const IconikTokens locked = tokens("locked");
    write(keychain_, locked);
    ASSERT_TRUE(keyring_.lock());

    EXPECT_EQ(failure(TaskProbe(keychain_.read())),
              "Couldn’t read iconik sign-in from the keyring (-25308).");
    EXPECT_EQ(failure(TaskProbe(keychain_.write(tokens("other")))),
              "Couldn’t save iconik sign-in in the keyring (-25308). Please sign in again.");

    // After unlocking, the earlier tokens are still there, so the failed write changed nothing.
    ASSERT_TRUE(keyring_.unlock());
    EXPECT_EQ(read(keychain_), locked);
}

// The stored JSON lacks the expiry, so read ends with the JSON library's exception rather than
// IconikFailure or an empty result.
TEST_F(IconikKeychainTest, GarbledRecordIsADecodingError) {
    ASSERT_EQ(secretTool({"store", "--label=bad", "service", IconikKeychain::service(), "account",
                          IconikKeychain::account()},
                         R"({"access":"a","refresh":"r"})")
                  .status,
              0);
    TaskProbe probe(keychain_.read());
    ASSERT_TRUE(probe.wait());
    // probe.error() holds the exception the task ended with.
    EXPECT_THROW(std::rethrow_exception(probe.error()), nlohmann::json::exception);
}

// libsecret keeps the first bus it sees, so this runs again in a child process whose session bus has
// no Secret Service and nothing that could start one.
TEST(IconikKeychainWithoutService, EveryCallFailsClosed) {
    // The parent starts an empty private bus and reruns this binary filtered to this test. It sets
    // the marker variable and points the session bus at that address, then requires the child to
    // exit 0.
    if (std::getenv("PELK_BARE_BUS_CHILD") == nullptr) {
        pelk::test::PrivateBus bare;
        ASSERT_TRUE(bare.isRunning());
        const auto child = pelk::test::run(
            {QCoreApplication::applicationFilePath().toStdString(),
             "--gtest_filter=IconikKeychainWithoutService.*"},
            {}, {{"PELK_BARE_BUS_CHILD", "1"}, {"DBUS_SESSION_BUS_ADDRESS", bare.address().toStdString()}},
            60);
        EXPECT_EQ(child.status, 0) << child.out << child.err;
        // The summary line shows the test really ran in the child rather than being filtered away.
        EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out;
        return;
    }
    // In the child, every call, delete included, fails with the same code. With a reachable
    // keyring, deleting nothing succeeds.
    IconikKeychain keychain;
    EXPECT_EQ(failure(TaskProbe(keychain.read())), "Couldn’t read iconik sign-in from the keyring (-25291).");
    EXPECT_EQ(failure(TaskProbe(keychain.write(tokens("x")))),
              "Couldn’t save iconik sign-in in the keyring (-25291). Please sign in again.");
    EXPECT_EQ(failure(TaskProbe(keychain.deleteItem())),
              "Couldn’t remove iconik sign-in from the keyring (-25291).");
}

}  // namespace
