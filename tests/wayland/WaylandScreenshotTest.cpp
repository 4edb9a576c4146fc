// Pictures of the main window as a Wayland client, saved beside the others in the build folder's
// screenshots/ for a person to look at.
#include "WaylandRig.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/ContentView.h"

#include <QDeadlineTimer>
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
    const char* desktopFile;
};

// The compositor's whole output, as weston-screenshooter captures it into a folder.
QImage captureOutput(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const test::ProcessResult captured =
        test::runServing({"sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", folder.toStdString()});
    EXPECT_EQ(captured.status, 0) << captured.err;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    return files.size() == 1 ? QImage(folder + QLatin1Char('/') + files.first()) : QImage();
}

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

    // The window as the compositor shows it, with its title bar, on the desktop. The compositor
    // repaints its output on its own schedule after the window's first commit, so the capture is
    // taken again until the window is on it or two seconds have passed.
    const auto backgroundPixels = [&](const QImage& desktop) {
        qint64 count = 0;
        for (int y = 0; y < desktop.height(); ++y) {
            for (int x = 0; x < desktop.width(); ++x) count += desktop.pixel(x, y) == theme.background.rgb();
        }
        return count;
    };
    const qint64 wanted = qint64(ContentView::columnWidth) * 100;
    QImage desktop;
    qint64 background = 0;
    QDeadlineTimer deadline(2000);
    do {
        QTest::qWait(50);
        desktop = captureOutput(screenshotFolder() + QStringLiteral("/.capture"));
        ASSERT_FALSE(desktop.isNull());
        background = backgroundPixels(desktop);
    } while (background < wanted && !deadline.hasExpired());
    const QString desktopPath = screenshotFolder() + QLatin1Char('/') + QLatin1String(shot.desktopFile);
    ASSERT_TRUE(desktop.save(desktopPath)) << desktopPath.toStdString();
    QDir(screenshotFolder() + QStringLiteral("/.capture")).removeRecursively();
    // The window's background covers at least its content column on the desktop.
    EXPECT_GE(background, wanted) << desktopPath.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, WaylandScreenshot,
                         testing::Values(Shot{Appearance::light, "main-window-wayland-light.png",
                                              "main-window-wayland-light-desktop.png"},
                                         Shot{Appearance::dark, "main-window-wayland-dark.png",
                                              "main-window-wayland-dark-desktop.png"}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.appearance == Appearance::dark ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace pelk
