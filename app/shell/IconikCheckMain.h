#pragma once

namespace pelk::IconikCheckMain {

// `--iconik-check ASSET_ID RELATIVE_PATH` (argv[2], argv[3]): checks, with the stored sign-in and
// without any window, that the share item's path leads through the asset's original file and the
// lookup back to that asset. Writes the verdict and returns the exit status; stores nothing.
int run(int argc, char** argv);

}  // namespace pelk::IconikCheckMain
