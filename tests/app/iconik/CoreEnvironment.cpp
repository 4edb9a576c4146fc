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
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new IconikEnvironment);

}  // namespace
