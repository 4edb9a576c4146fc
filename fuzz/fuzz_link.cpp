// Any text either becomes a link whose URL parses back to the same path, or is refused with a
// LinkError; nothing else may happen.
#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pelk::PelkLink link = pelk::PelkLink::fromString(text);
        if (pelk::PelkLink::fromString(link.url().string()).relativePath() != link.relativePath())
            std::abort();
    } catch (const pelk::LinkError&) {
    }
    try {
        pelk::PelkLink link(text);
        if (pelk::PelkLink::fromString(link.url().string()).relativePath() != text) std::abort();
    } catch (const pelk::LinkError&) {
    }
    return 0;
}
