#pragma once

#include "app/iconik/IconikTokenStore.h"
#include "core/iconik/IconikFailure.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelk::test {

// The token store in memory, with failures to order.
class FakeTokenStore final : public IconikTokenStore {
  public:
    std::optional<IconikTokens> stored;
    std::string readFailure, writeFailure, deleteFailure;  // thrown as IconikFailure when set
    int reads = 0, writes = 0, deletes = 0;
    // Runs while a write is under way, before it lands: a test's way into the middle of a save.
    std::function<void()> duringWrite;

    QCoro::Task<std::optional<IconikTokens>> read() override {
        ++reads;
        if (!readFailure.empty()) throw IconikFailure(readFailure);
        // A copy: GCC 12 moves from a member named in co_return.
        std::optional<IconikTokens> copy = stored;
        co_return copy;
    }
    QCoro::Task<void> write(IconikTokens tokens) override {
        ++writes;
        if (!writeFailure.empty()) throw IconikFailure(writeFailure);
        if (duringWrite) std::exchange(duringWrite, {})();
        stored = std::move(tokens);
        co_return;
    }
    QCoro::Task<void> deleteItem() override {
        ++deletes;
        if (!deleteFailure.empty()) throw IconikFailure(deleteFailure);
        stored.reset();
        co_return;
    }
};

}  // namespace pelk::test
