/*
 * Tests AppModel's copy path through ModelRig: copying an item's link to the pasteboard, a refused
 * write, an item off the share, copying again and revealing, the open panel, and AppFailure's
 * clipboard value. A parameterised table then feeds clipboard contents to openClipboardLink and
 * checks the status line, the error flag and whether one background job starts to resolve the
 * link.
 */
#include "tests/app/model/ModelRig.h"

#include "app/model/AppFailure.h"
#include "core/link/RichClipboard.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace pelk::test {
namespace {

const QString copied = QStringLiteral("Link copied. Paste it into Slack with Ctrl+V.");
const QString copyFailed = QStringLiteral("Couldn’t copy the link to the clipboard. Please try again.");
const QString nothingUsable = QStringLiteral("Copy a Pelk Link first, then try again.");

// The clipboard failure's message, its equality with the code-built value and equal hashes for
// equal values.
TEST(AppFailure, DescribesTheClipboardFailure) {
    EXPECT_STREQ(AppFailure::clipboard().what(),
                 "Couldn’t copy the link to the clipboard. Please try again.");
    EXPECT_EQ(AppFailure::clipboard(), AppFailure(AppFailure::Code::clipboard));
    EXPECT_EQ(std::hash<AppFailure>()(AppFailure::clipboard()),
              std::hash<AppFailure>()(AppFailure::clipboard()));
}

// After a copy the status, name and URL are set, one copiedNameChanged fires, and the pasteboard's
// plain-text type holds the link.
TEST(AppModelCopy, CopiesTheChosenItemsLink) {
    ModelRig rig;
    rig.mount();
    QSignalSpy nameChanged(rig.model.get(), &AppModel::copiedNameChanged);
    rig.model->copyItem(rig.file("Projects/Cut 3.mov"));

    const std::string url = ModelRig::link("Projects/Cut 3.mov").string();
    EXPECT_EQ(rig.model->status(), copied);
    EXPECT_FALSE(rig.model->isError());
    EXPECT_EQ(rig.model->copiedName(), QStringLiteral("Cut 3.mov"));
    EXPECT_EQ(rig.model->copiedURL(), QString::fromStdString(url));
    EXPECT_EQ(nameChanged.count(), 1);
    ASSERT_NE(rig.pasteboard.data(std::string(RichClipboard::plainTextType)), nullptr);
    EXPECT_EQ(*rig.pasteboard.data(std::string(RichClipboard::plainTextType)), url);
    EXPECT_TRUE(rig.model->mounted());  // copying ends with a refresh
}

// A refused write leaves the earlier name and URL in place and shows no window; copyAgain repeats
// the failure until writes are allowed, then copies the kept link.
TEST(AppModelCopy, FailedWriteKeepsThePreviousLink) {
    ModelRig rig;
    rig.mount();
    rig.model->copyItem(rig.file("Projects/Cut 3.mov"));
    rig.pasteboard.refuseWrites = true;
    rig.model->copyItem(rig.file("Projects/Other.wav"));

    EXPECT_EQ(rig.model->status(), copyFailed);
    EXPECT_TRUE(rig.model->isError());
    EXPECT_EQ(rig.model->copiedName(), QStringLiteral("Cut 3.mov"));
    EXPECT_EQ(rig.model->copiedURL(), QString::fromStdString(ModelRig::link("Projects/Cut 3.mov").string()));
    EXPECT_EQ(rig.windowShown, 0);

    rig.model->copyAgain();
    EXPECT_EQ(rig.model->status(), copyFailed);
    rig.pasteboard.refuseWrites = false;
    rig.model->copyAgain();
    EXPECT_EQ(rig.model->status(), copied);
    EXPECT_EQ(*rig.pasteboard.data(std::string(RichClipboard::plainTextType)),
              ModelRig::link("Projects/Cut 3.mov").string());
}

// A path off the share ends in the outsideShare message, with no name kept and nothing written.
TEST(AppModelCopy, ItemOffTheShareReportsTheLinkError) {
    ModelRig rig;
    rig.mount();
    rig.model->copyItem(Url::fromFilePath("/etc/hostname"));
    EXPECT_EQ(rig.model->status(), QString::fromUtf8(LinkError(LinkError::Code::outsideShare).what()));
    EXPECT_TRUE(rig.model->isError());
    EXPECT_FALSE(rig.model->copiedName());
    EXPECT_TRUE(rig.pasteboard.calls.empty());
}

TEST(AppModelCopy, CopyWorksWhileWaitingForTheMount) {
    ModelRig rig;
    // Connecting without a value leaves the model waiting; the mount added next is seen by the
    // copy before any tick, and the model stays busy.
    rig.model->connect(std::nullopt);
    rig.mount();  // seen by the copy, not yet by a tick
    rig.model->copyItem(rig.file("Projects/Cut 3.mov"));
    EXPECT_EQ(rig.model->status(), copied);
    EXPECT_TRUE(rig.model->busy());
}

// With nothing copied yet, copyAgain and openCopiedLink change no status and touch no pasteboard,
// alert or window.
TEST(AppModelCopy, NothingCopiedYetMeansCopyAgainAndRevealDoNothing) {
    ModelRig rig;
    QSignalSpy statusChanged(rig.model.get(), &AppModel::statusChanged);
    rig.model->copyAgain();
    rig.model->openCopiedLink();
    EXPECT_EQ(statusChanged.count(), 0);
    EXPECT_TRUE(rig.pasteboard.calls.empty());
    EXPECT_TRUE(rig.alert.shown.empty());
    EXPECT_EQ(rig.windowShown, 0);
}

TEST(AppModelCopy, RevealOpensTheCopiedLink) {
    ModelRig rig;
    rig.mount();
    rig.model->copyItem(rig.file("Projects/Cut 3.mov"));
    rig.model->openCopiedLink();
    // Revealing runs as a background job, finished here before its status is read.
    rig.dispatch.finishBackground();
    EXPECT_EQ(rig.model->status(), QStringLiteral("Revealed Cut 3.mov in the file manager."));
    EXPECT_EQ(rig.workspace.revealed, std::vector<std::string>{rig.file("Projects/Cut 3.mov").string()});
}

// Without a mount the panel opens with no directory and a cancel leaves a hint; once mounted it
// opens at the mount's root for a single file or folder, and choosing a folder copies its link.
TEST(AppModelCopy, ChooseItemOffersThePanelAtTheShare) {
    ModelRig rig;
    rig.model->chooseItem();
    ASSERT_EQ(rig.panel.shown.size(), 1u);
    EXPECT_FALSE(rig.panel.shown[0].directory);
    rig.panel.finish(std::nullopt);
    EXPECT_EQ(rig.model->status(), QStringLiteral("Choose a NAS item to copy your first link."));

    rig.mount();
    rig.model->chooseItem();
    const OpenPanelRequest& request = rig.panel.shown.at(1);
    EXPECT_EQ(request.title, QStringLiteral("Choose an item on PELK-NAS-1"));
    EXPECT_EQ(request.prompt, QStringLiteral("Copy Pelk Link"));
    EXPECT_TRUE(request.canChooseFiles && request.canChooseDirectories);
    EXPECT_FALSE(request.allowsMultipleSelection);
    ASSERT_TRUE(request.directory);
    EXPECT_EQ(request.directory->string(), rig.mounts.list.front().root.string());

    rig.panel.finish(rig.file("Projects"));
    EXPECT_EQ(rig.model->copiedName(), QStringLiteral("Projects"));
}

struct ClipboardCase {
    const char* name;
    std::optional<QString> url;
    std::optional<QString> plain;
    // nullopt in url or plain means the clipboard has no data of that type.
    QString expectedStatus;  // right after openClipboardLink
};

void PrintTo(const ClipboardCase& c, std::ostream* out) {
    *out << c.name;
}

const QString linkText = QString::fromStdString(ModelRig::link("Projects/Cut 3.mov").string());
const QString finding = QStringLiteral("Finding Cut 3.mov…");
const QString tooLong = QString::fromUtf8(LinkError(LinkError::Code::tooLong).what());
const QString invalidLink = QString::fromUtf8(LinkError(LinkError::Code::invalidLink).what());

// Whitespace-only text, including a no-break space, counts as nothing usable; 2 MiB of spaces with
// one 'a' at offset 1024 is an invalid link; 512 Ki repeats of "word " are nothing usable; a link
// followed by 4 MiB of 'x' is too long; a URL-type entry wins over plain text.
const ClipboardCase clipboardCases[] = {
    {"Empty", std::nullopt, std::nullopt, nothingUsable},
    {"EmptyText", std::nullopt, QString(), nothingUsable},
    {"Whitespace", std::nullopt, QStringLiteral("  \n\t \u00a0\r\n"), nothingUsable},
    {"MegabytesOfWhitespaceAroundAWord", std::nullopt,
     QString(2 * 1024 * 1024, QLatin1Char(' ')).replace(1024, 1, QLatin1Char('a')), invalidLink},
    {"MegabytesOfWords", std::nullopt, QStringLiteral("word ").repeated(512 * 1024), nothingUsable},
    {"MegabytesOfALink", std::nullopt, linkText + QString(4 * 1024 * 1024, QLatin1Char('x')), tooLong},
    {"TextThatIsNoURL", std::nullopt, QStringLiteral("see the cut in Projects"), nothingUsable},
    {"WebAddress", std::nullopt, QStringLiteral("https://example.com/a?b=c"), invalidLink},
    {"LinkAsPlainText", std::nullopt, linkText, finding},
    {"LinkWithSurroundingNewlines", std::nullopt, QStringLiteral("\n  ") + linkText + QStringLiteral(" \n"),
     finding},
    {"URLTypeComesFirst", linkText, QStringLiteral("https://example.com"), finding},
};

class OpenClipboardLink : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(OpenClipboardLink, EndsInTheStatusLine) {
    ModelRig rig;
    rig.mount();
    rig.clipboard.url = GetParam().url;
    rig.clipboard.plain = GetParam().plain;
    rig.model->openClipboardLink();
    EXPECT_EQ(rig.model->status(), GetParam().expectedStatus);
    // Only cases expecting the finding status resolve: no error and exactly one background job;
    // every other case must be an error and start no job.
    const bool resolving = GetParam().expectedStatus == finding;
    EXPECT_EQ(rig.model->isError(), !resolving);
    EXPECT_EQ(rig.dispatch.backgroundJobs(), resolving ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenClipboardLink, ::testing::ValuesIn(clipboardCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelk::test
