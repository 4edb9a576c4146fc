#pragma once

#include <QString>

class QWidget;

namespace pelk {

// Brings a window forward with the startup id (X11) or activation token (Wayland) that the desktop sent
// with the request to show it, so the window manager lets it take the focus instead of announcing that
// it is "ready".
class WindowActivation {
  public:
    static void activate(QWidget* window, const QString& startupId);
};

}  // namespace pelk
