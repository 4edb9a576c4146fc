#pragma once

#include "pelk/BuildConfig.h"

#include <array>
#include <string_view>

namespace pelk::NASIdentity {

// The share's fixed identity, shared by the link format and mount approval.
inline constexpr std::string_view shareName = "PELK-NAS-1";
inline constexpr std::string_view host = build::nasHost;
inline constexpr std::string_view ipv4 = build::nasIPv4;

}  // namespace pelk::NASIdentity
