#pragma once

#include "core/platform/Pasteboard.h"

#include <QClipboard>

#include <cstdint>
#include <memory>
#include <vector>

namespace pelk {

class WaylandSelectionProbe;

// The desktop clipboard through Qt. "text/rtf" is offered as "text/richtext" too, the name some
// X11 and older GTK applications ask for; "text/uri-list" gets its CRLF line end.
class QtPasteboard final : public Pasteboard {
  public:
    explicit QtPasteboard(QClipboard::Mode mode = QClipboard::Clipboard);
    ~QtPasteboard() override;
    QtPasteboard(const QtPasteboard&) = delete;
    QtPasteboard& operator=(const QtPasteboard&) = delete;

    void clear() override;
    // Answers whether the clipboard holds the new item afterwards: false without a GUI application,
    // when the windowing system did not let this process own the clipboard, and on Wayland when the
    // compositor did not take it: always while no window of this process has the focus, and whenever
    // it does not announce the new selection back.
    bool write(const std::vector<PasteboardRepresentation>& item) override;

  private:
    bool compositorTook(const QMimeData& written, std::uint64_t announcedBefore);

    QClipboard::Mode mode_;
    // Created on the first write on Wayland; null elsewhere.
    std::unique_ptr<WaylandSelectionProbe> probe_;
    bool probed_ = false;
};

}  // namespace pelk
