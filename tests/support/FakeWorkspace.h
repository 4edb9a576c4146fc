#pragma once

#include "app/model/Workspace.h"

#include <functional>
#include <string>
#include <vector>

namespace pelk::test {

// Records what would have been opened, connected and revealed. Answers a connection at once with
// `acceptsConnect`, or, with `answersLater`, keeps the answer for the test to give; the same for
// reveals with `revealAnsweredLater`.
class FakeWorkspace final : public Workspace {
  public:
    bool open(const Url& url) override {
        opened.push_back(url.string());
        return acceptsOpen;
    }
    void connect(const Url& location, std::function<void(bool)> done) override {
        connected.push_back(location.string());
        if (answersLater)
            pendingAnswers.push_back(std::move(done));
        else
            done(acceptsConnect);
    }
    void reveal(const Url& item, std::function<void()> taken) override {
        revealed.push_back(item.string());
        if (revealAnsweredLater)
            pendingReveals.push_back(std::move(taken));
        else
            taken();
    }

    // Gives the oldest kept answer.
    void answer(bool accepted) {
        auto done = std::move(pendingAnswers.front());
        pendingAnswers.erase(pendingAnswers.begin());
        done(accepted);
    }

    bool acceptsOpen = true;
    bool acceptsConnect = true;
    bool answersLater = false;
    // Keeps the file manager's answers to reveals in `pendingReveals`.
    bool revealAnsweredLater = false;
    std::vector<std::function<void()>> pendingReveals;
    std::vector<std::function<void(bool)>> pendingAnswers;
    std::vector<std::string> opened;
    std::vector<std::string> connected;
    std::vector<std::string> revealed;
};

}  // namespace pelk::test
