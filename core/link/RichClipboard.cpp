/*
 * Writes one link to a pasteboard as four representations: an HTML anchor, an RTF hyperlink, a URI
 * list and plain text, all carrying the same absolute URL. The RTF is built first, so a name it
 * cannot hold leaves the pasteboard untouched.
 */
#include "core/link/RichClipboard.h"

#include "core/link/RtfDocument.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace pelk {
namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // The search resumes after each replacement, so text inserted from `to` is never searched
    // again, and replacing "&" with "&amp;" does not loop.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

}  // namespace

std::string RichClipboard::escapeHtml(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> steps{{
        {"&", "&amp;"},
        {"<", "&lt;"},
        {">", "&gt;"},
        {"\"", "&quot;"},
    }};
    std::string out(text);
    for (const auto& [from, to] : steps) replaceAll(out, from, to);
    return out;
}

std::string RichClipboard::html(std::string_view url, std::string_view name) {
    // Example: the name "A & B" becomes ">A &amp; B</a>".
    return "<html><body><a href=\"" + escapeHtml(url) + "\">" + escapeHtml(name) + "</a></body></html>";
}

bool RichClipboard::write(const Url& url, std::string_view name, Pasteboard& pasteboard) {
    const std::string& absolute = url.string();
    std::string htmlText = html(absolute, name);
    std::optional<std::string> rtf = RtfDocument::hyperlink(name, absolute);
    if (!rtf) return false;

    std::vector<PasteboardRepresentation> item{
        {std::string(htmlType), std::move(htmlText)},
        {std::string(rtfType), std::move(*rtf)},
        {std::string(urlType), absolute},
        {std::string(plainTextType), absolute},
    };
    // Cleared first so that no representation of an earlier copy stays beside the new item.
    pasteboard.clear();
    return pasteboard.write(item);
}

}  // namespace pelk
