#include "finder/NautilusController.h"

#include <nautilus-extension.h>

namespace pelk {
namespace {

std::optional<Url> localURL(GFile* file) {
    std::optional<Url> url;
    if (char* path = g_file_get_path(file)) {
        url = Url::fromFilePath(path);
        g_free(path);
    }
    return url;
}

// The activation URI names the file itself where the location does not: an item in Recent or Starred
// lives at recent:/// or starred:///, its activation (target) URI on the share.
std::optional<Url> activationURL(NautilusFileInfo* file) {
    char* uri = nautilus_file_info_get_activation_uri(file);
    if (!uri) return std::nullopt;
    GFile* target = g_file_new_for_uri(uri);
    g_free(uri);
    std::optional<Url> url = localURL(target);
    g_object_unref(target);
    return url;
}

// The item's URL from its location (or the file it stands for): no query of the file itself. For GVFS
// shares the path is the FUSE path, which is what the mount table lists.
std::optional<Url> urlOf(NautilusFileInfo* file) {
    GFile* location = nautilus_file_info_get_location(file);
    if (!location) return std::nullopt;
    std::optional<Url> url = localURL(location);
    if (!url) url = activationURL(file);
    if (!url) {
        if (char* uri = g_file_get_uri(location)) {
            url = Url::parse(uri);
            g_free(uri);
        }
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
