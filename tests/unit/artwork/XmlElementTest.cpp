/*
 * Checks the strict XML reader from both sides: each malformed document in a list must throw, and
 * one well-formed document with a declaration, comments, entities, text and repeated children must
 * read back as expected.
 */
#include "tests/unit/artwork/XmlElement.h"

#include <gtest/gtest.h>

#include <stdexcept>

using pelk::test::XmlElement;

namespace {

// The documents check above is only as good as the reader's refusals.
TEST(XmlElement, RefusesDocumentsThatAreNotWellFormed) {
    // Each document triggers one refusal: empty, unterminated, wrong end tag, unquoted value,
    // repeated attribute, no space between attributes, unknown entity, two roots, crossed nesting,
    // and '<' in a value.
    for (const char* document : {
             "",
             "<svg>",
             "<svg></g>",
             "<svg width=20/>",
             "<svg a=\"1\" a=\"2\"/>",
             "<svg a=\"1\"b=\"2\"/>",
             "<svg>&nbsp;</svg>",
             "<svg/><svg/>",
             "<svg><rect></svg></rect>",
             "<svg x=\"<\"/>",
         }) {
        EXPECT_THROW(XmlElement::parse(document), std::runtime_error) << document;
    }
}

TEST(XmlElement, ReadsElementsAttributesAndEntities) {
    const XmlElement root = XmlElement::parse(
        "<?xml version=\"1.0\"?>\n<!-- c --><a x='1 &amp; 2'>text<b/><!-- c --><b y=\"&quot;\"></b></a>\n");
    EXPECT_EQ(root.name, "a");
    EXPECT_EQ(root.attribute("x"), "1 & 2");
    ASSERT_EQ(root.childrenNamed("b").size(), 2u);
    EXPECT_EQ(root.childrenNamed("b")[1]->attribute("y"), "\"");
    EXPECT_THROW(root.attribute("missing"), std::runtime_error);
}

}  // namespace
