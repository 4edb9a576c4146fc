#include "tests/support/qt/ApplicationEnvironment.h"

#include <QCoreApplication>

namespace {

// Sockets, network replies and the Secret Service's callbacks all arrive through the event loop.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QCoreApplication>("app_iconik"));

}  // namespace
