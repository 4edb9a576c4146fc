#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikShareRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikEndpoints;
using pelk::IconikFailure;
using pelk::IconikShareOptions;
using pelk::IconikShareRequest;
using namespace std::chrono;

namespace {

const std::string asset = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string origin = "https://iconik.test";
const system_clock::time_point now = sys_days{year{2026} / 1 / 4} + hours{12};

const std::string mayExist =
    "iconik’s response could not be read. A share may already exist; check the asset in iconik before "
    "creating "
    "another.";
const std::string invalidShareURL = "iconik returned an invalid share URL.";

std::string failureOf(const std::function<void()>& work) {
    try {
        work();
        return "ok";
    } catch (const IconikFailure& failure) {
        return failure.message();
    }
}

}  // namespace

TEST(IconikShareRequest, PostsThePayloadToTheAssetsShareUrl) {
    IconikEndpoints endpoints(origin);
    for (const auto& options :
         {IconikShareOptions(7, true, false, ""), IconikShareOptions(30, false, true, "s3cr\"t é")}) {
        IconikShareRequest request(endpoints, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", options, now);
        EXPECT_EQ(request.url().string(), origin + "/API/assets/v1/assets/" + asset + "/shares/url/");
        // Exactly the payload's keys and values, as a JSON object.
        EXPECT_EQ(json::parse(request.body()), options.payload(now));
    }
    EXPECT_EQ(IconikShareRequest::method, "POST");
}

TEST(IconikShareRequest, TheExpiryIsJudgedBeforeTheAsset) {
    IconikEndpoints endpoints(origin);
    EXPECT_EQ(failureOf([&] {
                  IconikShareRequest(endpoints, "not-a-uuid", IconikShareOptions(31, true, true, ""), now);
              }),
              "Choose an expiry between 1 and 30 days.");
    EXPECT_EQ(failureOf([&] {
                  IconikShareRequest(endpoints, "not-a-uuid", IconikShareOptions(3, true, true, ""), now);
              }),
              "iconik returned an invalid asset or storage ID.");
}

TEST(IconikShareRequest, TheAnswerCarriesAPlainHttpsUrl) {
    struct Case {
        std::string body;
        std::string outcome;
    };
    std::vector<Case> cases = {
        {R"({"url": "https://share.iconik.test/s/abc?k=1#v"})", "ok"},
        {R"({"url": "https://elsewhere.example/s/abc", "id": "x"})", "ok"},
        {R"({"url": "http://share.iconik.test/s/abc"})", invalidShareURL},
        {R"({"url": "https://u:p@share.iconik.test/s/abc"})", invalidShareURL},
        {R"({"url": "https://share.iconik.test:8443/s/abc"})", invalidShareURL},
        {R"j({"url": "javascript:alert(1)"})j", invalidShareURL},
        {R"({"url": ""})", invalidShareURL},
        {"", mayExist},
        {"<html>", mayExist},
        {R"({"URL": "https://share.iconik.test/s/abc"})", mayExist},
        {R"({"url": null})", mayExist},
        {R"({"url": 5})", mayExist},
        {R"(["https://share.iconik.test/s/abc"])", mayExist},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { IconikShareRequest::shareURL(c.body); }), c.outcome) << c.body;
    }
    EXPECT_EQ(IconikShareRequest::shareURL(cases[0].body).string(), "https://share.iconik.test/s/abc?k=1#v");
}

TEST(IconikShareRequest, ALostConnectionCarriesTheTransportsCode) {
    EXPECT_EQ(
        IconikShareRequest::lostConnectionMessage(-1005),
        "The share request lost its connection (-1005). It may already exist. Check this asset’s shares in "
        "iconik before creating another.");
    EXPECT_NE(IconikShareRequest::lostConnectionMessage(-1001).find("(-1001)"), std::string::npos);
}
