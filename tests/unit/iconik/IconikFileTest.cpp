/*
 * Tests the IconikFile record. `fullPath` joins directory and name after trimming slashes at the
 * ends. `available` requires the exact upper-case status CLOSED or ARCHIVED together with type
 * FILE. JSON decoding through `fromJson` or `get<>` needs three string keys and accepts optional
 * keys absent or null, while encoding leaves absent optionals out.
 */
#include "core/iconik/IconikFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikFile;

namespace {

const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";

// The helper defaults to an available record; status and type are optional so that their absence
// can be tested.
IconikFile file(std::string directory, std::string name, std::optional<std::string> status = "CLOSED",
                std::optional<std::string> type = "FILE") {
    return IconikFile("asset-1", storage, std::move(directory), std::move(name), std::move(status),
                      std::move(type));
}

}  // namespace

TEST(IconikFile, FullPathJoinsTrimmedDirectoryAndName) {
    struct Case {
        std::string directory;
        std::string expected;
    };
    // Only leading and trailing slashes are trimmed, and inner doubles stay ("//a//b//" gives
    // "a//b/x.mov"). An empty or all-slash directory gives the bare name with no leading slash.
    std::vector<Case> cases = {
        {"/a/b/", "a/b/x.mov"}, {"a/b", "a/b/x.mov"}, {"//a//b//", "a//b/x.mov"},
        {"", "x.mov"},          {"/", "x.mov"},       {"///", "x.mov"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file(c.directory, "x.mov").fullPath(), c.expected) << c.directory;
    }
}

TEST(IconikFile, OnlyClosedOrArchivedFilesAreAvailable) {
    struct Case {
        std::optional<std::string> status;
        std::optional<std::string> type;
        bool available;
    };
    // Both comparisons are case-sensitive, and a missing status or type counts as unavailable.
    std::vector<Case> cases = {
        {"CLOSED", "FILE", true},        {"ARCHIVED", "FILE", true},     {"OPEN", "FILE", false},
        {std::nullopt, "FILE", false},   {"closed", "FILE", false},      {"CLOSED", "file", false},
        {"CLOSED", std::nullopt, false}, {"CLOSED", "DIRECTORY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file("d", "x", c.status, c.type).available(), c.available)
            << c.status.value_or("(none)") << " " << c.type.value_or("(none)");
    }
}

TEST(IconikFile, DecodesOptionalKeysAbsentOrNull) {
    // The unknown keys "size" and "id" are ignored, and the decoded record equals the constructed
    // one.
    json full = json::parse(R"({"asset_id": "a1", "storage_id": "s", "directory_path": "/d",
        "original_name": "x.mov", "status": "CLOSED", "type": "FILE", "size": 12, "id": "f1"})");
    EXPECT_EQ(IconikFile::fromJson(full), IconikFile("a1", "s", "/d", "x.mov", "CLOSED", "FILE"));

    // A null asset_id or status becomes nullopt, as does an absent type. An empty directory_path
    // stays "".
    json sparse = json::parse(R"({"asset_id": null, "storage_id": "s", "directory_path": "",
        "original_name": "x.mov", "status": null})");
    IconikFile decoded = sparse.get<IconikFile>();
    EXPECT_EQ(decoded, IconikFile(std::nullopt, "s", "", "x.mov", std::nullopt, std::nullopt));

    // Vector decoding converts each element on its own; the first element has no type key.
    auto list = json::parse(R"([{"storage_id": "s", "directory_path": "d", "original_name": "a"},
        {"storage_id": "s", "directory_path": "d", "original_name": "b", "type": "FILE"}])")
                    .get<std::vector<IconikFile>>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].original_name(), "b");
    EXPECT_EQ(list[1].type(), "FILE");
}

TEST(IconikFile, EncodingLeavesOutAbsentOptionalsAndRoundTrips) {
    IconikFile sparse(std::nullopt, "s", "d", "x.mov", std::nullopt, "FILE");
    // Absent asset_id and status are left out of the object, not written as null.
    EXPECT_EQ(sparse.toJson(),
              json::parse(R"({"storage_id": "s", "directory_path": "d", "original_name": "x.mov",
                  "type": "FILE"})"));
    IconikFile full("a", "s", "/d/", "Café.mov", "ARCHIVED", "FILE");
    // Round trips through json, and through dump and parse, keep the non-ASCII name and the
    // slashes as given.
    EXPECT_EQ(json(full).get<IconikFile>(), full);
    EXPECT_EQ(json::parse(json(sparse).dump()).get<IconikFile>(), sparse);
}

TEST(IconikFile, MissingKeysAndWrongTypesAreDecodingErrors) {
    // Each text must throw json::exception. The cases are: a required key missing, a required key
    // null, a required or optional key of the wrong type, a key in the wrong letter case, or a top
    // level that is not an object.
    std::vector<std::string> texts = {
        R"({"directory_path": "d", "original_name": "x"})",
        R"({"storage_id": "s", "original_name": "x"})",
        R"({"storage_id": "s", "directory_path": "d"})",
        R"({"storage_id": null, "directory_path": "d", "original_name": "x"})",
        R"({"storage_id": 7, "directory_path": "d", "original_name": "x"})",
        R"({"storage_id": "s", "directory_path": ["d"], "original_name": "x"})",
        R"({"storage_id": "s", "directory_path": "d", "original_name": {}})",
        R"({"storage_id": "s", "directory_path": "d", "original_name": "x", "asset_id": 1})",
        R"({"storage_id": "s", "directory_path": "d", "original_name": "x", "status": false})",
        R"({"storage_id": "s", "directory_path": "d", "original_name": "x", "type": ["FILE"]})",
        R"({"STORAGE_ID": "s", "directory_path": "d", "original_name": "x"})",
        R"([])",
        R"("storage_id")",
        R"(null)",
        R"(42)",
    };
    for (const auto& text : texts) {
        EXPECT_THROW(IconikFile::fromJson(json::parse(text)), json::exception) << text;
    }
}
