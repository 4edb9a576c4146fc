#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace pelk {

// The user's choices for an external share link.
class IconikShareOptions {
  public:
    static constexpr int minDays = 1;
    static constexpr int maxDays = 30;

    // `days` is checked when the request body is made, so a form can hold any value meanwhile.
    IconikShareOptions(int days, bool original, bool proxy, std::string password)
        : days_(days), original_(original), proxy_(proxy), password_(std::move(password)) {}

    int days() const { return days_; }
    bool original() const { return original_; }
    bool proxy() const { return proxy_; }
    const std::string& password() const { return password_; }

    // The body of the share request, expiring `days` after now; throws IconikFailure when `days`
    // is out of range. "password" is present only for a non-empty password.
    nlohmann::json payload(std::chrono::system_clock::time_point now) const;

    // ISO 8601 internet date-time in UTC, whole seconds: 2026-01-05T12:00:00Z.
    static std::string iso8601(std::chrono::system_clock::time_point time);

    bool operator==(const IconikShareOptions&) const = default;

  private:
    int days_;
    bool original_;
    bool proxy_;
    std::string password_;
};

}  // namespace pelk
