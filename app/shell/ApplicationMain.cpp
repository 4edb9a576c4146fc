#include "app/shell/ApplicationMain.h"

#include "app/shell/StatusItem.h"
#include "pelk/BuildConfig.h"

#include <QApplication>

namespace pelk::ApplicationMain {

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelk");
    QApplication::setApplicationName("PelkLink");
    QApplication::setApplicationDisplayName("Pelk Link");
    QApplication::setApplicationVersion(build::version);
    QApplication::setDesktopFileName(build::appId);
    // Closing windows returns the application to the tray; only "Quit Pelk Link" ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    StatusItem statusItem;
    return QApplication::exec();
}

}  // namespace pelk::ApplicationMain
