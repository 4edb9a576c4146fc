#pragma once

#include "app/model/ClipboardText.h"

namespace pelk {

// The text of the system clipboard through QClipboard.
class QtClipboardText : public ClipboardText {
  public:
    std::optional<QString> urlString() const override;
    std::optional<QString> plainString() const override;
};

}  // namespace pelk
