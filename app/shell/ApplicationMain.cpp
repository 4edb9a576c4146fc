#include "app/shell/ApplicationMain.h"

#include "app/model/AppTexts.h"
#include "app/platform/ApplicationService.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/DisplayPlatform.h"
#include "app/shell/LaunchContext.h"
#include "pelk/BuildConfig.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelk::ApplicationMain {
namespace {

bool hasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int run(int argc, char** argv) {
    // Before Qt starts any thread: reading the marker also removes it from the environment.
    const LaunchContext::Launch launch = LaunchContext::capture();
    const bool quietStart =
        launch == LaunchContext::Launch::login || launch == LaunchContext::Launch::busActivation;
    // Started by the desktop entry, the arguments are the opened URLs as the desktop wrote them; Qt
    // must not take any of them for its own options.
    QStringList opened;
    int qtArgc = argc;
    if (launch == LaunchContext::Launch::openURLs) {
        for (int i = 1; i < argc; ++i) opened.append(QString::fromUtf8(argv[i]));
        qtArgc = 1;
    }
    // Qt would abort with a message about platform plugins; say what is actually missing.
    if (!hasGraphicalSession()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(texts::noDisplay));
        return 1;
    }

    // The platform goes to Qt as an argument, not through QT_QPA_PLATFORM: the browser, the file manager
    // and whatever else this process starts keep choosing their own.
    const std::span<char* const> qtOptions(argv + 1, argv + qtArgc);
    std::optional<std::string> platform =
        DisplayPlatform::choose(DisplayPlatform::processEnvironment, qtOptions);
    char platformOption[] = "-platform";
    std::vector<char*> qtArgv{argv[0]};
    if (platform) qtArgv.insert(qtArgv.end(), {platformOption, platform->data()});
    qtArgv.insert(qtArgv.end(), qtOptions.begin(), qtOptions.end());
    int qtArgvCount = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);

    QApplication app(qtArgvCount, qtArgv.data());
    QApplication::setOrganizationName("Pelk");
    // The name the tray shows as the item's title and the window class the dock groups by; settings
    // name their file themselves ("Pelk", "PelkLink").
    QApplication::setApplicationName(texts::appName);
    // No display name: Qt would append it to every window title ("Pelk Link + iconik — Pelk Link").
    // Windows and dialogs carry their own titles instead.
    QApplication::setApplicationVersion(build::version);
    QApplication::setDesktopFileName(build::appId);
    // Closing windows returns the application to the tray; only "Quit Pelk Link" ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    ApplicationService service(QDBusConnection::sessionBus());
    switch (service.start(quietStart, opened)) {
        case ApplicationService::Start::primary:
            break;
        case ApplicationService::Start::forwarded:
            return 0;
        case ApplicationService::Start::noBus:
            std::fprintf(stderr, "%s\n", qUtf8Printable(texts::noSessionBus(service.errorText())));
            break;
        case ApplicationService::Start::failed:
            std::fprintf(stderr, "%s\n", qUtf8Printable(texts::runningCopyUnreachable(service.errorText())));
            return 1;
    }

    // Symbols come from the desktop's icon theme; GNOME's is there when the running theme lacks one.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    }

    AppDelegate delegate;
    // Without a tray (plain GNOME has none) Activate from the launcher is the only way back to the
    // window, so the reopen always shows it.
    QObject::connect(&service, &ApplicationService::startupIdReceived, &delegate, &AppDelegate::setStartupId);
    QObject::connect(&service, &ApplicationService::activated, &delegate, &AppDelegate::reopen);
    QObject::connect(&service, &ApplicationService::openedTexts, &delegate, &AppDelegate::open);
    delegate.finishLaunching(launch);
    if (!opened.isEmpty()) delegate.open(opened);
    return QApplication::exec();
}

}  // namespace pelk::ApplicationMain
