// The integer sample layouts beyond eight bits and the packed 3- and 5-bit
// ones: the converters' arithmetic, files generated through the TIFF
// library and re-laid by tiffcp in every layout, the public files of these
// depths, and the 16-bit, CIELab and float writers checked by the library's
// own tools.
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/TiffSampleLayouts.h"
#include "formats/tiff/tests/TiffLayoutCheck.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;
using Qorva::SizeT;

namespace {

// The memcpy keeps the bytes in memory in file order, so on a little-endian machine 12 34 arrives
// as the word 0x3412 and the converter has to take its bits from there. The position is passed on
// because some converters treat the samples of one pixel differently, as the 16-bit checks below
// show.
template <class L> int Value16(std::vector<quint8> bytes, size_t k, unsigned position = 0)
{
    // Two spare bytes of garbage: no value may take a bit of them.
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    // The count has to be even before the words are sized: five bytes become seven with the
    // spares, and 7 / 2 gives three words while the copy below would write seven bytes into their
    // six. The eighth byte makes it four full words.
    if (bytes.size() % 2) bytes.push_back(0xFF);
    std::vector<quint16> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return LoaderAccess<L>::template Value<quint16>(words.data(), k, position);
}

// Returns the raw code before scaling. Three bytes are added and the division rounds down, so an
// odd last byte is dropped: five bytes become eight and four words, four bytes become seven and
// three words. Either way at least two bytes of ones follow the data.
template <class L> unsigned Code16(std::vector<quint8> bytes, size_t k)
{
    bytes.resize(bytes.size() + 3, 0xFF);
    std::vector<quint16> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    return LoaderAccess<L>::Code(words.data(), k);
}

// Converts the first count samples of a byte-packed row, with one byte of ones behind it, so a
// converter that reads too far gives a wrong value. Position 0 is used throughout, since these
// rows stand for single-channel pages.
template <class L> std::vector<int> Values8(std::vector<quint8> bytes, int count)
{
    bytes.push_back(0xFF);
    std::vector<int> out;
    for (int k = 0; k < count; ++k)
        out.push_back(LoaderAccess<L>::template Value<quint8>(bytes.data(), size_t(k), 0));
    return out;
}

// The expected numbers fix the rounding as well as the bit order. Scaling truncates: the 3-bit
// code 6 is 6 * 255 / 7 = 218.57 and gives 218. The inverse is taken from that truncated result,
// 255 - 218 = 37, so a converter and its Inv twin add up to exactly 255 for the same code.
TEST(IntegerLayouts, ConvertersGiveTheTabledValues)
{
    // 3-bit fields 7 .. 0 in FA C6 88.
    EXPECT_EQ(Values8<LoadArray3pixel>({0xFA, 0xC6, 0x88}, 8),
              (std::vector<int>{255, 218, 182, 145, 109, 72, 36, 0}));
    EXPECT_EQ(Values8<LoadArray3pixelInv>({0xFA, 0xC6, 0x88}, 8),
              (std::vector<int>{0, 37, 73, 110, 146, 183, 219, 255}));
    // 5-bit fields 31, 0, 16, 1, 30, 15, 8, 2 in F8 20 1F 3D 02.
    const std::vector<quint8> five = {0xF8, 0x20, 0x1F, 0x3D, 0x02, 0xFF};
    std::vector<unsigned> fields;
    // Checks the codes apart from the scaling, so a wrong bit position can be told from wrong
    // arithmetic. Eight 5-bit fields fill exactly five bytes, and fields such as the second and
    // the fourth cross a byte border.
    for (size_t k = 0; k < 8; ++k)
        fields.push_back(LoaderAccess<LoadArray5pixel>::Code(five.data(), k));
    EXPECT_EQ(fields, (std::vector<unsigned>{31, 0, 16, 1, 30, 15, 8, 2}));
    EXPECT_EQ(Values8<LoadArray5pixelInv>({0xF8, 0x20, 0x1F, 0x3D, 0x02}, 8),
              (std::vector<int>{0, 255, 124, 247, 9, 132, 190, 239}));
    // All 32 5-bit values, packed eight to five bytes.
    const int all5[] = {0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,  90,  98,  106, 115, 123,
                        131, 139, 148, 156, 164, 172, 180, 189, 197, 205, 213, 222, 230, 238, 246, 255};
    GeneratedPage codes;
    codes.spec.width = 32;
    codes.spec.bits = 5;
    for (quint64 v = 0; v < 32; ++v)
        codes.samples.push_back(v);
    // Packing through PackedRow gives 32 * 5 = 160 bits, or 20 bytes, so the eight-field pattern
    // is met four times and the index arithmetic past the first five bytes is covered too.
    const QByteArray packed = PackedRow(codes, 0);
    EXPECT_EQ(Values8<LoadArray5pixel>(std::vector<quint8>(packed.begin(), packed.end()), 32),
              std::vector<int>(std::begin(all5), std::end(all5)));

    // 10-bit codes 1023, 0, 512 in FF C0 08 00; then 1 in a fourth sample.
    const std::vector<quint8> ten = {0xFF, 0xC0, 0x08, 0x00, 0x01};
    EXPECT_EQ(Value16<LoadArray10pixel>(ten, 0), 65535);
    EXPECT_EQ(Value16<LoadArray10pixel>(ten, 1), 0);
    // 512 * 65535 / 1023 is 32799.53 and is truncated. Its inverse further down is 65535 - 32799 =
    // 32736.
    EXPECT_EQ(Value16<LoadArray10pixel>(ten, 2), 32799);
    // The fourth sample covers bits 30 to 39, so it takes two bits from the second word and eight
    // from the third, whose other byte is already garbage.
    EXPECT_EQ(Code16<LoadArray10pixel>(ten, 3), 1u);
    EXPECT_EQ(Value16<LoadArray10pixel>(ten, 3), 64);
    EXPECT_EQ(Value16<LoadArray10pixelInv>(ten, 3), 65471);
    EXPECT_EQ(Value16<LoadArray10pixelInv>(ten, 2), 32736);
    EXPECT_EQ(Value16<LoadArray10pixelInv>(ten, 1), 65535);
    EXPECT_EQ(Value16<LoadArray10pixelInv>(ten, 0), 0);
    // 12-bit: 12 34 56 hold 0x123 and 0x456.
    EXPECT_EQ(Value16<LoadArray12pixel>({0x12, 0x34, 0x56}, 0), 4657);
    EXPECT_EQ(Value16<LoadArray12pixel>({0x12, 0x34, 0x56}, 1), 17764);
    EXPECT_EQ(Value16<LoadArray12pixelInv>({0x12, 0x34, 0x56}, 0), 60878);
    EXPECT_EQ(Value16<LoadArray12pixel>({0x80, 0x01, 0x00}, 0), 32775);    // 2048: truncated
    // Inverting the code first would give 4094 * 65535 / 4095 = 65518.996, truncated to 65518, so
    // this value tells the two orders apart.
    EXPECT_EQ(Value16<LoadArray12pixelInv>({0x00, 0x10, 0x00}, 0), 65519); // 1: inverted after scaling
    // 14-bit: 80 00 is 8192; 00 03 FF F0 straddles words; a width-3 row of ones.
    EXPECT_EQ(Value16<LoadArray14pixel>({0x80, 0x00}, 0), 32769);
    EXPECT_EQ(Value16<LoadArray14pixelInv>({0x80, 0x00}, 0), 32766);
    // The second sample covers bits 14 to 27: two from the first word and twelve from the second.
    // The four zero bits behind it must stay out, or the result would fall below full scale.
    EXPECT_EQ(Value16<LoadArray14pixel>({0x00, 0x03, 0xFF, 0xF0}, 1), 65535);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Value16<LoadArray14pixel>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0}, k), 65535) << k;
    // 16-bit: MinIsWhite inverts the grey word only; CIELab re-centres a* and b*.
    const quint16 words[] = {1000, 0x8000, 0x0000, 0x7FFF, 0xFFFF, 0x1234};
    EXPECT_EQ((LoaderAccess<LoadArray16Inv>::Value<quint16>(words, 0, 0)), 64535);
    EXPECT_EQ((LoaderAccess<LoadArray16Inv>::Value<quint16>(words, 0, 1)), 1000);
    // Re-centring adds 0x8000 modulo 65536, which maps the signed range onto the unsigned one:
    // 0x8000 (-32768) becomes 0, 0 becomes 32768 and 0x7FFF becomes 65535. It applies at positions
    // 1 and 2; lightness at 0 and alpha at 3 pass unchanged.
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 1, 1)), 0);
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 2, 2)), 32768);
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 3, 1)), 65535);
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 4, 2)), 32767);
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 4, 0)), 65535);
    EXPECT_EQ((LoaderAccess<LoadArray16Lab>::Value<quint16>(words, 1, 3)), 0x8000);
    EXPECT_EQ((LoaderAccess<LoadArray16>::Code(words, 5)), 0x1234u);
}

TEST(IntegerLayouts, ShortRowsNeverReadPaddingOrTheSpareElement)
{
    // Width 1 and width 3 rows end inside a byte or word; every bit after the
    // last sample is set, and the spare element after the row too.
    struct Case
    {
        unsigned bits;
        quint32 width;
    } cases[] = {{10, 1}, {10, 3}, {12, 1}, {12, 3}, {14, 1}, {14, 3}};
    for (const Case& c : cases) {
        GeneratedPage page;
        page.spec.width = c.width;
        page.spec.bits = quint16(c.bits);
        // The last sample is zero and those before it are full, so one stray bit from a neighbour,
        // the padding or the spare element makes the result non-zero. In 10 bits even the code 1
        // would already show as 64.
        for (quint32 x = 0; x < c.width; ++x)
            page.samples.push_back(x == c.width - 1 ? 0 : (1u << c.bits) - 1);
        QByteArray row = PackedRow(page, 0);
        const size_t usedBits = size_t(c.width) * c.bits;
        // Samples are packed from the most significant bit down, so bit 10 of a row is mask 0x20
        // in byte 1. A 10-bit row of width 1 is therefore filled with ones from there to its end.
        for (size_t bit = usedBits; bit < size_t(row.size()) * 8; ++bit)
            row[int(bit / 8)] = char(quint8(row[int(bit / 8)]) | (0x80 >> (bit % 8)));
        std::vector<quint8> bytes(row.begin(), row.end());
        const int last = c.bits == 10   ? Value16<LoadArray10pixel>(bytes, c.width - 1)
                         : c.bits == 12 ? Value16<LoadArray12pixel>(bytes, c.width - 1)
                                        : Value16<LoadArray14pixel>(bytes, c.width - 1);
        EXPECT_EQ(last, 0) << c.bits << " bits, width " << c.width;
    }
    // 3- and 5-bit rows of width 1 and 3 likewise, against a spare byte of ones.
    EXPECT_EQ(Values8<LoadArray5pixel>({0x00}, 1), (std::vector<int>{0}));
    EXPECT_EQ(Values8<LoadArray5pixel>({0xFF, 0xFE}, 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Values8<LoadArray3pixel>({0x1F}, 1), (std::vector<int>{0}));
    EXPECT_EQ(Values8<LoadArray3pixel>({0xFF, 0x80}, 3), (std::vector<int>{255, 255, 255}));
}

// The Lab writer is the counterpart of the loader's re-centring: adding 0x8000 modulo 65536 twice
// gives the start value again, so a page that is saved and loaded keeps its a* and b*.
TEST(IntegerLayouts, WriterConvertersRecentreLabAndClampFloats)
{
    EXPECT_EQ(WriterAccess<SaveArray16>::Convert(40000, 2), 40000);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(65535, 0), 65535);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(32768, 1), 0);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(32768, 2), 0);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(0, 1), 0x8000);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(65535, 2), 0x7FFF);
    EXPECT_EQ(WriterAccess<SaveArray16Lab>::Convert(65535, 3), 65535); // alpha is never re-centred

    auto bitsOf = [](float v) {
        quint32 u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    auto clamp = [](float v) { return WriterAccess<SaveArrayFloat>::Convert(v, 0); };
    // The bits are compared because -0.0f == 0.0f holds: a plain comparison would accept a
    // negative zero in the output. The value 1e-8f also has to end as zero, not merely near it.
    for (float v : {-0.5f, -0.0f, 0.0f, 1e-8f})
        EXPECT_EQ(bitsOf(clamp(v)), 0u) << v;
    for (float v : {1.0f, 1.25f, 1.5f, 1000.0f})
        EXPECT_EQ(clamp(v), 1.0f) << v;
    for (float v : {0.25f, 0.5f, 0.75f, 0.9f})
        EXPECT_EQ(clamp(v), v) << v;
    // The converter calculates its limit instead of passing values in range through untouched, so
    // some results move by a few units in the last place. These exact offsets pin that arithmetic;
    // a plain min/max would fail here, and 1.1f gives the largest float below one, not one itself.
    EXPECT_EQ(bitsOf(clamp(0.1f)), bitsOf(0.1f) + 3);
    EXPECT_EQ(bitsOf(clamp(0.3f)), bitsOf(0.3f) - 1);
    EXPECT_EQ(clamp(1.1f), 1.0f - 0x1p-24f);
    // NaN compares unequal to itself, so this case needs isnan and can't join the loops above.
    EXPECT_TRUE(std::isnan(clamp(std::numeric_limits<float>::quiet_NaN())));
}

// Every kind of page at every depth, generated and re-laid in each layout.
const std::vector<QStringList>& IntegerVariants()
{
    // The list is static because the function returns a reference to it. Each entry is one set of
    // tiffcp arguments: byte order, tiling, compression or rows per strip. Tile sides must be
    // multiples of 16 in TIFF, so 16 is the smallest tile there is.
    static const std::vector<QStringList> variants = {
        {"-B"},     {"-L"}, {"-t", "-w", "16", "-l", "16"}, {"-c", "lzw"}, {"-c", "zip"}, {"-c", "packbits"},
        {"-r", "1"}};
    return variants;
}

std::vector<PageKind> IntegerKinds(bool lab)
{
    // The sample count leaves alpha out: rgb and rgb+alpha both say 3, and the flag after it adds
    // the extra channel.
    std::vector<PageKind> kinds = {
        {"grey", PHOTOMETRIC_MINISBLACK, 1, false, {1, 3, 67}},
        {"grey+alpha", PHOTOMETRIC_MINISBLACK, 1, true, {67}},
        {"miniswhite", PHOTOMETRIC_MINISWHITE, 1, false, {1, 3, 67}},
        {"miniswhite+alpha", PHOTOMETRIC_MINISWHITE, 1, true, {3, 67}},
        {"rgb", PHOTOMETRIC_RGB, 3, false, {67}},
        {"rgb+alpha", PHOTOMETRIC_RGB, 3, true, {67}},
        {"cmyk", PHOTOMETRIC_SEPARATED, 4, false, {67}},
        {"cmyk+alpha", PHOTOMETRIC_SEPARATED, 4, true, {3}},
        {"palette", PHOTOMETRIC_PALETTE, 1, false, {67}},
        {"palette+alpha", PHOTOMETRIC_PALETTE, 1, true, {67}},
    };
    // Lab pages need a real Lab converter as the third one given to CheckLayouts. The depths that
    // have none pass their plain converter in that place and must ask for the list without Lab.
    if (lab) {
        kinds.push_back({"lab", PHOTOMETRIC_CIELAB, 3, false, {67}});
        kinds.push_back({"lab+alpha", PHOTOMETRIC_CIELAB, 3, true, {3}});
    }
    return kinds;
}

// Holds no state; it carries the bit depth as the test parameter.
class IntegerLayoutFiles : public testing::TestWithParam<int>
{
};

// Every kind of page of one depth, generated and re-laid in each layout.
TEST_P(IntegerLayoutFiles, LoadAlikeInEveryLayoutAndBothForms)
{
    // The converters are template arguments and have to be known at compile time, hence a case for
    // each depth instead of a table. Depths up to eight bits are checked in quint8 and the deeper
    // ones in quint16. A depth added to the list below needs its own case, since whatever isn't
    // named here runs the 16-bit checks.
    switch (GetParam()) {
    case 3:
        CheckLayouts<quint8, LoadArray3pixel, LoadArray3pixelInv, LoadArray3pixel>(3, 0, IntegerKinds(false),
                                                                                   IntegerVariants());
        break;
    case 5:
        CheckLayouts<quint8, LoadArray5pixel, LoadArray5pixelInv, LoadArray5pixel>(5, 0, IntegerKinds(false),
                                                                                   IntegerVariants());
        break;
    case 10:
        CheckLayouts<quint16, LoadArray10pixel, LoadArray10pixelInv, LoadArray10pixel>(
            10, 0, IntegerKinds(false), IntegerVariants());
        break;
    case 12:
        CheckLayouts<quint16, LoadArray12pixel, LoadArray12pixelInv, LoadArray12pixel>(
            12, 0, IntegerKinds(false), IntegerVariants());
        break;
    case 14:
        CheckLayouts<quint16, LoadArray14pixel, LoadArray14pixelInv, LoadArray14pixel>(
            14, 0, IntegerKinds(false), IntegerVariants());
        break;
    default:
        CheckLayouts<quint16, LoadArray16, LoadArray16Inv, LoadArray16Lab>(16, 0, IntegerKinds(true),
                                                                           IntegerVariants());
        // Signed 16-bit samples load half their range up.
        CheckLayouts<quint16, LoadArray16, LoadArray16Inv, LoadArray16Lab>(
            16, SAMPLEFORMAT_INT, {{"signed grey", PHOTOMETRIC_MINISBLACK, 1, false, {5}}}, {{"-B"}});
        break;
    }
}

// GoogleTest numbers the runs by their place in this list, so the suffix /0 is the 3-bit run and
// /5 the 16-bit one. A new depth put in the middle shifts the numbers behind it.
INSTANTIATE_TEST_SUITE_P(Depths, IntegerLayoutFiles, testing::Values(3, 5, 10, 12, 14, 16));

// Signed samples of every kind and depth load as the unsigned codes half
// their range above them, in strips, tiles, compressed and one row a strip.
TEST(IntegerLayouts, SignedSamplesLoadHalfTheirRangeUp)
{
    const std::vector<QStringList> variants = {
        {"-B"}, {"-t", "-w", "16", "-l", "16"}, {"-c", "lzw"}, {"-r", "1"}};
    std::vector<PageKind> kinds = IntegerKinds(false);
    // Lab is added by hand because 8 bits have a Lab converter, while the 4- and 12-bit checks
    // below don't and use the shorter list.
    kinds.push_back({"lab", PHOTOMETRIC_CIELAB, 3, false, {67}});
    CheckLayouts<quint8, LoadArray8, LoadArray8Inv, LoadArray8Lab>(8, SAMPLEFORMAT_INT, kinds, variants);
    const std::vector<PageKind> few = {{"grey", PHOTOMETRIC_MINISBLACK, 1, false, {3, 67}},
                                       {"miniswhite+alpha", PHOTOMETRIC_MINISWHITE, 1, true, {67}},
                                       {"rgb", PHOTOMETRIC_RGB, 3, false, {67}}};
    CheckLayouts<quint8, LoadArray4pixel, LoadArray4pixelInv, LoadArray4pixel>(4, SAMPLEFORMAT_INT, few,
                                                                               variants);
    // In 12 bits the shift is 2048: the stored pattern 0x800 (-2048) loads as code 0, 0xFFF (-1)
    // as 2047 and 0 as 2048.
    CheckLayouts<quint16, LoadArray12pixel, LoadArray12pixelInv, LoadArray12pixel>(12, SAMPLEFORMAT_INT, few,
                                                                                   variants);
}

// A grey ramp of int8 from -128 to 127 is the ramp 0 to 255 (-1 is just
// below mid-grey, not white), and flat int16, int32 and CMYK int8 pages take
// the level of their value, in pages tall enough to load in bands.
TEST(IntegerLayouts, SignedRampAndFlatPagesShowTheirLevels)
{
    GeneratedPage ramp;
    ramp.spec.width = 256;
    ramp.spec.height = 130;
    ramp.spec.rowsPerStrip = 8;
    ramp.spec.sampleFormat = SAMPLEFORMAT_INT;
    // The casts keep just the byte pattern of the signed value: -128 is stored as 0x80 and -1 as
    // 0xFF. Without them a negative number would be widened with its sign bits set far above the
    // eight that belong to the sample.
    for (quint32 y = 0; y < ramp.spec.height; ++y)
        for (int v = -128; v < 128; ++v)
            ramp.samples.push_back(quint8(qint8(v)));
    const QByteArray base = GenerateTiff(ramp);
    std::vector<QByteArray> files = TiffcpVariants(base, {{"-t", "-w", "32", "-l", "32"}, {"-c", "zip"}});
    files.push_back(base);
    for (const QByteArray& file : files) {
        PixelPlane full, preview, third;
        ReadTwo(file, full, preview, 16);
        ReadOne(file, third, 3);
        const std::vector<quint8> all = Samples<quint8>(full), some = Samples<quint8>(third);
        // Two samples a pixel, grey and alpha, though the file stores grey alone. The size is
        // asserted first because the loops index by it, and they look at the even entries, which
        // are the grey ones.
        ASSERT_EQ(all.size(), size_t(256 * 130 * 2));
        for (size_t p = 0; p < all.size() / 2; ++p)
            ASSERT_EQ(all[2 * p], p % 256) << "pixel " << p;
        // 256 columns at a third round up to 86, and column 85 comes from column 255. The rows are
        // alike, so p % 86 is enough to find the expected value.
        for (size_t p = 0; p < some.size() / 2; ++p)
            ASSERT_EQ(some[2 * p], (p % 86) * 3) << "pixel " << p << " at a third";
        EXPECT_EQ(all[2 * 127], 127) << "-1";
        EXPECT_EQ(all[2 * 128], 128) << "0";
    }

    // The stored field is the bit pattern, not the signed number, so 0x80 means -128. A 16-bit
    // zero becomes code 32768, which is 0.5000076 of full scale; that is further from 0.5 than the
    // tolerance of 1e-6, hence the written-out fraction. The MinIsWhite page goes from 127 to code
    // 255 and is then inverted to 0.
    struct Flat
    {
        const char* name;
        quint16 bits, samples;
        int photometric;
        quint64 stored;
        double level; // of the plane's full value
    } flats[] = {{"int16 rgb zero", 16, 3, PHOTOMETRIC_RGB, 0, 32768.0 / 65535.0},
                 {"int16 grey least", 16, 1, PHOTOMETRIC_MINISBLACK, 0x8000, 0.0},
                 {"int32 grey zero", 32, 1, PHOTOMETRIC_MINISBLACK, 0, 0.5},
                 {"int32 grey largest", 32, 1, PHOTOMETRIC_MINISBLACK, 0x7FFFFFFF, 1.0},
                 {"int8 cmyk least", 8, 4, PHOTOMETRIC_SEPARATED, 0x80, 0.0},
                 {"int8 miniswhite largest", 8, 1, PHOTOMETRIC_MINISWHITE, 0x7F, 0.0}};
    for (const Flat& flat : flats) {
        GeneratedPage page;
        page.spec.width = 40;
        page.spec.height = 140;
        page.spec.rowsPerStrip = 16;
        page.spec.bits = flat.bits;
        page.spec.samples = flat.samples;
        page.spec.photometric = flat.photometric;
        page.spec.sampleFormat = SAMPLEFORMAT_INT;
        page.samples.assign(size_t(40) * 140 * flat.samples, flat.stored);
        const QByteArray strips = GenerateTiff(page);
        for (const QByteArray& file : {strips, TiffcpVariants(strips, {{"-t", "-w", "16", "-l", "16"}})[0]}) {
            PixelPlane full, preview;
            ReadTwo(file, full, preview, 16);
            std::vector<double> levels;
            // Integer planes are divided by their full value and float planes taken as they are,
            // so one table of levels serves the three kinds of plane.
            if (full.colorChannelType() == ChannelTypeUInt8)
                for (quint8 v : Samples<quint8>(full))
                    levels.push_back(v / 255.0);
            else if (full.colorChannelType() == ChannelTypeUInt16)
                for (quint16 v : Samples<quint16>(full))
                    levels.push_back(v / 65535.0);
            else
                for (float v : Samples<float>(full))
                    levels.push_back(v);
            // The plane has one channel more than the file, an opaque alpha at the end of each
            // pixel. An RGB page gives 40 * 140 * 4 = 22400 values, of which those with i % 4 == 3
            // must be 1.0.
            ASSERT_EQ(levels.size(), size_t(40) * 140 * (flat.samples + 1)) << flat.name;
            for (size_t i = 0; i < levels.size(); ++i) {
                const bool alpha = i % (flat.samples + 1) == flat.samples;
                ASSERT_NEAR(levels[i], alpha ? 1.0 : flat.level, 1e-6) << flat.name << ", sample " << i;
            }
        }
    }
}

TEST(IntegerLayouts, PreviewOfALargePageIsAQuarterAndPointSampled)
{
    GeneratedPage page;
    page.spec.width = 1000;
    page.spec.height = 700;
    page.spec.bits = 16;
    page.spec.samples = 3;
    page.spec.photometric = PHOTOMETRIC_RGB;
    page.spec.rowsPerStrip = 64;
    // The multiplier is odd, so the low 16 bits don't repeat within 65536 samples in a row.
    // Neighbouring pixels therefore differ, and an averaged or shifted preview can't match by
    // chance. The product stays far inside 64 bits.
    for (quint64 i = 0; i < 1000ull * 700 * 3; ++i)
        page.samples.push_back((i * 2654435761u) & 0xFFFF);
    PixelPlane full, preview;
    ReadTwo(GenerateTiff(page), full, preview, 200);
    // The preview's long side is above the 200 that was asked for, so that number isn't a limit on
    // the width; the step taken here is 4.
    ASSERT_EQ(preview.width(), 250);
    ASSERT_EQ(preview.height(), 175);
    const std::vector<quint16> f = Samples<quint16>(full), p = Samples<quint16>(preview);
    // Preview pixel (3, 7) must equal full pixel (12, 28) in its four channels. The steps of 7 and
    // 3 keep it to 25 rows of 84 pixels.
    for (int y = 0; y < 175; y += 7)
        for (int x = 0; x < 250; x += 3)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(p[(size_t(y) * 250 + x) * 4 + c], f[(size_t(4 * y) * 1000 + 4 * x) * 4 + c])
                    << x << "," << y;
}

TEST(IntegerLayouts, PublicFilesOfTheseDepthsLoad)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {"minisblack-1c-16b.tiff",
                           "rgb-3c-16b.tiff",
                           "cmyk-3c-16b.tiff",
                           "12bit.cropped.tiff",
                           "12bit.cropped.rgb.tiff",
                           "hpredict-1c-12b.tiff",
                           "miniswhite-1c-12b.tiff",
                           "minisblack-1c-3b.tiff",
                           "minisblack-1c-5b.tiff",
                           "miniswhite-1c-3b.tiff",
                           "int16.tif",
                           "int16_rgb.tif",
                           "minisblack-1c-i16b.tiff"};
    for (const char* name : names) {
        PixelPlane full, preview, one;
        const QByteArray bytes = FixtureBytes(name);
        EXPECT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 16); }).toStdString(), "") << name;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one); }).toStdString(), "") << name;
        // Two empty planes could compare as equal, so the size is checked before the two ways of
        // reading are held against each other.
        EXPECT_GT(full.width(), 0) << name;
        EXPECT_TRUE(SamePixels(full, one)) << name;
    }
    // The 12-bit MinIsWhite page is the inverse of the same picture's MinIsBlack twin.
    PixelPlane black, white;
    ReadOne(FixtureBytes("seq/seq-1c-12b-47c39b31.tiff"), black);
    ReadOne(FixtureBytes("seq/seq-1c-12b-miniswhite-47c39b31.tiff"), white);
    const std::vector<quint16> b = Samples<quint16>(black), w = Samples<quint16>(white);
    ASSERT_EQ(b.size(), w.size());
    // One unit of difference comes from truncating before inverting. Code 1 loads as 16 in the
    // MinIsBlack page; its twin holds 4094, which scales to 65518 and inverts to 17.
    for (size_t i = 0; i < b.size(); ++i)
        ASSERT_LE(std::abs(int(b[i]) - int(w[i])), 1) << i;
}

TEST(IntegerLayouts, CancelledLoadOfAPackedPageSaysSo)
{
    // Raises the stop flag at the first step, so the load has to notice it and give up with the
    // message compared below. A load that reported no step would run to its end and fail the test.
    struct StopAtOnce : ProgressData
    {
        void incStep() override
        {
            ProgressData::incStep();
            stop = true;
        }
    } progress;
    GeneratedPage page;
    page.spec.width = 9;
    page.spec.height = 9;
    page.spec.bits = 12;
    page.samples.assign(81, 4095);
    PixelPlane full, preview;
    EXPECT_EQ(ErrorOf([&] { ReadTwo(GenerateTiff(page), full, preview, 2, &progress); }), "Canceled by user");
}

} // namespace
