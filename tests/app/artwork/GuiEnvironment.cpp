#include "tests/support/qt/ApplicationEnvironment.h"

#include <QGuiApplication>

namespace {

// Icon themes and pixmaps need a GUI application object.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QGuiApplication>("app_artwork"));

}  // namespace
