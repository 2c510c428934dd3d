// One directory entry of every field type and count rule decoded in both byte
// orders and at two base offsets, the entry errors, and the rational types.
#include "formats/stream/FileFormatError.h"
#include "formats/tags/Rational.h"
#include "formats/tags/tests/TagTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

using namespace TagTest;

namespace {

// The entry sits at base + 8, its out-of-line data at base + kData.
constexpr int kEntry = 8;
// The word is written as it is, without the base, because offsets in an entry count from the start
// of the TIFF structure. It also is the value of the cases that expect "=40": those give back the
// offset word and not the data it points to.
constexpr quint32 kData = 40;

// One entry as stored and what the decoder must make of it. The field callback runs with the
// builder right behind the count, the data callback with it at base + kData.
struct EntryCase
{
    const char* name;
    quint16 tag;
    quint16 type;
    quint32 count;
    std::function<void(Builder&)> field; // the 4-byte value field
    std::function<void(Builder&)> data;  // bytes at kData, if any
    const char* values;                  // NodeText of the values: "=v1,v2"
    qint64 offset;                       // expected "Offset" without the base, -1 for none
};

void Field(Builder& b, quint32 v)
{
    b.U32(v);
}

// Values are compared as NodeText prints them, where one unprintable byte turns a byte array into
// hex: "Maker" with its closing zero is 0x4d616b657200. A count of 2 gives all four field bytes
// for ASCII but two for SBYTE. The maker note and private data cases declare 100000 bytes in a far
// smaller block, so they pass only if the data is not read. A stored 0/0 must read as 0, while 1/0
// stays infinite.
std::vector<EntryCase> EntryCases()
{
    auto at = [](Builder& b) { b.U32(kData); };
    auto none = [](Builder&) {};
    return {
        {"Byte3Inline", 1000, 1, 3, [](Builder& b) { b.Raw(Hex("01020300")); }, none, "=0x01020300", -1},
        {"Ascii2KeepsFourBytes", 1000, 2, 2, [](Builder& b) { b.Raw(Hex("4e004142")); }, none, "=0x4e004142",
         -1},
        {"Ascii6AtOffset", 271, 2, 6, at, [](Builder& b) { b.Raw(QByteArray("Maker", 6)); },
         "=0x4d616b657200", kData},
        {"SByte2KeepsCount", 1000, 6, 2, [](Builder& b) { b.Raw(Hex("ff7f4142")); }, none, "=0xff7f", -1},
        {"SByte6AtOffsetWithoutOffset", 1000, 6, 6, at, [](Builder& b) { b.Raw(Hex("010203040506")); },
         "=0x010203040506", -1},
        {"Undefined5AtOffset", 1000, 7, 5, at, [](Builder& b) { b.Raw(Hex("0a0b0c0d0e")); }, "=0x0a0b0c0d0e",
         kData},
        {"Short1DropsSecondHalf", 1000, 3, 1, [](Builder& b) { b.U16(0xFFFE).U16(7); }, none, "=65534", -1},
        {"Short2Inline", 1000, 3, 2, [](Builder& b) { b.U16(0xFFFE).U16(7); }, none, "=65534,7", -1},
        {"Short3AtOffset", 1000, 3, 3, at, [](Builder& b) { b.U16(1).U16(2).U16(3); }, "=1,2,3", -1},
        {"SShort1SignExtends", 1000, 8, 1, [](Builder& b) { b.U16(0xFFFE).U16(0); }, none, "=-2", -1},
        {"SShort3AtOffset", 1000, 8, 3, at, [](Builder& b) { b.U16(0xFFFF).U16(1).U16(0x8000); },
         "=-1,1,-32768", -1},
        {"Long1IsOffset", 1000, 4, 1, [](Builder& b) { Field(b, 123456); }, none, "=123456", 123456},
        {"Long2AtOffset", 1000, 4, 2, at, [](Builder& b) { b.U32(1).U32(0xFFFFFFFF); }, "=1,4294967295", -1},
        {"Ifd1IsOffset", 1000, 13, 1, [](Builder& b) { Field(b, 77); }, none, "=77", 77},
        {"SLong1", 1000, 9, 1, [](Builder& b) { Field(b, quint32(-5)); }, none, "=-5", -1},
        {"SLong2AtOffset", 1000, 9, 2, at, [](Builder& b) { b.U32(quint32(-1)).U32(2); }, "=-1,2", -1},
        {"RationalHalfZeroOverZeroAndInfinity", 1000, 5, 3, at,
         [](Builder& b) { b.U32(1).U32(2).U32(0).U32(0).U32(1).U32(0); }, "=0.5,0,inf", -1},
        {"SRational", 1000, 10, 2, at, [](Builder& b) { b.U32(quint32(-3)).U32(4).U32(5).U32(quint32(-1)); },
         "=-0.75,-5", -1},
        {"Float1Inline", 1000, 11, 1, [](Builder& b) { b.F32(1.5f); }, none, "=1.5", -1},
        {"Float2AtOffset", 1000, 11, 2, at, [](Builder& b) { b.F32(0.25f).F32(-2.0f); }, "=0.25,-2", -1},
        {"Double2AtOffset", 1000, 12, 2, at, [](Builder& b) { b.F64(3.25).F64(-0.125); }, "=3.25,-0.125", -1},
        {"Type0IsTheValueField", 1000, 0, 1, [](Builder& b) { Field(b, 99); }, none, "=99", -1},
        {"Count0ReadsAsOne", 1000, 3, 0, [](Builder& b) { b.U16(5).U16(9); }, none, "=5", -1},
        {"MakerNoteIsAnOffsetWord", 37500, 7, 100000, at, none, "=40", kData},
        {"DngPrivateDataIsALong", 50740, 1, 100000, at, none, "=40", kData},
        {"IptcNaaLongIsItsOffsetWord", 33723, 4, 10, at, none, "=40", kData},
    };
}

class GetTiffTagTest : public ::testing::TestWithParam<std::tuple<quint16, int, EntryCase>>
{
};

// Every case runs four times, in both byte orders and at bases 0 and 12. The expected values do
// not change between the runs; only "Offset" and the stream position move with the base.
TEST_P(GetTiffTagTest, DecodesValuesAttributesAndEndsAtNextEntry)
{
    const auto& [order, base, c] = GetParam();
    Builder b(order);
    // With base 12 the entry lies at 20 and its data at 52. A decoder that left out the base would
    // read at 40, in the zero-filled gap between them, and get other values.
    b.At(0).Raw(QByteArray(base, char(0xAA))); // bytes before the TIFF structure
    b.At(base + kEntry).U16(c.tag).U16(c.type).U32(c.count);
    c.field(b);
    b.At(base + int(kData));
    c.data(b);
    // This makes the block 105 bytes long after the base, so offset 40 lies inside the stream even
    // for cases that write no data there.
    b.At(base + int(kData) + 64).U8(0); // room behind the data

    Engine e(b.data(), order);
    // Seek takes an absolute position, so the base is added here, while GetTiffTag gets it
    // separately to apply to the offsets it reads.
    ASSERT_TRUE(e.tags->Seek(quint64(base + kEntry)));
    PDataNode node;
    e.tags->GetTiffTag(node, base);

    EXPECT_EQ(NodeText(node).toStdString(), c.values);
    EXPECT_EQ(node.GetAttribute("Id").toInt(), c.tag);
    EXPECT_EQ(node.GetAttribute("Type").toInt(), c.type);
    // A stored count of 0 is treated as one value, and "Length" has to say so too, or it would
    // disagree with the single value in the node.
    EXPECT_EQ(node.GetAttribute("Length").toUInt(), c.count == 0 ? 1u : c.count);
    const QVariant offset = node.GetAttribute("Offset");
    if (c.offset < 0) {
        EXPECT_FALSE(offset.isValid());
    } else {
        // The attribute is absolute: Long1IsOffset stores 123456 and expects 123468 at base 12. No
        // data needs to exist at that position.
        EXPECT_EQ(offset.toULongLong(), quint64(c.offset + base));
    }
    // Out-of-line data moves the stream, so the decoder has to come back to the byte after its
    // 12-byte entry. At base 0 that is 20, where the next entry of a directory would start.
    EXPECT_EQ(e.tags->Position(), base + kEntry + 12);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, GetTiffTagTest,
                         ::testing::Combine(::testing::Values(II, MM), ::testing::Values(0, 12),
                                            ::testing::ValuesIn(EntryCases())),
                         [](const auto& info) {
                             // Gives names such as "II_base12_Short2Inline". GoogleTest accepts
                             // only letters, digits and underscores here and needs each name to be
                             // unique, which also binds the name field of the cases.
                             return std::string(std::get<0>(info.param) == II ? "II" : "MM") + "_base" +
                                    std::to_string(std::get<1>(info.param)) + "_" +
                                    std::get<2>(info.param).name;
                         });

struct ErrorCase
{
    const char* name;
    std::function<void(Builder&)> build; // the entry at 8, data from 20 on
    const char* message;
};

class GetTiffTagErrorTest : public ::testing::TestWithParam<std::tuple<quint16, ErrorCase>>
{
};

// "Entry at 8, 20 bytes of data behind it": every declared block is larger
// than what the stream holds, so nothing may be allocated for it.
TEST_P(GetTiffTagErrorTest, ThrowsWithoutAllocating)
{
    const auto& [order, c] = GetParam();
    Builder b(order);
    b.At(8);
    c.build(b);
    Engine e(b.data(), order);
    ASSERT_TRUE(e.tags->Seek(8));
    PDataNode node;
    // Only FileFormatError is caught. A std::bad_alloc from an attempt to reserve the declared
    // size would escape and fail the test as well.
    try {
        e.tags->GetTiffTag(node, 0);
        FAIL() << "no exception";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.Message().toStdString(), c.message);
    }
    // Type 14 is what SetDescription gives to nodes it has turned into date-times, so a stored 14
    // must not leave a node that looks like one of those. The other cases make no claim about
    // attributes already set.
    if (std::string(c.name) == "Type14") {
        EXPECT_TRUE(node->attributes.isEmpty()) << "type 14 must throw before any attribute is set";
    }
}

// The stream ends at 40 where the twenty bytes follow the entry, so SBytePastEnd, with 21, is too
// long by one byte. The message depends on the kind of failure: byte blocks that do not fit give
// "Bad TIFF tag!", number arrays that run out give "Read error!", and an offset outside the stream
// gives "Seek error!".
std::vector<ErrorCase> ErrorCases()
{
    // The lambdas must capture this by value, because they run after this function has returned.
    const QByteArray twenty(20, 'x');
    return {
        {"Type14", [](Builder& b) { b.Entry(306, 14, 20, 20); }, "Bad TIFF tag!"},
        {"AsciiPastEnd", [=](Builder& b) { b.Entry(270, 2, 100, 20).Raw(twenty); }, "Bad TIFF tag!"},
        {"UndefinedOfFourGigabytes", [=](Builder& b) { b.Entry(37510, 7, 0xFFFFFFFF, 20).Raw(twenty); },
         "Bad TIFF tag!"},
        {"SBytePastEnd", [=](Builder& b) { b.Entry(1000, 6, 21, 20).Raw(twenty); }, "Bad TIFF tag!"},
        {"ShortsPastEnd", [=](Builder& b) { b.Entry(258, 3, 1000, 20).Raw(twenty); }, "Read error!"},
        {"LongsOfFourGigabytes", [=](Builder& b) { b.Entry(273, 4, 0xFFFFFFFF, 20).Raw(twenty); },
         "Read error!"},
        {"RationalOutsideStream", [=](Builder& b) { b.Entry(282, 5, 1, 100000).Raw(twenty); }, "Seek error!"},
        {"TruncatedEntry", [](Builder& b) { b.U16(256).U16(3).U16(1); }, "Read error!"},
    };
}

INSTANTIATE_TEST_SUITE_P(Damaged, GetTiffTagErrorTest,
                         ::testing::Combine(::testing::Values(II, MM), ::testing::ValuesIn(ErrorCases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == II ? "II" : "MM") + "_" +
                                    std::get<1>(info.param).name;
                         });

// The expected fraction is a short one within tolerance, not the closest: 123456.789 becomes
// 123456/1, off by about 6.4e-6 of its value. The sign is in the numerator.
struct RationalCase
{
    double x;
    qint32 numerator;
    qint32 denominator;
};

class FloatToRationalTest : public ::testing::TestWithParam<RationalCase>
{
};

TEST_P(FloatToRationalTest, FindsTheFractionInDoubleAndFloat)
{
    const RationalCase c = GetParam();
    const Rational d = FloatToRational(c.x);
    EXPECT_EQ(d.numerator, c.numerator) << c.x;
    EXPECT_EQ(d.denominator, c.denominator) << c.x;
    // Narrowing changes the number, as 2.2 becomes about 2.2000000477, and the tolerance has to
    // absorb that so that 11/5 still comes out.
    const Rational f = FloatToRational(float(c.x));
    EXPECT_EQ(f.numerator, c.numerator) << "float " << c.x;
    EXPECT_EQ(f.denominator, c.denominator) << "float " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Examples, FloatToRationalTest,
                         ::testing::Values(RationalCase{0.5, 1, 2}, RationalCase{2.2, 11, 5},
                                           RationalCase{-0.75, -3, 4}, RationalCase{5.6, 28, 5},
                                           RationalCase{3.14159265, 355, 113},
                                           RationalCase{123456.789, 123456, 1}, RationalCase{0.0, 0, 1},
                                           RationalCase{72.0, 72, 1}, RationalCase{1.0 / 3.0, 1, 3}));

TEST(FloatToRational, OutOfRangeValuesAreTotal)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double x;
        qint32 n;
        qint32 d;
    };
    // NaN and 1/x past 32 bits give 0/1; magnitudes past 32 bits saturate.
    for (const Case c : {Case{nan, 0, 1}, Case{inf, 2147483647, 1}, Case{-inf, -2147483647, 1},
                         Case{1e12, 2147483647, 1}, Case{-3e9, -2147483647, 1}, Case{1e-12, 0, 1},
                         Case{-1e-300, 0, 1}, Case{std::numeric_limits<double>::denorm_min(), 0, 1}}) {
        // Negative saturation stops at -2147483647, one short of the smallest qint32, so the
        // limits are symmetric and the result can be negated.
        const Rational r = FloatToRational(c.x);
        EXPECT_EQ(r.numerator, c.n) << c.x;
        EXPECT_EQ(r.denominator, c.d) << c.x;
    }
    // 3e9 is past the signed range but fits the unsigned one, so it stays exact here; 1e12 fits
    // neither and saturates at 2^32 - 1.
    EXPECT_EQ(URational(3e9).numerator, 3000000000u);
    EXPECT_EQ(URational(1e12).numerator, 4294967295u);
    EXPECT_EQ(URational(1e12).denominator, 1u);
}

// "Values across twelve decades": the unit-fraction steps may outgrow 32 bits
// before the 1e-5 goal (-0.06099 stops at -646/10592), so the loop must stop
// there with the best fraction it met, close to the value.
TEST(FloatToRational, SweepStaysWithinTolerance)
{
    for (double magnitude = 1e-6; magnitude < 1e6; magnitude *= 1.37) {
        for (double x : {magnitude, -magnitude * 1.0001, magnitude * 3.3333}) {
            const Rational r = FloatToRational(x);
            // This has to hold before the next line, since a zero denominator would make the
            // relative error meaningless.
            ASSERT_GT(r.denominator, 0) << x;
            const double relative = std::fabs(double(r) - x) / std::fabs(x);
            EXPECT_LE(relative, std::fabs(x) >= 0.01 ? 1e-4 : 1e-3) << x;
        }
    }
}

// "Read as a double, written as a fraction": the fraction a number was read
// from comes back in lowest terms, also where FloatToRational's tolerance
// would settle on a shorter one (51477928/1000000 as 4633/90, 359999/1000 as
// 360/1); what no 32-bit fraction gives has no answer.
TEST(ExactRational, FractionsReadComeBackInLowestTerms)
{
    struct Case
    {
        quint32 n, d;
        quint32 reducedN, reducedD;
    };
    for (const Case c : {Case{51477928, 1000000, 6434741, 125000}, Case{359999, 1000, 359999, 1000},
                         Case{25338, 625, 25338, 625}, Case{1, 3, 1, 3}, Case{0, 1, 0, 1}, Case{72, 1, 72, 1},
                         Case{4294967295u, 1, 4294967295u, 1}, Case{1, 4294967295u, 1, 4294967295u},
                         Case{4294967295u, 65536, 4294967295u, 65536}}) {
        // Both operands are exact as doubles, so x is the double nearest to the fraction, the same
        // number a reader gets by dividing. For the first case, 51477928/1000000 shares the factor
        // 8 and must come back as 6434741/125000.
        const double x = double(c.n) / double(c.d);
        const std::optional<URational> r = ExactURational(x);
        ASSERT_TRUE(r) << c.n << "/" << c.d;
        EXPECT_EQ(r->numerator, c.reducedN) << c.n << "/" << c.d;
        EXPECT_EQ(r->denominator, c.reducedD) << c.n << "/" << c.d;
    }
    const std::optional<Rational> negative = ExactRational(-2147483647.0 / 3.0);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->numerator, -2147483647);
    EXPECT_EQ(negative->denominator, 3);

    const double inf = std::numeric_limits<double>::infinity();
    // 2^32 is one past the largest numerator, and 1e-12 is far below 1/4294967295, the smallest
    // positive fraction (about 2.3e-10).
    for (double x : {std::numeric_limits<double>::quiet_NaN(), inf, -1.0, 4294967296.0, 1e-12})
        EXPECT_FALSE(ExactURational(x)) << x;
    // -2147483648 would fit a qint32 but still has no answer, in line with the limit of
    // -2147483647 above.
    for (double x : {-inf, 2147483648.0, -2147483648.0, 1e-12})
        EXPECT_FALSE(ExactRational(x)) << x;
}

// What a writer stores: the fraction read where files hold such fractions,
// the short approximation for a float's binary fraction (0.3f is 3/10, not
// 5033165/16777216) and for what no fraction gives.
TEST(ExactRational, WrittenFractionsAreTheReadOnesOrShortOnes)
{
    struct Case
    {
        double x;
        // Wide and signed, so that one expected pair can be compared with both the signed and the
        // unsigned result.
        qint64 n, d;
    };
    for (const Case c : {Case{51477928.0 / 1000000.0, 6434741, 125000}, Case{1.0 / 8000.0, 1, 8000},
                         Case{405408123.0 / 10000000.0, 405408123, 10000000}, Case{double(0.3f), 3, 10},
                         Case{-double(0.7f), -7, 10}, Case{1e-12, 0, 1}}) {
        const Rational s = WrittenRational(c.x);
        EXPECT_EQ(s.numerator, c.n) << c.x;
        EXPECT_EQ(s.denominator, c.d) << c.x;
        // An unsigned fraction cannot hold the expected -7/10, so negative cases end here.
        if (c.x < 0) continue;
        const URational u = WrittenURational(c.x);
        EXPECT_EQ(qint64(u.numerator), c.n) << c.x;
        EXPECT_EQ(qint64(u.denominator), c.d) << c.x;
    }
}

// "Every fraction with a denominator below 2^20": within that range no other
// fraction rounds to the same double, so each must come back as itself.
TEST(ExactRational, SweepOfFractionsComesBackExactly)
{
    // The fixed seed gives the same 200000 fractions in every run, so a failure can be repeated.
    // The upper half of the state is used because the low bits of such a generator repeat after
    // short periods.
    quint64 state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 32);
    };
    for (int i = 0; i < 200000; ++i) {
        const quint32 d = 1 + next() % 1000000;
        // Odd rounds take numerators from the whole 32-bit range, even rounds keep the value below
        // 8. The product 8 * d is at most 8000000 and cannot overflow.
        const quint32 n = i % 2 ? next() : next() % (8 * d);
        // For n = 0 the divisor is d itself, so zero is expected as 0/1.
        const quint32 g = quint32(std::gcd(quint64(n), quint64(d)));
        const std::optional<URational> r = ExactURational(double(n) / double(d));
        ASSERT_TRUE(r) << n << "/" << d;
        ASSERT_EQ(r->numerator, n / g) << n << "/" << d;
        ASSERT_EQ(r->denominator, d / g) << n << "/" << d;
        // Halving n makes it fit a qint32 before the sign is applied: 4294967295 becomes
        // -2147483647, just inside the range ExactRational answers for.
        const qint32 signedN = -qint32(n >> 1);
        // The divisor has to be computed again for the halved numerator: 6/4 reduces by 2 to 3/2,
        // but -3/4 is already in lowest terms.
        const qint32 h = qint32(std::gcd(quint64(n >> 1), quint64(d)));
        const std::optional<Rational> s = ExactRational(double(signedN) / double(d));
        ASSERT_TRUE(s) << signedN << "/" << d;
        ASSERT_EQ(s->numerator, signedN / h) << signedN << "/" << d;
        ASSERT_EQ(s->denominator, qint32(d) / h) << signedN << "/" << d;
    }
}

TEST(RationalTypes, ConvertWithoutTestingTheDenominator)
{
    // The constructors keep a zero denominator and the conversion simply divides, giving infinity
    // or NaN. Code that needs 0 for 0/0, as the decoded entries do, has to handle that case before
    // converting.
    EXPECT_TRUE(std::isinf(double(URational(1, 0))));
    EXPECT_TRUE(std::isnan(double(Rational(0, 0))));
    EXPECT_EQ(double(Rational(-3, 4)), -0.75);
    EXPECT_EQ(float(URational(7, 2)), 3.5f);
}

} // namespace
