// The layouts that load into float planes: half floats, doubles and 24-,
// 32- and 64-bit integers. The converters' arithmetic bit for bit, files
// generated through the TIFF library and re-laid by tiffcp (byte orders,
// tiles, predictors), and the public files of these depths.
#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/TiffSampleLayouts.h"
#include "formats/tiff/tests/TiffLayoutCheck.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// Comparing bits tells apart what float equality does not: -0.0f and 0.0f are equal as values but
// differ here. FloatSample also uses it to store a float as a page sample.
quint32 BitsOf(float v)
{
    quint32 u;
    std::memcpy(&u, &v, 4);
    return u;
}

// Runs one sample through a converter class. The position is that of the sample within its pixel:
// the alpha rows of the table pass 1 to land on the extra sample of a grey page.
template <class L> float ValueOf(quint64 sample, unsigned bits, unsigned position = 0)
{
    return OneSample<L>(sample, bits).template Value<float>(position);
}

// Samples travel as integers, so a double has to be passed as its 64 bits; a numeric conversion
// would turn 0.25 into 0.
quint64 DoubleBits(double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    return u;
}

struct WideCase
{
    const char* what;
    float got;
    float want;
};

// The expected floats are literals, so a change of scale, rounding or clamping in a converter
// shows as a differing bit. Out-of-range input is clamped: double 1.5 gives 1 and -0 gives a
// positive 0. Inversion is one minus the value, rounded to float: 1 - 1e-10 becomes 1.0f, because
// floats just below 1 are 2^-24 apart.
TEST(WideLayouts, ConvertersGiveTheTabledValuesBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Many integer rows sit on rounding edges. Over 2^64, the sample 2^64 - 2^40 is 1 - 2^-24, the
    // largest float below 1, while 2^64 - 2^39 is halfway to 1 and rounds up. At 24 bits the
    // divisor is 16777215, so 8388608 gives 0.50000006 and not 0.5. At 32 bits, 2^32 - 129 rounds
    // down to 2^32 - 256. The 24-bit float 0x3E8000 has exponent 62 - 63 = -1 and mantissa 1.5,
    // hence 0.75.
    const WideCase cases[] = {
        {"double 0.25", ValueOf<LoadArrayDbl>(DoubleBits(0.25), 64), 0.25f},
        {"double 1.5", ValueOf<LoadArrayDbl>(DoubleBits(1.5), 64), 1.0f},
        {"double -0.25", ValueOf<LoadArrayDbl>(DoubleBits(-0.25), 64), 0.0f},
        {"double -0", ValueOf<LoadArrayDbl>(DoubleBits(-0.0), 64), 0.0f},
        {"inverted double 0.25", ValueOf<LoadArrayDblInv>(DoubleBits(0.25), 64), 0.75f},
        {"inverted double 1e-10", ValueOf<LoadArrayDblInv>(DoubleBits(1e-10), 64), 1.0f},
        {"inverted double 1.5", ValueOf<LoadArrayDblInv>(DoubleBits(1.5), 64), 0.0f},
        {"inverted double 0.1", ValueOf<LoadArrayDblInv>(DoubleBits(0.1), 64), 0.89999998f},
        {"int64 0", ValueOf<LoadArray64>(0, 64), 0.0f},
        {"int64 2^63", ValueOf<LoadArray64>(quint64(1) << 63, 64), 0.5f},
        {"int64 2^64-2^40", ValueOf<LoadArray64>(~quint64(0) - (quint64(1) << 40) + 1, 64), 0.99999994f},
        {"int64 2^64-2^39", ValueOf<LoadArray64>(~quint64(0) - (quint64(1) << 39) + 1, 64), 1.0f},
        {"int64 1", ValueOf<LoadArray64>(1, 64), 0x1p-64f},
        {"inverted int64 2^64-2^40", ValueOf<LoadArray64Inv>(~quint64(0) - (quint64(1) << 40) + 1, 64),
         0x1p-24f},
        {"half 0x3BFF", ValueOf<LoadArrayFloat16>(0x3BFF, 16), 0.99951171875f},
        {"half 0x0001", ValueOf<LoadArrayFloat16>(0x0001, 16), 0x1p-136f},
        {"half 0x7C00", ValueOf<LoadArrayFloat16>(0x7C00, 16), 1.0f},
        {"half 0x8000", ValueOf<LoadArrayFloat16>(0x8000, 16), 0.0f},
        {"half 0xBC00", ValueOf<LoadArrayFloat16>(0xBC00, 16), 0.0f},
        {"inverted half 0x3555", ValueOf<LoadArrayFloat16Inv>(0x3555, 16), 0.666748046875f},
        {"int24 1", ValueOf<LoadArray24>(1, 24), 5.96046519e-08f},
        {"int24 8388608", ValueOf<LoadArray24>(8388608, 24), 0.50000006f},
        {"int24 16777215", ValueOf<LoadArray24>(16777215, 24), 1.0f},
        {"inverted int24 1", ValueOf<LoadArray24Inv>(1, 24), 0.99999994f},
        {"int32 0xFFFFFF80", ValueOf<LoadArray32>(0xFFFFFF80u, 32), 1.0f},
        {"int32 2^32-129", ValueOf<LoadArray32>(0xFFFFFF7Fu, 32), 0.99999994f},
        {"int32 16777216", ValueOf<LoadArray32>(16777216u, 32), 0.00390625f},
        {"int32 16777217", ValueOf<LoadArray32>(16777217u, 32), 0.00390625f},
        {"inverted int32 2^32-129", ValueOf<LoadArray32Inv>(0xFFFFFF7Fu, 32), 0x1p-24f},
        {"float24 00 80 3E", ValueOf<LoadArrayFloat24>(0x3E8000, 24), 0.75f},
        {"float24 FF FF 3E", ValueOf<LoadArrayFloat24>(0x3EFFFF, 24), 0.99999237f},
        {"float24 01 00 00", ValueOf<LoadArrayFloat24>(0x000001, 24), 0x1p-142f},
        // The extra sample of a MinIsWhite page is never inverted.
        {"inverted int32 alpha", ValueOf<LoadArray32Inv>(0xFFFFFFFFu, 32, 1), 1.0f},
        {"inverted half alpha", ValueOf<LoadArrayFloat16Inv>(0x3C00, 16, 1), 1.0f},
        {"inverted double alpha", ValueOf<LoadArrayDblInv>(DoubleBits(1.0), 64, 1), 1.0f},
    };
    for (const WideCase& c : cases)
        EXPECT_EQ(BitsOf(c.got), BitsOf(c.want)) << c.what << ": " << c.got << " against " << c.want;
    // A NaN passes through both double converters instead of being clamped. It is checked apart
    // from the table because only its being a NaN counts here, not its payload bits.
    EXPECT_TRUE(std::isnan(ValueOf<LoadArrayDbl>(DoubleBits(nan), 64)));
    EXPECT_TRUE(std::isnan(ValueOf<LoadArrayDblInv>(DoubleBits(nan), 64)));

    // Palette indexes: a half's value truncated, the low 16 bits of integers.
    EXPECT_EQ(OneSample<LoadArrayFloat16>(0xBE00, 16).Code(), 65535u);
    // The half 0xBE00 above is -1.5, which truncates to -1, and -1 in 16 bits is 65535.
    EXPECT_EQ(OneSample<LoadArrayFloat16>(0x7C00, 16).Code(), 0u);
    EXPECT_EQ(OneSample<LoadArray24>(0x123456, 24).Code(), 0x3456u);
    EXPECT_EQ(OneSample<LoadArray32>(0x12345678, 32).Code(), 0x5678u);
    EXPECT_EQ(OneSample<LoadArray64>(0x123456789ABCDEF0ull, 64).Code(), 0xDEF0u);
    // A 16-bit palette entry is divided by 65535: 32768 gives 0.50000763, slightly above one half,
    // and the largest entry reaches exactly 1.
    EXPECT_EQ(BitsOf(EntryOf<float>(32768)), BitsOf(0.50000763f));
    EXPECT_EQ(EntryOf<float>(65535), 1.0f);
}

// Integers: MinIsBlack, MinIsWhite, RGB, CMYK and Lab, with and without
// alpha; palette pages only with half floats (the library drops a ColorMap
// above 24 bits, and such pages are refused).
std::vector<PageKind> WideKinds(bool palette, bool lab)
{
    // Half floats ask for palette without lab, the other depths for lab without palette.
    // Half-float Lab pages are refused, as RefusalsComeBeforeAnyLoader checks.
    std::vector<PageKind> kinds = {
        {"grey", PHOTOMETRIC_MINISBLACK, 1, false, {1, 3, 67}},
        {"grey+alpha", PHOTOMETRIC_MINISBLACK, 1, true, {67}},
        {"miniswhite", PHOTOMETRIC_MINISWHITE, 1, false, {3, 67}},
        {"miniswhite+alpha", PHOTOMETRIC_MINISWHITE, 1, true, {67}},
        {"rgb", PHOTOMETRIC_RGB, 3, false, {67}},
        {"rgb+alpha", PHOTOMETRIC_RGB, 3, true, {67}},
        {"cmyk", PHOTOMETRIC_SEPARATED, 4, false, {3}},
    };
    if (lab) kinds.push_back({"lab", PHOTOMETRIC_CIELAB, 3, false, {67}});
    if (palette) {
        kinds.push_back({"palette", PHOTOMETRIC_PALETTE, 1, false, {67}});
        kinds.push_back({"palette+alpha", PHOTOMETRIC_PALETTE, 1, true, {67}});
    }
    return kinds;
}

std::vector<QStringList> WideVariants(bool floating, bool predictable)
{
    // These are tiffcp arguments: -B and -L choose the byte order, -t with -w and -l makes 16 by
    // 16 tiles, and the number after zip or lzw is the predictor. Predictor 2 takes differences of
    // whole samples, which the library does not offer at 24 bits, so those depths pass predictable
    // as false. Predictor 3 is for floating-point samples only.
    std::vector<QStringList> variants = {{"-B"}, {"-L"}, {"-t", "-w", "16", "-l", "16"}};
    if (predictable) variants.push_back({"-c", "zip:2"});
    if (floating) {
        variants.push_back({"-c", "zip:3"});
        variants.push_back({"-c", "lzw:3"});
    }
    return variants;
}

// Floating-point samples spread over and beyond 0 to 1, with NaN and -0.
quint64 HalfSample(quint64 random, unsigned)
{
    // Both zeros, one, both infinities, a NaN, the smallest subnormal and the largest half below
    // one. About one sample in five comes from this list; the rest are arbitrary 16-bit patterns.
    static const quint16 special[] = {0x0000, 0x8000, 0x3C00, 0x7C00, 0xFC00, 0x7E00, 0x0001, 0x3BFF};
    if (random % 5 == 0) return special[(random >> 8) % 8];
    return (random >> 16) & 0xFFFF;
}
quint64 FloatSample(quint64 random, unsigned)
{
    // The remainder 0 to 4000 maps to -0.5 to 1.5: 1000 gives 0 and 3000 gives 1. About a quarter
    // of these values lie below 0 and a quarter above 1, so both clamps are exercised.
    float v = float(double(random % 4001) / 2000.0 - 0.5);
    if (random % 17 == 0) v = std::numeric_limits<float>::quiet_NaN();
    if (random % 19 == 0) v = -0.0f;
    return BitsOf(v);
}
quint64 DoubleSample(quint64 random, unsigned)
{
    // The same range as FloatSample in steps ten times finer; many of these values have no exact
    // float, so the narrowing has to round.
    double v = double(random % 40001) / 20000.0 - 0.5;
    if (random % 17 == 0) v = std::numeric_limits<double>::quiet_NaN();
    return DoubleBits(v);
}
quint64 Float24Sample(quint64 random, unsigned)
{
    return (random >> 8) & 0xFFFFFF;
}

TEST(WideLayouts, HalfRunsGiveTheValueOfEverySample)
{
    // Every code, from every starting point of eight and in runs whose ends
    // fall anywhere, bit for bit as one sample at a time.
    std::vector<quint16> codes(65536 + 11);
    // The factor 40503 is odd, so the product modulo 65536 takes each 16-bit value once in 65536
    // consecutive steps. The 11 further codes let a run of 65536 start at index 5 without leaving
    // the vector.
    for (size_t k = 0; k < codes.size(); ++k)
        codes[k] = quint16(k * 40503u); // every code, in no order
    for (const size_t first : {size_t(0), size_t(1), size_t(5)})
        for (const size_t count : {size_t(65536), size_t(7), size_t(9), size_t(0)}) {
            // The extra slot, preset to -7, reveals a write past the end; with a count of 0 it is
            // the only slot and has to stay untouched.
            std::vector<float> run(count + 1, -7.0f);
            LoadArrayFloat16::Run(codes.data() + first, run.data(), count);
            for (size_t k = 0; k < count; ++k) {
                const float one = LoadArrayFloat16::Value(codes.data() + first, k);
                ASSERT_EQ(std::memcmp(&run[k], &one, sizeof one), 0)
                    << "code " << std::hex << codes[first + k] << ": " << run[k] << " for " << one;
            }
            EXPECT_EQ(run[count], -7.0f); // nothing past the run
        }
}

// Above 2^24 a float cannot hold every integer: 0x01000001 lies halfway between two floats and
// rounds down to 2^24, 0x01000003 rounds up to 2^24 + 4. Run and Value have to break such ties
// alike.
TEST(WideLayouts, ThirtyTwoBitRunsGiveTheValueOfEverySample)
{
    // The ends, ties that round to even (2^24 + 1, 2^32 - 128) and their
    // neighbours, then samples spread over the range; runs of every length
    // modulo four, bit for bit as one sample at a time.
    std::vector<quint32> samples = {0,          1,          0xFFFF,     0x10000,    0x00FFFFFF,
                                    0x01000001, 0x01000003, 0x7FFFFFFF, 0x80000000, 0x80000080,
                                    0xFFFFFF7F, 0xFFFFFF80, 0xFFFFFF81, 0xFFFFFFFF};
    quint32 seed = 7;
    while (samples.size() < 4099) {
        // A fixed sequence gives the same samples on each run. The low five bits of the seed
        // choose a shift of 0 to 31, so small magnitudes occur as well as large ones.
        seed = seed * 1664525u + 1013904223u;
        samples.push_back(seed >> (seed & 31));
    }
    // 4099 is 4 * 1024 + 3, so these counts leave remainders of 3, 1, 2, 3 and 0 modulo four, the
    // 3 both after full groups and alone.
    for (const size_t count : {samples.size(), size_t(5), size_t(6), size_t(3), size_t(0)}) {
        std::vector<float> run(count + 1, -7.0f);
        LoadArray32::Run(samples.data(), run.data(), count);
        for (size_t k = 0; k < count; ++k) {
            const float one = LoadArray32::Value(samples.data(), k);
            ASSERT_EQ(std::memcmp(&run[k], &one, sizeof one), 0)
                << "sample " << std::hex << samples[k] << ": " << run[k] << " for " << one;
        }
        EXPECT_EQ(run[count], -7.0f); // nothing past the run
    }
}

class WideLayoutFiles : public testing::TestWithParam<const char*>
{
};

TEST_P(WideLayoutFiles, LoadAlikeInEveryLayoutAndBothForms)
{
    const std::string depth = GetParam();
    // Format 0 leaves the SampleFormat tag out. The integer depths use the same converters for all
    // three formats, so a page tagged as signed is held to the same values as an unsigned one.
    for (quint16 format : {quint16(0), quint16(SAMPLEFORMAT_UINT), quint16(SAMPLEFORMAT_INT)}) {
        if (depth == "int24")
            CheckLayouts<float, LoadArray24, LoadArray24Inv, LoadArray24>(24, format, WideKinds(false, true),
                                                                          WideVariants(false, false));
        if (depth == "int32")
            CheckLayouts<float, LoadArray32, LoadArray32Inv, LoadArray32>(32, format, WideKinds(false, true),
                                                                          WideVariants(false, true));
        if (depth == "int64")
            CheckLayouts<float, LoadArray64, LoadArray64Inv, LoadArray64>(64, format, WideKinds(false, true),
                                                                          WideVariants(false, true));
        // The floating-point depths set IEEEFP themselves, so one pass is enough for them.
        if (format != 0) continue;
        if (depth == "half")
            CheckLayouts<float, LoadArrayFloat16, LoadArrayFloat16Inv, LoadArrayFloat16>(
                16, SAMPLEFORMAT_IEEEFP, WideKinds(true, false), WideVariants(true, true), HalfSample);
        if (depth == "float24")
            CheckLayouts<float, LoadArrayFloat24, LoadArrayFloat24Inv, LoadArrayFloat24>(
                24, SAMPLEFORMAT_IEEEFP, WideKinds(false, true), WideVariants(true, false), Float24Sample);
        if (depth == "float32")
            CheckLayouts<float, LoadArrayFloat, LoadArrayFloatInv, LoadArrayFloat>(
                32, SAMPLEFORMAT_IEEEFP, WideKinds(false, true), WideVariants(true, true), FloatSample);
        if (depth == "double")
            CheckLayouts<float, LoadArrayDbl, LoadArrayDblInv, LoadArrayDbl>(
                64, SAMPLEFORMAT_IEEEFP, WideKinds(false, true), WideVariants(true, true), DoubleSample);
    }
}

// A string that matches no comparison in the test body would run no check and still pass, so a new
// depth needs a branch there too.
INSTANTIATE_TEST_SUITE_P(Depths, WideLayoutFiles,
                         testing::Values("half", "float24", "float32", "double", "int24", "int32", "int64"));

// The TIFF library can write these pages, but their mix of photometric, depth and sample count has
// no reading. Both reading paths have to refuse with the same message.
TEST(WideLayouts, RefusalsComeBeforeAnyLoader)
{
    struct Case
    {
        const char* what;
        quint16 bits, sampleFormat, samples;
        int photometric;
        bool colorMap;
    } cases[] = {
        {"half-float Lab", 16, SAMPLEFORMAT_IEEEFP, 3, PHOTOMETRIC_CIELAB, false},
        {"RGB of one sample", 32, SAMPLEFORMAT_UINT, 1, PHOTOMETRIC_RGB, false},
    };
    for (const Case& c : cases) {
        GeneratedPage page;
        page.spec.width = 4;
        page.spec.bits = c.bits;
        page.spec.sampleFormat = c.sampleFormat;
        page.spec.samples = c.samples;
        page.spec.photometric = c.photometric;
        page.samples.assign(4 * c.samples, 0);
        const QByteArray bytes = GenerateTiff(page);
        PixelPlane full, preview, one;
        EXPECT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 2); }).toStdString(),
                  "Unsupported color space!")
            << c.what;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one); }).toStdString(), "Unsupported color space!") << c.what;
    }
}

// The library drops the ColorMap of a palette page above 24 bits and then
// describes the page as MinIsBlack; it loads as grey, and no map is read.
TEST(WideLayouts, PalettePagesAbove24BitsLoadAsTheLibraryDescribesThem)
{
    for (quint16 bits : {quint16(32), quint16(64)}) {
        GeneratedPage page;
        page.spec.width = 4;
        page.spec.bits = bits;
        page.spec.sampleFormat = SAMPLEFORMAT_UINT;
        page.spec.photometric = PHOTOMETRIC_PALETTE;
        // The last sample has all bits of the depth set: the shift is 32 at 32 bits and 0 at 64.
        // Scaled as grey it has to give 1.
        page.samples = {0, 1, 0xFFFF, ~quint64(0) >> (64 - bits)};
        PixelPlane one;
        ASSERT_EQ(ErrorOf([&] { ReadOne(GenerateTiff(page), one); }).toStdString(), "") << bits;
        EXPECT_EQ(one.pixelFormat(1).count, 1) << bits;
        // Samples returns grey and alpha for each pixel, so index 6 is the grey of the fourth
        // pixel.
        EXPECT_EQ(Samples<float>(one).at(6), 1.0f) << bits;
    }
}

TEST(WideLayouts, PublicFilesOfTheseDepthsLoad)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {
        "gradient-1c-32b.tiff",       "gradient-3c-32b.tiff",     "gradient-1c-64b.tiff",
        "gradient-1c-64b-float.tiff", "gradient-3c-64b.tiff",     "random-fp16.tiff",
        "random-fp16-pred2.tiff",     "random-fp16-pred3.tiff",   "white-fp16.tiff",
        "white-fp16-pred2.tiff",      "white-fp16-pred3.tiff",    "single-black-fp16.tiff",
        "cmyk-3c-32b-float.tiff",     "predictor-3-gray-f32.tif", "predictor-3-rgb-f32.tif"};
    for (const char* name : names) {
        PixelPlane full, preview, one;
        const QByteArray bytes = FixtureBytes(name);
        EXPECT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 16); }).toStdString(), "") << name;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one); }).toStdString(), "") << name;
        // The 32- and 64-bit integer files have to end in float planes too, just like the half and
        // double ones.
        EXPECT_EQ(full.colorChannelType(), ChannelTypeFloat) << name;
        EXPECT_TRUE(SamePixels(full, one)) << name;
    }
    // The three predictor variants of one half-float picture agree.
    PixelPlane plain, horizontal, floating;
    ReadOne(FixtureBytes("random-fp16.tiff"), plain);
    ReadOne(FixtureBytes("random-fp16-pred2.tiff"), horizontal);
    ReadOne(FixtureBytes("random-fp16-pred3.tiff"), floating);
    EXPECT_TRUE(SamePixels(plain, horizontal));
    EXPECT_TRUE(SamePixels(plain, floating));
}

// Cut and garbled files of every deep layout: a clear error or the rows
// that were there, never a read past a buffer (the sanitizers watch).
TEST(WideLayouts, TruncatedAndGarbledFilesFailCleanly)
{
    struct Depth
    {
        quint16 bits, format;
    } depths[] = {{10, 0},
                  {12, 0},
                  {14, 0},
                  {16, 0},
                  {16, SAMPLEFORMAT_IEEEFP},
                  {24, 0},
                  {24, SAMPLEFORMAT_IEEEFP},
                  {32, 0},
                  {64, 0},
                  {64, SAMPLEFORMAT_IEEEFP}};
    for (const Depth& d : depths) {
        GeneratedPage page;
        page.spec.width = 9;
        page.spec.height = 7;
        page.spec.bits = d.bits;
        page.spec.samples = 3;
        page.spec.photometric = PHOTOMETRIC_RGB;
        page.spec.sampleFormat = d.format;
        page.spec.rowsPerStrip = 2;
        // The multiplication binds before the shift, so each sample is the top bits of the 64-bit
        // product and fits the depth. For i = 1 at 10 bits the shift is 54 and the sample is 632.
        for (int i = 0; i < 9 * 7 * 3; ++i)
            page.samples.push_back(quint64(i) * 0x9E3779B97F4A7C15ull >> (64 - d.bits));
        const QByteArray whole = GenerateTiff(page);
        std::vector<QByteArray> broken = {whole.left(4), whole.left(8), whole.left(whole.size() / 3),
                                          whole.left(whole.size() / 2), whole.left(whole.size() - 3)};
        QByteArray magic = whole;
        // The version number becomes 0x2A2A, which is neither 42 nor the 43 of BigTIFF in either
        // byte order.
        magic[2] = 0x2A;
        magic[3] = 0x2A;
        broken.push_back(magic);
        QByteArray offset = whole;
        // Bytes 4 to 7 hold the offset of the first directory. In a little-endian file these two
        // changes move it to 0x7F0000F0 or above, far past the end.
        offset[4] = char(0xF0);
        offset[7] = char(0x7F);
        broken.push_back(offset);
        for (size_t b = 0; b < broken.size(); ++b) {
            PixelPlane full, preview, one;
            const QString two = ErrorOf([&] { ReadTwo(broken[b], full, preview, 2); });
            const QString single = ErrorOf([&] { ReadOne(broken[b], one); });
            // Cases 0 and 1 stop within or right after the header, 5 and 6 have a wrong version or
            // directory offset; nothing can be loaded from them, so an error is required. Cases 2
            // to 4 may fail or return surviving rows, and here the calls only have to come back.
            if (b < 2 || b >= 5) {
                EXPECT_FALSE(two.isEmpty()) << d.bits << " bits, case " << b;
                EXPECT_FALSE(single.isEmpty()) << d.bits << " bits, case " << b;
            }
        }
    }
}

} // namespace
