#pragma once

namespace pelk::AppModuleLoader {

// Loads the Qt application module (beside the executable in a build tree, else from the installed
// library folder) and runs it. A missing or broken module is reported on standard error with status 1.
int runApplication(int argc, char** argv);

}  // namespace pelk::AppModuleLoader
