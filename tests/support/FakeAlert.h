/*
 * A fake Alert that records every request but holds only one answer callback; a second present
 * before an answer replaces the first callback.
 */
#pragma once

#include "app/model/Alert.h"

#include <stdexcept>
#include <vector>

namespace pelk::test {

// Keeps the alerts shown; the test answers the latest one.
class FakeAlert final : public Alert {
  public:
    void present(const AlertRequest& request, std::function<void(int button)> answer) override {
        shown.push_back(request);
        pending_ = std::move(answer);
    }

    bool isOpen() const { return static_cast<bool>(pending_); }
    void answer(int button) {
        if (!pending_) throw std::logic_error("no alert open");
        // Moved out and cleared before the call, so the callback can present a new alert and
        // isOpen then reports it.
        auto answer = std::move(pending_);
        pending_ = nullptr;
        answer(button);
    }

    std::vector<AlertRequest> shown;

  private:
    std::function<void(int)> pending_;
};

}  // namespace pelk::test
