#pragma once

#include "finder/UrlOpener.h"

namespace pelk {

// Opens a URL with the default handler of its scheme (x-scheme-handler/pelklink for the hand-off).
class GioUrlOpener final : public UrlOpener {
  public:
    void open(const Url& url) override;
};

}  // namespace pelk
