#include "tests/support/qt/ApplicationEnvironment.h"

#include <QApplication>

namespace {

// Message boxes and file dialogs need a widgets application; D-Bus replies need its event loop.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QApplication>("app_services"));

}  // namespace
