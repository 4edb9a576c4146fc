// The transport against the fake iconik service: real HTTPS on loopback, trusted through the
// throwaway CA handed to the constructor.
#include "app/iconik/IconikHTTP.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikTransportError.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/TaskProbe.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pelk::IconikCancellation;
using pelk::IconikFailure;
using pelk::IconikHTTP;
using pelk::IconikRequest;
using pelk::IconikResponse;
using pelk::IconikTransportError;
using pelk::test::FakeAnswer;
using pelk::test::FakeIconikService;
using pelk::test::TaskProbe;

namespace {

// The transport against the fake, with the same 25 s idle limit and 45 s whole-request limit as
// the client tests.
class IconikHTTPTest : public testing::Test {
  protected:
    IconikHTTPTest() : http_(IconikHTTP::Settings{fake_.trustedCAs(), 25'000ms, 45'000ms}) {}

    IconikRequest get(const QString& path) const {
        // A bare GET with no headers and no body. A zero timeout leaves only the transport's own
        // limits in force, as TricklingAnswerKeepsGoingUntilTheWholeLimit shows.
        return IconikRequest{"GET", fake_.url(path), {}, {}, 0ms};
    }

    // Returns the transport error code. If the task succeeded or threw another type, it records a
    // test failure and returns unknown.
    IconikTransportError::Code transportCode(const TaskProbe<IconikResponse>& probe) {
        EXPECT_TRUE(probe.wait());
        if (!probe.error()) {
            ADD_FAILURE() << "the request succeeded";
            return IconikTransportError::unknown;
        }
        try {
            std::rethrow_exception(probe.error());
        } catch (const IconikTransportError& error) {
            return error.code();
        } catch (...) {
        }
        ADD_FAILURE() << "no transport error";
        return IconikTransportError::unknown;
    }

    // Returns the IconikFailure message, or a marker string for success or any other exception
    // type.
    std::string failureMessage(const TaskProbe<IconikResponse>& probe) {
        EXPECT_TRUE(probe.wait());
        if (!probe.error()) return "(succeeded)";
        try {
            std::rethrow_exception(probe.error());
        } catch (const IconikFailure& failure) {
            return failure.message();
        } catch (...) {
        }
        return "(no IconikFailure)";
    }

    FakeIconikService fake_;
    IconikHTTP http_;
};

TEST_F(IconikHTTPTest, SendsTheRequestAsPreparedAndReturnsBodyAndStatus) {
    ASSERT_TRUE(fake_.isListening());
    fake_.answer("POST", "/API/thing/", FakeAnswer::json(201, R"({"ok":true})"));
    IconikRequest request{"POST",
                          fake_.url("/API/thing/?a=1"),
                          {{"Content-Type", "text/plain"}, {"Auth-Token", "T"}},
                          "hello",
                          0ms};

    const IconikResponse response = TaskProbe(http_.perform(request)).get();

    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, R"({"ok":true})");
    ASSERT_EQ(fake_.requests().size(), 1u);
    const auto& seen = fake_.requests().front();
    EXPECT_EQ(seen.method, "POST");
    // The target keeps its query, and headers are looked up by lower-case name on the fake's side.
    EXPECT_EQ(seen.target, "/API/thing/?a=1");
    EXPECT_EQ(seen.headers.value("auth-token"), "T");
    EXPECT_EQ(seen.body, "hello");
}

TEST_F(IconikHTTPTest, ErrorStatusesComeBackAsAnswers) {
    // Error statuses come back as ordinary responses, status and body intact, not as exceptions.
    for (int status : {400, 401, 404, 429, 500, 503}) {
        fake_.answerOnce("GET", "/s", FakeAnswer::json(status, "{}"));
        const IconikResponse response = TaskProbe(http_.perform(get("/s"))).get();
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, "{}");
    }
}

TEST_F(IconikHTTPTest, RedirectIsTheAnswerAndIsNeverFollowed) {
    fake_.answer("GET", "/old", FakeAnswer::redirect(302, fake_.url("/new").toEncoded()));
    fake_.answer("GET", "/new", FakeAnswer::json(200, "followed"));

    const IconikResponse response = TaskProbe(http_.perform(get("/old"))).get();

    EXPECT_EQ(response.status, 302);
    EXPECT_NE(response.body, "followed");
    // Only /old was requested, so the 302 itself is the answer.
    EXPECT_EQ(fake_.requests().size(), 1u);
}

TEST_F(IconikHTTPTest, BodyJustUnderEightMebibytesIsAcceptedAndEightMebibytesRefused) {
    FakeAnswer largest;
    // Exactly largestBody bytes are accepted in full.
    largest.fillerSize = IconikHTTP::largestBody;
    fake_.answerOnce("GET", "/big", largest);
    EXPECT_EQ(TaskProbe(http_.perform(get("/big"))).get().body.size(), IconikHTTP::largestBody);

    // Declared or not, one byte more is refused, whatever the status.
    for (bool declared : {true, false}) {
        FakeAnswer tooLarge;
        // The undeclared case uses 404, showing that the cap holds whatever the status.
        tooLarge.status = declared ? 200 : 404;
        tooLarge.fillerSize = IconikHTTP::largestBody + 1;
        tooLarge.declareLength = declared;
        fake_.answerOnce("GET", "/big", tooLarge);
        EXPECT_EQ(failureMessage(TaskProbe(http_.perform(get("/big")))), "Unexpected response from iconik.")
            << "declared " << declared;
    }
}

TEST_F(IconikHTTPTest, OversizedBodyStopsTheTransferEarly) {
    // 256 MiB are on offer. The transfer must be aborted near the cap and not drained.
    constexpr qint64 huge = 256LL * 1024 * 1024;
    for (bool declared : {true, false}) {
        FakeAnswer endless;
        endless.fillerSize = huge;
        endless.declareLength = declared;
        fake_.answerOnce("GET", "/huge", endless);

        EXPECT_EQ(failureMessage(TaskProbe(http_.perform(get("/huge")))), "Unexpected response from iconik.");
        // Waiting for the connection to close makes lastBodyBytesSent final before it is compared.
        ASSERT_TRUE(pelk::test::spinUntil([&] { return fake_.openConnections() == 0; }));
        // The cap plus what the socket buffers hold, far from the quarter gibibyte on offer.
        EXPECT_LT(fake_.lastBodyBytesSent(), 48LL * 1024 * 1024) << "declared " << declared;
    }
}

TEST_F(IconikHTTPTest, FrozenServerTimesOutWithoutData) {
    // A 300 ms idle limit against a server that sends nothing. It must time out well inside 5 s.
    IconikHTTP quick(IconikHTTP::Settings{fake_.trustedCAs(), 300ms, 45'000ms});
    FakeAnswer frozen;
    frozen.frozen = true;
    fake_.answer("GET", "/frozen", frozen);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(transportCode(TaskProbe(quick.perform(get("/frozen")))), IconikTransportError::timedOut);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(IconikHTTPTest, TricklingAnswerKeepsGoingUntilTheWholeLimit) {
    // Data every 100 ms keeps a one-second idle limit happy for the whole second it takes ...
    FakeAnswer slow = FakeAnswer::json(200, "0123456789");
    slow.pieceInterval = 100ms;
    fake_.answer("GET", "/slow", slow);
    IconikHTTP patient(IconikHTTP::Settings{fake_.trustedCAs(), 1000ms, 45'000ms});
    EXPECT_EQ(TaskProbe(patient.perform(get("/slow"))).get().body, "0123456789");

    // ... but not the limit on the whole request, nor the caller's own limit.
    IconikHTTP bounded(IconikHTTP::Settings{fake_.trustedCAs(), 1000ms, 500ms});
    EXPECT_EQ(transportCode(TaskProbe(bounded.perform(get("/slow")))), IconikTransportError::timedOut);
    IconikRequest limited = get("/slow");
    limited.timeout = 500ms;
    EXPECT_EQ(transportCode(TaskProbe(patient.perform(limited))), IconikTransportError::timedOut);
}

TEST_F(IconikHTTPTest, CancellingMidTransferAbortsIt) {
    // 100 bytes sent in pieces 50 ms apart, slow enough to cancel part way through.
    FakeAnswer slow = FakeAnswer::json(200, QByteArray(100, 'x'));
    slow.pieceInterval = 50ms;
    fake_.answer("GET", "/slow", slow);
    auto cancellation = std::make_shared<IconikCancellation>();

    TaskProbe probe(http_.perform(get("/slow"), cancellation));
    ASSERT_TRUE(pelk::test::spinUntil([&] { return fake_.lastBodyBytesSent() >= 3; }));
    cancellation->cancel();
    // A second cancel has no further effect on the outcome below.
    cancellation->cancel();

    EXPECT_EQ(transportCode(probe), IconikTransportError::cancelled);
    EXPECT_TRUE(pelk::test::spinUntil([&] { return fake_.openConnections() == 0; }));
    // Fewer than all 100 bytes were sent, so the transfer really stopped.
    EXPECT_LT(fake_.lastBodyBytesSent(), 100);
    // Already cancelled: nothing is sent at all.
    EXPECT_EQ(transportCode(TaskProbe(http_.perform(get("/slow"), cancellation))),
              IconikTransportError::cancelled);
    // The already cancelled token sends nothing: the count stays at the first request.
    EXPECT_EQ(fake_.requests().size(), 1u);
}

TEST_F(IconikHTTPTest, UntrustedCertificateIsATlsFailure) {
    // Default settings leave out the fake's CA, so the TLS handshake fails and the fake records no
    // request.
    IconikHTTP systemRootsOnly(IconikHTTP::Settings{});
    EXPECT_EQ(transportCode(TaskProbe(systemRootsOnly.perform(get("/s")))),
              IconikTransportError::secureConnectionFailed);
    EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(IconikHTTPTest, ClosedPortCannotConnect) {
    // Opens a free loopback port and closes it again, leaving a port where nothing listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    IconikRequest request{"GET", QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)), {}, {}, 0ms};
    EXPECT_EQ(transportCode(TaskProbe(http_.perform(request))), IconikTransportError::cannotConnectToHost);
}

TEST_F(IconikHTTPTest, CookiesAreNeverSentBack) {
    FakeAnswer withCookie = FakeAnswer::json(200, "{}");
    // The first answer sets a cookie. The second request must not carry it back.
    withCookie.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "session=abc; Path=/"));
    fake_.answer("GET", "/c", withCookie);

    TaskProbe(http_.perform(get("/c"))).get();
    TaskProbe(http_.perform(get("/c"))).get();

    ASSERT_EQ(fake_.requests().size(), 2u);
    EXPECT_FALSE(fake_.requests()[1].headers.contains("cookie"));
}

}  // namespace
