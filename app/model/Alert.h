#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pelk {

struct AlertRequest {
    QString message;
    QString informativeText;
    QStringList buttons;  // in order; the first is the default
};

// A question to the user. The answer arrives later, on the main thread: the index of the button that
// ended it, or -1 when it was dismissed otherwise.
class Alert {
  public:
    virtual ~Alert() = default;
    virtual void present(const AlertRequest& request, std::function<void(int button)> answer) = 0;
};

}  // namespace pelk
