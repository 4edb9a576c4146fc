// Sign-in, the operation runner and the verification of the NAS mapping, against the fake iconik
// service.
#include "tests/app/iconik/IconikModelRig.h"

#include "core/link/LinkError.h"
#include "core/link/Url.h"

#include <QSignalSpy>

namespace pelk::test {
namespace {

using Statuses = std::vector<std::string>;

// Expected status texts. Tests compare statuses_, which holds every status the model announced in
// order, against sequences of these.
const std::string signingIn = "Finish signing in in your browser…";
const std::string connected = "Connected to iconik. Verify the NAS mapping to continue.";
const std::string checking = "Checking the sample asset’s original file paths…";
const std::string verified = "NAS mapping verified. You can now use the iconik commands in Files.";
const std::string ambiguous =
    "Multiple storages contain this path. Select the NAS storage below to verify it.";
const std::string noMatch =
    "No indexed file matches the complete NAS path. Check the asset’s Files tab and NAS path; the mapping "
    "has not been changed.";
const std::string wrongAsset = "The NAS lookup did not return the expected asset. Mapping not saved.";
// The status set for a sample asset URL that the model refuses before it sends any request.
const std::string badSample = "Paste an ordinary https://app.iconik.io/asset/… URL.";
// The fake's token endpoint. Answering it with tokenAnswer() lets a sign-in complete its code
// exchange.
const QString tokenPath = QStringLiteral("/API/auth/v1/oauth/token/");

// A complete token response with both tokens, a lifetime and a bearer type.
QByteArray tokenAnswer() {
    return R"({"access_token":"A1","refresh_token":"R1","expires_in":3600,"token_type":"bearer"})";
}

using IconikModelMappingTest = IconikModelRig;

// Construction alone neither signs in nor contacts the fake. The sample asset field starts with
// the web asset prefix and the sample path starts non-empty.
TEST_F(IconikModelMappingTest, StartsWithTheInitialValuesAndNoMapping) {
    create();
    const IconikModel& m = *model_;
    EXPECT_FALSE(m.signedIn());
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(m.status(), QStringLiteral("Connect your iconik account to open and share indexed NAS files."));
    EXPECT_FALSE(m.isError());
    EXPECT_FALSE(m.mapping());
    EXPECT_TRUE(m.mappingDetails().isEmpty());
    EXPECT_TRUE(m.candidates().empty());
    EXPECT_TRUE(m.sampleAsset().startsWith(QString::fromStdString(webAsset)));
    EXPECT_FALSE(m.samplePath().isEmpty());
    EXPECT_TRUE(m.selectedName().isEmpty());
    EXPECT_FALSE(m.assetID());
    EXPECT_FALSE(m.shareReady());
    EXPECT_EQ(m.days(), 7);
    EXPECT_FALSE(m.originalDownload());
    EXPECT_FALSE(m.proxyDownload());
    EXPECT_TRUE(m.password().isEmpty());
    EXPECT_FALSE(m.copiedURL());
    EXPECT_FALSE(m.selectedPath());
    EXPECT_FALSE(m.hasPending());
    EXPECT_FALSE(m.canCancel());
    EXPECT_TRUE(fake_.requests().empty());
}

// The whole path in one test. Sign-in opens the browser once and the rig answers the callback.
// Verification then reads the asset and its files, finds the one storage holding clipPath, and
// confirms it through indexed()'s storage listing.
TEST_F(IconikModelMappingTest, SignInThenAUniqueVerificationStoresTheMapping) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer()));
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    indexed(assetA);
    create();
    // busyChanged fires on each change. Sign-in and verification each go busy and then idle, which
    // gives the count of 4 checked below.
    QSignalSpy busy(model_.get(), &IconikModel::busyChanged);

    model_->signIn();
    // The operation runs asynchronously, so the model is busy and cancellable as soon as signIn()
    // returns. settle() waits it out.
    EXPECT_TRUE(model_->busy());
    EXPECT_TRUE(model_->canCancel());
    settle();
    EXPECT_TRUE(model_->signedIn());
    EXPECT_EQ(browserOpened_, 1);

    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->setSamplePath(QString::fromStdString(clipPath));
    model_->verifyMapping();
    settle();
    // Sign-in and verification each show one in-progress status and then one outcome status.
    EXPECT_EQ(statuses_, (Statuses{signingIn, connected, checking, verified}));
    EXPECT_FALSE(model_->isError());
    EXPECT_EQ(busy.count(), 4);
    ASSERT_TRUE(model_->mapping());
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
    // Each details entry is "Storage: <id> · <status>" followed by the full path, which is the
    // root joined to the directory and the file name.
    EXPECT_EQ(model_->mappingDetails().toStdString(),
              "Storage: " + storage1 + " · CLOSED\n/media/PELK-NAS-1/Projects/Show/clip.mov");
    // The verified mapping is persisted as JSON in QSettings under IconikModel::mappingKey.
    EXPECT_EQ(IconikMapping::fromJson(nlohmann::json::parse(storedMapping().toStdString())),
              mappingOf(storage1));

    // A new start reads it back.
    model_.reset();
    // The new model picks up the stored mapping at construction, without calling load().
    create();
    ASSERT_TRUE(model_->mapping());
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
}

// Each case stores an old mapping, signs in, and verifies a sample path against the sample asset's
// files. The outcome fixes the status sequence, the error flag, the candidate count, and which
// mapping is held and stored.
TEST_F(IconikModelMappingTest, VerificationOutcomes) {
    // Places clipPath under the given root, so files differ only in storage and root.
    const auto file = [](const std::string& asset, const std::string& storage, const std::string& root) {
        return fileOf(asset, storage, clipPath, root);
    };
    struct Case {
        const char* name;
        std::string samplePath;
        nlohmann::json files;     // the sample asset's files
        std::string lookupAsset;  // the asset the storage listing names
        Statuses statuses;
        bool isError;
        std::optional<IconikMapping> mapping;  // stored and set afterwards; the old one otherwise
        // How many mappings the model offers to choose from. In these cases it is nonzero only
        // when two storages hold the path.
        std::size_t candidates;
    };
    // An old mapping with an empty root, so any case that keeps it can be told apart from a fresh
    // storage-1 mapping.
    const IconikMapping old("7c7c7c7c-5e4f-4a3b-2c1d-0e9f8a7b6c5d", "", false);
    // The mount cases rely on the /mnt/pelk entry that the loop puts in mounts_ and on a
    // /Volumes/<share> prefix being removed. Two identical files collapse into one mapping. A
    // second storage under /proxy makes the result ambiguous. In the wrong-asset case, storage 1's
    // listing names assetB, so nothing is saved.
    const std::vector<Case> cases = {
        {"unique",
         clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, verified},
         false,
         mappingOf(storage1),
         0},
        {"mac mount prefix removed",
         "/Volumes/PELK-NAS-1/" + clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, verified},
         false,
         mappingOf(storage1),
         0},
        {"linux mount point removed",
         "/mnt/pelk/" + clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, verified},
         false,
         mappingOf(storage1),
         0},
        {"surrounding spaces trimmed",
         "  " + clipPath + "\n",
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, verified},
         false,
         mappingOf(storage1),
         0},
        {"two files, one mapping",
         clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1"), file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, verified},
         false,
         mappingOf(storage1),
         0},
        {"ambiguous",
         clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1"), file(assetA, storage2, "/proxy")},
         assetA,
         {checking, ambiguous},
         false,
         std::nullopt,
         2},
        {"no match",
         "Projects/Other/clip.mov",
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, noMatch},
         true,
         std::nullopt,
         0},
        {"wrong asset keeps the old mapping",
         clipPath,
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetB,
         {checking, wrongAsset},
         true,
         std::nullopt,
         0},
        {"invalid path",
         "Projects/../clip.mov",
         {file(assetA, storage1, "/media/PELK-NAS-1")},
         assetA,
         {checking, LinkError(LinkError::Code::invalidPath).what()},
         true,
         std::nullopt,
         0},
    };
    // The old mapping is stored again before each ready(). A case that changes nothing therefore
    // shows the old mapping both in memory and in settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeMapping(old);
        fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
        fake_.answer("GET", filesPath(assetA), FakeAnswer::json(200, pageOf(c.files)));
        // Storage 1's listing names c.lookupAsset. When that is assetB, the lookup disagrees with
        // the sample asset.
        indexed(c.lookupAsset);
        // Gives the model a mount point at /mnt/pelk for the share, which the linux mount case
        // strips.
        mounts_.list = {ShareMount(Url::fromFilePath("/mnt/pelk", true), "//pelk-nas/PELK-NAS-1")};
        ready(old);
        model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
        model_->setSamplePath(QString::fromStdString(c.samplePath));
        model_->verifyMapping();
        settle();
        EXPECT_EQ(statuses_, c.statuses);
        EXPECT_EQ(model_->isError(), c.isError);
        EXPECT_EQ(model_->candidates().size(), c.candidates);
        // Cases without a new mapping expect the old one, unchanged.
        EXPECT_EQ(*model_->mapping(), c.mapping.value_or(old));
        EXPECT_EQ(IconikMapping::fromJson(nlohmann::json::parse(storedMapping().toStdString())),
                  c.mapping.value_or(old));
        // Dropping the model makes the next ready() build a fresh one; ready() also clears
        // statuses_.
        model_.reset();
    }
}

// After an ambiguous verification, choosing a candidate verifies that storage using the sample
// asset and path that the first verification checked, not the text fields as they now read.
TEST_F(IconikModelMappingTest, AChoiceAmongCandidatesUsesTheSampleTheVerificationChecked) {
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage2, clipPath, "/proxy"),
                                               fileOf(assetA, storage1, clipPath)})));
    indexed(assetA);
    // Starting from a storage-2 mapping with a different root makes it visible that the ambiguous
    // outcome leaves the mapping untouched.
    ready(IconikMapping(storage2, "/old", true));
    model_->setSampleAsset(QString::fromStdString(" " + webAsset + assetA + "\n"));
    model_->setSamplePath(QString::fromStdString(" /Volumes/PELK-NAS-1/" + clipPath + " "));
    model_->verifyMapping();
    settle();
    // The candidates follow the order of the files answer, so storage 1's /media/PELK-NAS-1 file
    // is at index 1.
    ASSERT_EQ(model_->candidates().size(), 2u);
    EXPECT_EQ(model_->candidates()[1], mappingOf(storage1));
    EXPECT_EQ(*model_->mapping(), IconikMapping(storage2, "/old", true));

    // The fields as typed would fail untrimmed; the choice answers the verification instead.
    model_->chooseMapping(model_->candidates()[1]);
    settle();
    // The choice adds its own in-progress status and then the same verified text.
    EXPECT_EQ(statuses_, (Statuses{checking, ambiguous, "Verifying this storage…", verified}));
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
    EXPECT_TRUE(model_->candidates().empty());
    // Choosing checks storage 1's listing exactly once.
    EXPECT_EQ(requestsTo(storagePath(storage1)), 1u);
}

TEST_F(IconikModelMappingTest, RefusedSampleURLsMakeNoRequest) {
    // Each URL differs from webAsset plus an id in one way: the scheme, the host, a query, a
    // fragment, an explicit port, user info, an extra segment, the path word, the identifier form,
    // or not being a URL at all.
    const std::vector<std::string> refused = {
        "http://app.iconik.io/asset/" + assetA,
        "https://other.iconik.io/asset/" + assetA,
        "https://app.iconik.io/asset/" + assetA + "?x=1",
        "https://app.iconik.io/asset/" + assetA + "#files",
        "https://app.iconik.io:443/asset/" + assetA,
        "https://user@app.iconik.io/asset/" + assetA,
        "https://app.iconik.io/asset/" + assetA + "/files",
        "https://app.iconik.io/assets/" + assetA,
        "https://app.iconik.io/asset/not-a-uuid",
        "not a url at all",
    };
    // Signed in first, so the refusal can only come from the URL check.
    ready();
    for (const std::string& sample : refused) {
        SCOPED_TRACE(sample);
        model_->setSampleAsset(QString::fromStdString(sample));
        model_->verifyMapping();
        // The refusal is synchronous. Status, error flag and busy are already final when
        // verifyMapping() returns, with no settle().
        EXPECT_EQ(model_->status().toStdString(), badSample);
        EXPECT_TRUE(model_->isError());
        EXPECT_FALSE(model_->busy());
    }
    EXPECT_TRUE(fake_.requests().empty());

    // A trailing or doubled "/" and an upper-case identifier are still an ordinary asset URL.
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    // An empty files page. Reaching noMatch shows that the upper-case, slash-padded URL passed the
    // URL check and was requested.
    fake_.answer("GET", filesPath(assetA), FakeAnswer::json(200, pageOf(nlohmann::json::array())));
    for (const std::string& sample :
         {"https://app.iconik.io//asset/" + QString::fromStdString(assetA).toUpper().toStdString() + "/"}) {
        model_->setSampleAsset(QString::fromStdString(sample));
        model_->verifyMapping();
        settle();
        EXPECT_EQ(model_->status().toStdString(), noMatch);
    }
}

// 25 files, none under the sample path. Verification finds no match but still fills the details,
// which are cut to the first 20 entries separated by blank lines.
TEST_F(IconikModelMappingTest, DetailsListAtMostTwentyFiles) {
    nlohmann::json files = nlohmann::json::array();
    for (int i = 0; i < 25; ++i) {
        nlohmann::json f = fileOf(assetA, storage1, "Other/file" + std::to_string(i) + ".mov");
        // A record without a status field is shown as "unknown".
        if (i == 0) f.erase("status");
        files.push_back(f);
    }
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA), FakeAnswer::json(200, pageOf(files)));
    ready();
    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->verifyMapping();
    settle();
    const QStringList entries = model_->mappingDetails().split(QStringLiteral("\n\n"));
    EXPECT_EQ(entries.size(), 20);
    EXPECT_EQ(entries.front().toStdString(),
              "Storage: " + storage1 + " · unknown\n/media/PELK-NAS-1/Other/file0.mov");
    EXPECT_TRUE(entries.back().endsWith(QStringLiteral("/file19.mov")));
}

// A stored mapping that cannot be decoded leaves mapping() empty. The bytes stay in settings until
// a successful verification overwrites them.
TEST_F(IconikModelMappingTest, UndecodableStoredMappingIsIgnoredThenReplaced) {
    storeMapping(QByteArray("{\"storage\": 12"));
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    indexed(assetA);
    // Tokens with an hour left, so load() finds a usable sign-in.
    store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
    create();
    EXPECT_FALSE(model_->mapping());
    // Failing to decode the mapping does not erase it.
    EXPECT_EQ(storedMapping(), QByteArray("{\"storage\": 12"));
    // load() is called directly because ready() would first store a valid mapping over the broken
    // one.
    model_->load();
    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->setSamplePath(QString::fromStdString(clipPath));
    model_->verifyMapping();
    settle();
    EXPECT_EQ(model_->status().toStdString(), verified);
    EXPECT_EQ(IconikMapping::fromJson(nlohmann::json::parse(storedMapping().toStdString())),
              mappingOf(storage1));
}

// With the callback withheld, sign-in stays open and holds the loopback port. Operations started
// meanwhile are dropped. Cancel ends the sign-in at once and frees the port for a later sign-in.
TEST_F(IconikModelMappingTest, OneOperationAtATimeAndCancelReleasesAtOnce) {
    answerCallback_ = false;
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer()));
    create();
    model_->signIn();
    // Once the browser has opened, the sign-in is listening on the port.
    ASSERT_TRUE(spinUntil([this] { return browserOpened_ == 1; }));
    EXPECT_FALSE(portIsFree());

    // Another operation while busy: the runner drops it.
    model_->signIn();
    model_->verifyMapping();
    // An unchanged status and a single browser open show that both calls were dropped.
    EXPECT_EQ(model_->status().toStdString(), signingIn);
    EXPECT_EQ(browserOpened_, 1);

    model_->cancel();
    EXPECT_FALSE(model_->busy());
    EXPECT_FALSE(model_->canCancel());
    EXPECT_FALSE(model_->signedIn());
    // Cancel replaces the status at once without waiting for the task, and it is not an error.
    EXPECT_EQ(statuses_, (Statuses{signingIn, "Cancelled."}));
    EXPECT_FALSE(model_->isError());
    EXPECT_TRUE(spinUntil(portIsFree));
    // The cancelled task's end changes nothing.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(statuses_, (Statuses{signingIn, "Cancelled."}));

    // The port is free for the next sign-in.
    answerCallback_ = true;
    // This time the callback is answered, so the sign-in completes.
    model_->signIn();
    settle();
    EXPECT_TRUE(model_->signedIn());
    EXPECT_EQ(model_->status().toStdString(), connected);
}

// Cancelling while the asset request hangs on a frozen answer keeps the sign-in and the mapping,
// and leaves the runner free for the next operation.
TEST_F(IconikModelMappingTest, CancelDuringVerificationLeavesTheMapping) {
    fake_.answer("GET", assetPath(assetA), frozen());
    ready();
    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->verifyMapping();
    // Cancel only once the request is in flight, so the cancellation hits a running request.
    ASSERT_TRUE(spinUntil([this] { return requestsTo(assetPath(assetA)) == 1; }));
    model_->cancel();
    EXPECT_EQ(statuses_, (Statuses{checking, "Cancelled."}));
    EXPECT_TRUE(model_->signedIn());
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
    // The next operation runs at once.
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(404, "{}"));
    model_->verifyMapping();
    settle();
    EXPECT_TRUE(model_->isError());
    EXPECT_EQ(model_->status().toStdString(), "The file or asset was not found in iconik.");
}

}  // namespace
}  // namespace pelk::test
