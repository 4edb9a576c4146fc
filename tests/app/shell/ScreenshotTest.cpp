/*
 * Renders the main window in light and dark appearance and in idle, busy, long-name and error
 * states. Each picture is saved under the build's screenshots folder. The test checks that the
 * window size survives the state change and that the content's corner shows the theme's background
 * color. Each shot builds its own fakes, model and window and copies one item first. It then
 * drives the model into the shot's state before showing and grabbing the window.
 */
#include "ShellRig.h"
#include "app/shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>

namespace pelk {
namespace {

// Pictures of the main window for a person to look at, in the build folder's screenshots/.
QString screenshotFolder() {
    // PELK_BINARY_DIR is a string literal joined to the suffix at compile time. mkpath also
    // succeeds when the folder already exists.
    const QString folder = QStringLiteral(PELK_BINARY_DIR "/../screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

// The order must match the states array in shotName, which is indexed by each enumerator's value.
enum class State { idle, busy, longName, error };

struct Shot {
    Appearance appearance;
    State state;
    const char* file;
};

const std::string longName =
    "Interview with the whole production team about the new studio building and what "
    "it means for next season, final cut.mov";

class Screenshot : public testing::TestWithParam<Shot> {};

TEST_P(Screenshot, MainWindowIsSavedWithTheAppearanceBackground) {
    const Shot shot = GetParam();
    test::FakeAppServices fakes;
    AppModel model(fakes.services());
    QMenu application(QStringLiteral("Pelk Link"));
    QMenu edit(QStringLiteral("Edit"));
    MainWindow window(model, {&application, &edit});
    window.content()->setAppearance(shot.appearance);

    fakes.extension.enabled = true;
    fakes.mount();
    model.copyItem(fakes.file("Projects/Cut 3.mov"));
    // The size after the first copy is the reference that the state change must not alter.
    const QSize steady = window.size();
    switch (shot.state) {
        case State::idle:
            break;
        case State::busy:
            // openLink leaves background work running, so the model stays busy until
            // finishBackground is called at the end.
            model.openLink(test::FakeAppServices::link("Projects/Other.wav"));
            ASSERT_TRUE(model.busy());
            break;
        case State::longName:
            fakes.share.file("Projects/" + longName);
            model.copyItem(fakes.file("Projects/" + longName));
            break;
        case State::error:
            // The workspace refuses the connect, so connect(nullopt) ends in the error state.
            fakes.workspace.acceptsConnect = false;
            model.connect(std::nullopt);
            ASSERT_TRUE(model.isError());
            break;
    }
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), steady);

    const QImage image = window.grab().toImage();
    const QString path = screenshotFolder() + QLatin1Char('/') + QLatin1String(shot.file);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GE(image.width(), ContentView::columnWidth);

    // The content's corner shows the appearance's background.
    const QPoint corner = window.content()->mapTo(&window, QPoint(3, 3));
    const ContentTheme theme = ContentTheme::make(shot.appearance == Appearance::dark);
    EXPECT_EQ(image.pixelColor(corner).rgb(), theme.background.rgb()) << path.toStdString();
    // Completes the busy shot's background work while the fakes and model still exist.
    if (shot.state == State::busy) fakes.dispatch.finishBackground();
}

// Builds names such as DarkBusy or LightLongName from the appearance and the state's index into
// states.
std::string shotName(const testing::TestParamInfo<Shot>& info) {
    static const char* const states[] = {"Idle", "Busy", "LongName", "Error"};
    return std::string(info.param.appearance == Appearance::dark ? "Dark" : "Light") +
           states[static_cast<int>(info.param.state)];
}

INSTANTIATE_TEST_SUITE_P(Appearances, Screenshot,
                         testing::Values(Shot{Appearance::light, State::idle, "main-window-light-idle.png"},
                                         Shot{Appearance::light, State::busy, "main-window-light-busy.png"},
                                         Shot{Appearance::dark, State::idle, "main-window-dark-idle.png"},
                                         Shot{Appearance::dark, State::busy, "main-window-dark-busy.png"},
                                         Shot{Appearance::light, State::longName,
                                              "main-window-long-name.png"},
                                         Shot{Appearance::light, State::error, "main-window-long-error.png"},
                                         Shot{Appearance::dark, State::error, "main-window-dark-error.png"}),
                         shotName);

}  // namespace
}  // namespace pelk
