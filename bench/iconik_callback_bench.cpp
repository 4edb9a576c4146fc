// How long a browser waits for the sign-in page while slow clients (one byte a second) hold
// connections to the callback server. Run through bench/iconik-callback.sh, which gives it a network
// of its own so that port 49183 is free.
#include "app/iconik/IconikLoopback.h"
#include "app/platform/QtScheduler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The browser, on its own thread with plain blocking sockets: connects, sends the callback and reads
// until the server closes. A connection closed without any byte (refused while the server is full)
// is tried again, as a browser's reload would.
double browserSeconds(const std::string& state) {
    const std::string request =
        "GET /iconik/callback?code=c&state=" + state + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n";
    const auto start = Clock::now();
    for (;;) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(pelk::IconikLoopback::port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                answer.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
        if (answer.rfind("HTTP/1.1 200 OK", 0) == 0) break;
        if (Clock::now() - start > std::chrono::seconds(30)) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void genuineCallbackBesideSlowClients(benchmark::State& state) {
    const int slowClients = static_cast<int>(state.range(0));
    pelk::QtScheduler scheduler;
    double worst = 0;
    for (auto _ : state) {
        auto loopback = std::make_unique<pelk::IconikLoopback>(scheduler);
        bool opened = false;
        auto probe =
            loopback->authorize(QUrl("https://iconik.example/oauth/authorize"), "S", [&](const QUrl&) {
                opened = true;
                return true;
            });
        // Slow clients: each connects and then trickles one byte a second.
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        QTimer trickle;
        for (int i = 0; i < slowClients; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->connectToHost(QHostAddress::LocalHost, pelk::IconikLoopback::port);
            slow.back()->waitForConnected(2000);
            slow.back()->write("G");
        }
        QObject::connect(&trickle, &QTimer::timeout, [&slow] {
            for (auto& socket : slow) socket->write("E");
        });
        trickle.start(1000);
        QDeadlineTimer settle(100);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

        std::atomic<double> seconds{-1};
        std::atomic<bool> done{false};
        std::thread browser([&] {
            seconds = browserSeconds("S");
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        browser.join();
        trickle.stop();
        slow.clear();
        loopback.reset();
        QCoreApplication::processEvents();
        if (!opened || seconds < 0) {
            state.SkipWithError("the genuine callback was never answered");
            break;
        }
        worst = std::max(worst, seconds.load());
        state.SetIterationTime(seconds);
    }
    state.counters["worst_s"] = worst;
}

BENCHMARK(genuineCallbackBesideSlowClients)
    ->Arg(0)
    ->Arg(7)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(genuineCallbackBesideSlowClients)
    ->Arg(8)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
