// The clipboard on a real Wayland compositor: the link copied from the focused main window is read
// back by another client (wl-paste), and a copy while no window of ours has the focus, as from the
// tray menu or a D-Bus call, reports the clipboard failure instead of claiming success.
#include "WaylandRig.h"
#include "core/link/RichClipboard.h"
#include "core/link/RtfDocument.h"

#include <QGuiApplication>

#include <sstream>

namespace pelk {
namespace {

using test::FakeAppServices;
using test::paste;
using test::run;
using test::runServing;
using test::WaylandRig;

const QString copyFailure = QStringLiteral("Couldn’t copy the link to the clipboard. Please try again.");

std::vector<std::string> offeredTypes() {
    test::ProcessResult result = runServing({"wl-paste", "--list-types"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> types;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) types.push_back(line);
    return types;
}

// Another client takes the clipboard with `text`. wl-copy leaves a process behind that serves it; that
// one must not hold our pipes open.
void copyElsewhere(const std::string& text) {
    test::ProcessResult result = run({"sh", "-c", "exec wl-copy \"$1\" >/dev/null 2>&1", "sh", text});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(QTest::qWaitFor([&] { return paste("text/plain") == text; }, 10000));
}

class WaylandClipboard : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland")); }
};

TEST_F(WaylandClipboard, CopyFromTheFocusedWindowReadsBackInAnotherClient) {
    WaylandRig rig;
    ASSERT_TRUE(rig.activate());
    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    ASSERT_FALSE(rig.model.isError()) << rig.model.status().toStdString();

    const std::string url = FakeAppServices::link("Projects/Cut 3.mov").string();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"text/html", RichClipboard::html(url, "Cut 3.mov")},
        {"text/rtf", RtfDocument::hyperlink("Cut 3.mov", url).value()},
        {"text/uri-list", url + "\r\n"},
        {"text/plain", url},
        {"text/plain;charset=utf-8", url},
    };
    const std::vector<std::string> types = offeredTypes();
    for (const auto& [type, data] : expected) {
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type << " not offered";
        EXPECT_EQ(paste(type), data) << type;
    }
}

TEST_F(WaylandClipboard, CopyWithoutFocusReportsTheFailureAndLeavesTheClipboardAlone) {
    WaylandRig rig;
    ASSERT_TRUE(rig.activate());
    rig.model.copyItem(rig.fakes.file("Projects/Other.wav"));
    ASSERT_FALSE(rig.model.isError()) << rig.model.status().toStdString();

    // The window goes away and someone else copies; then "Copy again" arrives the way the tray menu or
    // a D-Bus call brings it, with no window of ours focused.
    ASSERT_TRUE(WaylandRig::withoutFocus(rig.window));
    copyElsewhere("someone else");
    rig.model.copyAgain();
    EXPECT_TRUE(rig.model.isError());
    EXPECT_EQ(rig.model.status(), copyFailure);
    EXPECT_EQ(paste("text/plain"), "someone else");

    // Once the window has the focus again, the same command copies.
    ASSERT_TRUE(rig.activate());
    rig.model.copyAgain();
    EXPECT_FALSE(rig.model.isError()) << rig.model.status().toStdString();
    EXPECT_EQ(paste("text/plain"), FakeAppServices::link("Projects/Other.wav").string());
}

TEST_F(WaylandClipboard, CopyTheCompositorIgnoresIsAFailureAlsoWithFocus) {
    WaylandRig rig;
    ASSERT_TRUE(rig.activate());
    rig.model.copyItem(rig.fakes.file("Projects/Cut 3.mov"));
    ASSERT_FALSE(rig.model.isError()) << rig.model.status().toStdString();

    // Another client copies later than this window's last input; the focus comes back to the window,
    // but a write carrying that older input is refused by the compositor.
    copyElsewhere("newer elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.focused(); }, 10000));
    rig.model.copyAgain();
    EXPECT_TRUE(rig.model.isError());
    EXPECT_EQ(rig.model.status(), copyFailure);
    EXPECT_EQ(paste("text/plain"), "newer elsewhere");
}

}  // namespace
}  // namespace pelk
