#pragma once

#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikPage.h"

#include <optional>
#include <string_view>

namespace pelk {

// A page of file records decoded straight from its text, without building the JSON tree: values of
// keys it does not read are skipped as they stream past. The verdicts are those of
// IconikPage<IconikFile>::fromJson on the parsed text, duplicate keys included (the last one counts).
class IconikFilePageDecoder {
  public:
    IconikFilePageDecoder() = delete;

    // nullopt when the text is not JSON or not a page of files.
    static std::optional<IconikPage<IconikFile>> decode(std::string_view text);
};

}  // namespace pelk
