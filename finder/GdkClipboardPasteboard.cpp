#include "finder/GdkClipboardPasteboard.h"

#include <gtk/gtk.h>

namespace pelk {
namespace {

GdkClipboard* clipboard() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_display_get_clipboard(display) : nullptr;
}

GdkContentProvider* bytesProvider(const char* mimeType, const std::string& data) {
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    GdkContentProvider* provider = gdk_content_provider_new_for_bytes(mimeType, bytes);
    g_bytes_unref(bytes);
    return provider;
}

}  // namespace

void GdkClipboardPasteboard::clear() {
    if (GdkClipboard* board = clipboard()) gdk_clipboard_set_content(board, nullptr);
}

bool GdkClipboardPasteboard::write(const std::vector<PasteboardRepresentation>& item) {
    GdkClipboard* board = clipboard();
    if (!board) return false;

    std::vector<GdkContentProvider*> providers;
    for (const auto& representation : item) {
        if (representation.type == "text/plain") {
            // Explicit UTF-8 bytes, and a string value that GTK offers under every text target
            // (text/plain, UTF8_STRING, STRING) for readers that ask for those.
            providers.push_back(bytesProvider("text/plain;charset=utf-8", representation.data));
            providers.push_back(gdk_content_provider_new_typed(G_TYPE_STRING, representation.data.c_str()));
        } else if (representation.type == "text/uri-list") {
            // A URI list is CRLF-terminated lines.
            providers.push_back(bytesProvider("text/uri-list", representation.data + "\r\n"));
        } else {
            providers.push_back(bytesProvider(representation.type.c_str(), representation.data));
        }
    }
    GdkContentProvider* content = gdk_content_provider_new_union(providers.data(), providers.size());
    gboolean accepted = gdk_clipboard_set_content(board, content);
    g_object_unref(content);
    return accepted;
}

}  // namespace pelk
