#include "core/link/Url.h"

#include <gtest/gtest.h>

using pelk::QueryItem;
using pelk::Url;
using pelk::UrlComponents;

TEST(UrlComponents, SplitsEveryPartDecoded) {
    auto c = UrlComponents::parse("sch://us%40er:p%3Aw@Host.example:8080/a%20b/c?x=1&y=&z&a+b=c%2Bd#fr%23ag");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scheme, "sch");
    EXPECT_EQ(c->user, "us@er");
    EXPECT_EQ(c->password, "p:w");
    EXPECT_EQ(c->host, "Host.example");
    EXPECT_EQ(c->port, "8080");
    EXPECT_EQ(c->path, "/a b/c");
    const std::vector<QueryItem> items = {{"x", "1"}, {"y", ""}, {"z", std::nullopt}, {"a+b", "c+d"}};
    EXPECT_EQ(c->queryItems, items);
    EXPECT_EQ(c->fragment, "fr#ag");
}

TEST(UrlComponents, AbsentPartsStayAbsent) {
    auto c = UrlComponents::parse("pelklink://nas");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->user || c->password || c->port || c->queryItems || c->fragment);
    EXPECT_EQ(c->path, "");
    auto relative = UrlComponents::parse("just/a/path");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->scheme || relative->host);
}

TEST(UrlComponents, RefusesWhatIsNotAUrlAndWhatIsTooLong) {
    for (std::string text : {"a b", "http://x/%zz", "http://[::1", "ü", "http://x:y/"}) {
        EXPECT_FALSE(UrlComponents::parse(text)) << text;
    }
    EXPECT_TRUE(UrlComponents::parse("x:" + std::string(UrlComponents::maxParseBytes - 2, 'a')));
    EXPECT_FALSE(UrlComponents::parse("x:" + std::string(UrlComponents::maxParseBytes - 1, 'a')));
}

TEST(UrlComponents, BuildingEscapesQuerySpecialsButNotSlash) {
    UrlComponents c;
    c.scheme = "s";
    c.host = "h";
    c.queryItems = std::vector<QueryItem>{{"n&=", "a&b=c#d%e+f g/h?ü"}, {"flag", std::nullopt}, {"e", ""}};
    const std::string text = c.string();
    EXPECT_EQ(text, "s://h?n%26%3D=a%26b%3Dc%23d%25e%2Bf%20g/h?%C3%BC&flag&e=");
    EXPECT_EQ(UrlComponents::parse(text), c);
}

TEST(Url, FileUrlsFromPathsAndBack) {
    Url url = Url::fromFilePath("/mnt/PELK NAS/Café #1/100%");
    EXPECT_EQ(url.string(), "file:///mnt/PELK%20NAS/Caf%C3%A9%20%231/100%25");
    EXPECT_EQ(url.filePath(), "/mnt/PELK NAS/Café #1/100%");
    EXPECT_EQ(Url::fromFilePath("/mnt/share", true).string(), "file:///mnt/share/");
    EXPECT_FALSE(Url::parse("https://example.com/x")->filePath());
    EXPECT_TRUE(Url::parse("FILE:///x")->isFileUrl());
}
