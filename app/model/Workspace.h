#pragma once

#include "core/link/Url.h"

namespace pelk {

// The desktop: opens URLs in their handlers and shows items in the file manager.
class Workspace {
  public:
    virtual ~Workspace() = default;

    // Answers whether the desktop accepted the URL.
    virtual bool open(const Url& url) = 0;
    // Shows the file manager with the item (a file URL) selected.
    virtual void reveal(const Url& item) = 0;
};

}  // namespace pelk
