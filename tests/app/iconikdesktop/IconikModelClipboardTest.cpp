// The iconik model's copy on the real clipboard: a private X server, the link written through Qt's
// xcb platform and read back by another X client while this process serves the selection.
#include "app/platform/QtPasteboard.h"
#include "core/link/RichClipboard.h"
#include "tests/app/iconik/IconikModelRig.h"
#include "tests/support/Process.h"
#include "tests/support/XvfbServer.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdlib>
#include <future>

namespace pelk::test {
namespace {

// One Xvfb server and one QGuiApplication on xcb serve the whole suite; store_, fake_,
// storeMapping and the other services come from IconikModelRig.
class IconikModelClipboardTest : public IconikModelRig {
  protected:
    static void SetUpTestSuite() {
        server = new XvfbServer;
        // If Xvfb does not start, app stays null and SetUp fails each test with the server's
        // error.
        if (!server->start()) return;
        // DISPLAY and the platform must be set before QGuiApplication is constructed, because it
        // opens the display in its constructor.
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // argc and argv are static because QGuiApplication keeps referring to them for as long as
        // it lives.
        static int argc = 1;
        static char name[] = "iconikdesktop";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }

    static void TearDownTestSuite() {
        // The application goes before its display.
        delete app;
        app = nullptr;
        delete server;
        server = nullptr;
    }

    void SetUp() override { ASSERT_NE(app, nullptr) << server->error(); }

    // Reads one type of the clipboard while this thread keeps serving it.
    static std::string read(const std::string& type) {
        // xclip runs on another thread because this process owns the selection: qWaitFor keeps the
        // main thread answering xclip's requests, where a blocking get() would leave both waiting.
        auto running = std::async(std::launch::async, [type] {
            return run({"xclip", "-o", "-selection", "clipboard", "-t", type}, {}, {}, 20);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        const ProcessResult result = running.get();
        EXPECT_EQ(result.status, 0) << type << ": " << result.err;
        return result.out;
    }

    static inline XvfbServer* server = nullptr;
    static inline QGuiApplication* app = nullptr;
};

// The ampersand and accented letter must survive into all three forms, and text/uri-list ends its
// line with CRLF, as that format requires.
TEST_F(IconikModelClipboardTest, CopiedAssetLinkReadsBackFromAnotherClient) {
    QtPasteboard clipboard;
    storeMapping(mappingOf(storage1));
    store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
    indexed(assetA, "Projects/Tom & Jerry/Café cut.mov");
    IconikModel::Options options;
    options.origin = fake_.origin();
    options.openBrowser = [](const QUrl&) { return false; };
    IconikModel model(
        IconikModel::Services{http_, store_, scheduler_, mounts_, workspace_, panel_, clipboard}, options);
    model.load();
    ASSERT_TRUE(spinUntil([&] { return model.signedIn(); }));

    model.run(IconikAction(IconikAction::Kind::copy, "Projects/Tom & Jerry/Café cut.mov"));
    ASSERT_TRUE(spinUntil([&] { return !model.busy(); }));
    ASSERT_EQ(model.status(), QStringLiteral("Copied Café cut.mov. Paste the link into Slack with Ctrl+V."));

    const std::string page = webAsset + assetA;
    EXPECT_EQ(read("text/html"), RichClipboard::html(page, "Café cut.mov"));
    EXPECT_EQ(read("text/plain"), page);
    EXPECT_EQ(read("text/uri-list"), page + "\r\n");
}

}  // namespace
}  // namespace pelk::test
