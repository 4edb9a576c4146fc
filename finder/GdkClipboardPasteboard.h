#pragma once

#include "core/platform/Pasteboard.h"

#include <memory>

namespace pelk {

// The display's clipboard through GTK 4, one union content provider per item. Set from inside the
// file manager, whose window has the focus when a menu item is chosen (Wayland requires it).
class GdkClipboardPasteboard final : public Pasteboard {
  public:
    void clear() override;
    bool write(const std::vector<PasteboardRepresentation>& item) override;

  private:
    std::shared_ptr<bool> pendingClear_;
};

}  // namespace pelk
