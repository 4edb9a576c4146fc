#pragma once

#include "core/link/Url.h"
#include "core/platform/Pasteboard.h"

#include <string>
#include <string_view>

namespace pelk {

// Puts one link on a pasteboard so that it pastes as the linked name in rich-text editors and as the
// bare URL everywhere else.
class RichClipboard {
  public:
    RichClipboard() = delete;

    static constexpr std::string_view htmlType = "text/html";
    static constexpr std::string_view rtfType = "text/rtf";
    static constexpr std::string_view urlType = "text/uri-list";
    static constexpr std::string_view plainTextType = "text/plain";

    // Writes one item: HTML anchor, RTF link, the URL, and the URL as plain text. Answers whether the
    // pasteboard took it. A name that cannot be written as RTF (invalid UTF-8) answers false before
    // the pasteboard is touched; otherwise the pasteboard is cleared before the write.
    static bool write(const Url& url, std::string_view name, Pasteboard& pasteboard);

    // `<html><body><a href="URL">NAME</a></body></html>`, both escaped.
    static std::string html(std::string_view url, std::string_view name);
    // "&" first, so that the entities inserted after it are not escaped again; apostrophes stay.
    static std::string escapeHtml(std::string_view text);
};

}  // namespace pelk
