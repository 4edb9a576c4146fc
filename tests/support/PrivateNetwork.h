#pragma once

#include <string>

namespace pelk::test {

// Moves the calling process into a network namespace of its own with only the loopback interface,
// up: fixed ports (the iconik callback's 49183) are then free in every test program, whatever runs
// beside it. Call before any socket exists. Returns an empty text, or why it could not.
std::string enterPrivateNetwork();

}  // namespace pelk::test
