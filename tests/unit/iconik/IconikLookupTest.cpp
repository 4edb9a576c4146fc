/*
 * Tests IconikLookup, which turns a share-relative item path and a mapping into a server path and
 * a storage-listing URL, refusing bad input at construction. `assetID` then picks the single asset
 * among listed files that are available and match the storage, the trimmed directory and the name.
 * Names compare by Unicode canonical equivalence, and IDs compare regardless of case and are
 * returned lower-case. The last test feeds it the files of a listing walked across two pages
 * through PageServer.
 */
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikListing.h"
#include "core/iconik/IconikLookup.h"
#include "core/link/LinkError.h"
#include "tests/unit/iconik/PageServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::IconikEndpoints;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikLookup;
using pelk::IconikMapping;
using pelk::LinkError;

namespace {

// The two storages differ only in their first character, and so do the two assets.
const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string otherStorage = "7f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string assetA = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string assetB = "1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string origin = "https://iconik.test";

const std::string noMatch =
    "No matching indexed file was found in iconik. Check the NAS mapping or whether this file has been "
    "indexed.";
const std::string duplicate =
    "More than one iconik asset matches this file. Resolve the duplicate in iconik before sharing.";
const std::string invalidID = "iconik returned an invalid asset or storage ID.";

// "Café" precomposed, and with its accent as a combining mark.
const std::string cafeNFC = "Caf\u00e9";
const std::string cafeNFD = "Cafe\u0301";

// `false` gives server paths without a leading slash: the prefix's "/" is dropped.
const IconikMapping mapping(storage, "/Volumes/PELK-NAS-1", false);

// The defaults describe a record that matches the item "02_Video/A001.mov" under `mapping`.
IconikFile file(std::optional<std::string> asset, std::string name = "A001.mov",
                std::string directory = "Volumes/PELK-NAS-1/02_Video", std::string storageId = storage,
                std::optional<std::string> status = "CLOSED") {
    return IconikFile(std::move(asset), std::move(storageId), std::move(directory), std::move(name),
                      std::move(status), "FILE");
}

// A LinkError is not caught here and would fail the test.
std::string outcome(const IconikLookup& lookup, const std::vector<IconikFile>& files) {
    try {
        return lookup.assetID(files);
    } catch (const IconikFailure& failure) {
        return failure.message();
    }
}

}  // namespace

TEST(IconikLookup, ListsTheStorageUnderTheItemsServerPath) {
    IconikEndpoints endpoints(origin);
    IconikLookup lookup(endpoints, "02_Video/A+B 1.mov", mapping);
    // The prefix without its slash, then the item path as given. The listing URL percent-encodes
    // "+" and the space.
    EXPECT_EQ(lookup.serverPath(), "Volumes/PELK-NAS-1/02_Video/A+B 1.mov");
    EXPECT_EQ(lookup.listingURL().string(),
              origin + "/API/files/v1/storages/" + storage +
                  "/files/?path=Volumes/PELK-NAS-1/02_Video/A%2BB%201.mov&per_page=100");

    // An upper-case storage still lists in lower case; paths keep their leading "/" when iconik's do.
    IconikLookup absolute(endpoints, "x.mov",
                          IconikMapping("6F1C2A3E-9B7D-4E2F-8A1B-0C9D8E7F6A5B", "/mnt", true));
    EXPECT_EQ(absolute.listingURL().string(),
              origin + "/API/files/v1/storages/" + storage + "/files/?path=/mnt/x.mov&per_page=100");
}

TEST(IconikLookup, BadInputFailsBeforeAnyTraffic) {
    IconikEndpoints endpoints(origin);
    IconikMapping badStorage("not-a-uuid", "", false);
    // The path is judged first, then the storage.
    for (const char* path : {"", "../x.mov", "a//b.mov", "/abs.mov"}) {
        EXPECT_THROW(IconikLookup(endpoints, path, mapping), LinkError) << path;
        EXPECT_THROW(IconikLookup(endpoints, path, badStorage), LinkError) << path;
    }
    try {
        // A valid path with a non-UUID storage fails in the constructor with `invalidID`.
        IconikLookup(endpoints, "x.mov", badStorage);
        ADD_FAILURE() << "accepted a storage that is no UUID";
    } catch (const IconikFailure& failure) {
        EXPECT_EQ(failure.message(), invalidID);
    }
}

TEST(IconikLookup, ExactlyOneAssetAmongTheMatchingFiles) {
    struct Case {
        std::string name;
        std::vector<IconikFile> files;
        std::string outcome;
    };
    std::string upperA = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
    // A directory with a leading and trailing slash still matches, and ARCHIVED counts as
    // available. Files without an asset are ignored. Two distinct assets are a duplicate. An
    // invalid ID fails only on a matching file.
    std::vector<Case> cases = {
        {"one file", {file(assetA)}, assetA},
        {"upper-case asset id", {file(upperA)}, assetA},
        {"two files of one asset",
         {file(assetA), file(upperA, "A001.mov", "/Volumes/PELK-NAS-1/02_Video/")},
         assetA},
        {"two assets", {file(assetA), file(assetB)}, duplicate},
        {"no files", {}, noMatch},
        {"file without asset", {file(std::nullopt)}, noMatch},
        {"file without asset beside one with", {file(std::nullopt), file(assetB)}, assetB},
        {"other name", {file(assetA, "A002.mov")}, noMatch},
        {"other directory", {file(assetA, "A001.mov", "Volumes/PELK-NAS-1/03_Audio")}, noMatch},
        {"other storage", {file(assetA, "A001.mov", "Volumes/PELK-NAS-1/02_Video", otherStorage)}, noMatch},
        {"not yet closed",
         {file(assetA, "A001.mov", "Volumes/PELK-NAS-1/02_Video", storage, "OPEN")},
         noMatch},
        {"archived", {file(assetA, "A001.mov", "Volumes/PELK-NAS-1/02_Video", storage, "ARCHIVED")}, assetA},
        {"a different asset on a file that is not the item",
         {file(assetA), file(assetB, "A002.mov")},
         assetA},
        {"invalid asset id on a matching file", {file(assetA), file("asset-1")}, invalidID},
        {"invalid asset id on another file", {file(assetA), file("asset-1", "A002.mov")}, assetA},
    };
    IconikEndpoints endpoints(origin);
    IconikLookup lookup(endpoints, "02_Video/A001.mov", mapping);
    for (const auto& c : cases) EXPECT_EQ(outcome(lookup, c.files), c.outcome) << c.name;
}

TEST(IconikLookup, NamesMatchWhicheverSideDecomposesThem) {
    IconikEndpoints endpoints(origin);
    // Both directions of decomposition are covered, plus identical text.
    for (const auto& [itemName, iconikName] : std::vector<std::pair<std::string, std::string>>{
             {cafeNFC, cafeNFD}, {cafeNFD, cafeNFC}, {cafeNFC, cafeNFC}}) {
        IconikLookup lookup(endpoints, "02_Video/" + itemName + ".mov", mapping);
        // The server path is the item's own text; only the comparison is by canonical equivalence.
        EXPECT_EQ(lookup.serverPath(), "Volumes/PELK-NAS-1/02_Video/" + itemName + ".mov");
        EXPECT_EQ(outcome(lookup, {file(assetA, iconikName + ".mov")}), assetA);
        IconikLookup folder(endpoints, itemName + "/A001.mov", mapping);
        // A folder name in the directory is compared the same way as a file name.
        EXPECT_EQ(outcome(folder, {file(assetA, "A001.mov", "Volumes/PELK-NAS-1/" + iconikName)}), assetA);
    }
}

TEST(IconikLookup, FindsTheAssetAcrossTheListingsPages) {
    IconikEndpoints endpoints(origin);
    IconikLookup lookup(endpoints, "02_Video/A001.mov", mapping);
    pelk::IconikListing listing(endpoints, lookup.listingURL());
    PageServer server;
    // Page 1 holds a file without an asset and "A001.mov.bak", which differs from the item only by
    // a suffix. Page 2's bare query resolves to the storage path with just page=2, and its total
    // of 3 equals the records received.
    server.add(lookup.listingURL().string(), {file(std::nullopt), file(assetB, "A001.mov.bak")}, "?page=2");
    server.add(origin + "/API/files/v1/storages/" + storage + "/files/?page=2", {file(assetA)}, nullptr, 3);
    // All three records reach `assetID`, and only page 2's record matches.
    EXPECT_EQ(lookup.assetID(server.walk(listing)), assetA);
}
