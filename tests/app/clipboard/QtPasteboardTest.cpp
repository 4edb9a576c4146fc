// The clipboard for real: a private X server, the link written through Qt's xcb platform, and every
// type read back by another X client while this process serves the selection from its event loop.
#include "app/platform/QtPasteboard.h"
#include "core/link/PelkLink.h"
#include "core/link/RichClipboard.h"
#include "core/link/RtfDocument.h"
#include "tests/support/Process.h"
#include "tests/support/XvfbServer.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

using pelk::PelkLink;
using pelk::QtPasteboard;
using pelk::RichClipboard;
using pelk::RtfDocument;
using pelk::Url;
using pelk::test::ProcessResult;
using pelk::test::XvfbServer;

namespace {

class QtPasteboardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new XvfbServer;
        if (!server->start()) return;
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "clipboard";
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

    // Runs a program while this thread keeps serving the clipboard.
    static ProcessResult runServing(std::vector<std::string> argv, std::string input = {}) {
        auto running = std::async(std::launch::async, [argv = std::move(argv), input = std::move(input)] {
            return pelk::test::run(argv, input, {}, 20);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        return running.get();
    }

    static std::string read(const std::string& type) {
        ProcessResult result = runServing({"xclip", "-o", "-selection", "clipboard", "-t", type});
        EXPECT_EQ(result.status, 0) << type << ": " << result.err;
        return result.out;
    }

    // Another X client that takes the clipboard with `text`; its process id.
    static pid_t startOwning(const std::string& text) {
        int in[2];
        if (pipe(in) != 0) return -1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            close(in[0]);
            close(in[1]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("xclip", "xclip", "-i", "-quiet", "-selection", "clipboard", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        if (pid > 0 && write(in[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) pid = -1;
        close(in[1]);
        return pid;
    }

    static inline XvfbServer* server = nullptr;
    static inline QGuiApplication* app = nullptr;
};

TEST_F(QtPasteboardTest, EveryTypeReadsBackFromAnotherClient) {
    const Url url = PelkLink("Projects/Tom & Jerry/Café cut.mov").url();
    const std::string name = "Café – Ünïcode 🎬 {x}\\y <it's> & \"so\"";
    QtPasteboard pasteboard;
    ASSERT_TRUE(RichClipboard::write(url, name, pasteboard));

    const std::string rtf = RtfDocument::hyperlink(name, url.string()).value();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"text/html", RichClipboard::html(url.string(), name)},
        {"text/rtf", rtf},
        {"text/richtext", rtf},
        {"text/uri-list", url.string() + "\r\n"},
        {"text/plain", url.string()},
        {"UTF8_STRING", url.string()},
    };
    std::string targets = read("TARGETS");
    for (const auto& [type, data] : expected) {
        EXPECT_NE(targets.find(type + "\n"), std::string::npos) << type << " not in\n" << targets;
        EXPECT_EQ(read(type), data) << type;
    }
}

TEST_F(QtPasteboardTest, NameThatCannotBeWrittenLeavesTheClipboardAsItWas) {
    const Url first = PelkLink("first.mov").url();
    QtPasteboard pasteboard;
    ASSERT_TRUE(RichClipboard::write(first, "first.mov", pasteboard));
    EXPECT_FALSE(RichClipboard::write(PelkLink("second").url(), "bad \xff name", pasteboard));
    EXPECT_EQ(read("text/plain"), first.string());
    EXPECT_EQ(read("text/html"), RichClipboard::html(first.string(), "first.mov"));
}

TEST_F(QtPasteboardTest, WritesAgainAfterAnotherClientTookTheClipboard) {
    QtPasteboard pasteboard;
    ASSERT_TRUE(RichClipboard::write(PelkLink("mine.mov").url(), "mine.mov", pasteboard));

    // xclip -quiet owns the clipboard in the foreground until someone else takes it. Started from this
    // thread while nothing else runs, so that it holds none of the readers' pipes open.
    pid_t other = startOwning("someone else");
    ASSERT_GT(other, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return read("UTF8_STRING") == "someone else"; }, 10000));

    const Url again = PelkLink("again.mov").url();
    EXPECT_TRUE(RichClipboard::write(again, "again.mov", pasteboard));
    EXPECT_EQ(read("text/plain"), again.string());
    // Losing the clipboard ends the other client.
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitpid(other, nullptr, WNOHANG) == other; }, 10000));
}

TEST_F(QtPasteboardTest, ClipboardThatCannotTakeTheItemAnswersFalse) {
    // X11 has no find buffer: Qt drops the data, and the write must say so.
    QtPasteboard findBuffer(QClipboard::FindBuffer);
    EXPECT_FALSE(RichClipboard::write(PelkLink("a.mov").url(), "a.mov", findBuffer));

    QtPasteboard selection(QClipboard::Selection);
    EXPECT_TRUE(RichClipboard::write(PelkLink("b.mov").url(), "b.mov", selection));
    ProcessResult primary = runServing({"xclip", "-o", "-selection", "primary", "-t", "text/plain"});
    EXPECT_EQ(primary.out, PelkLink("b.mov").url().string());
}

}  // namespace
