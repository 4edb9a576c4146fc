// Sign-in, the operation runner and the verification of the NAS mapping, against the fake iconik
// service.
#include "tests/app/iconik/IconikModelRig.h"

#include "core/link/LinkError.h"
#include "core/link/Url.h"

#include <QSignalSpy>

namespace pelk::test {
namespace {

using Statuses = std::vector<std::string>;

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
const std::string badSample = "Paste an ordinary https://app.iconik.io/asset/… URL.";
const QString tokenPath = QStringLiteral("/API/auth/v1/oauth/token/");

QByteArray tokenAnswer() {
    return R"({"access_token":"A1","refresh_token":"R1","expires_in":3600,"token_type":"bearer"})";
}

using IconikModelMappingTest = IconikModelRig;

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

TEST_F(IconikModelMappingTest, SignInThenAUniqueVerificationStoresTheMapping) {
    fake_.answer("POST", tokenPath, FakeAnswer::json(200, tokenAnswer()));
    fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
    indexed(assetA);
    create();
    QSignalSpy busy(model_.get(), &IconikModel::busyChanged);

    model_->signIn();
    EXPECT_TRUE(model_->busy());
    EXPECT_TRUE(model_->canCancel());
    settle();
    EXPECT_TRUE(model_->signedIn());
    EXPECT_EQ(browserOpened_, 1);

    model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
    model_->setSamplePath(QString::fromStdString(clipPath));
    model_->verifyMapping();
    settle();
    EXPECT_EQ(statuses_, (Statuses{signingIn, connected, checking, verified}));
    EXPECT_FALSE(model_->isError());
    EXPECT_EQ(busy.count(), 4);
    ASSERT_TRUE(model_->mapping());
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
    EXPECT_EQ(model_->mappingDetails().toStdString(),
              "Storage: " + storage1 + " · CLOSED\n/media/PELK-NAS-1/Projects/Show/clip.mov");
    EXPECT_EQ(IconikMapping::fromJson(nlohmann::json::parse(storedMapping().toStdString())),
              mappingOf(storage1));

    // A new start reads it back.
    model_.reset();
    create();
    ASSERT_TRUE(model_->mapping());
    EXPECT_EQ(*model_->mapping(), mappingOf(storage1));
}

TEST_F(IconikModelMappingTest, VerificationOutcomes) {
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
        std::size_t candidates;
    };
    const IconikMapping old("7c7c7c7c-5e4f-4a3b-2c1d-0e9f8a7b6c5d", "", false);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeMapping(old);
        fake_.answer("GET", assetPath(assetA), FakeAnswer::json(200, assetBody(assetA)));
        fake_.answer("GET", filesPath(assetA), FakeAnswer::json(200, pageOf(c.files)));
        indexed(c.lookupAsset);
        mounts_.list = {ShareMount(Url::fromFilePath("/mnt/pelk", true), "//pelk-nas/PELK-NAS-1")};
        ready(old);
        model_->setSampleAsset(QString::fromStdString(webAsset + assetA));
        model_->setSamplePath(QString::fromStdString(c.samplePath));
        model_->verifyMapping();
        settle();
        EXPECT_EQ(statuses_, c.statuses);
        EXPECT_EQ(model_->isError(), c.isError);
        EXPECT_EQ(model_->candidates().size(), c.candidates);
        EXPECT_EQ(*model_->mapping(), c.mapping.value_or(old));
        EXPECT_EQ(IconikMapping::fromJson(nlohmann::json::parse(storedMapping().toStdString())),
                  c.mapping.value_or(old));
        model_.reset();
    }
}

}  // namespace
}  // namespace pelk::test
