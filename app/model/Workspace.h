#pragma once

#include "core/link/Url.h"

#include <functional>

namespace pelk {

// The desktop: opens web pages, connects to network locations and shows items in the file manager.
class Workspace {
  public:
    virtual ~Workspace() = default;

    // Opens a URL with the application the desktop has for it (a web page in the browser). False when
    // the desktop refused it.
    virtual bool open(const Url& url) = 0;
    // Asks the desktop to connect to a network location (the share's smb URL) and show it. `done`
    // answers, on the main thread and possibly later, whether the desktop took the request (false only
    // when every way to connect failed). The caller may be gone by then: `done` must check for that.
    virtual void connect(const Url& location, std::function<void(bool accepted)> done) = 0;
    // Shows the file manager with the item (a file URL) selected. `taken` runs on the main thread once
    // the file manager has answered, or its folder was opened instead; it may never run if the
    // workspace goes first.
    virtual void reveal(const Url& item, std::function<void()> taken) = 0;
};

}  // namespace pelk
