// The callback server on its real port with real socket clients; its timers run in virtual time.
#include "app/iconik/IconikLoopback.h"
#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikSignInDeclined.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/qt/TaskProbe.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pelk::IconikCancelled;
using pelk::IconikFailure;
using pelk::IconikLoopback;
using pelk::IconikSignInDeclined;
using pelk::test::FakeScheduler;
using pelk::test::spinUntil;
using pelk::test::TaskProbe;

namespace {

// The exact bytes for a genuine callback. Content-Length 254 matches the successPage size asserted
// in the first test, and the page follows the blank line.
const QByteArray successResponse =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 254\r\n"
    "Cache-Control: no-store\r\nConnection: close\r\n\r\n" +
    QByteArray(IconikLoopback::successPage.data(),
               static_cast<qsizetype>(IconikLoopback::successPage.size()));
// 18 is the byte length of "Sign-in cancelled.".
const QByteArray declinedResponse =
    "HTTP/1.1 200 OK\r\nContent-Length: 18\r\nConnection: close\r\n\r\nSign-in cancelled.";
// The answer to any request that is not the genuine callback. It has an empty body and closes the
// connection.
const QByteArray badRequest = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A well-formed GET to the callback path with the given query and a localhost Host header.
QByteArray callback(const QByteArray& query) {
    return "GET /iconik/callback?" + query + " HTTP/1.1\r\nHost: localhost:49183\r\nAccept: */*\r\n\r\n";
}

// A browser-like client on a real socket.
class Client {
  public:
    // Binding to from first chooses the source address, so a peer can appear as a loopback address
    // other than 127.0.0.1. The connect waits up to 5 s of real time.
    explicit Client(const QHostAddress& from = {}, const QHostAddress& to = QHostAddress::LocalHost) {
        if (!from.isNull()) socket_.bind(from, 0);
        socket_.connectToHost(to, IconikLoopback::port);
        connected_ = socket_.waitForConnected(5000);
    }
    bool connected() const { return connected_; }
    // flush pushes the bytes out now rather than on a later event-loop turn.
    void send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }
    // Everything the server sends until it closes the connection.
    QByteArray answer() {
        // Runs the event loop, collecting data until the server drops the connection. The read
        // after the loop catches bytes that arrived with the close. An empty result means the
        // server closed without writing anything.
        spinUntil([this] {
            received_ += socket_.readAll();
            return socket_.state() == QAbstractSocket::UnconnectedState;
        });
        received_ += socket_.readAll();
        return received_;
    }
    bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

  private:
    QTcpSocket socket_;
    bool connected_ = false;
    QByteArray received_;
};

// Sockets are real, but the loopback's timers run on scheduler_, so timeouts fire only when
// advance() is called.
class IconikLoopbackTest : public testing::Test {
  protected:
    TaskProbe<std::string> start(const std::string& state = "S") {
        return TaskProbe(loopback_->authorize(authorizeURL_, state, [this](const QUrl& url) {
            opened_.push_back(url);
            // The browser is asked only once the port accepts connections.
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, IconikLoopback::port);
            listeningWhenOpened_ = probe.waitForConnected(2000);
            // abort closes the probe at once, so it sends no request.
            probe.abort();
            return browserWorks_;
        }));
    }

    // Returns what() if the task ended with Error, "(other: …)" for any other std::exception, and
    // "(no failure)" if the task never ended or ended without error.
    template <typename Error>
    std::string failure(const TaskProbe<std::string>& probe) {
        if (!probe.wait() || !probe.error()) return "(no failure)";
        try {
            std::rethrow_exception(probe.error());
        } catch (const Error& error) {
            return error.what();
        } catch (const std::exception& other) {
            return std::string("(other: ") + other.what() + ")";
        }
    }

    // Listening on the same address and port succeeds only once the loopback's listener is closed.
    // The temporary server releases the port again when it goes out of scope.
    static bool portIsFree() {
        QTcpServer server;
        return server.listen(QHostAddress::LocalHost, IconikLoopback::port);
    }

    FakeScheduler scheduler_;
    // Held by pointer so a test can destroy the loopback in the middle of a sign-in.
    std::unique_ptr<IconikLoopback> loopback_ = std::make_unique<IconikLoopback>(scheduler_);
    // The state here matches start's default "S".
    QUrl authorizeURL_{"https://iconik.example/oauth/authorize?state=S"};
    std::vector<QUrl> opened_;
    bool listeningWhenOpened_ = false;
    bool browserWorks_ = true;
};

TEST_F(IconikLoopbackTest, GenuineCallbackGetsTheSuccessPageAndTheCode) {
    ASSERT_EQ(IconikLoopback::successPage.size(), 254u);
    TaskProbe probe = start();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], authorizeURL_);
    EXPECT_TRUE(listeningWhenOpened_);

    Client browser;
    ASSERT_TRUE(browser.connected());
    browser.send(callback("code=the-code&state=S"));

    EXPECT_EQ(browser.answer(), successResponse);
    EXPECT_EQ(probe.get(), "the-code");
    // The listener is closed once the code has been delivered.
    EXPECT_TRUE(portIsFree());
}

// Requests that must not end the sign-in, each followed by the genuine callback.
TEST_F(IconikLoopbackTest, StrayRequestsGetBadRequestAndTheSignInGoesOn) {
    const std::vector<QByteArray> strays{
        "GET /favicon.ico HTTP/1.1\r\nHost: localhost:49183\r\n\r\n",
        callback("code=c&state=WRONG"),
        callback("state=S"),
        "POST /iconik/callback?code=c&state=S HTTP/1.1\r\nHost: localhost:49183\r\n\r\n",
        "GET /iconik/callback?code=c&state=S HTTP/1.1\r\nHost: 127.0.0.1:49183\r\n\r\n",
    };
    TaskProbe probe = start();
    for (const QByteArray& stray : strays) {
        Client other;
        other.send(stray);
        EXPECT_EQ(other.answer(), badRequest) << stray.toStdString();
        EXPECT_FALSE(probe.done());
    }
    Client browser;
    browser.send(callback("code=late&state=S"));
    EXPECT_EQ(browser.answer(), successResponse);
    EXPECT_EQ(probe.get(), "late");
}

TEST_F(IconikLoopbackTest, DeclinedCallbackEndsTheSignInAsDeclined) {
    TaskProbe probe = start();
    Client browser;
    browser.send(callback("error=access_denied&state=S"));
    EXPECT_EQ(browser.answer(), declinedResponse);
    EXPECT_EQ(failure<IconikSignInDeclined>(probe), "Sign-in was declined or cancelled.");
}

// processEvents after each byte lets the server see them as separate reads. It has to keep
// buffering until the blank line ends the head.
TEST_F(IconikLoopbackTest, HeadArrivingOneByteAtATimeIsAssembled) {
    TaskProbe probe = start();
    Client browser;
    const QByteArray request = callback("code=slow&state=S");
    for (char byte : request) {
        browser.send(QByteArray(1, byte));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(browser.answer(), successResponse);
    EXPECT_EQ(probe.get(), "slow");
}

TEST_F(IconikLoopbackTest, OversizedRequestIsDroppedWithoutAnswer) {
    TaskProbe probe = start();
    Client flood;
    // The head ends only after byte 16384.
    QByteArray request = "GET /iconik/callback?code=c&state=S HTTP/1.1\r\nHost: localhost:49183\r\nX-Pad: ";
    // The padding is 16384 + 1 − prefix length − 4, where the 4 is the closing "\r\n\r\n". The
    // whole request is then 16385 bytes, one over the limit.
    request += QByteArray(16384 + 1 - request.size() - 4, 'a') + "\r\n\r\n";
    ASSERT_EQ(request.size(), 16385);
    flood.send(request);
    // An oversized head is dropped with no bytes, and the sign-in keeps waiting.
    EXPECT_EQ(flood.answer(), QByteArray());
    EXPECT_FALSE(probe.done());

    // Exactly 16384 bytes still count.
    Client browser;
    QByteArray fits = "GET /iconik/callback?code=fits&state=S HTTP/1.1\r\nHost: localhost:49183\r\nX-Pad: ";
    // The same sum without the +1 comes to exactly 16384 bytes, which is accepted.
    fits += QByteArray(16384 - fits.size() - 4, 'a') + "\r\n\r\n";
    browser.send(fits);
    EXPECT_EQ(browser.answer(), successResponse);
    EXPECT_EQ(probe.get(), "fits");
}

// Eight unfinished connections fill every slot. A ninth, even one carrying the genuine callback,
// is closed without an answer.
TEST_F(IconikLoopbackTest, NinthConnectionIsRefusedUntilIdleOnesExpire) {
    TaskProbe probe = start();
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<Client>());
        // A head that never ends keeps each connection open and counted.
        idle.back()->send("GET /iconik/call");
    }
    // Lets the server accept the eight before the ninth arrives.
    QCoreApplication::processEvents();

    Client ninth;
    ninth.send(callback("code=c&state=S"));
    EXPECT_EQ(ninth.answer(), QByteArray());
    EXPECT_FALSE(probe.done());

    // After 5 s of virtual time the idle connections have expired and been closed without bytes,
    // which frees the slots.
    scheduler_.advance(5s);
    for (auto& client : idle) EXPECT_EQ(client->answer(), QByteArray());
    Client browser;
    browser.send(callback("code=after&state=S"));
    EXPECT_EQ(browser.answer(), successResponse);
    EXPECT_EQ(probe.get(), "after");
}

TEST_F(IconikLoopbackTest, PeersOtherThanLoopbackGetNoBytes) {
    TaskProbe probe = start();
    Client stranger(QHostAddress("127.0.0.2"));
    ASSERT_TRUE(stranger.connected());
    stranger.send(callback("code=c&state=S"));
    EXPECT_EQ(stranger.answer(), QByteArray());
    EXPECT_FALSE(probe.done());
    loopback_->cancel();
    EXPECT_EQ(failure<IconikCancelled>(probe), "cancelled");
}

TEST_F(IconikLoopbackTest, IPv6LoopbackReachesTheSameSignIn) {
    TaskProbe probe = start();
    // Connects to ::1 on the same port. A successful connection must reach the same waiting
    // sign-in.
    Client browser(QHostAddress(), QHostAddress::LocalHostIPv6);
    if (browser.connected()) {
        browser.send(callback("code=six&state=S"));
        EXPECT_EQ(browser.answer(), successResponse);
        EXPECT_EQ(probe.get(), "six");
    } else {
        // A machine without IPv6 still signs in over 127.0.0.1.
        Client four;
        four.send(callback("code=four&state=S"));
        EXPECT_EQ(probe.get(), "four");
    }
}

TEST_F(IconikLoopbackTest, AfterSuccessNewConnectionsAreRefused) {
    TaskProbe probe = start();
    Client browser;
    browser.send(callback("code=c&state=S"));
    // The listener is gone as soon as the code is taken.
    ASSERT_EQ(probe.get(), "c");
    EXPECT_EQ(browser.answer(), successResponse);
    Client late;
    // The late client either fails to connect or gets no bytes.
    EXPECT_FALSE(late.connected() && !late.answer().isEmpty());
}

// The squatter holds the port first. The message carries the system's text from the failed listen,
// and the browser is never asked.
TEST_F(IconikLoopbackTest, PortInUseFailsWithTheSystemsText) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, IconikLoopback::port));
    TaskProbe probe = start();
    EXPECT_EQ(
        failure<IconikFailure>(probe),
        "Couldn’t start the local sign-in callback. Port 49183 may be in use. Close any other Pelk Link "
        "sign-in and try again. (The bound address is already in use)");
    EXPECT_TRUE(opened_.empty());
}

// A browser that will not open ends the task with a failure and releases the port.
TEST_F(IconikLoopbackTest, BrowserThatWillNotOpenEndsTheSignIn) {
    browserWorks_ = false;
    TaskProbe probe = start();
    EXPECT_EQ(failure<IconikFailure>(probe), "Couldn’t open your browser.");
    EXPECT_TRUE(portIsFree());
}

// At 299 s the task is still open; one more second reaches the five-minute limit. processEvents
// lets anything queued by the advance run before the check.
TEST_F(IconikLoopbackTest, SignInTimesOutAfterFiveMinutesAndReleasesThePort) {
    TaskProbe probe = start();
    scheduler_.advance(299s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(probe.done());
    scheduler_.advance(1s);
    EXPECT_EQ(failure<IconikFailure>(probe), "Sign-in timed out. Please try again.");
    EXPECT_TRUE(portIsFree());
}

// The second cancel has no further effect. Advancing 300 s afterwards makes any still-scheduled
// timeout come due after the task has already ended.
TEST_F(IconikLoopbackTest, CancelEndsTheWaitOnceAndReleasesThePort) {
    TaskProbe probe = start();
    loopback_->cancel();
    loopback_->cancel();
    EXPECT_EQ(failure<IconikCancelled>(probe), "cancelled");
    EXPECT_TRUE(portIsFree());
    scheduler_.advance(300s);
}

// Destroying the loopback frees the port at once and ends the task as cancelled.
TEST_F(IconikLoopbackTest, DestroyingItMidSignInReleasesThePort) {
    TaskProbe probe = start();
    loopback_.reset();
    EXPECT_TRUE(portIsFree());
    EXPECT_EQ(failure<IconikCancelled>(probe), "cancelled");
    scheduler_.advance(300s);
}

TEST(IconikLoopbackAddresses, OnlyTheExactLoopbackAddressesCount) {
    const std::vector<std::pair<const char*, bool>> cases{
        {"127.0.0.1", true},     {"::1", true},        {"::ffff:127.0.0.1", true},
        {"127.0.0.2", false},    {"127.1.0.1", false}, {"::ffff:127.0.0.2", false},
        {"192.168.1.20", false}, {"10.0.0.1", false},  {"0.0.0.0", false},
        {"::", false},           {"fe80::1", false},   {"::2", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IconikLoopback::isLoopback(QHostAddress(QString::fromLatin1(text))), expected) << text;
    }
}

}  // namespace
