#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pelk::test {

// Installs the application, its desktop files and the file-manager module (where built) with the
// build's own install rules into `prefix`, staged below `destdir` when one is given. `environment`
// adds to the installer's (the user folders that registration writes to).
::testing::AssertionResult installBuild(const std::string& prefix,
                                        const std::map<std::string, std::string>& environment,
                                        const std::string& destdir = {});

}  // namespace pelk::test
