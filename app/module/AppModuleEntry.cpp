// The one symbol the executable looks up when it loads this module for the application flow.
#include "app/module/AppModuleEntry.h"

#include "app/shell/ApplicationMain.h"

extern "C" __attribute__((visibility("default"))) int pelk_application_main(int argc, char** argv) {
    return pelk::ApplicationMain::run(argc, argv);
}
