#include "tests/support/qt/PrivateNetworkEnvironment.h"

namespace {

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::PrivateNetworkEnvironment("app_iconik"));

}  // namespace

// Qt's network thread can still hold OpenSSL's per-thread state (error queue, TLS contexts) when the
// program exits; LeakSanitizer reports that state, which is OpenSSL's to free, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}
