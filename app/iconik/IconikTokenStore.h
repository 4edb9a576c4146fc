#pragma once

#include "core/iconik/IconikTokens.h"

#include <QCoroTask>

#include <optional>

namespace pelk {

// Where the session keeps its tokens between runs. Failures throw IconikFailure with the message
// the user sees.
class IconikTokenStore {
  public:
    virtual ~IconikTokenStore() = default;

    // The stored tokens, or none when nothing is stored.
    virtual QCoro::Task<std::optional<IconikTokens>> read() = 0;
    // Stores the tokens in place of any stored ones.
    virtual QCoro::Task<void> write(IconikTokens tokens) = 0;
    // Removes the stored tokens; nothing stored is fine.
    virtual QCoro::Task<void> deleteItem() = 0;
};

}  // namespace pelk
