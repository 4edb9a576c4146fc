#pragma once

#include "app/model/AppModel.h"
#include "app/model/AppServices.h"
#include "app/platform/QtPasteboard.h"
#include "app/shell/MainWindow.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/Process.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace pelk::test {

// A main window on a model whose clipboard is the compositor's; every other service is a fake.
struct WaylandRig {
    WaylandRig() : model(services()), window(model, {}) { fakes.mount(); }

    AppServices services() {
        return AppServices{fakes.scheduler,  fakes.dispatch, fakes.mounts, fakes.workspace,
                           fakes.alert,      fakes.panel,    pasteboard,   fakes.clipboard,
                           fakes.loginItems, fakes.extension};
    }

    // Shows the window and waits until the compositor has made it the active one.
    bool activate() {
        // Qt's Wayland platform does not claim window activation as a capability, so wait for the
        // focus window rather than with qWaitForWindowActive.
        window.show();
        window.raise();
        window.activateWindow();
        if (!QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window.windowHandle(); },
                             10000))
            return false;
        // Qt takes activation from the shell's configure; the keyboard focus, whose serial a clipboard
        // write carries, arrives in an event of its own right after.
        QTest::qWait(250);
        return QGuiApplication::focusWindow() == window.windowHandle();
    }
    // Hides the window and waits until no window of this process has the focus.
    static bool withoutFocus(QWidget& window) {
        window.hide();
        return QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 10000);
    }

    FakeAppServices fakes;
    QtPasteboard pasteboard;
    AppModel model;
    MainWindow window;
};

// Runs another Wayland client while this thread keeps serving the clipboard from its event loop.
inline ProcessResult runServing(std::vector<std::string> argv) {
    auto running = std::async(std::launch::async, [argv = std::move(argv)] { return run(argv, {}, {}, 20); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    return running.get();
}

// What another client reads from the clipboard as `type`.
inline std::string paste(const std::string& type) {
    ProcessResult result = runServing({"wl-paste", "--no-newline", "--type", type});
    EXPECT_EQ(result.status, 0) << type << ": " << result.err;
    return result.out;
}

}  // namespace pelk::test
