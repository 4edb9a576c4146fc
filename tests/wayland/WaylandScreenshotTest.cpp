// Pictures of the main window as a Wayland client, saved beside the others in the build folder's
// screenshots/ for a person to look at.
#include "WaylandRig.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/ContentView.h"

#include <QDir>
#include <QImage>

namespace pelk {
namespace {

QString screenshotFolder() {
    const QString folder = QStringLiteral(PELK_BINARY_DIR "/../screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

struct Shot {
    Appearance appearance;
    const char* file;
};

class WaylandScreenshot : public testing::TestWithParam<Shot> {};

TEST_P(WaylandScreenshot, MainWindowIsActiveAndSaved) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    const Shot shot = GetParam();
    test::WaylandRig rig;
    rig.window.content()->setAppearance(shot.appearance);
    rig.fakes.extension.enabled = true;
    ASSERT_TRUE(rig.activate());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));

    const QImage image = rig.window.grab().toImage();
    const QString path = screenshotFolder() + QLatin1Char('/') + QLatin1String(shot.file);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GE(image.width(), ContentView::columnWidth);
    const QPoint corner = rig.window.content()->mapTo(&rig.window, QPoint(3, 3));
    const ContentTheme theme = ContentTheme::make(shot.appearance == Appearance::dark);
    EXPECT_EQ(image.pixelColor(corner).rgb(), theme.background.rgb()) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, WaylandScreenshot,
                         testing::Values(Shot{Appearance::light, "main-window-wayland-light.png"},
                                         Shot{Appearance::dark, "main-window-wayland-dark.png"}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.appearance == Appearance::dark ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace pelk
