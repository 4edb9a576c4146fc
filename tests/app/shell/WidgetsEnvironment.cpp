#include "tests/support/qt/ApplicationEnvironment.h"

#include <QApplication>
#include <QIcon>

namespace {

// One widgets application with the icon theme the desktop would give: the offscreen platform knows
// no icon theme, a desktop session would name its own.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::ApplicationEnvironment<QApplication>("app_shell", [] {
        QApplication::setQuitOnLastWindowClosed(false);
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }));

}  // namespace
