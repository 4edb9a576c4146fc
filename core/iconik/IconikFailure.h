#pragma once

#include <stdexcept>
#include <string>

namespace pelk {

// The error of the iconik integration; its message is the sentence the user sees.
class IconikFailure : public std::exception {
  public:
    explicit IconikFailure(std::string message) : message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }
    const std::string& errorDescription() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

}  // namespace pelk
