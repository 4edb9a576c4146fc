#pragma once

namespace pelk::ApplicationMain {

// The menu-bar application: runs the Qt event loop until the user quits.
int run(int argc, char** argv);

}  // namespace pelk::ApplicationMain
