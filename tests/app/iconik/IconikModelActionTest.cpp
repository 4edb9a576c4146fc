// Open, copy and share one file of the share, pending actions and sign-out, against the fake iconik
// service.
#include "tests/app/iconik/IconikModelRig.h"

#include "core/iconik/IconikStatusMessage.h"
#include "core/link/LinkError.h"
#include "core/link/RichClipboard.h"

namespace pelk::test {
namespace {

using Statuses = std::vector<std::string>;
using Kind = IconikAction::Kind;

// Status lines expected from the model in order: lookup, copy, refused clipboard, the share step,
// share creation and a busy refusal. shareURL is what the fake returns when a share is created.
const std::string finding = "Finding clip.mov in iconik…";
const std::string copied = "Copied clip.mov. Paste the link into Slack with Ctrl+V.";
const std::string copyFailed = "The link is ready but couldn’t be copied. Choose Copy again.";
const std::string shareOptions = "Check the asset and choose how to share it, then Create & Copy Link.";
const std::string creating = "Creating the external share link…";
const std::string busyText = "Finish the current iconik action first.";
const std::string shareURL = "https://share.example/s/abc";

// Builds the URL form of an action, which handle() parses. The path defaults to clipPath.
QString actionURL(Kind kind, const std::string& path = clipPath) {
    return QString::fromStdString(IconikAction(kind, path).url().string());
}

class IconikModelActionTest : public IconikModelRig {
  protected:
    // Indexes assetA, makes the share POST answer 201 with shareURL, and brings the model to
    // ready. Each window request is logged as "(window)" in statuses_, so the expected lists show
    // where the window was raised.
    void readyWithShare() {
        indexed(assetA);
        fake_.answer(
            "POST", sharePath(assetA),
            FakeAnswer::json(201, QByteArray::fromStdString(nlohmann::json{{"url", shareURL}}.dump())));
        ready();
        model_->setShowWindow([this] {
            ++windowShown_;
            statuses_.push_back("(window)");
        });
    }
    // Returns the plain-text flavour on the fake pasteboard, or "(none)" if it holds none.
    std::string clipboardText() const {
        const std::string* text = pasteboard_.data(std::string(RichClipboard::plainTextType));
        return text ? *text : "(none)";
    }
    int windowShown_ = 0;
};

TEST_F(IconikModelActionTest, OpenAndCopyAFile) {
    struct Case {
        const char* name;
        Kind kind;
        bool browserAccepts;
        bool pasteboardAccepts;
        bool indexed;
        Statuses statuses;
        bool isError;
        std::vector<std::string> opened;
        std::string clipboard;
    };
    // The asset's web page: the webAsset prefix followed by the asset id.
    const std::string page = webAsset + assetA;
    // Every case expects the window first, then the lookup status, then the outcome. A refused
    // open or copy is an error but keeps the selection. An unindexed file ends with the client's
    // own lookup message.
    const std::vector<Case> cases = {
        {"open",
         Kind::open,
         true,
         true,
         true,
         {"(window)", finding, "Opened clip.mov in iconik."},
         false,
         {page},
         "(none)"},
        {"open refused by the desktop",
         Kind::open,
         false,
         true,
         true,
         {"(window)", finding, "Couldn’t open iconik in your browser."},
         true,
         {page},
         "(none)"},
        {"copy", Kind::copy, true, true, true, {"(window)", finding, copied}, false, {}, page},
        {"copy refused by the clipboard",
         Kind::copy,
         true,
         false,
         true,
         {"(window)", finding, copyFailed},
         true,
         {},
         "(none)"},
        {"not in iconik",
         Kind::copy,
         true,
         true,
         false,
         {"(window)", finding, "(lookup message)"},
         true,
         {},
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh model, which the reset at the end of the loop discards.
        readyWithShare();
        if (!c.indexed) {
            // An empty storage page makes the lookup find nothing.
            fake_.answer("GET", storagePath(storage1),
                         FakeAnswer::json(200, pageOf(nlohmann::json::array())));
        }
        workspace_.acceptsOpen = c.browserAccepts;
        workspace_.opened.clear();
        pasteboard_.refuseWrites = !c.pasteboardAccepts;
        pasteboard_.items.clear();

        model_->handle(actionURL(c.kind));
        settle();
        Statuses expected = c.statuses;
        // The lookup message comes from the client, so only its position is checked, by copying
        // the actual last status into the expectation.
        if (!c.indexed) expected.back() = statuses_.back();  // the client's own lookup message
        EXPECT_EQ(statuses_, expected);
        EXPECT_EQ(model_->isError(), c.isError);
        EXPECT_EQ(workspace_.opened, c.opened);
        EXPECT_EQ(clipboardText(), c.clipboard);
        EXPECT_EQ(model_->selectedName(), QStringLiteral("clip.mov"));
        EXPECT_EQ(model_->selectedPath(), QString::fromStdString(clipPath));
        EXPECT_EQ(model_->assetID().has_value(), c.indexed);
        // The link is kept for Copy again even when the clipboard refused it.
        EXPECT_EQ(model_->copiedURL().has_value(), c.kind == Kind::copy && c.indexed);
        model_.reset();
    }
}

// The fake closes the connection without answering. The status shows the network layer's
// "Connection closed", and nothing is opened.
TEST_F(IconikModelActionTest, ALostConnectionIsReportedInTheNetworkStacksWords) {
    readyWithShare();
    FakeAnswer hangUp;
    hangUp.hangUp = true;
    fake_.answer("GET", storagePath(storage1), hangUp);
    model_->run(IconikAction(Kind::open, clipPath));
    settle();
    EXPECT_TRUE(model_->isError());
    EXPECT_EQ(model_->status(), QStringLiteral("Connection closed"));
    EXPECT_TRUE(workspace_.opened.empty());
}

TEST_F(IconikModelActionTest, CopyAgainRetriesWithoutANewRequest) {
    readyWithShare();
    pasteboard_.refuseWrites = true;
    model_->handle(actionURL(Kind::copy));
    settle();
    EXPECT_EQ(model_->status().toStdString(), copyFailed);
    // The request count is recorded here so the later copies can be shown to make no new request.
    const std::size_t requests = fake_.requests().size();

    // While the clipboard still refuses, the status and the error flag stay as they were.
    model_->copyAgain();
    EXPECT_EQ(model_->status().toStdString(), copyFailed);
    EXPECT_TRUE(model_->isError());
    pasteboard_.refuseWrites = false;
    model_->copyAgain();
    EXPECT_EQ(model_->status().toStdString(), copied);
    EXPECT_FALSE(model_->isError());
    EXPECT_EQ(clipboardText(), webAsset + assetA);
    // The HTML flavour is written too, built from the URL and the file name.
    EXPECT_EQ(*pasteboard_.data("text/html"), RichClipboard::html(webAsset + assetA, "clip.mov"));
    EXPECT_EQ(fake_.requests().size(), requests);

    // "View asset" opens the page without a word in the status line.
    model_->openAsset();
    EXPECT_EQ(workspace_.opened, std::vector<std::string>{webAsset + assetA});
    EXPECT_EQ(model_->status().toStdString(), copied);
}

// Options set before any share exist are reset to the defaults when the share step arrives: 7
// days, no downloads, empty password. A createShare with nothing selected sends nothing.
TEST_F(IconikModelActionTest, ShareResetsTheOptionsAndTakesThemWhenChosen) {
    readyWithShare();
    model_->setDays(12);
    model_->setOriginalDownload(true);
    model_->setProxyDownload(true);
    model_->setPassword(QStringLiteral("old"));
    model_->createShare();  // nothing to share yet
    EXPECT_TRUE(fake_.requests().empty());

    model_->handle(actionURL(Kind::share));
    settle();
    EXPECT_EQ(statuses_, (Statuses{"(window)", finding, shareOptions}));
    EXPECT_TRUE(model_->shareReady());
    EXPECT_EQ(model_->days(), 7);
    EXPECT_FALSE(model_->originalDownload());
    EXPECT_FALSE(model_->proxyDownload());
    EXPECT_TRUE(model_->password().isEmpty());

    model_->setDays(3);
    model_->setProxyDownload(true);
    model_->setPassword(QStringLiteral("s3cret"));
    // The options are taken when createShare is called. The later edits (30 days, "changed") do
    // not reach the POST body, which holds "s3cret" with proxy download on and original download
    // off. The cancel is ignored because canCancel is false.
    model_->createShare();
    EXPECT_TRUE(model_->busy());
    EXPECT_FALSE(model_->canCancel());
    model_->cancel();  // a share request is never abandoned
    model_->setDays(30);
    model_->setPassword(QStringLiteral("changed"));
    settle();

    EXPECT_EQ(statuses_, (Statuses{"(window)", finding, shareOptions, creating, copied}));
    const auto posts = fake_.requestsTo(sharePath(assetA));
    ASSERT_EQ(posts.size(), 1u);
    const nlohmann::json body = nlohmann::json::parse(posts[0].body.toStdString());
    EXPECT_EQ(body["password"], "s3cret");
    EXPECT_EQ(body["allow_download_proxy"], true);
    EXPECT_EQ(body["allow_download"], false);
    // After success the share step is closed and the password is cleared.
    EXPECT_FALSE(model_->shareReady());
    EXPECT_TRUE(model_->password().isEmpty());
    EXPECT_EQ(model_->copiedURL()->string(), shareURL);
    EXPECT_EQ(clipboardText(), shareURL);
}

// Three cases. A changed asset sends no POST. A 500 leaves the generic status text and keeps no
// URL. A refused clipboard keeps the URL, so Copy again succeeds without a second POST.
TEST_F(IconikModelActionTest, ShareFailures) {
    struct Case {
        const char* name;
        bool assetChanged;
        int shareStatus;
        bool pasteboardAccepts;
        std::string message;
        std::size_t posts;
        bool copiedURL;
    };
    const std::vector<Case> cases = {
        {"asset changed", true, 201, true,
         "The matching asset changed. Select the file again before sharing.", 0, false},
        {"server error", false, 500, true, IconikStatusMessage::message(500, "POST"), 1, false},
        {"clipboard refuses", false, 201, false, copyFailed, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readyWithShare();
        model_->handle(actionURL(Kind::share));
        settle();
        // Re-indexing with assetB makes the file match a different asset, so createShare stops
        // before posting.
        if (c.assetChanged) indexed(assetB);
        if (c.shareStatus != 201)
            fake_.answer("POST", sharePath(assetA), FakeAnswer::json(c.shareStatus, "{}"));
        pasteboard_.refuseWrites = !c.pasteboardAccepts;
        // Counting from here isolates this createShare's posts from those made in setup.
        const std::size_t before = fake_.requestsTo(sharePath(assetA)).size();
        model_->createShare();
        settle();
        EXPECT_EQ(model_->status().toStdString(), c.message);
        EXPECT_TRUE(model_->isError());
        EXPECT_EQ(fake_.requestsTo(sharePath(assetA)).size() - before, c.posts);
        EXPECT_EQ(model_->copiedURL().has_value(), c.copiedURL);
        if (c.copiedURL) {
            pasteboard_.refuseWrites = false;
            model_->copyAgain();
            EXPECT_EQ(model_->status().toStdString(), copied);
            EXPECT_EQ(clipboardText(), shareURL);
            EXPECT_EQ(fake_.requestsTo(sharePath(assetA)).size() - before, c.posts);
        }
        model_.reset();
        pasteboard_.refuseWrites = false;
    }
}

// Sign-out clears the selection, the share step and the copied link, and deletes the stored
// tokens. The NAS mapping survives, both in the model and in storage.
TEST_F(IconikModelActionTest, SignOutForgetsTheActionButKeepsTheMapping) {
    readyWithShare();
    model_->handle(actionURL(Kind::share));
    settle();
    model_->run(IconikAction(Kind::copy, clipPath));
    settle();
    ASSERT_TRUE(model_->copiedURL());

    model_->signOut();
    ASSERT_TRUE(spinUntil([this] { return !model_->signedIn(); }));
    EXPECT_EQ(model_->status().toStdString(), "Signed out of iconik on this computer.");
    EXPECT_FALSE(model_->isError());
    EXPECT_FALSE(model_->assetID());
    EXPECT_FALSE(model_->shareReady());
    EXPECT_FALSE(model_->copiedURL());
    EXPECT_FALSE(store_.stored);
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
    EXPECT_FALSE(storedMapping().isEmpty());

    // A keyring that refuses is reported, and the sign-in is not shown as gone.
    store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
    store_.deleteFailure = "Couldn’t remove iconik sign-in from the keyring (-25293).";
    // Rebuilding and loading the model makes it sign in from the stored tokens before signOut
    // meets the failing delete.
    model_.reset();
    create();
    model_->load();
    ASSERT_TRUE(spinUntil([this] { return model_->signedIn(); }));
    model_->signOut();
    ASSERT_TRUE(spinUntil([this] { return model_->isError(); }));
    EXPECT_EQ(model_->status().toStdString(), store_.deleteFailure);
}

TEST_F(IconikModelActionTest, PendingActionWaitsForSignInAndMapping) {
    indexed(assetA);
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    create();
    int shown = 0;
    model_->setShowWindow([&] { ++shown; });

    // Before sign-in, the action is kept as pending and the window is raised. The next well-formed
    // action replaces it.
    model_->handle(actionURL(Kind::open, "Projects/first.mov"));
    EXPECT_EQ(model_->status().toStdString(),
              "Sign in to iconik, verify the NAS mapping, then choose Continue.");
    EXPECT_FALSE(model_->isError());
    model_->handle(actionURL(Kind::copy));
    EXPECT_EQ(*model_->pending(), IconikAction(Kind::copy, clipPath));
    // A URL with no path is an error, but the pending action is kept.
    model_->handle(QStringLiteral("pelklink://iconik?v=1&action=copy"));
    EXPECT_TRUE(model_->isError());
    EXPECT_EQ(*model_->pending(), IconikAction(Kind::copy, clipPath));
    // Each of the three handle calls raised the window, including the malformed one.
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(fake_.requests().empty());

    fake_.answer(
        "POST", QStringLiteral("/API/auth/v1/oauth/token/"),
        FakeAnswer::json(
            200, R"({"access_token":"A1","refresh_token":"R1","expires_in":3600,"token_type":"bearer"})"));
    model_->signIn();
    settle();
    ASSERT_TRUE(model_->signedIn()) << model_->status().toStdString();
    EXPECT_TRUE(model_->hasPending());
    // Signed in but without a verified mapping, the pending action still waits.
    model_->continuePending();
    EXPECT_EQ(model_->status().toStdString(), "Verify the NAS mapping, then choose Continue.");
    EXPECT_TRUE(model_->hasPending());

    // Verifying against the assetA sample uses the asset and files answers set up at the start.
    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->setSamplePath(QString::fromStdString(clipPath));
    model_->verifyMapping();
    settle();
    // Cleared so that only the statuses of the continued action are compared.
    statuses_.clear();
    model_->continuePending();
    settle();
    EXPECT_EQ(statuses_, (Statuses{finding, copied}));
    EXPECT_FALSE(model_->hasPending());
    EXPECT_EQ(clipboardText(), webAsset + assetA);
}

TEST_F(IconikModelActionTest, AnActionWhileBusyIsRefusedAndNotKept) {
    readyWithShare();
    // frozen() keeps the lookup request open, so the model stays busy.
    fake_.answer("GET", storagePath(storage1), frozen());
    model_->run(IconikAction(Kind::open, clipPath));
    ASSERT_TRUE(model_->busy());
    // An action arriving while busy is refused with an error and is not kept as pending.
    model_->handle(actionURL(Kind::copy, "Projects/other.mov"));
    EXPECT_EQ(model_->status().toStdString(), busyText);
    EXPECT_TRUE(model_->isError());
    EXPECT_FALSE(model_->hasPending());
    EXPECT_TRUE(model_->busy());
    model_->copyAgain();  // nothing copied yet: nothing happens
    EXPECT_EQ(model_->status().toStdString(), busyText);
    model_->cancel();
    EXPECT_EQ(model_->status().toStdString(), "Cancelled.");
    EXPECT_FALSE(model_->shareReady());
    // The abandoned request is dropped at once, and the late end of its task changes nothing.
    EXPECT_TRUE(spinUntil([this] { return fake_.openConnections() == 0; }));
    // With a predicate that is never true, this just runs the event loop until its limit of 50,
    // giving any late completion time to land.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(model_->status().toStdString(), "Cancelled.");
    EXPECT_TRUE(workspace_.opened.empty());
}

TEST_F(IconikModelActionTest, ChooseAFileOnTheShare) {
    // The panel opens at /mnt/pelk, the mount of the second listed share, not at the first mount.
    const Url root = Url::fromFilePath("/mnt/pelk", true);
    mounts_.list = {ShareMount(Url::fromFilePath("/mnt/elsewhere", true), "//other/share"),
                    ShareMount(root, "//pelk-nas/PELK-NAS-1")};
    readyWithShare();

    model_->chooseFile(Kind::copy);
    ASSERT_EQ(panel_.shown.size(), 1u);
    const OpenPanelRequest& request = panel_.shown[0];
    EXPECT_EQ(request.title, QStringLiteral("Choose an indexed NAS file"));
    EXPECT_TRUE(request.canChooseFiles);
    EXPECT_FALSE(request.canChooseDirectories);
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_EQ(request.directory->string(), root.string());

    // A file outside the share is rejected with the outsideShare text, before any request is sent.
    panel_.finish(Url::fromFilePath("/home/me/clip.mov"));
    EXPECT_EQ(model_->status().toStdString(), LinkError(LinkError::Code::outsideShare).what());
    EXPECT_TRUE(model_->isError());
    EXPECT_TRUE(fake_.requests().empty());

    model_->chooseFile(Kind::copy);
    // A cancelled panel does nothing and sends no request.
    panel_.finish(std::nullopt);
    EXPECT_TRUE(fake_.requests().empty());

    model_->chooseFile(Kind::copy);
    panel_.finish(Url::fromFilePath("/mnt/pelk/" + clipPath));
    settle();
    EXPECT_EQ(model_->status().toStdString(), copied);

    // With no mounts known, the panel gets no starting directory.
    mounts_.list.clear();
    model_->chooseFile(Kind::open);
    EXPECT_FALSE(panel_.shown.back().directory);
}

}  // namespace
}  // namespace pelk::test
