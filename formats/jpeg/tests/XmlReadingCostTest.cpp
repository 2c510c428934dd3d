// The comparisons the pre-scan counts for Qt's XML reader, against what the
// reader does: each start tag looks up its prefix, the empty one too, and
// each prefixed attribute its own, among the declarations in scope from the
// innermost down; the attributes of a tag are compared pairwise.
#include "formats/jpeg/XmlReadingCost.h"

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;

namespace {

struct Case
{
    const char* text;
    qint64 comparisons;
};

TEST(XmlReadingCost, CountsEveryLookupTheReaderMakes)
{
    const Case cases[] = {
        // The empty prefix is looked up too: unbound, among all in scope (the reader's "xml").
        {"<a/>", 1},
        {"<a><b/><b/></a>", 3},
        // Bound by the element itself, it is found at once.
        {"<a xmlns='u'/>", 1},
        // Found below the element's later declarations.
        {"<p:a xmlns:p='u' xmlns:q='v'/>", 2},
        {"<p:a xmlns:q='v' xmlns:p='u'/>", 1},
        // Declarations in an element stay in scope for its children, and
        // end with it: the last b sees only the reader's own.
        {"<r><a xmlns:p='u'><b/><b/></a><b/></r>", 1 + 2 + 2 + 2 + 1},
        // The innermost binding of a prefix is the one found.
        {"<p:a xmlns:p='u' xmlns:q='v'><p:b xmlns:p='w'/></p:a>", 2 + 1},
        // Prefixed attributes are looked up, unprefixed ones not; the three
        // attributes are compared pairwise, the declarations left out.
        {"<a xmlns:p='u' p:x='1' y='2' z='3'/>", 2 + 1 + 3},
        {"<a xml:lang='en'/>", 1 + 1},
        // Comments, instructions and character data look nothing up.
        {"<?xml version='1.0'?><!-- <b/> --><a><![CDATA[<b/>]]>text</a>", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlReaderComparisons(c.text), c.comparisons) << c.text;
}

// Declarations nested one an element around elements of no prefix cost
// the reader the depth for every element.
TEST(XmlReadingCost, NestedDeclarationsAroundUnprefixedElementsArePastTheBound)
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "<n xmlns:p" + QByteArray::number(i) + "='u:'>";
    for (int i = 0; i < 20000; ++i)
        text += "<e/>";
    for (int i = 0; i < 2000; ++i)
        text += "</n>";
    EXPECT_GE(XmlReaderComparisons(text), qint64(20000) * 2001);
    EXPECT_FALSE(XmlWithinReaderBound(text));
    // Without the attributes and the declarations, nothing is looked up past the reader's own.
    const QByteArray stripped = XmlWithoutAttributes(text);
    EXPECT_FALSE(stripped.contains("xmlns"));
    EXPECT_EQ(XmlReaderComparisons(stripped), 2000 + 20000);
}

} // namespace
