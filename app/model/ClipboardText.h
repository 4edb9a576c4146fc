#pragma once

#include <QString>
#include <optional>

namespace pelk {

// What the clipboard holds as text, read on the main thread.
class ClipboardText {
  public:
    virtual ~ClipboardText() = default;
    // The first URL of the clipboard's URL list, if it has one.
    virtual std::optional<QString> urlString() const = 0;
    // The plain-text content, if there is any.
    virtual std::optional<QString> plainString() const = 0;
};

}  // namespace pelk
