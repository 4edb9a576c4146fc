#include "tests/support/PrivateNetwork.h"
#include "tests/support/qt/ApplicationEnvironment.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

namespace {

// The sign-in's callback port is fixed, so the program gets a network of its own before any socket
// exists; one widgets application with the icon theme a desktop session would name.
class IconikViewEnvironment : public pelk::test::ApplicationEnvironment<QApplication> {
  public:
    IconikViewEnvironment()
        : ApplicationEnvironment("app_iconikview", [] {
              QApplication::setQuitOnLastWindowClosed(false);
              QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
              QIcon::setThemeName(QStringLiteral("Adwaita"));
          }) {}
    void SetUp() override {
        const std::string why = pelk::test::enterPrivateNetwork();
        if (!why.empty()) std::cerr << "Running on the machine's own network (" << why << ")\n";
        ApplicationEnvironment::SetUp();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new IconikViewEnvironment);

}  // namespace
