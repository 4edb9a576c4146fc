// Every decoder of the iconik model is total: for any input it gives a complete value or its own
// error, never another exception, a crash or a half-made value. Inputs are mutations of valid ones,
// drawn from a fixed seed so that a failure can be replayed.
#include "core/iconik/IconikAction.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikSignInDeclined.h"
#include "core/link/LinkError.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikAction;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikMapping;
using pelk::IconikOAuth;
using pelk::IconikSignInDeclined;
using pelk::LinkError;

namespace {

// Mutations per test; with a fixed seed for each test, the same inputs come back on every run.
constexpr int rounds = 20000;

// Fragments that mutate inserts: complete and broken escapes, URL and query delimiters, key
// prefixes, whitespace and line ends, dot segments, a backslash, Unicode in both normal forms, a
// byte that is not valid UTF-8, and an embedded NUL.
const std::vector<std::string> pieces = {
    "%",      "%2",      "%25",    "%26",
    "%3D",    "%2F",     "%FF",    "%C3%A9",
    "&",      "=",       "#",      "?",
    "/",      "//",      ":",      "@",
    "+",      " ",       "\t",     "\r\n",
    "\n",     "\r",      ".",      "..",
    "\\",     "v",       "1",      "v=1",
    "path=",  "action=", "state=", "code=",
    "error=", "open",    "Host:",  "localhost:49183",
    "é",      "e\u0301", "\xFF",   std::string(1, '\0'),
    "[",      "]",
};

// Wraps a seeded Mersenne Twister; every random choice goes through pick, so one seed fixes a
// whole run.
class Mutator {
  public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    std::string mutate(std::string text) {
        // pick(4) gives 0 to 3, so each call makes one to four edits.
        int edits = 1 + pick(4);
        for (int i = 0; i < edits; ++i) {
            // On an empty text the only position is 0. Otherwise the position is drawn from 0 to
            // size - 1, so an insertion never lands after the last character.
            std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(text.size())));
            switch (pick(3)) {
                case 0:
                    text.insert(at, pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))]);
                    break;
                case 1:
                    // erase clamps the count to what remains, so removing up to six bytes near the
                    // end is fine, and position 0 on an empty text removes nothing.
                    text.erase(at, static_cast<std::size_t>(1 + pick(6)));
                    break;
                default:
                    // Replaces a byte with any of the 256 values, NUL and non-UTF-8 bytes
                    // included; nothing happens on an empty text.
                    if (at < text.size()) text[at] = static_cast<char>(pick(256));
                    break;
            }
        }
        return text;
    }

    // Uniform from 0 to bound - 1. The bound must be at least 1, which holds here: pieces and keys
    // are non-empty, and text size is only used once the text is known to be non-empty.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  private:
    std::mt19937 random_;
};

// Declared ahead because randomObject and randomJson call each other.
json randomJson(Mutator& m, const std::vector<std::string>& keys, int depth);

// Mostly well-formed records with a few wrong or missing members.
json randomObject(Mutator& m, const std::vector<std::string>& keys, int depth) {
    json object = json::object();
    for (const auto& key : keys) {
        // Six rolls in ten give a member a string drawn from keys, three give it a nested value,
        // and one leaves it out.
        int roll = m.pick(10);
        if (roll < 6) {
            object[key] = keys[static_cast<std::size_t>(m.pick(static_cast<int>(keys.size())))];
        } else if (roll < 9) {
            object[key] = randomJson(m, keys, depth - 1);
        }
    }
    return object;
}

json randomJson(Mutator& m, const std::vector<std::string>& keys, int depth) {
    // At depth zero only cases 0 to 5, all scalars, can be drawn, which ends the recursion; above
    // that, arrays and objects join in.
    switch (m.pick(depth > 0 ? 8 : 6)) {
        case 0:
            return nullptr;
        case 1:
            return m.pick(2) == 0;
        case 2:
            return m.pick(1000) - 500;
        case 3:
            return 1.5;
        case 4:
        case 5:
            return keys[static_cast<std::size_t>(m.pick(static_cast<int>(keys.size())))];
        case 6: {
            json array = json::array();
            // Zero to two elements, each one level shallower.
            for (int i = m.pick(3); i > 0; --i) array.push_back(randomJson(m, keys, depth - 1));
            return array;
        }
        default:
            return randomObject(m, keys, depth);
    }
}

}  // namespace

TEST(DecoderTotality, ActionUrls) {
    Mutator m(1);
    // A valid share action with an escaped space and ampersand, so mutations start from text the
    // decoder accepts.
    const std::string valid = "pelklink://iconik?v=1&action=share&path=02_Video/Day%203/A%26B.mov";
    int decoded = 0;
    for (int i = 0; i < rounds; ++i) {
        std::string text = m.mutate(valid);
        try {
            IconikAction action = IconikAction::fromString(text);
            ++decoded;
            // Whatever decodes must be complete: a non-empty path, equal to the action rebuilt
            // from its parts, and unchanged after another encode and decode.
            ASSERT_FALSE(action.path().empty()) << text;
            ASSERT_EQ(IconikAction(action.kind(), action.path()), action) << text;
            ASSERT_EQ(IconikAction::fromString(action.url().string()), action) << text;
        } catch (const LinkError&) {
        } catch (const std::exception& other) {
            // Any exception other than the decoder's own LinkError fails the test.
            FAIL() << text << ": " << other.what();
        }
    }
    EXPECT_GT(decoded, 0);  // the mutations do not only produce garbage
}

TEST(DecoderTotality, CallbackRequests) {
    Mutator m(2);
    const std::string valid =
        "GET /iconik/callback?code=abc&state=S HTTP/1.1\r\nHost: localhost:49183\r\nAccept: */*\r\n\r\n";
    const std::set<std::string> messages = {
        "Invalid sign-in response. Please sign in again.", "Invalid sign-in response.",
        "Sign-in response did not match. Please sign in again.", "No sign-in code was returned."};
    int codes = 0;
    for (int i = 0; i < rounds; ++i) {
        std::string text = m.mutate(valid);
        try {
            // Decoded against the expected state S. Every failure must carry one of the four fixed
            // messages, and a declined sign-in is a separate accepted outcome.
            std::string code = IconikOAuth::callbackCode(text, "S");
            ++codes;
            ASSERT_FALSE(code.empty()) << text;
        } catch (const IconikFailure& failure) {
            ASSERT_TRUE(messages.contains(failure.message())) << failure.message();
        } catch (const IconikSignInDeclined&) {
        } catch (const std::exception& other) {
            FAIL() << text << ": " << other.what();
        }
    }
    EXPECT_GT(codes, 0);
}

TEST(DecoderTotality, ShareUrls) {
    Mutator m(3);
    const std::string valid = "https://share.example.com/s/abc?x=1#frag";
    for (int i = 0; i < rounds; ++i) {
        std::string text = m.mutate(valid);
        try {
            pelk::Url url = IconikOAuth::safeShareURL(text);
            // An accepted share URL keeps the text exactly and is https with a non-empty host and
            // no user, password or port.
            ASSERT_EQ(url.string(), text);
            ASSERT_EQ(url.components().scheme, "https");
            ASSERT_TRUE(url.components().host && !url.components().host->empty()) << text;
            ASSERT_FALSE(url.components().user || url.components().password || url.components().port) << text;
        } catch (const IconikFailure& failure) {
            ASSERT_EQ(failure.message(), "iconik returned an invalid share URL.");
        } catch (const std::exception& other) {
            FAIL() << text << ": " << other.what();
        }
    }
}

TEST(DecoderTotality, JsonRecords) {
    Mutator m(4);
    // The member names of both records, plus a path-like string and an empty string, used both as
    // keys and as values.
    const std::vector<std::string> keys = {
        "asset_id", "storage_id", "directory_path", "original_name", "status",
        "type",     "storage",    "prefix",         "absolutePaths", "/p",
        ""};
    int files = 0;
    int mappings = 0;
    for (int i = 0; i < rounds; ++i) {
        // One input in four is any JSON value and the rest are objects, so both wrong types and
        // records with bad members occur.
        json value = m.pick(4) == 0 ? randomJson(m, keys, 2) : randomObject(m, keys, 2);
        try {
            // Only json::exception counts as a refusal; any other exception escapes and fails the
            // test.
            IconikFile file = value.get<IconikFile>();
            ++files;
            ASSERT_EQ(json(file).get<IconikFile>(), file) << value.dump();
        } catch (const json::exception&) {
        }
        try {
            IconikMapping mapping = value.get<IconikMapping>();
            ++mappings;
            // A decoded prefix is empty or starts with a slash, and the mapping survives a round
            // trip through its JSON form.
            ASSERT_TRUE(mapping.prefix().empty() || mapping.prefix().front() == '/') << value.dump();
            ASSERT_EQ(json(mapping).get<IconikMapping>(), mapping) << value.dump();
        } catch (const json::exception&) {
        }
    }
    // Both counts must be non-zero, so the generator does reach valid records of each type.
    EXPECT_GT(files, 0);
    EXPECT_GT(mappings, 0);
}
