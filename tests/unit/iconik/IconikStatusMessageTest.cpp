#include "core/iconik/IconikStatusMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::IconikStatusMessage;
using Verdict = pelk::IconikStatusMessage::Verdict;

namespace {

const std::string signInAgain = "iconik needs you to sign in again.";
const std::string forbidden =
    "Your iconik account or this application lacks permission for this action. Ask an iconik administrator "
    "to check its roles and scopes.";
const std::string notFound = "The file or asset was not found in iconik.";
const std::string tooMany = "iconik is receiving too many requests. Wait a moment before trying again.";

std::string readFailure(int status) {
    return "iconik returned HTTP " + std::to_string(status) + ". Please try again later.";
}

std::string shareFailure(int status) {
    return "iconik returned HTTP " + std::to_string(status) +
           ". Check the asset’s shares before retrying; a share may already have been created.";
}

}  // namespace

TEST(IconikStatusMessage, EveryFailingStatusHasItsSentence) {
    struct Case {
        int status;
        std::string get;
        std::string post;
    };
    std::vector<Case> cases = {
        {401, signInAgain, signInAgain},
        {403, forbidden, forbidden},
        {404, notFound, notFound},
        {429, tooMany, tooMany},
        // Redirects are not followed: they are answers like any other.
        {301, readFailure(301), shareFailure(301)},
        {302, readFailure(302), shareFailure(302)},
        {304, readFailure(304), shareFailure(304)},
        {400, readFailure(400), shareFailure(400)},
        {409, readFailure(409), shareFailure(409)},
        {500, readFailure(500), shareFailure(500)},
        {503, readFailure(503), shareFailure(503)},
        {100, readFailure(100), shareFailure(100)},
        {199, readFailure(199), shareFailure(199)},
        {300, readFailure(300), shareFailure(300)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IconikStatusMessage::message(c.status, "GET"), c.get) << c.status;
        EXPECT_EQ(IconikStatusMessage::message(c.status, "POST"), c.post) << c.status;
        // Only a POST may have created something; every other method reads.
        EXPECT_EQ(IconikStatusMessage::message(c.status, "DELETE"), c.get) << c.status;
        EXPECT_EQ(IconikStatusMessage::failure(c.status, "POST").message(), c.post) << c.status;
    }
    EXPECT_EQ(IconikStatusMessage::message(500, "POST"),
              "iconik returned HTTP 500. Check the asset’s shares before retrying; a share may already have "
              "been created.");
}

TEST(IconikStatusMessage, Only2xxDecodesAndOnlyAFirst401Retries) {
    struct Case {
        int status;
        Verdict first;
        Verdict afterRefresh;
    };
    std::vector<Case> cases = {
        {200, Verdict::decode, Verdict::decode},
        {201, Verdict::decode, Verdict::decode},
        {299, Verdict::decode, Verdict::decode},
        {199, Verdict::fail, Verdict::fail},
        {300, Verdict::fail, Verdict::fail},
        {302, Verdict::fail, Verdict::fail},
        {401, Verdict::refreshAndRetry, Verdict::fail},
        {403, Verdict::fail, Verdict::fail},
        {500, Verdict::fail, Verdict::fail},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IconikStatusMessage::verdict(c.status, false), c.first) << c.status;
        EXPECT_EQ(IconikStatusMessage::verdict(c.status, true), c.afterRefresh) << c.status;
    }
}

TEST(IconikStatusMessage, UnreadableAnswersWarnAboutSharesOnlyForPost) {
    EXPECT_EQ(
        IconikStatusMessage::unreadable("POST"),
        "iconik’s response could not be read. A share may already exist; check the asset in iconik before "
        "creating another.");
    EXPECT_EQ(IconikStatusMessage::unreadable("GET"),
              "iconik returned file information this build couldn’t read. Please report this to Odran.");
}
