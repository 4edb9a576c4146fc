#include "tests/support/qt/ApplicationEnvironment.h"

#include <QApplication>
#include <QIcon>

namespace {

// One widgets application on the Wayland compositor that run-on-wayland.sh started; the icon theme a
// GNOME session would give.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QApplication>("wayland", [] {
        QApplication::setQuitOnLastWindowClosed(false);
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }));

}  // namespace
