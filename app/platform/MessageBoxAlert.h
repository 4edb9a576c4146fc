#pragma once

#include "app/model/Alert.h"

namespace pelk {

// The alert as an application-modal QMessageBox that is shown without a nested event loop.
class MessageBoxAlert : public Alert {
  public:
    void present(const AlertRequest& request, std::function<void(int button)> answer) override;
};

}  // namespace pelk
