// Any text either decodes to an action that encodes and decodes back to itself, or is refused with
// a LinkError; nothing else may happen.
#include "core/iconik/IconikAction.h"
#include "core/link/LinkError.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pelk::IconikAction action = pelk::IconikAction::fromString(text);
        if (action.path().empty()) std::abort();
        if (!(pelk::IconikAction::fromString(action.url().string()) == action)) std::abort();
    } catch (const pelk::LinkError&) {
    }
    // The same bytes as a path: accepted paths always make an action URL that decodes.
    try {
        pelk::IconikAction action(pelk::IconikAction::Kind::share, text);
        if (!(pelk::IconikAction::fromString(action.url().string()) == action)) std::abort();
    } catch (const pelk::LinkError&) {
    }
    return 0;
}
