#pragma once

#include "finder/FinderController.h"

#include <glib.h>

#include <optional>
#include <vector>

namespace pelk {

// GNOME Files hands an extension the items of each menu request; there is no selection to query
// later. The items of the request (or of the activated menu item) are set here for the duration of
// the call, and their locations are read when the logic asks.
class NautilusController final : public FinderController {
  public:
    NautilusController() = default;
    ~NautilusController() override;
    NautilusController(const NautilusController&) = delete;
    NautilusController& operator=(const NautilusController&) = delete;

    // A list of NautilusFileInfo; nullptr means there is no selection.
    void setSelection(GList* files);
    void clearSelection();

    std::optional<std::vector<Url>> selectedItemURLs() const override;
    void setWatchedFolders(std::vector<Url> folders) override;
    const std::vector<Url>& watchedFolders() const { return watched_; }

  private:
    GList* selection_ = nullptr;
    bool hasSelection_ = false;
    std::vector<Url> watched_;
};

// Sets a selection for one call.
class ScopedSelection {
  public:
    ScopedSelection(NautilusController& controller, GList* files) : controller_(controller) {
        controller_.setSelection(files);
    }
    ~ScopedSelection() { controller_.clearSelection(); }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

  private:
    NautilusController& controller_;
};

}  // namespace pelk
