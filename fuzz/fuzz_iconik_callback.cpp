// Any request text gives a non-empty code, one of the sign-in failures, or a declined sign-in.
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikSignInDeclined.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (pelk::IconikOAuth::callbackCode(text, "S").empty()) std::abort();
    } catch (const pelk::IconikFailure&) {
    } catch (const pelk::IconikSignInDeclined&) {
    }
    return 0;
}
