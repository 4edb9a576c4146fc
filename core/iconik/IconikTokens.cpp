#include "core/iconik/IconikTokens.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/JsonFields.h"
#include "core/link/AsciiText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace pelk {
namespace {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double referenceEpoch = 978307200.0;

using Seconds = std::chrono::duration<double>;

// A time in seconds since the Unix epoch as the clock's time point; NaN, infinities and times the clock
// cannot hold have none (the conversion would be undefined).
std::optional<IconikTokens::Clock::time_point> clockTime(double sinceUnix) {
    using Clock = IconikTokens::Clock;
    const double limit = Seconds(Clock::duration::max()).count() / 2;
    if (!std::isfinite(sinceUnix) || std::fabs(sinceUnix) >= limit) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Seconds(sinceUnix)));
}

}  // namespace

std::string IconikTokens::record() const {
    const double sinceUnix = Seconds(expires.time_since_epoch()).count();
    nlohmann::json object{{"access", access}, {"refresh", refresh}, {"expires", sinceUnix - referenceEpoch}};
    return object.dump();
}

IconikTokens IconikTokens::fromRecord(std::string_view json) {
    const nlohmann::json object = nlohmann::json::parse(json);
    IconikTokens tokens;
    tokens.access = jsonFields::requiredField<std::string>(object, "access");
    tokens.refresh = jsonFields::requiredField<std::string>(object, "refresh");
    const auto expires = clockTime(jsonFields::requiredField<double>(object, "expires") + referenceEpoch);
    if (!expires) throw nlohmann::json::out_of_range::create(406, "expires is out of range", nullptr);
    tokens.expires = *expires;
    return tokens;
}

IconikTokens IconikTokens::fromTokenResponse(std::string_view json, Clock::time_point now) {
    const nlohmann::json object = nlohmann::json::parse(json);
    const auto access = jsonFields::requiredField<std::string>(object, "access_token");
    const auto refresh = jsonFields::requiredField<std::string>(object, "refresh_token");
    const auto expiresIn = jsonFields::requiredField<double>(object, "expires_in");
    const auto tokenType = jsonFields::requiredField<std::string>(object, "token_type");
    if (ascii::lower(tokenType) != "bearer" || access.empty() || refresh.empty() || !(expiresIn > 0)) {
        throw IconikFailure(texts::incompleteSignIn);
    }
    // A lifetime longer than the clock can count is as good as one that never ends.
    const double sinceUnix = Seconds(now.time_since_epoch()).count() + expiresIn;
    const auto expires = clockTime(sinceUnix);
    return IconikTokens{access, refresh, expires ? *expires : Clock::time_point(Clock::duration::max() / 3)};
}

}  // namespace pelk
