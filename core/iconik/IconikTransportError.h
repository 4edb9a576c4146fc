#pragma once

#include <stdexcept>
#include <string>

namespace pelk {

// A request that never produced an HTTP answer. The code follows the numbering of the URL loading
// errors that the iconik messages show to the user.
class IconikTransportError : public std::exception {
  public:
    enum Code : int {
        cancelled = -999,
        timedOut = -1001,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        secureConnectionFailed = -1200,
        unknown = -1,
    };

    IconikTransportError(Code code, std::string detail);

    Code code() const noexcept { return code_; }
    // The transport's own wording, for diagnostics; never shown in place of the iconik messages.
    const std::string& detail() const noexcept { return detail_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    Code code_;
    std::string detail_;
    std::string what_;
};

}  // namespace pelk
