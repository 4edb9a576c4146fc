// The streaming page decoder must give exactly what decoding the parsed tree gives: the same page, or
// a refusal where the tree is refused. Pages are drawn at random from a fixed seed (so a failure can
// be replayed) with every kind of value at every key, repeated keys and keys of no interest.
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikFilePageDecoder.h"
#include "core/iconik/IconikPage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikFile;
using pelk::IconikFilePageDecoder;
using Page = pelk::IconikPage<IconikFile>;

namespace {

// This is the reference verdict: parse the whole text into a tree, then decode the page. Any
// json::exception, from parsing or from types, becomes nullopt, which is what `decode` must return
// for the same text.
std::optional<Page> reference(const std::string& text) {
    try {
        return Page::fromJson(json::parse(text));
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// Writes random page texts. Every draw comes from `random_`, so the same seed yields the same
// sequence of pages.
class PageWriter {
  public:
    explicit PageWriter(unsigned seed) : random_(seed) {}

    std::string page() {
        // One page in twenty is a random value instead of an object, so top-level refusals are
        // covered.
        if (pick(20) == 0) return value(2);
        std::string text = "{";
        // One to five keys. "objects" appears twice in `names`, so it is drawn twice as often and
        // often repeats.
        int keys = pick(5);
        std::vector<std::string> names = {"objects", "next_url", "total", "page", "objects"};
        for (int i = 0; i <= keys; ++i) {
            if (i > 0) text += ",";
            const std::string& name = names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
            text += json(name).dump() + ":";
            // "objects" gets a record array three times in four, and "next_url" gets a page query
            // half the time. Otherwise any value is written, so wrong types are covered.
            if (name == "objects" && pick(4) != 0) {
                text += records();
            } else if (name == "next_url" && pick(2) == 0) {
                text += json("?page=" + std::to_string(pick(9))).dump();
            } else {
                text += value(2);
            }
        }
        return text + "}";
    }

  private:
    // Uniform in 0..n-1; `n` must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Zero to three entries, about one in fifteen of them a random value instead of a record.
    std::string records() {
        std::string text = "[";
        int count = pick(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ",";
            text += pick(15) == 0 ? value(2) : record();
        }
        return text + "]";
    }

    // A record starts from the three keys whose absence IconikFileTest shows is refused. It then
    // gains zero to four keys from `names`, possibly repeating one.
    std::string record() {
        static const std::vector<std::string> names = {
            "asset_id", "storage_id", "directory_path", "original_name", "status", "type", "id", "metadata"};
        std::vector<std::string> keys = {"storage_id", "directory_path", "original_name"};
        int extra = pick(5);
        for (int i = 0; i < extra; ++i) keys.push_back(names[static_cast<std::size_t>(pick(8))]);
        // The extras are pushed after the first three, so `pick(3)` always drops one of the
        // required keys, in one record out of six.
        if (pick(6) == 0) keys.erase(keys.begin() + pick(3));
        // Shuffling varies the key order, so a repeated key can land before or after its twin.
        std::shuffle(keys.begin(), keys.end(), random_);
        std::string text = "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) text += ",";
            // Values are mostly strings "v0" to "v2", and one time in five any value.
            text += json(keys[i]).dump() + ":" +
                    (pick(5) == 0 ? value(2) : json("v" + std::to_string(pick(3))).dump());
        }
        return text + "}";
    }

    // Cases 9 and the default, arrays and objects, are only reachable while `depth` is above zero.
    // Starting at 2 therefore bounds nesting at two levels.
    std::string value(int depth) {
        switch (pick(depth > 0 ? 11 : 9)) {
            case 0:
                return "null";
            case 1:
                return pick(2) ? "true" : "false";
            case 2:
                return std::to_string(pick(2000) - 1000);
            case 3:
                // This and the next three cases put integers at the unsigned and signed 64-bit
                // limits and non-integral forms in front of both decoders, which must classify
                // them the same way.
                return "18446744073709551615";
            case 4:
                return "9223372036854775807";
            case 5:
                return "2.5";
            case 6:
                return "1e2";
            case 7:
                return json("s" + std::to_string(pick(3))).dump();
            case 8:
                return "\"\"";
            case 9: {
                std::string text = "[";
                int count = pick(3);
                for (int i = 0; i < count; ++i) text += (i > 0 ? "," : "") + value(depth - 1);
                return text + "]";
            }
            // Nested object keys are only "objects" or "storage_id", so names of interest also
            // appear at the wrong level.
            default: {
                std::string text = "{";
                int count = pick(3);
                for (int i = 0; i < count; ++i) {
                    text += (i > 0 ? "," : "") + json(pick(2) ? "objects" : "storage_id").dump() + ":" +
                            value(depth - 1);
                }
                return text + "}";
            }
        }
    }

    // A fixed-seed Mersenne Twister, so a failing text recurs on every run.
    std::mt19937 random_;
};

}  // namespace

TEST(IconikFilePageDecoder, AgreesWithTheParsedTreeOnEveryDrawnPage) {
    PageWriter writer(20261212);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = writer.page();
        auto expected = reference(text);
        auto decoded = IconikFilePageDecoder::decode(text);
        // Either both are nullopt or both hold equal pages. ASSERT stops at the first disagreement
        // and prints the text.
        ASSERT_EQ(decoded, expected) << text;
        if (expected) ++accepted;
    }
    // The draw must reach both verdicts often, or the comparison proves little.
    EXPECT_GT(accepted, 2000);
    EXPECT_LT(accepted, 18000);
}

// The last value of a repeated key decides, at page level and within records. An invalid earlier
// value is harmless, and an invalid later one refuses the page. Each verdict is also compared with
// the tree's.
TEST(IconikFilePageDecoder, TheLastOfRepeatedKeysCounts) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // A minimal record carrying only the three required keys.
    std::string file = R"({"storage_id": "s", "directory_path": "d", "original_name": "n"})";
    std::vector<Case> cases = {
        {R"({"objects": 5, "objects": []})", true},
        {R"({"objects": [], "objects": null})", false},
        {R"({"objects": [{"storage_id": 1}], "objects": [)" + file + "]}", true},
        {R"({"objects": [)" + file + R"(], "objects": [{"storage_id": 1}]})", false},
        {R"({"objects": [{"storage_id": null, "storage_id": "s", "directory_path": "d", "original_name": "n"}]})",
         true},
        {R"({"objects": [{"storage_id": "s", "storage_id": null, "directory_path": "d", "original_name": "n"}]})",
         false},
        {R"({"objects": [{"status": {}, "status": "OPEN", "storage_id": "s", "directory_path": "d", "original_name": "n"}]})",
         true},
        {R"({"objects": [], "total": 2.5, "total": 3})", true},
        {R"({"objects": [], "next_url": "?p=2", "next_url": null})", true},
        {R"({"objects": [], "next_url": "?p=2", "next_url": []})", false},
    };
    for (const auto& c : cases) {
        auto decoded = IconikFilePageDecoder::decode(c.text);
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.text;
        EXPECT_EQ(decoded, reference(c.text)) << c.text;
    }
    // The later null clears the earlier "?p=2", while `total` is still read as 7.
    auto page =
        IconikFilePageDecoder::decode(R"({"objects": [], "next_url": "?p=2", "next_url": null, "total": 7})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->next_url, std::nullopt);
    EXPECT_EQ(page->total, 7);
}
