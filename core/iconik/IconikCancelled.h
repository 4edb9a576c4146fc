#pragma once

#include <stdexcept>

namespace pelk {

// An iconik operation that was cancelled: by the user, by a sign-out, or because a newer operation
// replaced it. Callers drop it silently rather than showing a message.
class IconikCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace pelk
