// Opcode lists, linearisation and quantisation with the neutral estimate.
#include "formats/dng/tests/DngOpen.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::DataStorage::ChannelSet;
using Qorva::DataStorage::PixelFormat;
using Qorva::DataStorage::PixelPlane;

namespace {

const ChannelSet kRgb = ChannelSet::standardChannels(Qorva::DataStorage::ColorSpaceRGB, true);

// A structure with the default test file's metadata read.
struct Structure
{
    Structure() : file(DngSpec{}) { EXPECT_TRUE(file.ReadMetaData()); }
    DngFileStruct& operator*() { return *file.dng; }
    DngFileStruct* operator->() { return file.dng.get(); }
    OpenedDng file;
};

template <class T> PixelPlane planeOf(int type, int w, int h, const std::vector<T>& rgb)
{
    PixelPlane plane(kRgb, type, SizeT<int>(w, h));
    const PixelFormat format(plane.channelSet(Qorva::DataStorage::ChannelFilterColor),
                             Qorva::DataStorage::ChannelType(type));
    Qorva::DataStorage::setData(plane, RectT<int>(0, 0, w, h), rgb.data(), unsigned(w * 3 * sizeof(T)),
                                format);
    return plane;
}

template <class T> std::vector<T> samplesOf(const PixelPlane& plane, int type)
{
    const PixelFormat format(plane.channelSet(Qorva::DataStorage::ChannelFilterColor),
                             Qorva::DataStorage::ChannelType(type));
    std::vector<T> out(std::size_t(plane.width()) * plane.height() * 3);
    Qorva::DataStorage::getData(plane, RectT<int>(0, 0, plane.width(), plane.height()), out.data(),
                                unsigned(plane.width() * 3 * sizeof(T)), format);
    return out;
}

OpcodeSpec polynomial(std::vector<double> coefficients, uint32_t bottom = 1000, uint32_t right = 1000)
{
    OpcodeSpec op;
    op.bottom = bottom;
    op.right = right;
    op.planes = 3;
    op.coefficients = std::move(coefficients);
    return op;
}

} // namespace

TEST(DngOpcodes, Parsing)
{
    Structure s;
    EXPECT_TRUE(s->CreateOpcodeList(QByteArray("\0\0\0\0", 4)).empty());
    EXPECT_TRUE(s->CreateOpcodeList(QByteArray("\0\0", 2)).empty());

    // An unknown opcode's 12 bytes are skipped and the next one read.
    OpcodeSpec unknown;
    unknown.id = 20;
    unknown.parameters = QByteArray(12, '\x7f');
    const OpcodeList three =
        s->CreateOpcodeList(OpcodeListBytes({polynomial({0, 1}), unknown, polynomial({5, 6, 7})}));
    ASSERT_EQ(three.size(), 2u);
    const auto* last = dynamic_cast<const MapPolynomial*>(three.back().data.get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->coefficients, (std::vector<double>{5, 6, 7}));

    // A truncated last opcode is dropped; a huge degree ends like a short read.
    EXPECT_EQ(s->CreateOpcodeList(OpcodeListBytes({polynomial({0, 1}), polynomial({1, 2})}, 3)).size(), 1u);
    QByteArray huge = OpcodeListBytes({polynomial({0, 1})});
    // Count, the opcode header, eight parameters, then Degree.
    for (int i = 52; i < 56; ++i)
        huge[i] = char(0xff);
    EXPECT_TRUE(s->CreateOpcodeList(huge).empty());

    // An opcode of a newer version is skipped whatever its id.
    OpcodeSpec newer = polynomial({9});
    newer.version = 0x01050000;
    EXPECT_TRUE(s->CreateOpcodeList(OpcodeListBytes({newer})).empty());
}

TEST(DngOpcodes, MapPolynomialOnSamples)
{
    Structure s;
    s->whiteLevel = 4095;
    const std::vector<unsigned short> values = {3000, 40000, 100};
    // (0, 2) on a 16-bit plane with white 4095: doubled and limited.
    PixelPlane plane = planeOf<unsigned short>(-2, 1, 1, values);
    s->ApplyOpcodeList(plane, s->CreateOpcodeList(OpcodeListBytes({polynomial({0, 2})})));
    EXPECT_EQ(samplesOf<unsigned short>(plane, -2), (std::vector<unsigned short>{6000, 65535, 200}));

    // Degree 0: c0 x white.
    plane = planeOf<unsigned short>(-2, 1, 1, values);
    s->ApplyOpcodeList(plane, s->CreateOpcodeList(OpcodeListBytes({polynomial({0.5})})));
    EXPECT_EQ(samplesOf<unsigned short>(plane, -2), (std::vector<unsigned short>{2047, 2047, 2047}));

    // Float: doubled, limited to 1.0 above, negative values kept.
    PixelPlane floats = planeOf<float>(-3, 1, 1, std::vector<float>{0.3f, 0.7f, -0.1f});
    s->ApplyOpcodeList(floats, s->CreateOpcodeList(OpcodeListBytes({polynomial({0, 2})})));
    const std::vector<float> f = samplesOf<float>(floats, -3);
    EXPECT_FLOAT_EQ(f[0], 0.6f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], -0.2f);

    // Plane 0 alone: only red.
    plane = planeOf<unsigned short>(-2, 1, 1, values);
    OpcodeSpec red = polynomial({0, 2});
    red.planes = 1;
    s->ApplyOpcodeList(plane, s->CreateOpcodeList(OpcodeListBytes({red})));
    EXPECT_EQ(samplesOf<unsigned short>(plane, -2), (std::vector<unsigned short>{6000, 40000, 100}));

    // Nothing on an 8-bit plane.
    PixelPlane bytes = planeOf<unsigned char>(-1, 1, 1, std::vector<unsigned char>{10, 20, 30});
    s->ApplyOpcodeList(bytes, s->CreateOpcodeList(OpcodeListBytes({polynomial({0, 2})})));
    EXPECT_EQ(samplesOf<unsigned char>(bytes, -1), (std::vector<unsigned char>{10, 20, 30}));
}

TEST(DngOpcodes, PitchGridReachesEveryTileAndUniformOnes)
{
    Structure s;
    s->whiteLevel = 4095;
    // 130 x 130: three tiles across, every tile uniform.
    const int n = 130;
    PixelPlane plane =
        planeOf<unsigned short>(-2, n, n, std::vector<unsigned short>(std::size_t(n) * n * 3, 1000));
    OpcodeSpec op = polynomial({0, 2}, 129, 129);
    op.top = op.left = 1;
    op.rowPitch = op.colPitch = 2;
    op.planes = 1;
    s->ApplyOpcodeList(plane, s->CreateOpcodeList(OpcodeListBytes({op})));
    const std::vector<unsigned short> out = samplesOf<unsigned short>(plane, -2);
    int changed = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool onGrid = y >= 1 && y < 129 && x >= 1 && x < 129 && y % 2 == 1 && x % 2 == 1;
            const unsigned short red = out[(std::size_t(y) * n + x) * 3];
            ASSERT_EQ(red, onGrid ? 2000 : 1000) << x << "," << y;
            ASSERT_EQ(out[(std::size_t(y) * n + x) * 3 + 1], 1000);
            changed += onGrid;
        }
    EXPECT_EQ(changed, 64 * 64);
}

// The format allows degrees 0 to 8: a higher one is malformed data and ends
// the list like a short read, however many bytes back it.
TEST(DngOpcodes, DegreesAboveEightEndTheList)
{
    Structure s;
    const OpcodeList eight = s->CreateOpcodeList(OpcodeListBytes({polynomial(std::vector<double>(9, 0.1))}));
    ASSERT_EQ(eight.size(), 1u);
    const OpcodeList nine = s->CreateOpcodeList(
        OpcodeListBytes({polynomial({0, 1}), polynomial(std::vector<double>(10, 0.1)), polynomial({0, 1})}));
    EXPECT_EQ(nine.size(), 1u);
}

// Each opcode adds 1 to every sample (c0 = 1 / white, c1 = 1): the count
// applied shows in the samples.
TEST(DngOpcodes, AListSpendsABoundedNumberOfStepsOnEachSample)
{
    Structure s;
    s->whiteLevel = 4095;
    const double c0 = 1.0 / 4095.0 + 1e-9;
    auto added = [&](int count) {
        PixelPlane plane = planeOf<unsigned short>(-2, 8, 8, std::vector<unsigned short>(8 * 8 * 3, 100));
        s->ApplyOpcodeList(plane, s->CreateOpcodeList(OpcodeListBytes(
                                      std::vector<OpcodeSpec>(std::size_t(count), polynomial({c0, 1.0})))));
        const std::vector<unsigned short> out = samplesOf<unsigned short>(plane, -2);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](unsigned short v) { return v == out[0]; }));
        return int(out[0]) - 100;
    };
    // A camera's few polynomials are all carried out.
    EXPECT_EQ(added(10), 10);
    // Thousands over the whole plane stop at the budget, not at the list's end.
    const int many = added(5000);
    EXPECT_GE(many, 10);
    EXPECT_LT(many, 50);
}

TEST(DngLinearize, TableLookup)
{
    DngSpec spec;
    spec.bits = 12;
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    PixelPlane plane =
        planeOf<unsigned short>(-2, 2, 1, std::vector<unsigned short>{0, 4095, 5000, 65535, 2048, 1});
    file->Linearize(plane, nullptr);
    ASSERT_EQ(plane.channelReadOnly(Qorva::DataStorage::ChannelRed)->type(), -3);
    const std::vector<float> f = samplesOf<float>(plane, -3);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    EXPECT_FLOAT_EQ(f[3], 1.0f);
    EXPECT_FLOAT_EQ(f[4], 2048.0f / 4095.0f);
    // Alpha is not computed.
    const PixelFormat alpha(ChannelSet(1, Qorva::DataStorage::ChannelAlpha),
                            Qorva::DataStorage::ChannelTypeFloat);
    float a = -1;
    Qorva::DataStorage::getData(plane, RectT<int>(1, 0, 2, 1), &a, 4, alpha);
    EXPECT_EQ(a, 0.0f);

    // Without a table: the plain conversion to float.
    file->linearizationTable.clear();
    PixelPlane plain = planeOf<unsigned short>(-2, 1, 1, std::vector<unsigned short>{0, 65535, 0});
    file->Linearize(plain, nullptr);
    EXPECT_FLOAT_EQ(samplesOf<float>(plain, -3)[1], 1.0f);
}

TEST(DngQuantise, LevelsClipsAndNeutralEstimate)
{
    Structure s;
    s->whiteLevel = 4095;
    s->noAsShotWhite = false;
    s->asShotNeutral = {0.8, 1.0, 1.0};
    PixelPlane plane = planeOf<float>(-3, 2, 1, std::vector<float>{0.95f, 0.5f, 1.2f, 0.8f, -0.5f, 20.0f});
    s->FindWhiteLevel<3, SensorColor3, 3>(plane);
    // Red clipped at 0.8: 0.95 gives the level of 0.8; 0.5 gives 2048;
    // 1.2 gives 4095; below 0 and above 16 bits are clamped.
    EXPECT_EQ(samplesOf<unsigned short>(plane, -2),
              (std::vector<unsigned short>{3276, 2048, 4095, 3276, 0, 4095}));
    EXPECT_EQ(s->asShotNeutral, (std::vector<double>{0.8, 1.0, 1.0}));

    // A Bayer plane keeps only each pixel's own colour.
    s->asShotNeutral = {1, 1, 1};
    PixelPlane bayer = planeOf<float>(-3, 2, 1, std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    s->FindWhiteLevel<3, SensorColor, 1>(bayer);
    EXPECT_EQ(samplesOf<unsigned short>(bayer, -2), (std::vector<unsigned short>{2048, 0, 0, 0, 2048, 0}));

    // The estimate from the histograms: 3000, 4000 and 2000 give (0.75, 1, 0.5).
    s->noAsShotWhite = true;
    std::vector<float> flat;
    for (int i = 0; i < 16; ++i)
        flat.insert(flat.end(), {3000.0f / 4095.0f, 4000.0f / 4095.0f, 2000.0f / 4095.0f});
    PixelPlane linear = planeOf<float>(-3, 4, 4, flat);
    s->FindWhiteLevel<3, SensorColor3, 3>(linear);
    ASSERT_EQ(s->asShotNeutral.size(), 3u);
    EXPECT_DOUBLE_EQ(s->asShotNeutral[0], 0.75);
    EXPECT_DOUBLE_EQ(s->asShotNeutral[1], 1.0);
    EXPECT_DOUBLE_EQ(s->asShotNeutral[2], 0.5);

    // A colour without samples leaves the neutral as it was.
    s->asShotNeutral = {0.3, 0.4, 0.5};
    s->cfaPattern = QByteArray(16, '\1');
    PixelPlane green = planeOf<float>(-3, 4, 4, flat);
    s->FindWhiteLevel<3, SensorColor, 1>(green);
    EXPECT_EQ(s->asShotNeutral, (std::vector<double>{0.3, 0.4, 0.5}));
}

// 65 x 66 crosses the store's tile edges on both axes: through the 12-bit
// table and back to levels of 4095, each pixel's own colour returns its raw
// value and the other two stay 0.
TEST(DngQuantise, SaturatedSamplesWhiteBalanceToTheWhiteLevelInEveryColour)
{
    // Black 2048, white 16383 and a strong neutral: the clip at the neutral
    // counts from the black level, so every saturated colour reaches the
    // white level after white balance, none stops short of the others.
    DngSpec spec;
    spec.whiteLevel = 16383;
    spec.asShotNeutral = {0.45, 1.0, 0.7};
    spec.samples.assign(std::size_t(spec.width * spec.height), 16383);
    spec.rawExtra.push_back(Tag::Short(50714, {2048}));
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    file->SetCodec();
    PixelPlane plane;
    file->ReadRawImage(plane, nullptr);
    file->Levels(plane, nullptr);
    file->PreTransform();
    float gains[4];
    file->WhiteBalanceGains(gains, 4);
    Qorva::Document::FileFormat::CameraSensor::SetWhiteBalance(plane, file->blackLevels, gains, nullptr);
    const std::vector<unsigned short> v = ColourSamples(plane);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            const int colour = quint8(spec.cfa[(y % 2) * 2 + x % 2]);
            ASSERT_NEAR(v[std::size_t(y * spec.width + x) * 3 + colour], 16383, 4) << "colour " << colour;
        }
}

TEST(DngQuantise, BayerRoundTripAcrossTileEdges)
{
    DngSpec spec;
    spec.bits = 12;
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    file->whiteLevel = 4095;
    file->noAsShotWhite = false;
    file->asShotNeutral = {1.0, 1.0, 1.0};
    const int w = 65, h = 66;
    // A pattern of its own, so that the three colours sit in known places.
    file->cfaPattern = QByteArray("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16);
    const QByteArray cfa = file->cfaPattern;
    auto raw = [](int x, int y) { return static_cast<unsigned short>((x * 31 + y * 17) % 4096); };
    std::vector<unsigned short> rgb(std::size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb[(std::size_t(y) * w + x) * 3 + std::size_t(cfa[(y & 7) * 2 + (x & 1)])] = raw(x, y);
    PixelPlane plane = planeOf<unsigned short>(-2, w, h, rgb);
    file->Linearize(plane, nullptr);
    file->FindWhiteLevel<3, SensorColor, 1>(plane);
    const std::vector<unsigned short> out = samplesOf<unsigned short>(plane, -2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const bool own = c == cfa[(y & 7) * 2 + (x & 1)];
                ASSERT_EQ(out[(std::size_t(y) * w + x) * 3 + c], own ? raw(x, y) : 0)
                    << x << "," << y << "," << c;
            }
}

namespace {

struct FusedCase
{
    const char* name;
    bool table;
    bool estimate;
    bool bayer;
    bool linearOpcodes;
};

// The levels step on a copy of the 16-bit plane, fused or through the float
// plane, with the structure's histograms and neutral after it.
struct LevelsResult
{
    std::vector<unsigned short> samples;
    std::vector<std::vector<unsigned int>> histograms;
    std::vector<double> neutral;
};

LevelsResult runLevels(const FusedCase& c, const std::vector<unsigned short>& rgb, int w, int h, bool fused)
{
    DngSpec spec;
    spec.bits = 12;
    OpenedDng file(spec);
    EXPECT_TRUE(file.ReadMetaData());
    file->whiteLevel = 4095;
    file->noAsShotWhite = c.estimate;
    file->asShotNeutral = {0.7, 1.0, 0.9};
    if (!c.table) file->linearizationTable.clear();
    if (c.linearOpcodes) file->opcodeList2 = file->CreateOpcodeList(OpcodeListBytes({polynomial({0.05, 1})}));
    PixelPlane plane = planeOf<unsigned short>(-2, w, h, rgb);
    if (fused) {
        if (c.bayer)
            file->LinearLevels<3, SensorColor, 1>(plane, nullptr);
        else
            file->LinearLevels<3, SensorColor3, 3>(plane, nullptr);
    } else {
        file->Linearize(plane, nullptr);
        file->ApplyOpcodeList(plane, file->opcodeList2);
        if (c.bayer)
            file->FindWhiteLevel<3, SensorColor, 1>(plane);
        else
            file->FindWhiteLevel<3, SensorColor3, 3>(plane);
    }
    EXPECT_EQ(plane.channelReadOnly(Qorva::DataStorage::ChannelAlpha)->type(), -2);
    return {samplesOf<unsigned short>(plane, -2), file->histograms, file->asShotNeutral};
}

} // namespace

// 65 x 66 crosses the store's tile edges; the samples run over the whole
// 16-bit range, past the 12-bit table and the clip values. The one pass over
// the 16-bit plane must give what the float plane gives, bit for bit.
TEST(DngQuantise, FusedStepMatchesTheFloatPlane)
{
    const FusedCase cases[] = {
        {"12-bit table, Bayer, neutral clip", true, false, true, false},
        {"12-bit table, every channel, neutral clip", true, false, false, false},
        {"no table, Bayer, estimate", false, true, true, false},
        {"no table, every channel, estimate", false, true, false, false},
        {"linear opcodes go through the float plane", true, false, false, true},
    };
    const int w = 65, h = 66;
    std::vector<unsigned short> rgb(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned short>((i * 7919) % 65536);
    for (const FusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelsResult fused = runLevels(c, rgb, w, h, /*fused=*/true);
        const LevelsResult reference = runLevels(c, rgb, w, h, /*fused=*/false);
        EXPECT_EQ(fused.samples, reference.samples);
        EXPECT_EQ(fused.histograms, reference.histograms);
        EXPECT_EQ(fused.neutral, reference.neutral);
        // Not a plane of zeros or of one clipped level.
        std::vector<unsigned short> distinct = reference.samples;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 200);
    }
}

TEST(DngQuantise, FusedStepLeavesOtherPlanesToTheFloatPath)
{
    Structure s;
    PixelPlane floats = planeOf<float>(-3, 1, 1, std::vector<float>{0.3f, 0.7f, 0.1f});
    EXPECT_FALSE((s->QuantiseRaw<3, SensorColor3, 3>(floats, nullptr)));
    EXPECT_EQ(floats.channelReadOnly(Qorva::DataStorage::ChannelRed)->type(), -3);
    // Four colours asked of a three-colour plane.
    PixelPlane rgb = planeOf<unsigned short>(-2, 1, 1, std::vector<unsigned short>{1, 2, 3});
    EXPECT_FALSE((s->QuantiseRaw<4, SensorColor3, 4>(rgb, nullptr)));
    EXPECT_EQ(samplesOf<unsigned short>(rgb, -2), (std::vector<unsigned short>{1, 2, 3}));
}
