#pragma once

#include <nautilus-extension.h>

namespace pelk::test {

// A NautilusFileInfo that knows only its location and the URI it opens (its activation URI: the location
// unless given), as a file manager's item would present it to an extension. Anything else the module
// asked of it would crash the test.
NautilusFileInfo* testFileInfo(const char* pathOrUri, const char* activationUri = nullptr);

}  // namespace pelk::test
