#pragma once

#include "tests/support/PrivateNetwork.h"
#include "tests/support/qt/ApplicationEnvironment.h"

#include <QCoreApplication>

#include <iostream>

namespace pelk::test {

// An application object in a network of the program's own, entered before any socket exists, so fixed
// ports (the callback's, 443) never collide with other runs. Sockets and network replies go away
// through deferred deletes: they are let go before the program ends, with the TLS state they hold.
class PrivateNetworkEnvironment : public ApplicationEnvironment<QCoreApplication> {
  public:
    explicit PrivateNetworkEnvironment(const char* name) : ApplicationEnvironment(name) {}
    void SetUp() override {
        const std::string why = enterPrivateNetwork();
        if (!why.empty()) std::cerr << "Running on the machine's own network (" << why << ")\n";
        ApplicationEnvironment::SetUp();
    }
    void TearDown() override {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        ApplicationEnvironment::TearDown();
    }
};

}  // namespace pelk::test
