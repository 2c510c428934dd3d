// The lenient JSON reader: structure, raw scalar texts, positions, the
// index-text order of array items, the printer and the nesting limit.
#include "publish/core/JsonItem.h"

#include <gtest/gtest.h>

using Qorva::Publish::JsonItem;

TEST(JsonItem, EmptyAndBlankTexts)
{
    JsonItem empty;
    EXPECT_FALSE(empty.Parse(QString()));
    JsonItem blank;
    EXPECT_TRUE(blank.Parse("   "));
    EXPECT_EQ(blank.GetType(), 0);
    EXPECT_EQ(blank.toString(), QString());
}

TEST(JsonItem, ObjectOfStringsEndsOnClosingBrace)
{
    const QString text = R"({"id":"123","name":"Ann"} tail)";
    JsonItem item;
    int pos = 0;
    ASSERT_TRUE(item.Parse(text, pos));
    EXPECT_EQ(pos, text.indexOf('}'));
    EXPECT_EQ(item.GetType(), 1);
    EXPECT_EQ(item.getMember("id")->GetType(), 3);
    EXPECT_EQ(item.getMemberValue("id"), "123");
    EXPECT_EQ(item.getMemberValue("name"), "Ann");
    EXPECT_EQ(item.getMember("Name"), nullptr) << "names are case-sensitive";
}

TEST(JsonItem, NestedValuesKeepRawScalarTexts)
{
    JsonItem item;
    ASSERT_TRUE(item.Parse(R"({"a": 1, "b" : [true, null,2.5], "c":{"d":"e"}})"));
    EXPECT_EQ(item.getMember("a")->GetType(), 4);
    EXPECT_EQ(item.getMemberValue("a"), "1");
    const JsonItem* b = item.getMember("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetType(), 2);
    ASSERT_EQ(b->getItemsNumber(), 3);
    const char* values[] = {"true", "null", "2.5"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->getItem(i)->GetType(), 4);
        EXPECT_EQ(b->getItem(i)->getValue(), values[i]);
    }
    EXPECT_EQ(item.getMember("c")->GetType(), 1);
    EXPECT_EQ(item.getMember("c")->getMemberValue("d"), "e");
    // Members that are objects or arrays have no value text; wrong kinds find nothing.
    EXPECT_EQ(item.getMemberValue("b"), QString());
    EXPECT_EQ(item.getMemberValue("c"), QString());
    EXPECT_EQ(b->getMember("0"), nullptr);
    EXPECT_EQ(item.getItem(0), nullptr);
    EXPECT_EQ(b->getItem(-1), nullptr);
    EXPECT_EQ(b->getItem(3), nullptr);
}

TEST(JsonItem, BareNumberRunsToTheEnd)
{
    JsonItem item;
    int pos = 0;
    ASSERT_TRUE(item.Parse("42", pos));
    EXPECT_EQ(item.GetType(), 4);
    EXPECT_EQ(item.getValue(), "42");
    EXPECT_EQ(pos, 2);
}

TEST(JsonItem, ParseResultsOfOddTexts)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* member;
        const char* value;
    };
    const Case cases[] = {
        {R"({"k"  :  "v"})", true, "k", "v"},
        {R"({"k";"v"})", false, nullptr, nullptr},
        {R"({"k":)", false, nullptr, nullptr},
        {R"({"k":"say \"hi\""})", true, "k", R"(say \"hi\")"},
        // The quote after an escaped backslash follows a backslash: the string runs on.
        {R"({"k":"a\\"}"})", true, "k", R"(a\\"})"},
        {R"({"k":"1","k":"2"})", true, "k", "2"},
        {"{\"n\":\n5}", true, "n", "\n5"},
        {R"({"x":"1","y":2)", true, "y", "2"},
        {"{\"x\"\t:1}", false, nullptr, nullptr},
        {R"({"open":"never closed)", true, "open", ""},
    };
    for (const Case& c : cases) {
        JsonItem item;
        EXPECT_EQ(item.Parse(QString::fromUtf8(c.text)), c.ok) << c.text;
        if (c.ok && c.member) {
            EXPECT_EQ(item.getMemberValue(c.member), QString::fromUtf8(c.value)) << c.text;
        }
    }
    JsonItem twice;
    twice.Parse(R"({"k":"1","k":"2"})");
    EXPECT_EQ(twice.toString(), "{k:2}");
}

TEST(JsonItem, TwelveItemsListInKeyTextOrder)
{
    JsonItem item;
    ASSERT_TRUE(item.Parse("[0,1,2,3,4,5,6,7,8,9,10,11]"));
    EXPECT_EQ(item.getItemsNumber(), 12);
    EXPECT_EQ(item.getItem(10)->getValue(), "10");
    EXPECT_EQ(item.toString(), "[0,1,10,11,2,3,4,5,6,7,8,9]");
}

TEST(JsonItem, PrinterForms)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {R"({"x":1})", "{x:1}"},
        {R"(["a","b"])", "[a,b]"},
        {R"("v")", R"("v")"},
        {R"("a\nb")", R"("a\nb")"},
        {R"({"p":"1", "q":[2]})", "{p:1,q:}"},
        {"7", "7"},
    };
    for (const Case& c : cases) {
        JsonItem item;
        ASSERT_TRUE(item.Parse(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(item.toString(), QString::fromUtf8(c.printed)) << c.text;
    }
}

TEST(JsonItem, StrayClosersInArraysEndAndDeepNestingFails)
{
    // A closing brace inside an array used to be read again and again.
    JsonItem stray;
    EXPECT_TRUE(stray.Parse("[}1]"));
    EXPECT_EQ(stray.getItemsNumber(), 1);
    EXPECT_EQ(stray.getItem(0)->getValue(), "1");

    JsonItem shallow;
    EXPECT_TRUE(shallow.Parse(QString(JsonItem::MaxDepth, '[') + QString(JsonItem::MaxDepth, ']')));
    JsonItem deep;
    EXPECT_FALSE(deep.Parse(QString(JsonItem::MaxDepth + 1, '[') + QString(JsonItem::MaxDepth + 1, ']')));
    JsonItem deepObjects;
    QString text;
    for (int i = 0; i <= JsonItem::MaxDepth; ++i)
        text += R"({"a":)";
    EXPECT_FALSE(deepObjects.Parse(text + "1"));
}

TEST(JsonItem, CopiesAreDeepAndClearResets)
{
    JsonItem item;
    ASSERT_TRUE(item.Parse(R"({"a":{"b":"c"}})"));
    JsonItem copy = item;
    item.clear();
    EXPECT_EQ(item.GetType(), 0);
    EXPECT_EQ(item.getMember("a"), nullptr);
    EXPECT_EQ(copy.getMember("a")->getMemberValue("b"), "c");
}

// An item costs the tree some 200 bytes whatever its text, so a text of
// more than MaxValues values does not parse. Every value counts, nested or
// not, stored or replaced: a head of six values (the array, the object, its
// array and two scalars, the empty object) and items up to the bound parse;
// one more item does not, nor does a text that repeats one member's name.
TEST(JsonItem, TextOfMoreValuesThanTheBoundFails)
{
    const QString head = R"([{"a":[1,"s"],"b":{}},)";
    const auto items = [](int count) { return QStringLiteral("0,").repeated(count); };
    JsonItem full;
    ASSERT_TRUE(full.Parse(head + items(JsonItem::MaxValues - 6) + "]"));
    EXPECT_EQ(full.getItemsNumber(), JsonItem::MaxValues - 5);
    EXPECT_EQ(full.getItem(0)->getMember("a")->getItem(1)->getValue(), "s");
    JsonItem past;
    EXPECT_FALSE(past.Parse(head + items(JsonItem::MaxValues - 5) + "]"));
    JsonItem replaced;
    EXPECT_FALSE(replaced.Parse("{" + QStringLiteral("\"k\":0,").repeated(JsonItem::MaxValues) + "}"));
}
