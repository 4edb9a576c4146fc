/*
 * Tests IconikMapping, which relates an iconik storage's paths to share-relative paths. infer
 * takes one iconik file and its share-relative path and derives the storage, the prefix and
 * whether server paths start with a slash. serverPath rebuilds iconik's path from a relative path,
 * and matches checks a file against that path. The tests drive infer through a helper that builds
 * files and one that turns failures into strings, compare matches with a whole-path canonical
 * comparison over many inputs, and check the JSON form used to store a mapping. Checks run in a
 * fixed order: relative-path rules first, then file availability, then path agreement.
 */
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"
#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"
#include "core/link/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikMapping;
using pelk::LinkError;

namespace {

// The storage UUID each test file gets by default. It is in lower-case dashed form, which infer
// accepts and which matches compares exactly.
const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
// Expected messages for a file that fails the availability checks and for one whose path cannot
// end in the relative path. They are compared verbatim, so the curly apostrophe must stay.
const std::string notAvailable = "This is not an available indexed file.";
const std::string pathMismatch =
    "iconik’s file path does not match the NAS path. Check the original file storage in iconik.";

// "Café" with the accent as its own combining mark, and precomposed.
const std::string cafeDecomposed = "Cafe\u0301";
const std::string cafePrecomposed = "Caf\u00e9";

// Builds a file that passes every availability check by default (dashed UUID storage, status
// CLOSED, type FILE), so each case changes only the part it tests.
IconikFile file(std::string directory, std::string name, std::string storageId = storage,
                std::optional<std::string> status = "CLOSED", std::optional<std::string> type = "FILE") {
    return IconikFile("asset-1", std::move(storageId), std::move(directory), std::move(name),
                      std::move(status), std::move(type));
}

// The failure's message, or "LinkError:" and its description.
std::string inferFailure(const IconikFile& f, std::string_view relativePath) {
    // Maps each outcome to one string so a case table can hold it. Exception types other than
    // these two propagate and fail the test.
    try {
        IconikMapping::infer(f, relativePath);
        return "inferred";
    } catch (const IconikFailure& failure) {
        return failure.message();
    } catch (const LinkError& error) {
        return "LinkError:" + error.errorDescription();
    }
}

}  // namespace

// Example from the first case: the directory plus "A001.mov" gives a full path that ends with
// "02_Video/Day3/A001.mov" at a slash. The part before that becomes the prefix with a slash added.
// absolutePaths is false because the directory had no leading slash, so serverPath drops the slash
// again.
TEST(IconikMapping, InfersPrefixAndLeadingSlashFromOneFile) {
    struct Case {
        std::string directory;
        std::string name;
        std::string relativePath;
        std::string prefix;
        bool absolutePaths;
        std::string serverPath;
    };
    // A trailing slash on the directory is not doubled, and an empty prefix gets no slash. In the
    // last case the directory's final component looks like the file name, yet it still splits by
    // whole path into prefix "/share".
    std::vector<Case> cases = {
        {"Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", "02_Video/Day3/A001.mov", "/Volumes/PELK-NAS-1",
         false, "Volumes/PELK-NAS-1/02_Video/Day3/A001.mov"},
        {"/mnt/share/02_Video", "x.mov", "02_Video/x.mov", "/mnt/share", true, "/mnt/share/02_Video/x.mov"},
        {"/mnt/share/02_Video/", "x.mov", "02_Video/x.mov", "/mnt/share", true, "/mnt/share/02_Video/x.mov"},
        {"02_Video", "x.mov", "02_Video/x.mov", "", false, "02_Video/x.mov"},
        {"/02_Video", "x.mov", "02_Video/x.mov", "", true, "/02_Video/x.mov"},
        {"/", "x.mov", "x.mov", "", true, "/x.mov"},
        {"", "x.mov", "x.mov", "", false, "x.mov"},
        {"share/x.mov", "x.mov", "x.mov/x.mov", "/share", false, "share/x.mov/x.mov"},
    };
    for (const auto& c : cases) {
        IconikFile f = file(c.directory, c.name);
        IconikMapping mapping = IconikMapping::infer(f, c.relativePath);
        EXPECT_EQ(mapping, IconikMapping(storage, c.prefix, c.absolutePaths)) << c.directory;
        EXPECT_EQ(mapping.serverPath(c.relativePath), c.serverPath) << c.directory;
        // Each inferred mapping must also match the very file it came from.
        EXPECT_TRUE(mapping.matches(f, c.relativePath)) << c.directory;
    }
}

// Cases run through inferFailure. The last two show the order of checks: an OPEN file is refused
// as unavailable even when its path also differs, and an invalid relative path is reported before
// a bad storage and status.
TEST(IconikMapping, InferRefusesFilesThatCannotBeTheItem) {
    struct Case {
        std::string name;
        IconikFile file;
        std::string relativePath;
        std::string expected;
    };
    // Paths compare by whole components and exact case. The storage must be a dashed hexadecimal
    // UUID without braces, the status CLOSED and the type exactly FILE.
    std::vector<Case> cases = {
        {"partial first component", file("abc", "x.mov"), "c/x.mov", pathMismatch},
        {"partial name", file("d", "ax.mov"), "d/x.mov", pathMismatch},
        {"different name", file("d", "x.mov"), "d/y.mov", pathMismatch},
        {"relative path longer than iconik's", file("d", "x.mov"), "root/d/x.mov", pathMismatch},
        {"names differ in case", file("D", "x.mov"), "d/x.mov", pathMismatch},
        {"empty relative path", file("d", "x.mov"), "", notAvailable},
        {"storage that is no UUID", file("d", "x.mov", "storage-1"), "d/x.mov", notAvailable},
        {"UUID without dashes", file("d", "x.mov", "6f1c2a3e9b7d4e2f8a1b0c9d8e7f6a5b"), "d/x.mov",
         notAvailable},
        {"UUID in braces", file("d", "x.mov", "{" + storage + "}"), "d/x.mov", notAvailable},
        {"UUID with a stray letter", file("d", "x.mov", "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5g"), "d/x.mov",
         notAvailable},
        {"status open", file("d", "x.mov", storage, "OPEN"), "d/x.mov", notAvailable},
        {"no status", file("d", "x.mov", storage, std::nullopt), "d/x.mov", notAvailable},
        {"type in lower case", file("d", "x.mov", storage, "CLOSED", "file"), "d/x.mov", notAvailable},
        {"availability before paths", file("d", "x.mov", storage, "OPEN"), "e/y.mov", notAvailable},
        {"invalid relative path", file("d", "x.mov"), "d/../x.mov",
         "LinkError:The link contains an invalid relative path."},
        {"path rules before everything", file("d", "x.mov", "nope", "OPEN"), "/x.mov",
         "LinkError:The link contains an invalid relative path."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inferFailure(c.file, c.relativePath), c.expected) << c.name;
    }
}

// infer accepts an upper-case UUID and keeps it as given rather than lowering it.
TEST(IconikMapping, StorageUuidMayBeInEitherCase) {
    std::string upper = "6F1C2A3E-9B7D-4E2F-8A1B-0C9D8E7F6A5B";
    IconikMapping mapping = IconikMapping::infer(file("d", "x.mov", upper), "d/x.mov");
    EXPECT_EQ(mapping.storage(), upper);
}

TEST(IconikMapping, DecomposedAndPrecomposedNamesAreTheSame) {
    // iconik stores the name decomposed, the share path is precomposed, and the other way round.
    for (auto [iconikName, shareName] :
         {std::pair{cafeDecomposed, cafePrecomposed}, std::pair{cafePrecomposed, cafeDecomposed}}) {
        IconikFile f = file("/Volumes/PELK-NAS-1/" + iconikName, iconikName + ".mov");
        std::string relativePath = shareName + "/" + shareName + ".mov";
        // Whichever side is decomposed, the relative path is found at the end of iconik's path and
        // the text before it becomes the prefix.
        IconikMapping mapping = IconikMapping::infer(f, relativePath);
        EXPECT_EQ(mapping.prefix(), "/Volumes/PELK-NAS-1");
        EXPECT_TRUE(mapping.matches(f, relativePath));
        // One extra letter in the name makes the same mapping refuse the file.
        EXPECT_FALSE(mapping.matches(f, shareName + "/" + shareName + "s.mov"));
    }
    // A prefix cut from decomposed text keeps its meaning.
    IconikFile nested = file("/" + cafeDecomposed + "/d", "x.mov");
    IconikMapping mapping = IconikMapping::infer(nested, "d/x.mov");
    // The prefix comes back precomposed, even though it was cut from decomposed text.
    EXPECT_EQ(mapping.prefix(), "/" + cafePrecomposed);
    EXPECT_TRUE(mapping.matches(nested, "d/x.mov"));
    // A combining mark right after the cut belongs to the share path, not to the prefix.
    IconikFile mark = file("/a/\u0301b", "x.mov");
    EXPECT_EQ(IconikMapping::infer(mark, "\u0301b/x.mov").prefix(), "/a");
    // Without the mark, "b/x.mov" is refused: in the full path the character before b is the
    // combining mark, not a slash, so there is no component boundary.
    EXPECT_EQ(inferFailure(mark, "b/x.mov"), pathMismatch);
}

// The mapping is built directly with absolutePaths false. matches accepts a leading or trailing
// slash on iconik's side and status ARCHIVED as well as CLOSED, but compares the storage
// case-sensitively.
TEST(IconikMapping, MatchesOnlyTheSameFileOnTheSameStorage) {
    IconikMapping mapping(storage, "/Volumes/PELK-NAS-1", false);
    const std::string relativePath = "02_Video/Day3/A001.mov";
    struct Case {
        std::string name;
        IconikFile file;
        bool matches;
    };
    std::vector<Case> cases = {
        {"same path", file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov"), true},
        {"leading slash on iconik's side", file("/Volumes/PELK-NAS-1/02_Video/Day3/", "A001.mov"), true},
        {"archived", file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", storage, "ARCHIVED"), true},
        {"other storage",
         file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov",
              "00000000-0000-0000-0000-0000"
              "00000000"),
         false},
        {"storage differing in letter case",
         file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", "6F1C2A3E-9B7D-4E2F-8A1B-0C9D8E7F6A5B"), false},
        {"other directory", file("Volumes/PELK-NAS-1/02_Video/Day4", "A001.mov"), false},
        {"without prefix", file("02_Video/Day3", "A001.mov"), false},
        {"partial component", file("Volumes/PELK-NAS-1/2_Video/Day3", "A001.mov"), false},
        {"status open", file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", storage, "OPEN"), false},
        {"no status", file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", storage, std::nullopt), false},
        {"no type", file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", storage, "CLOSED", std::nullopt),
         false},
        {"type in lower case",
         file("Volumes/PELK-NAS-1/02_Video/Day3", "A001.mov", storage, "CLOSED", "file"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mapping.matches(c.file, relativePath), c.matches) << c.name;
    }
}

// Cross-checks matches against its definition: with leading slashes removed from the server path,
// a file matches exactly when its full path is canonically equal to it. 2 prefixes x 11 relative
// paths x 12 directories x 9 names give 2,376 comparisons. They include names with slashes, empty
// names, stray combining marks and the byte 0xFF, which UTF-8 never uses.
TEST(IconikMapping, MatchingByPartsAgreesWithTheWholePath) {
    // The matcher normalizes directory and name apart; the definition compares the whole path.
    const std::vector<std::string> directories = {
        "",
        "/",
        "a",
        "/a/",
        "a/b",
        cafeDecomposed,
        "/" + cafePrecomposed + "/",
        "a/" + cafeDecomposed + "\u0301",
        "a/\u0301",
        "Cafe",
        "a/b/c",
        "\xff",
    };
    const std::vector<std::string> names = {
        "x.mov", "b/x.mov", "",     "\u0301x.mov", cafeDecomposed + ".mov", cafePrecomposed + ".mov",
        "c",     "b/c",     "\xff",
    };
    const std::vector<std::string> relativePaths = {
        "x.mov",
        "a/x.mov",
        "a_x.mov",
        "a/b/x.mov",
        "a/b/c",
        cafePrecomposed + "/x.mov",
        cafeDecomposed + "/" + cafePrecomposed + ".mov",
        "a/" + cafePrecomposed + "\u0301/x.mov",
        "a/\u0301x.mov",
        "c",
        "a/b/c",
    };
    for (const auto& prefix : {std::string(""), std::string("/a")}) {
        IconikMapping mapping(storage, prefix, false);
        for (const auto& relativePath : relativePaths) {
            std::string server = mapping.serverPath(relativePath);
            while (!server.empty() && server.front() == '/') server.erase(0, 1);
            for (const auto& directory : directories) {
                for (const auto& name : names) {
                    IconikFile f = file(directory, name);
                    EXPECT_EQ(mapping.matches(f, relativePath),
                              pelk::unicode::canonicallyEqual(f.fullPath(), server))
                        << prefix << " | " << relativePath << " | " << directory << " | " << name;
                }
            }
        }
    }
}

// Both serverPath and matches validate the relative path and throw LinkError invalidPath for paths
// that are empty, absolute, end in a slash, or hold dot-dot, an empty component, a backslash or a
// newline. 7 paths x 2 calls give 14 checks.
TEST(IconikMapping, ServerPathAndMatchesRefuseInvalidPaths) {
    IconikMapping mapping(storage, "/Volumes/PELK-NAS-1", true);
    IconikFile f = file("/Volumes/PELK-NAS-1", "x.mov");
    for (std::string path : {"", "/x.mov", "x.mov/", "a/../x.mov", "a//x.mov", "a\\x.mov", "a\nx.mov"}) {
        // The unary plus turns each captureless lambda into a plain function pointer, so both
        // share one type and fit in one initializer list.
        for (auto call :
             {+[](const IconikMapping&m, const IconikFile&, const std::string&p) { m.serverPath(p); },
              +[](const IconikMapping&m, const IconikFile&f, const std::string&p) { m.matches(f, p); }}) {
            try {
                call(mapping, f, path);
                ADD_FAILURE() << "accepted " << path;
            } catch (const LinkError& error) {
                EXPECT_EQ(error.code(), LinkError::Code::invalidPath) << path;
            }
        }
    }
    // A path one byte over PelkLink::maxRelativePathBytes gets its own tooLong code instead of
    // invalidPath.
    try {
        mapping.serverPath(std::string(pelk::PelkLink::maxRelativePathBytes + 1, 'a'));
        ADD_FAILURE() << "accepted an overlong path";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.code(), LinkError::Code::tooLong);
    }
}

// A stored mapping without absolutePaths decodes to nullopt and builds server paths without a
// leading slash, as false does. It encodes back with the key left out rather than written as null.
TEST(IconikMapping, JsonFormKeepsAbsentAbsolutePathsAbsent) {
    json stored = json::parse(R"({"storage": "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b",
                                  "prefix": "/Volumes/PELK-NAS-1"})");
    IconikMapping mapping = stored.get<IconikMapping>();
    EXPECT_EQ(mapping.absolutePaths(), std::nullopt);
    EXPECT_EQ(mapping.serverPath("a/x.mov"), "Volumes/PELK-NAS-1/a/x.mov");
    EXPECT_EQ(json(mapping), stored);
    EXPECT_EQ(json(mapping).dump().find("absolutePaths"), std::string::npos);

    // An explicit null decodes the same as an absent key.
    EXPECT_EQ(json::parse(R"({"storage": "s", "prefix": "", "absolutePaths": null})").get<IconikMapping>(),
              IconikMapping("s", "", std::nullopt));

    // When set, absolutePaths is written as a boolean and survives a text round trip.
    for (std::optional<bool> absolute : {std::optional<bool>(false), std::optional<bool>(true)}) {
        IconikMapping original(storage, "/mnt/share", absolute);
        json encoded = original;
        EXPECT_EQ(encoded,
                  json({{"storage", storage}, {"prefix", "/mnt/share"}, {"absolutePaths", *absolute}}));
        EXPECT_EQ(json::parse(encoded.dump()).get<IconikMapping>(), original);
    }
}

// Decoding throws json::exception in these cases: a missing storage or prefix, a value of the
// wrong type, absolutePaths that is not a boolean, a document that is not an object, and a
// non-empty prefix that does not start with a slash.
TEST(IconikMapping, UndecodableStoredMappingsAreErrors) {
    std::vector<std::string> texts = {
        R"({"prefix": "/p"})",
        R"({"storage": "s"})",
        R"({"storage": null, "prefix": "/p"})",
        R"({"storage": 1, "prefix": "/p"})",
        R"({"storage": "s", "prefix": false})",
        R"({"storage": "s", "prefix": "/p", "absolutePaths": "false"})",
        R"({"storage": "s", "prefix": "/p", "absolutePaths": 0})",
        // Server paths would silently lose the "V".
        R"({"storage": "s", "prefix": "Volumes/PELK-NAS-1"})",
        R"([])",
        R"("mapping")",
        R"(null)",
    };
    for (const auto& text : texts) {
        EXPECT_THROW(json::parse(text).get<IconikMapping>(), json::exception) << text;
    }
}
