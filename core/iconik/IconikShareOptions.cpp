/*
 * Formats times as whole-second UTC text and builds the JSON body of a share request. payload
 * checks the day count, computes the expiry, and enables only download and proxy download as the
 * user chose; every other permission is false.
 */
#include "core/iconik/IconikShareOptions.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"

#include <cstdio>

namespace pelk {
namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

std::string formatUtc(sys_seconds time) {
    // Flooring to days, rather than truncating, keeps the time of day non-negative for times
    // before the epoch. A time 45296 seconds into its day prints as 12:34:56.
    auto day = std::chrono::floor<std::chrono::days>(time);
    std::chrono::year_month_day date{day};
    std::chrono::hh_mm_ss clock{time - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

}  // namespace

std::string IconikShareOptions::iso8601(std::chrono::system_clock::time_point time) {
    // Sub-second parts are dropped, so 12:00:00.9 prints as 12:00:00.
    return formatUtc(std::chrono::floor<seconds>(time));
}

nlohmann::json IconikShareOptions::payload(std::chrono::system_clock::time_point now) const {
    // For example, 0 or 31 days throws, while 30 days adds 2592000 seconds.
    if (days_ < minDays || days_ > maxDays) throw IconikFailure(texts::expiryOutOfRange);
    // Whole seconds first: the nanosecond clock would overflow near its end, seconds never do.
    sys_seconds expires = std::chrono::floor<seconds>(now) + seconds(std::int64_t{days_} * 86400);

    nlohmann::json body = {
        {"expires", formatUtc(expires)},
        {"allow_download", original_},
        {"allow_download_proxy", proxy_},
        {"allow_approving_comments", false},
        {"allow_comments", false},
        {"allow_setting_approve_status", false},
        {"allow_upload", false},
        {"allow_custom_actions", false},
        {"allow_sync", false},
        {"allow_user_search_for_mentions", false},
        {"allow_view_transcriptions", false},
        {"allow_view_versions", false},
        {"show_existing_comments", false},
        {"is_approval", false},
    };
    // An empty password leaves the key out entirely rather than sending an empty string.
    if (!password_.empty()) body["password"] = password_;
    return body;
}

}  // namespace pelk
