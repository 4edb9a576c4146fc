/*
 * Clipboard text the test sets directly; each getter returns its field unchanged, and an empty
 * optional means no such content.
 */
#pragma once

#include "app/model/ClipboardText.h"

namespace pelk::test {

class FakeClipboardText final : public ClipboardText {
  public:
    std::optional<QString> urlString() const override { return url; }
    std::optional<QString> plainString() const override { return plain; }

    std::optional<QString> url;
    std::optional<QString> plain;
};

}  // namespace pelk::test
