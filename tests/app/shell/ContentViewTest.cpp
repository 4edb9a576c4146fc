/*
 * Tests ContentView through a ViewRig that holds fake services, a model and the view built on
 * them. Each test finds widgets by object name and checks that model changes show up in them. The
 * tests cover which controls stay usable while the model is busy, the last-copy row and its middle
 * elision, the version badge fallbacks and the selectable status text. They also cover refresh on
 * every show, each button's operation, the login checkbox and the light and dark themes. Each test
 * or case builds its own rig, so no state carries between them.
 */
#include "ShellRig.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/FocusedText.h"
#include "app/shell/StatusPill.h"
#include "app/shell/SymbolView.h"
#include "app/shell/VersionBadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace pelk {
namespace {

using test::ViewRig;

TEST(ContentView, ControlsWhileBusyAndIdle) {
    ViewRig rig;
    rig.fakes.mount();
    // Copying first makes the copyAgain and reveal controls exist, so all eight controls can be
    // checked.
    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    ASSERT_TRUE(rig.model.hasCopiedName());

    struct Control {
        const char* name;
        bool enabledWhileBusy;
    };
    // While busy, the controls that start work are disabled, and copyAgain, openSettings and
    // openAtLogin stay usable.
    const Control controls[] = {
        {"chooseItem", false}, {"openClipboardLink", false}, {"reveal", false},      {"test", false},
        {"connect", false},    {"copyAgain", true},          {"openSettings", true}, {"openAtLogin", true},
    };

    auto expectState = [&](bool busy) {
        for (const Control& control : controls) {
            QWidget* widget = rig.find(control.name);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->isEnabled(), !busy || control.enabledWhileBusy)
                << control.name << (busy ? " while busy" : " while idle");
        }
        // While busy, the progress bar and the cancel button take the place of the status symbol.
        EXPECT_EQ(rig.shows("progress"), busy);
        EXPECT_EQ(rig.shows("cancel"), busy);
        EXPECT_EQ(rig.shows("statusSymbol"), !busy);
    };

    expectState(false);
    // startWaiting puts the model in its busy state, so the busy layout can be checked without
    // real work.
    rig.startWaiting();
    ASSERT_TRUE(rig.model.busy());
    expectState(true);

    // "Cancel" ends the wait and gives the controls back.
    rig.find<QPushButton>("cancel")->click();
    EXPECT_FALSE(rig.model.busy());
    expectState(false);
}

TEST(ContentView, LastCopyRowAppearsWithTheFirstCopyAndSurvivesAFailedOne) {
    ViewRig rig;
    rig.fakes.mount();
    EXPECT_FALSE(rig.shows("copiedName"));
    EXPECT_FALSE(rig.shows("copyAgain"));

    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    ASSERT_TRUE(rig.shows("copiedName"));
    auto* name = rig.find<ElidedLabel>("copiedName");
    EXPECT_EQ(name->text(), QStringLiteral("Cut 3.mov"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("Cut 3.mov"));
    EXPECT_TRUE(rig.shows("reveal"));

    test::TempTree elsewhere;
    // A file outside the share fails to copy, yet the row keeps the earlier name instead of
    // clearing.
    rig.model.copyItem(Url::fromFilePath(elsewhere.file("Stray.mov")));
    EXPECT_TRUE(rig.model.isError());
    EXPECT_TRUE(rig.shows("copiedName"));
    EXPECT_EQ(name->text(), QStringLiteral("Cut 3.mov"));
}

TEST(ContentView, LongCopiedNameIsShortenedInTheMiddle) {
    ViewRig rig;
    const std::string longName = "Interview " + std::string(200, 'x') + " final.mov";
    // The file is created in the fake share before mounting, so the copy of the long name
    // succeeds.
    rig.fakes.share.file("Projects/" + longName);
    rig.fakes.mount();
    rig.model.copyItem(rig.fakes.file("Projects/" + longName));
    rig.view.show();
    auto* name = rig.find<ElidedLabel>("copiedName");
    const QString shown = name->shownText();
    // The shown text is shorter but keeps both ends, and the tooltip carries the full name.
    EXPECT_LT(shown.size(), name->text().size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Interview "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" final.mov"))) << shown.toStdString();
    EXPECT_EQ(name->toolTip(), QString::fromStdString(longName));
    // A long name does not widen the view beyond its fixed column width.
    EXPECT_EQ(rig.view.width(), ContentView::columnWidth);
}

TEST(ContentView, VersionBadgeFallsBackPerPart) {
    struct Case {
        const char* version;
        const char* build;
        const char* expected;
    };
    // Each part falls back on its own: an empty or null version becomes "Development", and an
    // empty or null build becomes "?"; for example {"", "118"} gives "Development · 118".
    const Case cases[] = {
        {"1.4.2", "118", "1.4.2 · 118"},   {"", "118", "Development · 118"},
        {nullptr, "7", "Development · 7"}, {"1.4.2", "", "1.4.2 · ?"},
        {"2.0", nullptr, "2.0 · ?"},       {nullptr, nullptr, "Development · ?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionBadge::text(c.version, c.build), QString::fromUtf8(c.expected));
    }
    // The rig is built with an empty version and a null build, so the badge shows both fallbacks.
    ViewRig rig("", nullptr);
    EXPECT_EQ(rig.find<QLabel>("versionBadge")->text(), QStringLiteral("Development · ?"));
}

TEST(ContentView, StatusTextFollowsTheModelAndCanBeSelectedAndCopied) {
    ViewRig rig;
    auto* status = rig.find<QLabel>("operationStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), rig.model.status());
    EXPECT_TRUE(status->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(status->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Plain text, so a status sentence is never read as rich text.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);

    rig.model.testConnection();  // not mounted: an error sentence
    ASSERT_TRUE(rig.model.isError());
    EXPECT_EQ(status->text(), rig.model.status());
    EXPECT_EQ(rig.find<SymbolView>("statusSymbol")->symbol(), "exclamationmark.circle");

    // FocusedText acts on the widget it is given, so the status label's text can be selected and
    // copied like a field's.
    FocusedText::selectAll(status);
    EXPECT_EQ(status->selectedText(), rig.model.status());
    QApplication::clipboard()->clear();
    FocusedText::copy(status);
    EXPECT_EQ(QApplication::clipboard()->text(), rig.model.status());
}

// Each show refreshes the model, so the pills follow the fakes; the view is hidden between the two
// shows so the second show counts.
TEST(ContentView, EachShowRefreshesTheModel) {
    ViewRig rig;
    auto* extension = rig.find<StatusPill>("extensionPill");
    auto* share = rig.find<StatusPill>("sharePill");
    EXPECT_EQ(extension->detail(), QStringLiteral("Needs enabling"));

    rig.fakes.extension.enabled = true;
    rig.fakes.mount();
    rig.view.show();
    EXPECT_EQ(extension->detail(), QStringLiteral("Enabled"));
    EXPECT_TRUE(extension->isGood());
    EXPECT_EQ(share->detail(), QStringLiteral("Mounted"));
    EXPECT_EQ(share->dotColour(), rig.view.theme().teal);

    rig.view.hide();
    rig.fakes.extension.enabled = false;
    // Emptying the mount list takes the share away before the next show.
    rig.fakes.mounts.list.clear();
    rig.view.show();
    EXPECT_EQ(extension->detail(), QStringLiteral("Needs enabling"));
    EXPECT_EQ(share->detail(), QStringLiteral("Not mounted"));
    EXPECT_EQ(share->dotColour(), rig.view.theme().orange);
}

TEST(ContentView, ButtonsCallTheirOperations) {
    struct Case {
        const char* button;
        std::function<bool(ViewRig&)> happened;
    };
    // Each case clicks on a fresh, unmounted rig, so test ends in an error without connecting, and
    // connect goes busy with one connect request.
    const Case cases[] = {
        {"chooseItem", [](ViewRig& r) { return r.fakes.panel.shown.size() == 1; }},
        {"openClipboardLink",
         [](ViewRig& r) {
             return r.model.status() == QStringLiteral("Copy a Pelk Link first, then try again.");
         }},
        {"openSettings", [](ViewRig& r) { return r.fakes.extension.managementShown == 1; }},
        {"test", [](ViewRig& r) { return r.model.isError() && r.fakes.workspace.connected.empty(); }},
        {"connect", [](ViewRig& r) { return r.model.busy() && r.fakes.workspace.connected.size() == 1; }},
        {"iconik", [](ViewRig&) { return true; }},  // no iconik window yet: it must simply do nothing
    };
    for (const Case& c : cases) {
        ViewRig rig;
        auto* button = rig.find<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_TRUE(c.happened(rig)) << c.button;
    }
}

TEST(ContentView, IconikButtonCallsTheInstalledCallback) {
    ViewRig rig;
    int shown = 0;
    // The model forwards the button's click to the callback installed here.
    rig.model.setShowIconik([&shown] { ++shown; });
    rig.find<QPushButton>("iconik")->click();
    EXPECT_EQ(shown, 1);
}

TEST(ContentView, CopyAgainAndRevealUseTheLastCopy) {
    ViewRig rig;
    rig.fakes.mount();
    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    // Clearing first means the count shows only what copyAgain wrote.
    rig.fakes.pasteboard.items.clear();
    rig.find<QPushButton>("copyAgain")->click();
    EXPECT_EQ(rig.fakes.pasteboard.items.size(), 1U);

    rig.find<QPushButton>("reveal")->click();
    ASSERT_EQ(rig.fakes.dispatch.backgroundJobs(), 1U);
    rig.fakes.dispatch.finishBackground();
    ASSERT_EQ(rig.fakes.workspace.revealed.size(), 1U);
    EXPECT_EQ(rig.model.status(), QStringLiteral("Revealed Cut 3.mov in the file manager."));
}

TEST(ContentView, LoginCheckboxShowsWhatTheModelEndedWith) {
    ViewRig rig;
    auto* box = rig.find<QCheckBox>("openAtLogin");
    auto* explanation = rig.find<QLabel>("loginExplanation");
    EXPECT_FALSE(box->isChecked());

    // The box shows what the model ended with after each click: checked after a registration,
    // unchecked after an unregistration.
    box->click();
    EXPECT_EQ(rig.fakes.loginItems.registers, 1);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(rig.fakes.loginItems.unregisters, 1);
    EXPECT_FALSE(box->isChecked());

    // A refused registration leaves the box off, not as the click left it.
    rig.fakes.loginItems.registerFailure = "the desktop said no";
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(rig.model.isError());

    EXPECT_EQ(explanation->text(), QStringLiteral("Start quietly when you sign in. Close this window to keep "
                                                  "Pelk Link in the system tray."));
    // After a refresh, the requiresApproval status replaces the explanation with the approval
    // instructions.
    rig.fakes.loginItems.current = LoginItemStatus::requiresApproval;
    rig.model.refresh();
    EXPECT_EQ(explanation->text(),
              QStringLiteral("Approval needed in Tweaks → Startup Applications. Turn on the "
                             "switch to open settings."));
}

// The dark theme swaps the light theme's colours: ink becomes the window colour and snow the text
// colour.
TEST(ContentView, AppearanceSetsInkOnSnowOrSnowOnInk) {
    ViewRig rig;
    const ContentTheme light = ContentTheme::make(false);
    rig.view.setAppearance(Appearance::light);
    EXPECT_EQ(rig.view.palette().color(QPalette::Window), light.snow);
    EXPECT_EQ(rig.view.palette().color(QPalette::WindowText), light.ink);

    rig.view.setAppearance(Appearance::dark);
    EXPECT_TRUE(rig.view.theme().dark);
    EXPECT_EQ(rig.view.palette().color(QPalette::Window), light.ink);
    EXPECT_EQ(rig.view.palette().color(QPalette::WindowText), light.snow);
    // The view's own palette reaches the labels inside the cards.
    EXPECT_EQ(rig.find<QLabel>("operationStatus")->palette().color(QPalette::WindowText), light.snow);
}

TEST(ContentView, SystemAppearanceFollowsTheApplicationPalette) {
    ViewRig rig;
    // Inside a window, as the view is shown: there it sees the change as one of its own palette.
    QWidget window;
    // The view only sees an application palette change as a change of its own palette while it
    // sits in a shown window.
    rig.view.setParent(&window);
    window.show();
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.view.theme().dark);
    // The saved palette is restored so that later tests see the original palette, and the theme
    // goes back to the system's answer.
    QApplication::setPalette(saved);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.view.theme().dark, ContentTheme::systemIsDark());

    // A forced appearance stays as it was forced.
    rig.view.setAppearance(Appearance::light);
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.view.theme().dark);
    QApplication::setPalette(saved);
    QCoreApplication::processEvents();
    // The window is declared after the rig and is destroyed first, so the view is detached to keep
    // Qt's parent ownership from deleting it.
    rig.view.setParent(nullptr);
}

}  // namespace
}  // namespace pelk
