#include "finder/NautilusController.h"

#include <nautilus-extension.h>

namespace pelk {
namespace {

// The item's URL from its location alone: no query of the file itself. For GVFS shares the path is
// the FUSE path, which is what the mount table lists.
std::optional<Url> urlOf(NautilusFileInfo* file) {
    GFile* location = nautilus_file_info_get_location(file);
    if (!location) return std::nullopt;
    std::optional<Url> url;
    if (char* path = g_file_get_path(location)) {
        url = Url::fromFilePath(path);
        g_free(path);
    } else if (char* uri = g_file_get_uri(location)) {
        url = Url::parse(uri);
        g_free(uri);
    }
    g_object_unref(location);
    return url;
}

}  // namespace

NautilusController::~NautilusController() {
    clearSelection();
}

void NautilusController::setSelection(GList* files) {
    clearSelection();
    selection_ = nautilus_file_info_list_copy(files);
    hasSelection_ = true;
}

void NautilusController::clearSelection() {
    nautilus_file_info_list_free(selection_);
    selection_ = nullptr;
    hasSelection_ = false;
}

std::optional<std::vector<Url>> NautilusController::selectedItemURLs() const {
    if (!hasSelection_) return std::nullopt;
    std::vector<Url> urls;
    for (GList* l = selection_; l; l = l->next) {
        auto url = urlOf(NAUTILUS_FILE_INFO(l->data));
        // An item that cannot be named leaves no selection to act on.
        if (!url) return std::nullopt;
        urls.push_back(std::move(*url));
    }
    return urls;
}

void NautilusController::setWatchedFolders(std::vector<Url> folders) {
    watched_ = std::move(folders);
}

}  // namespace pelk
