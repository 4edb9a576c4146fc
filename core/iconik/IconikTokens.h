#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pelk {

// The tokens of one iconik sign-in; also the record kept in the keyring.
struct IconikTokens {
    using Clock = std::chrono::system_clock;

    std::string access;
    std::string refresh;
    Clock::time_point expires;

    // The keyring record: {"access", "refresh", "expires"} with the expiry in seconds since
    // 2001-01-01 00:00:00 UTC as a floating-point number.
    std::string record() const;
    // Reads a record, keys in any order; a missing key or a wrong type throws nlohmann::json::exception.
    static IconikTokens fromRecord(std::string_view json);

    // The answer of iconik's token endpoint received at `now`. A missing key or a wrong type throws
    // nlohmann::json::exception; values that fail the checks throw IconikFailure.
    static IconikTokens fromTokenResponse(std::string_view json, Clock::time_point now);

    bool operator==(const IconikTokens&) const = default;
};

}  // namespace pelk
