#include "tests/support/qt/ApplicationEnvironment.h"

#include <QCoreApplication>

namespace {

// D-Bus connections deliver their calls through the event loop of an application object.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QCoreApplication>("app_dbus"));

}  // namespace
