#pragma once

#include <map>
#include <string>
#include <vector>

namespace pelk::test {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), optional standard input and extra environment, and waits
// for it. Kills it after `timeoutSeconds` so that a hang fails the test instead of stalling it.
ProcessResult run(const std::vector<std::string>& argv, const std::string& input = {},
                  const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 30);

}  // namespace pelk::test
