#pragma once

#include "core/platform/Pasteboard.h"

#include <QClipboard>

#include <vector>

namespace pelk {

// The desktop clipboard through Qt. "text/rtf" is offered as "text/richtext" too, the name some
// X11 and older GTK applications ask for; "text/uri-list" gets its CRLF line end.
class QtPasteboard final : public Pasteboard {
  public:
    explicit QtPasteboard(QClipboard::Mode mode = QClipboard::Clipboard);

    void clear() override;
    // Answers whether the clipboard holds the new item afterwards: false without a GUI application,
    // or when the windowing system did not let this process own the clipboard.
    bool write(const std::vector<PasteboardRepresentation>& item) override;

  private:
    QClipboard::Mode mode_;
};

}  // namespace pelk
