#pragma once

#include "app/model/OpenPanel.h"

namespace pelk {

// The open panel as a non-modal QFileDialog that can choose a file or a folder.
class FileDialogOpenPanel : public OpenPanel {
  public:
    void present(const OpenPanelRequest& request, std::function<void(std::optional<Url>)> done) override;
};

}  // namespace pelk
