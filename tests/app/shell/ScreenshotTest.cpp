#include "ShellRig.h"
#include "app/shell/MainWindow.h"

#include <QDir>
#include <QImage>
#include <QMenu>

namespace pelk {
namespace {

// Pictures of the main window for a person to look at, in the build folder's screenshots/.
QString screenshotFolder() {
    const QString folder = QStringLiteral(PELK_BINARY_DIR "/../screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

struct Shot {
    Appearance appearance;
    bool busy;
    const char* file;
};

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
    if (shot.busy) {
        model.openLink(test::FakeAppServices::link("Projects/Other.wav"));
        ASSERT_TRUE(model.busy());
    }
    window.show();
    window.adjustSize();

    const QImage image = window.grab().toImage();
    const QString path = screenshotFolder() + QLatin1Char('/') + QLatin1String(shot.file);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GE(image.width(), ContentView::columnWidth);

    // The content's corner shows the appearance's background.
    const QPoint corner = window.content()->mapTo(&window, QPoint(3, 3));
    const ContentTheme theme = ContentTheme::make(shot.appearance == Appearance::dark);
    EXPECT_EQ(image.pixelColor(corner).rgb(), theme.background.rgb()) << path.toStdString();
    if (shot.busy) fakes.dispatch.finishBackground();
}

INSTANTIATE_TEST_SUITE_P(Appearances, Screenshot,
                         testing::Values(Shot{Appearance::light, false, "main-window-light-idle.png"},
                                         Shot{Appearance::light, true, "main-window-light-busy.png"},
                                         Shot{Appearance::dark, false, "main-window-dark-idle.png"},
                                         Shot{Appearance::dark, true, "main-window-dark-busy.png"}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.appearance == Appearance::dark ? "Dark"
                                                                                          : "Light") +
                                    (info.param.busy ? "Busy" : "Idle");
                         });

}  // namespace
}  // namespace pelk
