/*
 * Runs the install script of each built component through `cmake -P`, with the prefix on the
 * command line and DESTDIR in the environment, and stops at the first script that fails.
 */
#include "tests/support/InstallPrefix.h"

#include "tests/support/Process.h"

#include <filesystem>

namespace pelk::test {

::testing::AssertionResult installBuild(const std::string& prefix,
                                        const std::map<std::string, std::string>& environment,
                                        const std::string& destdir) {
    auto installerEnvironment = environment;
    // Set after copying the caller's map, so it overrides any DESTDIR given there; an empty value
    // installs straight into the prefix.
    installerEnvironment["DESTDIR"] = destdir;
    for (const char* folder : {"app", "packaging", "finder"}) {
        const std::string script = std::string(PELK_BINARY_DIR "/../") + folder + "/cmake_install.cmake";
        if (!std::filesystem::exists(script)) continue;  // extension not built
        const ProcessResult result =
            run({"cmake", "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", script}, {}, installerEnvironment, 120);
        // The failure names the component and carries the installer's standard error, and the
        // components after it are not installed.
        if (result.status != 0) return ::testing::AssertionFailure() << folder << ": " << result.err;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pelk::test
