#include "finder/GdkClipboardPasteboard.h"

#include <gtk/gtk.h>

#include <memory>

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
    // Claiming an empty X11 clipboard right before claiming it again with content leaves the second
    // claim unserved (readers get nothing). New content replaces the old anyway, so the clear waits
    // for the main loop and is dropped when a write comes first.
    auto pending = std::make_shared<bool>(true);
    pendingClear_ = pending;
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            auto& stillPending = *static_cast<std::shared_ptr<bool>*>(data);
            if (*stillPending) {
                if (GdkClipboard* board = clipboard()) gdk_clipboard_set_content(board, nullptr);
            }
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<bool>(pending),
        [](gpointer data) { delete static_cast<std::shared_ptr<bool>*>(data); });
}

bool GdkClipboardPasteboard::write(const std::vector<PasteboardRepresentation>& item) {
    if (pendingClear_) *pendingClear_ = false;
    pendingClear_.reset();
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
    // A refused write leaves the clipboard cleared, as the caller asked first.
    if (!accepted) gdk_clipboard_set_content(board, nullptr);
    return accepted;
}

}  // namespace pelk
