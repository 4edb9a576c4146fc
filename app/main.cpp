#include "app/cli/PelkLinkMain.h"

#include <cstdio>

int main(int argc, char** argv) {
    int status = pelk::PelkLinkMain::main(argc, argv);
    // A failed write to a closed or full standard output is a failure, not silent success.
    if (std::fflush(stdout) != 0 && status == 0) return 1;
    return status;
}
