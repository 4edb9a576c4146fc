#pragma once

// Name and signature of the application module's entry point, shared by the module and its loader.
#define PELK_APP_MODULE_FILE "libpelklink-app.so"
#define PELK_APP_ENTRY_SYMBOL "pelk_application_main"
#define PELK_ICONIK_CHECK_SYMBOL "pelk_iconik_check_main"

extern "C" {
using PelkApplicationMain = int (*)(int argc, char** argv);
}
