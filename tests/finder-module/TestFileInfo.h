#pragma once

#include <nautilus-extension.h>

namespace pelk::test {

// A NautilusFileInfo that knows only its location, as a file manager's item would present it to an
// extension. Anything else the module asked of it would crash the test.
NautilusFileInfo* testFileInfo(const char* pathOrUri);

}  // namespace pelk::test
