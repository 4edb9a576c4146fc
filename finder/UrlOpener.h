#pragma once

#include "core/link/Url.h"

namespace pelk {

// Asks the system to open a URL with its default handler. Fire and forget: the handler reports any
// outcome itself.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    virtual void open(const Url& url) = 0;
};

}  // namespace pelk
