#pragma once

#include "core/link/Url.h"

#include <QString>
#include <functional>
#include <optional>

namespace pelk {

struct OpenPanelRequest {
    QString title;
    QString prompt;
    bool canChooseFiles = true;
    bool canChooseDirectories = true;
    bool allowsMultipleSelection = false;
    std::optional<Url> directory;
};

// A non-modal chooser of one item. The answer arrives later on the main thread: the chosen item, or
// nullopt when the user cancelled.
class OpenPanel {
  public:
    virtual ~OpenPanel() = default;
    virtual void present(const OpenPanelRequest& request, std::function<void(std::optional<Url>)> done) = 0;
};

}  // namespace pelk
