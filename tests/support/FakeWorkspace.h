#pragma once

#include "app/model/Workspace.h"

#include <string>
#include <vector>

namespace pelk::test {

// Records what would have been opened and revealed.
class FakeWorkspace final : public Workspace {
  public:
    bool open(const Url& url) override {
        opened.push_back(url.string());
        return acceptsOpen;
    }
    void reveal(const Url& item) override { revealed.push_back(item.string()); }

    bool acceptsOpen = true;
    std::vector<std::string> opened;
    std::vector<std::string> revealed;
};

}  // namespace pelk::test
