/*
 * Tests IconikResponseBody::decode for assets. A body decodes when it is one JSON object with a
 * string id and a title that is a string, null or absent; other keys are ignored. Any other body
 * throws IconikFailure, and the HTTP method passed in chooses its message.
 */
#include "core/iconik/IconikAsset.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikResponseBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::IconikAsset;
using pelk::IconikFailure;
using pelk::IconikResponseBody;

namespace {

const std::string id = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

}  // namespace

TEST(IconikResponseBody, AnAssetHasAnIdAndMaybeATitle) {
    struct Case {
        std::string body;
        IconikAsset asset;
    };
    std::vector<Case> cases = {
        {R"({"id": ")" + id + R"(", "title": "Interview"})", {id, "Interview"}},
        {R"({"id": ")" + id + R"("})", {id, std::nullopt}},
        {R"({"id": ")" + id + R"(", "title": null, "status": "ACTIVE", "files": []})", {id, std::nullopt}},
        // The identifier is taken as sent; only identifiers that go into a URL are made canonical.
        {R"({"id": "Not-A-UUID"})", {"Not-A-UUID", std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconikResponseBody::decode<IconikAsset>(c.body, "GET"), c.asset) << c.body;
}

TEST(IconikResponseBody, AnUnreadableAnswerGetsTheMessageOfItsMethod) {
    const std::string read =
        "iconik returned file information this build couldn’t read. Please report this to Odran.";
    const std::string share =
        "iconik’s response could not be read. A share may already exist; check the asset in iconik before "
        "creating "
        "another.";
    // 8 bodies x 2 methods give 16 checks. The last body is a valid object followed by a second
    // value, and it must be refused too.
    for (const std::string body : {"", "<html></html>", "{}", R"({"id": null})", R"({"id": 7})",
                                   R"({"id": "x", "title": 3})", R"(["x"])", R"({"id": "x"} {})"}) {
        // GET failures report unreadable file information, while POST failures tell the user to
        // check for an existing share first.
        for (const auto& [method, message] : {std::pair{"GET", read}, std::pair{"POST", share}}) {
            try {
                IconikResponseBody::decode<IconikAsset>(body, method);
                ADD_FAILURE() << "decoded " << body;
            } catch (const IconikFailure& failure) {
                EXPECT_EQ(failure.message(), message) << body;
            }
        }
    }
}
