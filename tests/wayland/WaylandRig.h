#pragma once

#include "app/model/AppModel.h"
#include "app/model/AppServices.h"
#include "app/platform/QtPasteboard.h"
#include "app/shell/MainWindow.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/Process.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

namespace pelk::test {

// Runs another program while this thread keeps serving the clipboard from its event loop.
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

// Counts the key events the application receives.
class KeyCounter : public QObject {
  public:
    int keys = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++keys;
        return QObject::eventFilter(watched, event);
    }
};

// A main window on a model whose clipboard is the compositor's; every other service is a fake.
struct WaylandRig {
    WaylandRig() : model(services()), window(model, {}) { fakes.mount(); }

    AppServices services() {
        return AppServices{fakes.scheduler,  fakes.dispatch, fakes.mounts, fakes.workspace,
                           fakes.alert,      fakes.panel,    pasteboard,   fakes.clipboard,
                           fakes.loginItems, fakes.extension};
    }

    // Shows the window, waits until the compositor has made it the active one, and presses Shift in
    // it through the compositor's seat, as a user's click or key would: a clipboard write carries the
    // serial of the window's last input, and compositors ignore writes with a stale one.
    bool activate() {
        window.show();
        window.raise();
        window.activateWindow();
        // Qt's Wayland platform does not claim window activation as a capability, so wait for the
        // focus window rather than with qWaitForWindowActive.
        return QTest::qWaitFor([this] { return focused(); }, 10000) && press();
    }
    bool focused() const { return QGuiApplication::focusWindow() == window.windowHandle(); }

    // Hides the window and waits until no window of this process has the focus.
    static bool withoutFocus(QWidget& window) {
        window.hide();
        return QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 10000);
    }

    bool press() {
        KeyCounter counter;
        qApp->installEventFilter(&counter);
        // The X pointer over the compositor's output window gives that window the X keyboard as well.
        const char* display = std::getenv("PELK_TEST_INPUT_DISPLAY");
        const ProcessResult pressed = runServing({"env", std::string("DISPLAY=") + (display ? display : ""),
                                                  "xdotool", "mousemove", "640", "512", "key", "shift"});
        EXPECT_EQ(pressed.status, 0) << pressed.err;
        const bool seen = QTest::qWaitFor([&] { return counter.keys > 0; }, 10000);
        qApp->removeEventFilter(&counter);
        return seen && focused();
    }

    FakeAppServices fakes;
    QtPasteboard pasteboard;
    AppModel model;
    MainWindow window;
};

}  // namespace pelk::test
