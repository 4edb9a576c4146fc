#pragma once

#include <sys/types.h>

#include <string>

namespace pelk::test {

// A private X server for tests that need a real display (clipboard, windows). Xvfb picks a free
// display number itself; the server is stopped when this object goes away.
class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits until it accepts clients; false (with `error()` set) otherwise.
    bool start(int timeoutSeconds = 20);
    void stop();

    // ":N", empty before a successful start.
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace pelk::test
