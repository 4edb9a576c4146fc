/*
 * Forks Xvfb with its standard streams on /dev/null and a pipe on descriptor 3, then reads the
 * display number the server writes there, within a deadline. On failure, start stops whatever it
 * started. stop sends SIGTERM, waits up to about five seconds in 100 ms steps, then sends SIGKILL
 * and reaps the child. The destructor calls stop, which does nothing once pid_ has been reset.
 */
#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pelk::test {

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start(int timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    pid_ = fork();
    // pid_ stays negative here, so a later stop does nothing.
    if (pid_ < 0) {
        error_ = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        // -displayfd: the server chooses a free display and writes its number there once it is ready.
        close(fds[0]);
        // When the pipe end already is descriptor 3, dup2 would change nothing and the close would
        // shut it, so both are skipped.
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            close(fds[1]);
        }
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so the read sees end of file if Xvfb exits.
    close(fds[1]);

    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Reads until a newline ends the number, which may arrive in several pieces.
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd pfd{fds[0], POLLIN, 0};
        // A timeout, a poll error or end of file all end the wait with the number still
        // incomplete.
        if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        // Also reaps the child, which may still be running after a timeout.
        stop();
        return false;
    }
    // For example, "1\n" becomes the display ":1".
    number.pop_back();
    display_ = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    display_.clear();
}

}  // namespace pelk::test
