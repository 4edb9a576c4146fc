#pragma once

#include "app/model/Alert.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace pelk {

// The alert as a QMessageBox, modal to the window it belongs to and shown without a nested event loop.
class MessageBoxAlert : public Alert {
  public:
    // The window the alert belongs to when it shows; none leaves it a window of its own.
    void setParentWindow(std::function<QWidget*()> parent) { parent_ = std::move(parent); }

    void present(const AlertRequest& request, std::function<void(int button)> answer) override;

  private:
    std::function<QWidget*()> parent_;
};

}  // namespace pelk
