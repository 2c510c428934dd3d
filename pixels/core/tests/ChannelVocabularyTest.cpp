// Channel names, channel sets and their colour spaces, channel lists and pixel formats.
#include "pixels/core/ChannelList.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/core/PixelFormat.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

using namespace Qorva::DataStorage;

namespace {

// Walks the set through its iterator. The expected lists are written in ascending id order, so a
// comparison through this helper checks the iteration order as well as the membership.
std::vector<int> ids(const ChannelSet& s)
{
    std::vector<int> v;
    for (Channel c : s)
        v.push_back(c);
    return v;
}

// Reads only the first count descriptors, so a comparison with a literal list also checks the
// number of positions. A skipped position appears as 0.
std::vector<int> channelsOf(const PixelFormat& f)
{
    std::vector<int> v;
    for (int i = 0; i < f.count; ++i)
        v.push_back(f.descriptors[i].channel);
    return v;
}

std::vector<int> offsetsOf(const PixelFormat& f)
{
    return std::vector<int>(f.offsets, f.offsets + f.count);
}

// Sums the flag bytes independently of the stored count. The sum equals the number of members only
// while each flag is 0 or 1.
int countFlags(const ChannelSet& s)
{
    int n = 0;
    for (unsigned char f : s.flags)
        n += f;
    return n;
}

} // namespace

TEST(ChannelTypes, ElementSizesAndColourChannels)
{
    // The codes -1 to -4 give 1, 2, 4 and 8 bytes, a positive code gives itself (3 gives 3), and 0
    // or a code below -4 gives 0.
    EXPECT_EQ(elementSize(-1), 1);
    EXPECT_EQ(elementSize(-2), 2);
    EXPECT_EQ(elementSize(-3), 4);
    EXPECT_EQ(elementSize(-4), 8);
    EXPECT_EQ(elementSize(3), 3);
    EXPECT_EQ(elementSize(0), 0);
    EXPECT_EQ(elementSize(-5), 0);
    // Evaluated by the compiler: if elementSize stops being constexpr, the test fails to build
    // instead of failing at run time.
    static_assert(elementSize(ChannelTypeFloat) == 4, "usable in constant expressions");
    // Colour channels run from id 1 (gray) to id 12 (indexed). The checks take both ends and the
    // neighbour just outside each, 0 and 13.
    EXPECT_FALSE(isColorChannel(ChannelNone));
    EXPECT_TRUE(isColorChannel(ChannelGray));
    EXPECT_TRUE(isColorChannel(ChannelIndexed));
    EXPECT_FALSE(isColorChannel(ChannelAlpha));
}

TEST(ChannelTypes, NamesIncludingWrongIds)
{
    EXPECT_EQ(channelName(0), "(None)");
    EXPECT_EQ(channelName(ChannelB), "B");
    EXPECT_EQ(channelName(ChannelSelection), "Selection");
    // User names count from 0 while their ids start at 17, so id 24 is UserType7 (24 - 17) and 25
    // is the first id past the range.
    EXPECT_EQ(channelName(17), "(UserType0)");
    EXPECT_EQ(channelName(24), "(UserType7)");
    EXPECT_EQ(channelName(25), "(wrong channel id)");
    EXPECT_EQ(channelName(-5), "(wrong channel id)");
    EXPECT_EQ(channelName(-1), "(wrong channel id)");
}

TEST(ChannelSet, ConstructionFormsAgree)
{
    // The list is unsorted at its end, names red twice and stops at the end marker. The duplicate
    // must not raise the count, which stays 2.
    const int list[] = {ChannelRed, ChannelBlue, ChannelRed, ChannelListEnd};
    ChannelSet fromList(list);
    ChannelSet variadic(2, ChannelBlue, ChannelRed);
    EXPECT_EQ(fromList, variadic);
    EXPECT_EQ(fromList.count, 2);
    EXPECT_EQ(ids(fromList), (std::vector<int>{2, 4}));
    EXPECT_EQ(ChannelSet(nullptr).count, 0);
    EXPECT_EQ(ChannelSet(1, ChannelGray, ChannelRed),
              ChannelSet(1, ChannelGray)); // count limits the ids taken

    // Ids outside 0 to 24 name no channel and are not stored.
    const int wild[] = {25, 1000, -7, ChannelMask, ChannelListEnd};
    // The mask id follows three rejected ids, so this also shows that a rejected id is passed over
    // and does not end the list.
    ChannelSet w(wild);
    EXPECT_EQ(ids(w), (std::vector<int>{ChannelMask}));

    // Starts with gray, which the list lacks: equality afterwards shows that setChannels replaces
    // the old members, where addChannels would have kept them.
    ChannelSet s(1, ChannelGray);
    s.setChannels(list);
    EXPECT_EQ(s, fromList);
    s.addChannels(nullptr);
    EXPECT_EQ(s, fromList);
    s.clear();
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.begin(), s.end());
}

TEST(ChannelSet, SetAlgebraKeepsCount)
{
    // As ids, a is {2, 3, 13, 20} and b is {3, 4, 20}. They share 3 and 20, so the union has 5
    // members, not 4 + 3; a count updated without regard to the overlap would fail below.
    const ChannelSet a(4, ChannelRed, ChannelGreen, ChannelAlpha, 20);
    const ChannelSet b(3, ChannelGreen, ChannelBlue, 20);
    ChannelSet u = a;
    u |= b;
    ChannelSet i = a;
    i &= b;
    ChannelSet d = a;
    d -= b;
    EXPECT_EQ(ids(u), (std::vector<int>{2, 3, 4, 13, 20}));
    EXPECT_EQ(ids(i), (std::vector<int>{3, 20}));
    EXPECT_EQ(ids(d), (std::vector<int>{2, 13}));
    for (const ChannelSet* s : {&u, &i, &d})
        EXPECT_EQ(s->count, countFlags(*s));
    EXPECT_TRUE(u.hasChannels(a));
    EXPECT_TRUE(a.hasChannels(i));
    // hasChannels asks for the whole argument: a shares green and 20 with b but lacks blue. An
    // empty argument is always contained.
    EXPECT_FALSE(a.hasChannels(b));
    EXPECT_TRUE(a.hasChannels(ChannelSet()));
    EXPECT_NE(a, b);
}

TEST(ChannelSet, IteratorStartsAtIdZero)
{
    // The two ends of the id range, 0 and 24, are both members here; an iterator that began at 1
    // or stopped before 24 would lose one.
    ChannelSet s(3, ChannelNone, ChannelUser7, ChannelGray);
    EXPECT_EQ(ids(s), (std::vector<int>{0, 1, 24}));
}

// One table row. The expected ids must be in ascending order, since that is how ids() returns
// them.
struct StandardCase
{
    ColorSpace space;
    bool alpha;
    std::vector<int> expected;
};

class StandardChannels : public ::testing::TestWithParam<StandardCase>
{
};

TEST_P(StandardChannels, Table)
{
    const StandardCase& c = GetParam();
    EXPECT_EQ(ids(ChannelSet::standardChannels(c.space, c.alpha)), c.expected);
}

// Asking for alpha adds id 13 to gray, RGB, CMYK and Lab. Without a colour space, and for indexed
// colour, the request changes nothing, so those pairs of rows are equal.
INSTANTIATE_TEST_SUITE_P(AllSpaces, StandardChannels,
                         ::testing::Values(StandardCase{ColorSpaceNone, false, {}},
                                           StandardCase{ColorSpaceNone, true, {}},
                                           StandardCase{ColorSpaceGray, false, {1}},
                                           StandardCase{ColorSpaceGray, true, {1, 13}},
                                           StandardCase{ColorSpaceRGB, false, {2, 3, 4}},
                                           StandardCase{ColorSpaceRGB, true, {2, 3, 4, 13}},
                                           StandardCase{ColorSpaceCMYK, false, {5, 6, 7, 8}},
                                           StandardCase{ColorSpaceCMYK, true, {5, 6, 7, 8, 13}},
                                           StandardCase{ColorSpaceLab, false, {9, 10, 11}},
                                           StandardCase{ColorSpaceLab, true, {9, 10, 11, 13}},
                                           StandardCase{ColorSpaceIndexed, false, {12}},
                                           StandardCase{ColorSpaceIndexed, true, {12}}));

// The two results expected for one set: complete from colorSpace(), which needs all channels of a
// space, and incomplete from incompleteColorSpace(), for which some of them are enough.
struct SpaceCase
{
    std::vector<int> channels;
    ColorSpace complete;
    ColorSpace incomplete;
};

class ColorSpaceRules : public ::testing::TestWithParam<SpaceCase>
{
};

TEST_P(ColorSpaceRules, Table)
{
    // Copied because the parameter is const and the constructor reads ids up to the end marker;
    // without the marker appended below it would read past the vector.
    std::vector<int> list = GetParam().channels;
    list.push_back(ChannelListEnd);
    const ChannelSet s(list.data());
    EXPECT_EQ(s.colorSpace(), GetParam().complete);
    EXPECT_EQ(s.incompleteColorSpace(), GetParam().incomplete);
}

// Extra and user channels and id 0 do not affect the answer, as {5, 6, 7, 8, 0, 20} is still CMYK.
// Red with alpha, {2, 13}, is RGB only as an incomplete space. Colour channels of two spaces, such
// as {9, 2}, give none either way, and so does a set without colour channels.
INSTANTIATE_TEST_SUITE_P(Sets, ColorSpaceRules,
                         ::testing::Values(SpaceCase{{2, 3, 4, 13, 14}, ColorSpaceRGB, ColorSpaceRGB},
                                           SpaceCase{{2, 3, 4, 1}, ColorSpaceNone, ColorSpaceNone},
                                           SpaceCase{{5}, ColorSpaceNone, ColorSpaceCMYK},
                                           SpaceCase{{2, 13}, ColorSpaceNone, ColorSpaceRGB},
                                           SpaceCase{{5, 6, 7, 8, 0, 20}, ColorSpaceCMYK, ColorSpaceCMYK},
                                           SpaceCase{{9, 10, 11}, ColorSpaceLab, ColorSpaceLab},
                                           SpaceCase{{9, 2}, ColorSpaceNone, ColorSpaceNone},
                                           SpaceCase{{1, 13}, ColorSpaceGray, ColorSpaceGray},
                                           SpaceCase{{12}, ColorSpaceIndexed, ColorSpaceIndexed},
                                           SpaceCase{{12, 1}, ColorSpaceNone, ColorSpaceNone},
                                           SpaceCase{{13, 14, 15}, ColorSpaceNone, ColorSpaceNone}));

TEST(ChannelSet, FilterByGroups)
{
    // One member from each filter group, plus id 0, which belongs to none of them.
    const ChannelSet s(4, ChannelNone, ChannelGray, ChannelAlpha, 17);
    EXPECT_EQ(ids(s.filter(ChannelFilterColor)), (std::vector<int>{1}));
    EXPECT_EQ(ids(s.filter(ChannelFilterExtra | ChannelFilterUser)), (std::vector<int>{13, 17}));
    EXPECT_EQ(ids(s.filter(7)), (std::vector<int>{1, 13, 17})); // channel 0 is never selected
}

TEST(ChannelSet, RegisteredAsQtMetaType)
{
    // The lookup by name has to come before qMetaTypeId, which can register a declared type on
    // first use and would then hide a missing registration from this test.
    const int id = QMetaType::type("Qorva::DataStorage::ChannelSet");
    EXPECT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(id, qMetaTypeId<ChannelSet>());
    const ChannelSet s(2, ChannelRed, ChannelMask);
    EXPECT_EQ(QVariant::fromValue(s).value<ChannelSet>(), s);
}

TEST(ChannelList, RoundTripThroughSet)
{
    const ChannelSet s(4, ChannelAlpha, ChannelRed, 22, ChannelGray);
    const ChannelList l(s);
    // Stops the test on a wrong count, because the next line uses count as the length of the range
    // it reads from the array.
    ASSERT_EQ(l.count, 4);
    // Positions follow ascending ids, not the order in which the set was given its members.
    EXPECT_EQ(std::vector<int>(l.channels, l.channels + l.count), (std::vector<int>{1, 2, 13, 22}));
    EXPECT_EQ(l.channelSet(), s);
    EXPECT_EQ(ChannelList().channelSet(), ChannelSet());
}

TEST(PixelFormat, TablesAndAddChannel)
{
    PixelFormat f(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    EXPECT_EQ(offsetsOf(f), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(f.pixelSize, 6);
    EXPECT_EQ(f.commonType, ChannelTypeUInt16);
    // The return value is the new position. Alpha starts at the old pixel size, 6, and adds one
    // byte, making 7; its type differs from the others, so the format no longer has a common type.
    EXPECT_EQ(f.addChannel(ChannelAlpha, ChannelTypeUInt8), 3);
    EXPECT_EQ(f.offsets[3], 6);
    EXPECT_EQ(f.pixelSize, 7);
    EXPECT_EQ(f.commonType, ChannelTypeInvalid);
    EXPECT_EQ(f.indexOf[ChannelAlpha], 3);
    EXPECT_EQ(f.indexOf[ChannelGray], -1);

    PixelFormat empty;
    // The first channel of an empty format sets the common type; it is not compared with the
    // invalid type the format had before.
    EXPECT_EQ(empty.addChannel(ChannelGray, ChannelTypeFloat), 0);
    EXPECT_EQ(empty.commonType, ChannelTypeFloat);
    EXPECT_EQ(empty.pixelSize, 4);
}

TEST(PixelFormat, FirstOccurrenceWinsInBuildTablesLastInAddChannel)
{
    const int list[] = {ChannelRed, ChannelGreen, ChannelRed, ChannelListEnd};
    PixelFormat f(list, ChannelTypeUInt8);
    EXPECT_EQ(f.indexOf[ChannelRed], 0);
    // Green is already at position 1. addChannel points the index at the new position 3, while
    // buildTables scans from the front and returns it to 1, so a rebuild can change which position
    // a repeated channel resolves to.
    f.addChannel(ChannelGreen, ChannelTypeUInt8);
    EXPECT_EQ(f.indexOf[ChannelGreen], 3);
    f.buildTables();
    EXPECT_EQ(f.indexOf[ChannelGreen], 1);
}

TEST(PixelFormat, AtMostSixteenPositions)
{
    ChannelSet s;
    // Builds a set of 18 ids. The format takes them in ascending order and stops at 16 positions,
    // so ids 17 and 18 are left out and the lookup for 17 gives -1.
    for (int id = 1; id <= 18; ++id)
        s |= ChannelSet(1, id);
    const PixelFormat f(s, ChannelTypeUInt8);
    ASSERT_EQ(f.count, 16);
    EXPECT_EQ(f.descriptors[15].channel, 16);
    EXPECT_EQ(f.indexOf[17], -1);

    // Twenty copies of a single channel: the limit applies to positions, not to distinct channels.
    int list[21];
    for (int i = 0; i < 20; ++i)
        list[i] = ChannelUser0;
    list[20] = ChannelListEnd;
    EXPECT_EQ(PixelFormat(list, ChannelTypeFloat).count, 16);

    // A full format refuses another position instead of overrunning its tables.
    PixelFormat full(f);
    EXPECT_EQ(full.addChannel(ChannelAlpha, ChannelTypeUInt8), -1);
    EXPECT_EQ(full, f);

    // The bulk path must respect the same limit. A pixel size of 16 shows that the four dropped
    // one-byte descriptors added no bytes either.
    std::vector<ChannelDescriptor> more(20, ChannelDescriptor{ChannelMask, ChannelTypeUInt8});
    more.push_back(ChannelDescriptor{ChannelListEnd, ChannelTypeUInt8});
    PixelFormat g;
    g.addChannels(more.data());
    EXPECT_EQ(g.count, 16);
    EXPECT_EQ(g.pixelSize, 16);
}

TEST(PixelFormat, NullListsAndClear)
{
    // The cast gives the null pointer the type of an id list, which selects the constructor under
    // test.
    EXPECT_EQ(PixelFormat(static_cast<const int*>(nullptr), ChannelTypeUInt8).count, 0);
    PixelFormat f = PixelFormat::qrgbaFormat();
    const PixelFormat before = f;
    f.addChannels(nullptr);
    EXPECT_EQ(f, before);
    f.clear();
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.pixelSize, 0);
    EXPECT_EQ(f.commonType, 0);
    // An entry left over from before would name a position that no longer exists.
    for (int i : f.indexOf)
        EXPECT_EQ(i, -1);
}

TEST(PixelFormat, AddChannelsAppendsAndRebuilds)
{
    PixelFormat f(ChannelSet(1, ChannelGray), ChannelTypeUInt8);
    // The last entry only ends the list, so its type is not counted. Offsets are packed without
    // alignment: the float begins at byte 1 and the 16-bit mask at 1 + 4 = 5, for 7 bytes in all.
    const ChannelDescriptor more[] = {{ChannelAlpha, ChannelTypeFloat},
                                      {ChannelMask, ChannelTypeUInt16},
                                      {ChannelListEnd, ChannelTypeUInt8}};
    f.addChannels(more);
    EXPECT_EQ(channelsOf(f), (std::vector<int>{1, 13, 14}));
    EXPECT_EQ(offsetsOf(f), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(f.pixelSize, 7);
    EXPECT_EQ(f.commonType, 0);
}

TEST(PixelFormat, SkipsAndRemoval)
{
    const PixelFormat rgb(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
    // Skipping keeps the slot and its bytes: blue stays at position 2 and the pixel at 3 bytes, so
    // the format still fits the same memory. Only green's lookup is lost.
    const PixelFormat s = rgb.skipped(ChannelSet(1, ChannelGreen));
    EXPECT_EQ(s.pixelSize, 3);
    EXPECT_EQ(s.indexOf[ChannelGreen], -1);
    EXPECT_EQ(s.indexOf[ChannelBlue], 2);
    EXPECT_EQ(ids(s.channels()), (std::vector<int>{0, 2, 4})); // a skipped slot shows as id 0
    // Dropping the skipped slots moves blue from byte 2 to byte 1 and shrinks the pixel to 2
    // bytes, so the result describes a different memory layout.
    const PixelFormat w = s.withoutSkips();
    EXPECT_EQ(channelsOf(w), (std::vector<int>{2, 4}));
    EXPECT_EQ(offsetsOf(w), (std::vector<int>{0, 1}));
    EXPECT_EQ(w.pixelSize, 2);

    const PixelFormat e = rgb.skippedAllExcept(ChannelSet(1, ChannelBlue));
    EXPECT_EQ(channelsOf(e), (std::vector<int>{0, 0, 4}));
    EXPECT_EQ(e.pixelSize, 3);
    EXPECT_EQ(e.indexOf[ChannelBlue], 2);

    PixelFormat rgba(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8);
    rgba.removeChannels(ChannelSet(1, ChannelGreen));
    EXPECT_EQ(channelsOf(rgba), (std::vector<int>{2, 4, 13}));
    EXPECT_EQ(rgba.count, 3);
    EXPECT_EQ(rgba.indexOf[ChannelAlpha], 2);

    // A Channel argument is taken as an id, a plain int as a position. Red has the value 2, which
    // as a position would have removed alpha.
    rgba.removeChannel(ChannelRed);
    EXPECT_EQ(channelsOf(rgba), (std::vector<int>{4, 13}));
    rgba.removeChannel(ChannelRed); // not present: no change
    rgba.removeChannel(5);          // out of range: no change
    rgba.removeChannel(-1);
    EXPECT_EQ(channelsOf(rgba), (std::vector<int>{4, 13}));
    // An int, so this removes position 0, which holds blue. Alpha then moves to offset 0.
    rgba.removeChannel(0);
    EXPECT_EQ(channelsOf(rgba), (std::vector<int>{13}));
    EXPECT_EQ(rgba.offsets[0], 0);
    EXPECT_EQ(rgba.pixelSize, 1);
}

TEST(PixelFormat, EqualityIsOrderSensitive)
{
    // The same channels and type as the RGB format, in reverse order, so only the order can make
    // the two unequal.
    const int bgr[] = {ChannelBlue, ChannelGreen, ChannelRed, ChannelListEnd};
    const PixelFormat a(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
    const PixelFormat b(bgr, ChannelTypeUInt8);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, PixelFormat(a));
    EXPECT_NE(a, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16));
}

TEST(PixelFormat, QrgbaLayout)
{
    // On a little-endian machine a QRgb value 0xAARRGGBB lies in memory as blue, green, red,
    // alpha, the order expected here.
    const PixelFormat q = PixelFormat::qrgbaFormat();
    EXPECT_EQ(channelsOf(q), (std::vector<int>{ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha}));
    EXPECT_EQ(offsetsOf(q), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(q.pixelSize, 4);
    EXPECT_EQ(q.commonType, ChannelTypeUInt8);
}
