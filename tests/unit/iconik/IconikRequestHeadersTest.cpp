/*
 * Checks that IconikRequestHeaders::fields puts the token after "Bearer " and lists Authorization
 * and Accept, adding Content-Type only when there is a body, always in that order.
 */
#include "core/iconik/IconikRequestHeaders.h"

#include <gtest/gtest.h>

using pelk::IconikRequestHeaders;
using Fields = std::vector<IconikRequestHeaders::Field>;

TEST(IconikRequestHeaders, ContentTypeOnlyWithABody) {
    EXPECT_EQ(IconikRequestHeaders::fields("tok.en-1", false),
              (Fields{{"Authorization", "Bearer tok.en-1"}, {"Accept", "application/json"}}));
    EXPECT_EQ(IconikRequestHeaders::fields("tok.en-1", true), (Fields{{"Authorization", "Bearer tok.en-1"},
                                                                      {"Accept", "application/json"},
                                                                      {"Content-Type", "application/json"}}));
}
