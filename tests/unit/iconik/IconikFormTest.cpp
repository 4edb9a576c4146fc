/*
 * Tests IconikForm::encode, which builds a form body from name-value pairs. Pairs are sorted by
 * name and joined with "&" and "=", and every byte except letters, digits and "-._~" is
 * percent-encoded.
 */
#include "core/iconik/IconikForm.h"

#include <gtest/gtest.h>

using pelk::IconikForm;

namespace {

TEST(IconikForm, SortsByNameAndKeepsOnlyUnreservedCharactersLiteral) {
    EXPECT_EQ(IconikForm::encode({{"b", "2"}, {"a", "1"}, {"c", ""}}), "a=1&b=2&c=");
    EXPECT_EQ(IconikForm::encode({{"x", "AZaz09-._~"}}), "x=AZaz09-._~");
    // A space becomes %20 rather than "+", and "+" itself becomes %2B.
    EXPECT_EQ(IconikForm::encode({{"x", "a b+c/d:e=f&g%h?"}}), "x=a%20b%2Bc%2Fd%3Ae%3Df%26g%25h%3F");
    // UTF-8 bytes, upper-case hexadecimal digits; names are encoded too.
    EXPECT_EQ(IconikForm::encode({{"n\xC3\xA9", "\xE2\x80\x99"}}), "n%C3%A9=%E2%80%99");
    EXPECT_EQ(IconikForm::encode({}), "");
}

}  // namespace
