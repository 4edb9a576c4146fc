/*
 * Checks the main window's layout on fakes. The window has a fixed size that fits a 1366×768
 * screen and does not change across idle, copied, long-name, busy and error states. A long file
 * name is elided in the middle with its buttons still inside the window, a long error scrolls, and
 * ampersands appear literally on buttons and in alerts. WindowRig registers two share files and
 * shows the window on demand. The Alerts tests use AppDelegate with the fake alert to check
 * queueing and the About box's modality.
 */
#include "ShellRig.h"
#include "app/platform/MessageBoxAlert.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

namespace pelk {
namespace {

// The whole window, title bar (about 37 px) included, within about 700 px: a 1366×768 screen under
// GNOME’s top bar.
constexpr int maxContentHeight = 700 - 37;

// Long enough that the column width cannot show it whole.
const std::string longName =
    "Interview with the whole production team about the new studio building and "
    "what it means for next season final cut.mov";

// A main window on fakes with the menus the delegate gives it.
struct WindowRig {
    // window is declared last, so model and both menus already exist when its constructor receives
    // them. Both files are registered with the share before any test copies them.
    WindowRig() : window(model, {&application, &edit}) {
        fakes.extension.enabled = true;
        fakes.share.file("Projects/Cut 3.mov");
        fakes.share.file("Projects/" + longName);
    }
    // Shows the window and handles events so the layout settles before the size is read. Tests
    // call it again after each state change.
    QSize shownSize() {
        window.show();
        QApplication::processEvents();
        return window.size();
    }

    test::FakeAppServices fakes;
    AppModel model{fakes.services()};
    QMenu application{QStringLiteral("Pelk Link")};
    QMenu edit{QStringLiteral("Edit")};
    MainWindow window;
};

// What a person sees on a button or check box: Qt draws "&&" as "&" and hides a lone "&".
QString rendered(QAbstractButton* button) {
    // Returns an empty string when Qt has no accessible interface for the button, so comparisons
    // fail.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST(WindowShape, SizeStaysTheSameInEveryStateAndFitsALaptopScreen) {
    WindowRig rig;
    const QSize idle = rig.shownSize();
    EXPECT_EQ(idle.width(), ContentView::columnWidth);
    EXPECT_LE(idle.height(), maxContentHeight);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(rig.window.minimumSize(), rig.window.maximumSize()) << "fixed size, nothing to maximize";
    EXPECT_FALSE(rig.window.windowFlags() & Qt::WindowMaximizeButtonHint);

    rig.fakes.mount();
    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    EXPECT_EQ(rig.shownSize(), idle) << "after the first copy";
    rig.model.copyItem(rig.fakes.file("Projects/" + longName));
    EXPECT_EQ(rig.shownSize(), idle) << "long name";
    rig.model.openLink(test::FakeAppServices::link("Projects/Cut 3.mov"));
    ASSERT_TRUE(rig.model.busy());
    EXPECT_EQ(rig.shownSize(), idle) << "busy";
    // The busy work is finished first. Clearing the mount list then makes testConnection end in an
    // error.
    rig.fakes.dispatch.finishBackground();
    rig.fakes.mounts.list.clear();
    rig.model.testConnection();
    ASSERT_TRUE(rig.model.isError());
    EXPECT_EQ(rig.shownSize(), idle) << "error";
}

TEST(WindowShape, LongNameIsElidedInTheMiddleWithTheRowInPlace) {
    WindowRig rig;
    rig.fakes.mount();
    rig.model.copyItem(rig.fakes.file("Projects/" + longName));
    rig.shownSize();
    auto* name = rig.window.findChild<ElidedLabel*>(QStringLiteral("copiedName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    const QString shown = name->shownText();
    // U+2026 is the ellipsis. Keeping both the start and the ".mov" end proves the text is elided
    // in the middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Interview"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".mov"))) << shown.toStdString();
    for (const char* button : {"copyAgain", "reveal"}) {
        auto* widget = rig.window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible()) << button;
        // The right edge of each button, in window coordinates, must not pass the window's width.
        EXPECT_LE(widget->mapTo(&rig.window, QPoint(widget->width(), 0)).x(), rig.window.width()) << button;
    }
}

TEST(WindowShape, LongErrorStaysInsideTheStatusCard) {
    WindowRig rig;
    const QSize before = rig.shownSize();
    rig.fakes.workspace.acceptsConnect = false;
    rig.model.connect(std::nullopt);
    ASSERT_TRUE(rig.model.isError());
    // A status over 100 characters makes the status card rely on its scroll area.
    ASSERT_GT(rig.model.status().size(), 100);
    auto* scroller = rig.window.findChild<QScrollArea*>(QStringLiteral("statusScroller"));
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(rig.shownSize(), before);
    EXPECT_TRUE(scroller->isVisible());
}

TEST(WindowShape, AmpersandsInUserTextsAreShownAsWritten) {
    WindowRig rig;
    rig.shownSize();
    auto* choose = rig.window.findChild<QPushButton*>(QStringLiteral("chooseItem"));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(rendered(choose), QStringLiteral("Choose item & copy link"));
    // An empty mnemonic means no lone "&" turned a letter into an Alt shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(choose->text()).isEmpty());
    for (QAbstractButton* button : rig.window.findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
    }

    MessageBoxAlert alert;
    // The parent is supplied through a callback. The box then becomes a child of the window, which
    // the findChild below relies on.
    alert.setParentWindow([&rig] { return &rig.window; });
    // Starts at -2, so seeing 1 later shows the callback ran with Cancel's index in the button
    // list.
    int answer = -2;
    alert.present({QStringLiteral("Connect to PELK-NAS-1?"),
                   QStringLiteral("…"),
                   {QStringLiteral("Connect & Reveal"), QStringLiteral("Cancel")}},
                  [&answer](int button) { answer = button; });
    auto* box = rig.window.findChild<QMessageBox*>(QStringLiteral("alert"));
    ASSERT_NE(box, nullptr) << "the alert belongs to the window";
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QStringList shown;
    for (QAbstractButton* button : buttons) shown << rendered(button);
    EXPECT_TRUE(shown.contains(QStringLiteral("Connect & Reveal"))) << shown.join('|').toStdString();

    // Saved for a person to look at, beside the main window's pictures.
    box->show();
    QApplication::processEvents();
    const QString folder = QStringLiteral(PELK_BINARY_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(box->grab().save(folder + QStringLiteral("/alert-connect.png")));

    // The button is found by its shown text rather than by its position in buttons().
    for (QAbstractButton* button : buttons) {
        if (rendered(button) == QStringLiteral("Cancel")) button->click();
    }
    QApplication::processEvents();
    // 1 is Cancel's index in the list passed to present.
    EXPECT_EQ(answer, 1);
}

TEST(Alerts, OneAtATimeAndWhatArrivedMeanwhileFollowsInOrder) {
    test::FakeAppServices fakes;
    AppDelegate delegate(fakes.services());
    delegate.finishLaunching(LaunchContext::Launch::login);
    QApplication::processEvents();
    // Builds the link text for a share path the way the fakes format links.
    const auto text = [](const std::string& path) {
        return QString::fromStdString(test::FakeAppServices::link(path).string());
    };
    // The second open arrives while the first alert is still open, so it must wait.
    delegate.open({text("Projects/One.mov")});
    delegate.open({text("Projects/Two.mov")});
    ASSERT_EQ(fakes.alert.shown.size(), 1u) << "one alert at a time";
    EXPECT_TRUE(fakes.alert.shown[0].informativeText.contains(QStringLiteral("One.mov")));

    fakes.alert.answer(1);  // Cancel: the next open gets its own question
    ASSERT_EQ(fakes.alert.shown.size(), 2u);
    EXPECT_TRUE(fakes.alert.shown[1].informativeText.contains(QStringLiteral("Two.mov")));
    // Three arrives while Two's alert is open and waits behind it.
    delegate.open({text("Projects/Three.mov")});
    EXPECT_EQ(fakes.alert.shown.size(), 2u);

    fakes.alert.answer(0);  // Connect & Reveal: the wait has begun, the third only brings the window
    EXPECT_TRUE(delegate.model().busy());
    // Once the wait has begun, the queued third link raises no further alert.
    EXPECT_EQ(fakes.alert.shown.size(), 2u);
    EXPECT_FALSE(fakes.alert.isOpen());
    EXPECT_TRUE(delegate.window() != nullptr && delegate.window()->isVisible());
}

TEST(Alerts, AboutIsNotModal) {
    test::FakeAppServices fakes;
    AppDelegate delegate(fakes.services());
    delegate.finishLaunching(LaunchContext::Launch::user);
    QApplication::processEvents();
    delegate.showAbout();
    auto* about = delegate.window()->findChild<QMessageBox*>(QStringLiteral("about"));
    ASSERT_NE(about, nullptr) << "the About box belongs to the window";
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowModality(), Qt::NonModal);
    // No window of the application is modal while the About box is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    about->close();
}

}  // namespace
}  // namespace pelk
