#pragma once

#include "core/CoreTexts.h"

#include <stdexcept>
#include <string>

namespace pelk {

// The user or iconik declined the sign-in, or the user cancelled it.
class IconikSignInDeclined : public std::exception {
  public:
    static constexpr const char* description = texts::signInDeclined;

    std::string errorDescription() const { return description; }
    const char* what() const noexcept override { return description; }
};

}  // namespace pelk
