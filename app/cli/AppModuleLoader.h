#pragma once

namespace pelk::AppModuleLoader {

// Loads the Qt application module (beside the executable in a build tree, else from the installed
// library folder) and runs it. A missing or broken module is reported on standard error with status 1.
int runApplication(int argc, char** argv);

// Loads the same module and runs the iconik diagnostic in this process.
int runIconikCheck(int argc, char** argv);

}  // namespace pelk::AppModuleLoader
