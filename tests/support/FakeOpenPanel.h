/*
 * A fake OpenPanel that records every request but keeps one completion at a time; presenting again
 * replaces a completion that was never finished.
 */
#pragma once

#include "app/model/OpenPanel.h"

#include <stdexcept>
#include <vector>

namespace pelk::test {

// Keeps the panels shown; the test chooses an item or cancels.
class FakeOpenPanel final : public OpenPanel {
  public:
    void present(const OpenPanelRequest& request, std::function<void(std::optional<Url>)> done) override {
        shown.push_back(request);
        pending_ = std::move(done);
    }

    void finish(std::optional<Url> chosen) {
        if (!pending_) throw std::logic_error("no panel open");
        // Cleared before the call, so the completion may present another panel. An empty optional
        // passed as `chosen` stands for cancel.
        auto done = std::move(pending_);
        pending_ = nullptr;
        done(std::move(chosen));
    }

    std::vector<OpenPanelRequest> shown;

  private:
    std::function<void(std::optional<Url>)> pending_;
};

}  // namespace pelk::test
