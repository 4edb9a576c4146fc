#include "tests/support/PrivateNetwork.h"
#include "tests/support/qt/ApplicationEnvironment.h"

#include <QCoreApplication>

#include <iostream>

namespace {

// The callback port is fixed, so each run of this program gets a network of its own before any
// socket exists; sockets, network replies and the Secret Service's callbacks then arrive through the
// event loop of one application object.
class IconikEnvironment : public pelk::test::ApplicationEnvironment<QCoreApplication> {
  public:
    IconikEnvironment() : ApplicationEnvironment("app_iconik") {}
    void SetUp() override {
        const std::string why = pelk::test::enterPrivateNetwork();
        if (!why.empty()) std::cerr << "Running on the machine's own network (" << why << ")\n";
        ApplicationEnvironment::SetUp();
    }
    // Network connections and sockets go away through deferred deletes: let them, so the TLS state
    // they hold is freed before the program ends.
    void TearDown() override {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        ApplicationEnvironment::TearDown();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new IconikEnvironment);

}  // namespace

// Qt's network thread can still hold OpenSSL's per-thread state (error queue, TLS contexts) when the
// program exits; LeakSanitizer reports that state, which is OpenSSL's to free, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}
