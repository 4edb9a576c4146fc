#pragma once

#include "app/model/OpenPanel.h"

#include <QWidget>

#include <functional>

namespace pelk {

// The open panel as a non-modal QFileDialog that can choose a file or a folder.
class FileDialogOpenPanel : public OpenPanel {
  public:
    // The window the panel belongs to when it shows; none leaves it a window of its own.
    void setParentWindow(std::function<QWidget*()> parent) { parent_ = std::move(parent); }

    void present(const OpenPanelRequest& request, std::function<void(std::optional<Url>)> done) override;

  private:
    std::function<QWidget*()> parent_;
};

}  // namespace pelk
