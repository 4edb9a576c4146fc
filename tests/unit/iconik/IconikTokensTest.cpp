#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikTokens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace std::chrono_literals;
using pelk::IconikFailure;
using pelk::IconikTokens;

namespace {

// 2001-01-01 00:00:00 UTC.
const IconikTokens::Clock::time_point reference{978307200s};

TEST(IconikTokensRecord, ExpiryIsSecondsSince2001) {
    const IconikTokens tokens{"a", "r", reference + 90s + 500ms};
    const auto record = nlohmann::json::parse(tokens.record());
    EXPECT_EQ(record.at("access"), "a");
    EXPECT_EQ(record.at("refresh"), "r");
    EXPECT_DOUBLE_EQ(record.at("expires").get<double>(), 90.5);
    EXPECT_EQ(IconikTokens::fromRecord(tokens.record()), tokens);
    // Any key order; every key required.
    EXPECT_EQ(IconikTokens::fromRecord(R"({"expires":-1,"refresh":"r","access":"a"})").expires,
              reference - 1s);
    EXPECT_THROW(IconikTokens::fromRecord(R"({"access":"a","refresh":"r"})"), nlohmann::json::exception);
    // An expiry the clock cannot hold, or one that is not a number, is an unreadable record.
    for (const char* expires : {R"("soon")", "true", "1e300", "-1e300", "9.3e9"}) {
        const std::string record = std::string(R"({"access":"a","refresh":"r","expires":)") + expires + "}";
        EXPECT_THROW(IconikTokens::fromRecord(record), nlohmann::json::exception) << record;
    }
}

TEST(IconikTokensResponse, ChecksWhatIconikAnswered) {
    const auto now = reference + 1000s;
    const IconikTokens tokens = IconikTokens::fromTokenResponse(
        R"({"access_token":"A","refresh_token":"R","expires_in":3600,"token_type":"Bearer","extra":1})", now);
    EXPECT_EQ(tokens, (IconikTokens{"A", "R", now + 3600s}));
    // A lifetime past what the clock counts ends far ahead, and its record reads back.
    for (const char* lifetime : {"1e300", "1e10"}) {
        const IconikTokens lasting = IconikTokens::fromTokenResponse(
            std::string(R"({"access_token":"A","refresh_token":"R","token_type":"bearer","expires_in":)") +
                lifetime + "}",
            now);
        EXPECT_GT(lasting.expires, now + 24h * 365 * 50) << lifetime;
        EXPECT_EQ(IconikTokens::fromRecord(lasting.record()).access, "A") << lifetime;
    }

    for (const char* incomplete : {
             R"({"access_token":"A","refresh_token":"R","expires_in":3600,"token_type":"mac"})",
             R"({"access_token":"A","refresh_token":"","expires_in":3600,"token_type":"bearer"})",
             R"({"access_token":"","refresh_token":"R","expires_in":3600,"token_type":"bearer"})",
             R"({"access_token":"A","refresh_token":"R","expires_in":0,"token_type":"bearer"})",
         }) {
        try {
            IconikTokens::fromTokenResponse(incomplete, now);
            ADD_FAILURE() << incomplete;
        } catch (const IconikFailure& failure) {
            EXPECT_EQ(failure.message(), "iconik returned an incomplete sign-in response.") << incomplete;
        }
    }
    // A missing key or a wrong type is a decoding error, not the incomplete-response message.
    for (const char* undecodable : {
             R"({"access_token":"A","refresh_token":"R","expires_in":3600})",
             R"({"access_token":"A","refresh_token":"R","expires_in":"3600","token_type":"bearer"})",
             R"({"access_token":"A","refresh_token":"R","expires_in":true,"token_type":"bearer"})",
             R"([1,2])",
             "not json",
         }) {
        EXPECT_THROW(IconikTokens::fromTokenResponse(undecodable, now), nlohmann::json::exception)
            << undecodable;
    }
}

}  // namespace
