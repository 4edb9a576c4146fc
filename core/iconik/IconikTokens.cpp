#include "core/iconik/IconikTokens.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/JsonFields.h"
#include "core/link/AsciiText.h"

#include <nlohmann/json.hpp>

namespace pelk {
namespace {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double referenceEpoch = 978307200.0;

using Seconds = std::chrono::duration<double>;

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
    const double sinceReference = jsonFields::requiredField<double>(object, "expires");
    tokens.expires = Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(Seconds(sinceReference + referenceEpoch)));
    return tokens;
}

IconikTokens IconikTokens::fromTokenResponse(std::string_view json, Clock::time_point now) {
    const nlohmann::json object = nlohmann::json::parse(json);
    const auto access = jsonFields::requiredField<std::string>(object, "access_token");
    const auto refresh = jsonFields::requiredField<std::string>(object, "refresh_token");
    if (!object.at("expires_in").is_number())
        throw nlohmann::json::type_error::create(302, "expires_in is not a number", nullptr);
    const double expiresIn = object.at("expires_in").get<double>();
    const auto tokenType = jsonFields::requiredField<std::string>(object, "token_type");
    if (ascii::lower(tokenType) != "bearer" || access.empty() || refresh.empty() || !(expiresIn > 0)) {
        throw IconikFailure(texts::incompleteSignIn);
    }
    return IconikTokens{access, refresh,
                        now + std::chrono::duration_cast<Clock::duration>(Seconds(expiresIn))};
}

}  // namespace pelk
