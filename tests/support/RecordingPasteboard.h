#pragma once

#include "core/platform/Pasteboard.h"

#include <string>
#include <vector>

namespace pelk::test {

// A pasteboard in memory that records every call, and can be told to refuse writes.
class RecordingPasteboard final : public Pasteboard {
  public:
    void clear() override {
        calls.push_back("clear");
        items.clear();
    }

    bool write(const std::vector<PasteboardRepresentation>& item) override {
        calls.push_back("write");
        if (refuseWrites) return false;
        items.push_back(item);
        return true;
    }

    // The item's data for `type`, or nullptr when the last item has no such representation.
    const std::string* data(const std::string& type) const {
        if (items.empty()) return nullptr;
        for (const auto& representation : items.back())
            if (representation.type == type) return &representation.data;
        return nullptr;
    }

    bool refuseWrites = false;
    std::vector<std::string> calls;
    std::vector<std::vector<PasteboardRepresentation>> items;
};

}  // namespace pelk::test
