// Any bytes as the keyring's token record, as iconik's token answer, and as an asset. Each is read to
// a value or refused with the reader's own error; a record read back keeps its tokens and an expiry
// the clock can hold, and a token answer always expires after it arrived.
#include "core/iconik/IconikAsset.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikTokens.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using pelk::IconikTokens;
    try {
        const IconikTokens tokens = IconikTokens::fromRecord(text);
        const IconikTokens again = IconikTokens::fromRecord(tokens.record());
        if (again.access != tokens.access || again.refresh != tokens.refresh) std::abort();
    } catch (const nlohmann::json::exception&) {
    }
    const IconikTokens::Clock::time_point now{std::chrono::seconds(1'800'000'000)};
    try {
        const IconikTokens tokens = IconikTokens::fromTokenResponse(text, now);
        if (tokens.access.empty() || tokens.refresh.empty() || !(tokens.expires > now)) std::abort();
        (void)IconikTokens::fromRecord(tokens.record());
    } catch (const nlohmann::json::exception&) {
    } catch (const pelk::IconikFailure&) {
    }
    const nlohmann::json input = nlohmann::json::parse(text, nullptr, false);
    if (input.is_discarded()) return 0;
    try {
        const pelk::IconikAsset asset = pelk::IconikAsset::fromJson(input);
        if (asset.id != input.at("id").get<std::string>()) std::abort();
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
