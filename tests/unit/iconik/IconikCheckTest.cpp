/*
 * Tests the diagnostic check in IconikCheck. `mapping` derives one storage-and-prefix mapping from
 * an asset's file records and a share-relative path. `verify` compares two asset IDs regardless of
 * letter case. `success` and `failure` build an exit code plus two texts, exactly one of which
 * holds a newline-ended line. The `mappingOutcome` helper folds a mapping's JSON and a failure's
 * message into one string, so each table row compares a single outcome.
 */
#include "core/CoreTexts.h"
#include "core/iconik/IconikCheck.h"
#include "core/iconik/IconikFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::IconikCheck;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikMapping;

namespace {

// `storage` and `otherStorage` differ only in their first character, so the "two storages" row
// shows that the storage ID alone splits mappings.
const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string otherStorage = "7f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string asset = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
// The check throws this message whenever zero distinct mappings remain, or more than one.
const std::string notOne = "The diagnostic requires one matching original-file mapping.";
const std::string path = "02_Video/A001.mov";

// Every record belongs to the one asset, has type "FILE", and defaults to status CLOSED and name
// A001.mov. Most rows therefore vary only the directory.
IconikFile file(std::string directory, std::string storageId = storage, std::string status = "CLOSED",
                std::string name = "A001.mov") {
    return IconikFile(asset, std::move(storageId), std::move(directory), std::move(name), std::move(status),
                      "FILE");
}

// Exceptions other than IconikFailure propagate and fail the test rather than becoming an outcome
// string.
std::string mappingOutcome(const std::vector<IconikFile>& files, std::string_view relativePath = path) {
    try {
        return IconikCheck::mapping(files, relativePath).toJson().dump();
    } catch (const IconikFailure& failure) {
        return failure.message();
    }
}

}  // namespace

TEST(IconikCheck, OneMappingFromTheAssetsFiles) {
    // The directory "Volumes/PELK-NAS-1/02_Video" plus the name, less the path
    // "02_Video/A001.mov", leaves the prefix. It is written with a leading slash, and `false`
    // records that iconik's directory had none.
    std::string nas = IconikMapping(storage, "/Volumes/PELK-NAS-1", false).toJson().dump();
    struct Case {
        std::string name;
        std::vector<IconikFile> files;
        std::string outcome;
    };
    // An OPEN record is skipped even though its prefix would conflict. A record on storage "s3" is
    // skipped rather than counted. A trailing slash or ARCHIVED status still yields the same rule,
    // and so collapses into one mapping.
    std::vector<Case> cases = {
        {"one original", {file("Volumes/PELK-NAS-1/02_Video")}, nas},
        {"no files", {}, notOne},
        {"none matches the path", {file("Volumes/PELK-NAS-1/03_Audio")}, notOne},
        {"others skipped",
         {file("x/03_Audio"), file("Volumes/PELK-NAS-1/02_Video", "s3"), file("Volumes/PELK-NAS-1/02_Video")},
         nas},
        {"not available skipped",
         {file("Other/02_Video", storage, "OPEN"), file("Volumes/PELK-NAS-1/02_Video")},
         nas},
        // Two copies that give the same rule are one mapping.
        {"equal mappings",
         {file("Volumes/PELK-NAS-1/02_Video"), file("Volumes/PELK-NAS-1/02_Video/", storage, "ARCHIVED")},
         nas},
        {"two storages",
         {file("Volumes/PELK-NAS-1/02_Video"), file("Volumes/PELK-NAS-1/02_Video", otherStorage)},
         notOne},
        {"two prefixes", {file("Volumes/PELK-NAS-1/02_Video"), file("mnt/share/02_Video")}, notOne},
        {"leading slash differs",
         {file("Volumes/PELK-NAS-1/02_Video"), file("/Volumes/PELK-NAS-1/02_Video")},
         notOne},
    };
    // Each row's name is streamed into the failure report so the failing row can be identified.
    for (const auto& c : cases) EXPECT_EQ(mappingOutcome(c.files), c.outcome) << c.name;
    // A path that is no share path yields no mapping from any file.
    EXPECT_EQ(mappingOutcome({file("Volumes/PELK-NAS-1/02_Video")}, "../02_Video/A001.mov"), notOne);
    // An empty relative path matches no file either.
    EXPECT_EQ(mappingOutcome({file("Volumes/PELK-NAS-1/02_Video")}, ""), notOne);
}

// A differing first digit, an empty ID and an ID one character short each throw, while the
// upper-case spelling passes.
TEST(IconikCheck, TheFoundAssetMustBeTheExpectedOneLetterCaseAside) {
    EXPECT_NO_THROW(IconikCheck::verify("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", asset));
    EXPECT_NO_THROW(IconikCheck::verify(asset, asset));
    for (const char* other :
         {"1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4"}) {
        try {
            IconikCheck::verify(asset, other);
            // This is reached only if `verify` returned normally. It names the ID that slipped
            // through.
            ADD_FAILURE() << other;
        } catch (const IconikFailure& failure) {
            EXPECT_EQ(failure.message(), "The lookup returned a different asset.");
        }
    }
}

// `Outcome` is compared field by field: code 0 with the verified line in the first text, or code 1
// with the message and a newline in the second.
TEST(IconikCheck, OutcomesAreOneLineOnOneStream) {
    EXPECT_EQ(IconikCheck::success(),
              (IconikCheck::Outcome{0, "Verified: the full NAS path resolves to the expected iconik asset.\n",
                                    ""}));
    // A text constant is passed through unchanged apart from the appended newline.
    EXPECT_EQ(IconikCheck::failure(pelk::texts::checkNotSignedIn),
              (IconikCheck::Outcome{1, "", "Sign in through Pelk Link first.\n"}));
    EXPECT_EQ(IconikCheck::failure(notOne), (IconikCheck::Outcome{1, "", notOne + "\n"}));
}
