// Any text as the share URL iconik returns: either an https URL without a port that was built from
// it, or the iconik failure; nothing else may happen.
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pelk::Url url = pelk::IconikOAuth::safeShareURL(text);
        if (url.components().scheme != "https" || url.components().port) std::abort();
        if (!pelk::Url::parse(url.string())) std::abort();
    } catch (const pelk::IconikFailure&) {
    }
    return 0;
}
