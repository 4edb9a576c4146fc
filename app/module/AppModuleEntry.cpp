// The one symbol the executable looks up when it loads this module for the application flow.
#include "app/module/AppModuleEntry.h"

#include "app/shell/ApplicationMain.h"
#include "app/shell/IconikCheckMain.h"

extern "C" __attribute__((visibility("default"))) int pelk_application_main(int argc, char** argv) {
    return pelk::ApplicationMain::run(argc, argv);
}

// The iconik diagnostic: its own process, never handed to a running copy of the application.
extern "C" __attribute__((visibility("default"))) int pelk_iconik_check_main(int argc, char** argv) {
    return pelk::IconikCheckMain::run(argc, argv);
}
