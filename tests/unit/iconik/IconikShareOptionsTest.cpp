/*
 * Tests how IconikShareOptions turns an expiry in days, two download flags and a password into a
 * share's JSON body. payload(now) checks the day count, adds it to now floored to whole seconds
 * and writes the result as UTC text. It also fills the fixed permission keys.
 */
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikShareOptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikFailure;
using pelk::IconikShareOptions;
using namespace std::chrono;

namespace {

// Builds a UTC instant from calendar fields, so expected expiry strings can be written by hand.
system_clock::time_point utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

// 11 permission keys that must be present and false whatever the options. With expires and the two
// download flags they make the 14 keys of a body without a password.
const std::set<std::string> alwaysFalse = {
    "allow_approving_comments",
    "allow_comments",
    "allow_setting_approve_status",
    "allow_upload",
    "allow_custom_actions",
    "allow_sync",
    "allow_user_search_for_mentions",
    "allow_view_transcriptions",
    "allow_view_versions",
    "show_existing_comments",
    "is_approval",
};

}  // namespace

TEST(IconikShareOptions, ExpiryMustBeOneToThirtyDays) {
    auto now = utc(2026, 1, 4, 12, 0, 0);
    // Days outside 1 to 30, including the extremes of int, are refused with one message.
    for (int days : {0, 31, -1, INT_MIN, INT_MAX}) {
        try {
            IconikShareOptions(days, true, true, "").payload(now);
            ADD_FAILURE() << "accepted " << days;
        } catch (const IconikFailure& failure) {
            EXPECT_EQ(failure.message(), "Choose an expiry between 1 and 30 days.");
        }
    }
}

// Fractions of a second are floored: 1969-12-31 00:00:00.5 is 86,399.5 s before the epoch and
// floors to -86,400. One day later that gives exactly 1970-01-01T00:00:00Z, whereas truncation
// toward zero would give 00:00:01. Other cases cross a year end and a leap day.
TEST(IconikShareOptions, ExpiresIsWholeSecondsUtc) {
    struct Case {
        system_clock::time_point now;
        int days;
        std::string expires;
    };
    std::vector<Case> cases = {
        {utc(2026, 1, 4, 12, 0, 0), 1, "2026-01-05T12:00:00Z"},
        {utc(2026, 1, 4, 12, 0, 0), 30, "2026-02-03T12:00:00Z"},  // 2,592,000 seconds later
        {utc(2026, 1, 4, 12, 0, 0) + milliseconds(999), 1, "2026-01-05T12:00:00Z"},
        {utc(2026, 12, 12, 23, 59, 59), 20, "2027-01-01T23:59:59Z"},
        {utc(2028, 2, 28, 8, 5, 9), 1, "2028-02-29T08:05:09Z"},
        {utc(1969, 12, 31, 0, 0, 0) + milliseconds(500), 1, "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IconikShareOptions(c.days, false, false, "").payload(c.now)["expires"], c.expires)
            << c.expires;
    }
    // The latest instant the clock can hold still gives a date rather than an overflow.
    EXPECT_EQ(IconikShareOptions(30, false, false, "").payload(system_clock::time_point::max())["expires"],
              "2262-05-11T23:47:16Z");
}

TEST(IconikShareOptions, BodyHasFourteenKeysAndAPasswordOnlyWhenSet) {
    auto now = utc(2026, 1, 4, 12, 0, 0);
    struct Case {
        bool original;
        bool proxy;
        std::string password;
    };
    for (const auto& c :
         std::vector<Case>{{true, false, ""}, {false, true, "s3cret &="}, {true, true, " "}}) {
        json body = IconikShareOptions(7, c.original, c.proxy, c.password).payload(now);
        ASSERT_TRUE(body.is_object());
        EXPECT_EQ(body.size(), c.password.empty() ? 14u : 15u);
        EXPECT_EQ(body["expires"], "2026-01-11T12:00:00Z");
        EXPECT_EQ(body["allow_download"], json(c.original));
        EXPECT_EQ(body["allow_download_proxy"], json(c.proxy));
        for (const auto& key : alwaysFalse) {
            // value with a null default makes a missing key fail the comparison, instead of
            // inserting or throwing.
            EXPECT_EQ(body.value(key, json()), json(false)) << key;
        }
        if (c.password.empty()) {
            EXPECT_FALSE(body.contains("password"));
        } else {
            EXPECT_EQ(body["password"], c.password);
        }
    }
}
