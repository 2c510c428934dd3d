/*
 * Checks how lookup table elements are read into cLUT and written back, for 'mft1', 'mft2', 'mAB '
 * and 'mBA '. Reading tests build an element byte by byte, wrap it in a one-tag profile, load that
 * through cProfile and inspect the flags, curves and grid of the resulting cLUT. Writing tests set
 * a cLUT as a tag, save the profile and look at the raw bytes or load them again. Two
 * parameterized suites follow: one evaluates grids of unequal axes against an affine function, the
 * other feeds in damaged elements that must be refused with a message.
 */
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "color/xform/tests/IccBytes.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qorva::CMM;
using Qorva::CMM::Test::Bytes;
using Qorva::CMM::Test::GridElement;
using Qorva::CMM::Test::HeaderFields;
using Qorva::CMM::Test::Profile;
using Qorva::CMM::Test::V4Element;
using Qorva::TestSupport::MessageCapture;

namespace {

bool LoadBytes(cProfile& p, const QByteArray& bytes)
{
    return p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
}

// A failed save gives an empty array, which is how the tests below recognise a refused write.
QByteArray SaveBytes(const cProfile& p)
{
    QBuffer buffer;
    return p.Save(buffer) ? buffer.data() : QByteArray();
}

// Each byte goes through uint8_t first, because a plain char may be signed and a byte such as 0xFF
// would spread ones over the higher bits. In a saved profile the first tag entry starts at 132
// (128 header bytes and a four-byte count), so its offset is read at 136 and its size at 140.
std::uint32_t BE32(const QByteArray& b, int at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// A 3-in, 3-out lut16 with a grid of g points whose node values are the node's inputs.
QByteArray Lut16(int g, int n, std::uint32_t diagonal, int deviate, int m = 2)
{
    // The counts g, n and m must be at least 2, since each is used less one as a divisor.
    Bytes b;
    b.base("mft2").u8(3).u8(3).u8(std::uint32_t(g)).u8(0);
    // The diagonal is passed as raw 16.16 fixed point, so a test can set a difference of a few
    // units in the last place.
    for (int i = 0; i < 9; ++i)
        b.u32(i % 4 == 0 ? diagonal : 0);
    b.u16(std::uint32_t(n)).u16(std::uint32_t(m));
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < n; ++k) {
            int v = int(std::lround(k * 65535.0 / (n - 1)));
            // Just the middle entry of the second input curve is moved. With n = 256 that is entry
            // 128, ideally 128 * 257 = 32896, so a deviation of 4 stores 32900.
            if (c == 1 && k == n / 2) v += deviate;
            b.u16(std::uint32_t(v));
        }
    // The first input varies slowest. With g = 3 the node values along an axis are 0, 32767 and
    // 65535.
    for (int x = 0; x < g; ++x)
        for (int y = 0; y < g; ++y)
            for (int z = 0; z < g; ++z)
                b.u16(std::uint32_t(x * 65535 / (g - 1)))
                    .u16(std::uint32_t(y * 65535 / (g - 1)))
                    .u16(std::uint32_t(z * 65535 / (g - 1)));
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < m; ++k)
            b.u16(std::uint32_t(std::lround(k * 65535.0 / (m - 1))));
    return b.data();
}

QByteArray Lut8(int g, int inputs = 3, int outputs = 3)
{
    Bytes b;
    b.base("mft1").u8(std::uint32_t(inputs)).u8(std::uint32_t(outputs)).u8(std::uint32_t(g)).u8(0);
    for (int i = 0; i < 9; ++i)
        b.u32(i % 4 == 0 ? 0x10000 : 0);
    for (int c = 0; c < inputs; ++c)
        for (int k = 0; k < 256; ++k)
            b.u8(std::uint32_t(k));
    int nodes = 1;
    for (int i = 0; i < inputs; ++i)
        nodes *= g;
    // The factor 37 is odd, so 256 successive samples take each byte value once and a shifted or
    // swapped sample shows. Sample 1 is 37, which the Lab test below relies on.
    for (int k = 0; k < nodes * outputs; ++k)
        b.u8(std::uint32_t(k * 37 % 256));
    for (int c = 0; c < outputs; ++c)
        for (int k = 0; k < 256; ++k)
            b.u8(std::uint32_t(k));
    return b.data();
}

// A squared curve, so that it can't be taken for an identity. It needs at least two entries; four
// give 0, 7282, 29127 and 65535.
QByteArray Curv(int entries)
{
    Bytes b;
    b.base("curv").u32(std::uint32_t(entries));
    for (int k = 0; k < entries; ++k)
        b.u16(std::uint32_t(std::lround(65535 * std::pow(k / double(entries - 1), 2.0))));
    // The padding lets another curve follow directly at an aligned offset, as the curve set test
    // needs.
    while (b.size() % 4)
        b.u8(0);
    return b.data();
}

// Returns null both when the load fails and when the tag was not read as a cLUT. The callers keep
// p alive for as long as they use the pointer.
const cLUT* LoadLUT(cProfile& p, const char* sig, const QByteArray& element,
                    const HeaderFields& h = HeaderFields())
{
    if (!LoadBytes(p, Profile({{sig, element}}, h))) return nullptr;
    return p.Tag<cLUT>(Sig(sig[0], sig[1], sig[2], sig[3]));
}

} // namespace

TEST(LUTEncoding, Lut16IdentityCurvesAreDroppedAndWrittenBack)
{
    cProfile p;
    const cLUT* lut = LoadLUT(p, "A2B0", Lut16(3, 2, 0x10000, 0));
    ASSERT_NE(lut, nullptr);
    // The two-entry curves and the unit matrix change nothing, so only the grid is flagged. The
    // save below must still put them back, as the element has to match byte for byte.
    EXPECT_EQ(std::uint32_t(lut->flags), std::uint32_t(LUT_Has3DGrid));
    EXPECT_TRUE(lut->IsSetUp());
    const QByteArray out = SaveBytes(p);
    const int at = int(BE32(out, 136));
    EXPECT_EQ(out.mid(at, BE32(out, 140)), Lut16(3, 2, 0x10000, 0));
}

TEST(LUTEncoding, Lut16CurveAndMatrixThresholds)
{
    cProfile a, b, c, d;
    // A curve counts as an identity while its entries are at most 3 units off the line, and 4
    // units is enough to keep it. For the matrix, 6 / 65536 off the unit diagonal is dropped and
    // 16 / 65536 is kept with its exact value.
    EXPECT_TRUE(LoadLUT(a, "A2B0", Lut16(2, 256, 0x10000, 4))->flags & LUT_HasInputCurves);
    EXPECT_FALSE(LoadLUT(b, "A2B0", Lut16(2, 256, 0x10000, 3))->flags & LUT_HasInputCurves);
    EXPECT_FALSE(LoadLUT(c, "A2B0", Lut16(2, 2, 0x00010006, 0))->flags & LUT_HasMatrix);
    const cLUT* m = LoadLUT(d, "A2B0", Lut16(2, 2, 0x00010010, 0));
    EXPECT_TRUE(m->flags & LUT_HasMatrix);
    EXPECT_EQ(m->matrix[1][1].value, 0x00010010);
}

TEST(LUTEncoding, Lut8OfLabProfiles)
{
    HeaderFields h;
    h.deviceClass = "prtr";
    h.colorSpace = "CMY ";
    h.pcs = "Lab ";
    cProfile p, q;
    const cLUT* b2a = LoadLUT(p, "B2A0", Lut8(2), h);
    ASSERT_NE(b2a, nullptr);
    EXPECT_TRUE(b2a->flags & LUT_HasMatrix);
    // With Lab as the input side, the 8-bit table gets a scale of 0x10100, which is 257 / 256 in
    // 16.16 fixed point. Its grid bytes are widened by 257, so 37 becomes 0x2525.
    EXPECT_EQ(b2a->matrix[0][0].value, 0x10100);
    EXPECT_EQ(b2a->matrix[0][1].value, 0);
    EXPECT_EQ(b2a->gridValues[1], 37 * 257);
    const cLUT* a2b = LoadLUT(q, "A2B0", Lut8(2), h);
    ASSERT_NE(a2b, nullptr);
    EXPECT_FALSE(a2b->flags & LUT_HasMatrix);
    // With Lab as the output side the low byte of each grid word is cleared instead, so 37 becomes
    // 0x2500. Multiplication binds tighter than the mask in the expected value below.
    for (std::uint16_t v : a2b->gridValues)
        EXPECT_EQ(v & 0xFF, 0);
    EXPECT_EQ(a2b->gridValues[1], 37 * 257 & 0xFF00);
}

TEST(LUTEncoding, Lut8WriteNeeds256Entries)
{
    MessageCapture messages;
    const float g[1] = {2.0f};
    cGammaTable c4096, c256;
    c4096.Build(4096, 1, g);
    c256.Build(256, 1, g);
    const cGammaTable in4096[3] = {c4096, c4096, c4096};
    const cGammaTable in256[3] = {c256, c256, c256};

    cLUT lut(2, 3, 3, false);
    lut.elementType = Sig('m', 'f', 't', '1');
    // In SetLinearTable, 1 selects the input curves and 2 the output curves.
    lut.SetLinearTable(1, in4096);
    cProfile p;
    p.SetTag(Sig('A', '2', 'B', '0'), lut);
    EXPECT_TRUE(SaveBytes(p).isEmpty());
    EXPECT_TRUE(messages.containsCritical("LUT8 needs 256 entries on prelinearization\n"));

    // The input curves are made valid first, so that this save gets past their check and fails on
    // the output curves. The tag is set again because lut has changed.
    lut.SetLinearTable(1, in256);
    lut.SetLinearTable(2, in4096);
    p.SetTag(Sig('A', '2', 'B', '0'), lut);
    EXPECT_TRUE(SaveBytes(p).isEmpty());
    EXPECT_TRUE(messages.containsCritical("LUT8 needs 256 entries on postlinearization\n"));
}

TEST(LUTEncoding, Lut8WordsBecomeBytesByDivision)
{
    cLUT lut(2, 1, 3, false);
    lut.elementType = Sig('m', 'f', 't', '1');
    // Dividing by 257 sends 0xFF00 to 254, where taking the high byte would give 255. 0xFFFF gives
    // 255 and 0x8080 gives 128.
    lut.gridValues = {0xFFFF, 0xFF00, 0x8080, 0, 1, 2};
    cProfile p;
    p.SetTag(Sig('A', '2', 'B', '0'), lut);
    const QByteArray out = SaveBytes(p);
    ASSERT_FALSE(out.isEmpty());
    // The grid follows 48 bytes of fixed fields (8 base, 4 counts, 36 matrix) and the 256 bytes of
    // the single input curve.
    const int grid = int(BE32(out, 136)) + 48 + 256;
    EXPECT_EQ(std::uint8_t(out[grid]), 255);
    EXPECT_EQ(std::uint8_t(out[grid + 1]), 254);
    EXPECT_EQ(std::uint8_t(out[grid + 2]), 128);
}

TEST(LUTEncoding, Version4ElementsStagesAndLabFlags)
{
    // 'mBA ' with only B curves and a 2-point grid of 3 inputs and 3 outputs.
    Bytes mba;
    // The five offsets stand for the B curves, matrix, M curves, grid and A curves, and zero marks
    // an absent stage. The fixed part is 32 bytes long, so the B curves start at 32.
    mba.base("mBA ").u8(3).u8(3).u16(0).u32(32).u32(0).u32(0).u32(0).u32(0);
    // Three identity curves of 12 bytes each put the grid at 68.
    const std::uint32_t gridAt = 32 + 3 * 12;
    mba.data();
    Bytes full;
    full.raw(mba.data());
    for (int c = 0; c < 3; ++c)
        full.base("curv").u32(0);
    full.data();
    // Patch the grid offset now that the curves are placed.
    QByteArray element = full.data();
    element.replace(24, 4, Bytes().u32(gridAt).data());
    // The grid block starts with sixteen point counts, then the sample width in bytes and three
    // bytes of padding.
    element.append(Bytes().u8(2).u8(2).u8(2).zeros(13).u8(2).zeros(3).data());
    for (int k = 0; k < 8 * 3; ++k)
        element.append(Bytes().u16(std::uint32_t(k * 1000)).data());
    cProfile p;
    const cLUT* lut = LoadLUT(p, "B2A0", element);
    ASSERT_NE(lut, nullptr);
    // In an 'mBA ' element the B curves stand on the input side. They are flagged here although
    // they are identities, unlike those of a lut16.
    EXPECT_EQ(std::uint32_t(lut->flags), std::uint32_t(LUT_HasInputCurves | LUT_Has3DGrid));
    EXPECT_TRUE(lut->IsSetUp());

    HeaderFields v4;
    v4.version = 0x04200000;
    v4.pcs = "Lab ";
    cProfile q, r;
    // Swapping the type signature turns the same bytes into an 'mAB ' element, as both share one
    // layout. In a version 4 profile with Lab as connection space, A2B1 ends in Lab, so just the
    // output flag is set.
    const cLUT* a2b1 = LoadLUT(q, "A2B1", QByteArray("mAB ", 4) + element.mid(4), v4);
    ASSERT_NE(a2b1, nullptr);
    EXPECT_TRUE(a2b1->flags & LUT_V4OutputLab);
    EXPECT_FALSE(a2b1->flags & LUT_V4InputLab);
    // The element's type is not enough: under a signature that doesn't stand for a table, the same
    // bytes load as an unknown tag, and the load still succeeds.
    ASSERT_TRUE(LoadBytes(r, Profile({{"ncl2", QByteArray("mAB ", 4) + element.mid(4)}}, v4)));
    EXPECT_EQ(r.Tag<cLUT>(Sig('n', 'c', 'l', '2')), nullptr);
    EXPECT_NE(r.Tag<sUnknownTag>(Sig('n', 'c', 'l', '2')), nullptr);
}

TEST(LUTEncoding, Version4CurveSetIsResampledToLongest)
{
    Bytes head;
    head.base("mAB ").u8(3).u8(3).u16(0).u32(32).u32(0).u32(0).u32(0).u32(0);
    // Each curve starts where the padded one before it ends. The lengths differ on purpose: all
    // three must come out at 1024 entries, the longest of the set.
    QByteArray element = head.data() + Curv(256) + Curv(1024) + Curv(4);
    cProfile p;
    const cLUT* lut = LoadLUT(p, "A2B0", element);
    ASSERT_NE(lut, nullptr);
    EXPECT_TRUE(lut->flags & LUT_HasOutputCurves);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(lut->outputCurves[c].table.size(), 1024u);
    EXPECT_EQ(lut->outputCurveParams.samples, 1024);
}

TEST(LUTEncoding, Version4WriteRoundTripAndGridBlock)
{
    cLUT lut(17, 3, 3, false);
    lut.elementType = Sig('m', 'B', 'A', ' ');
    for (std::size_t k = 0; k < lut.gridValues.size(); ++k)
        lut.gridValues[k] = std::uint16_t(k * 13);
    const float g[1] = {1.8f};
    cGammaTable c;
    c.Build(64, 1, g);
    // Without its seed the curve is written entry by entry, so it reads back exactly.
    c.type = 0;
    c.crc = 0;
    const cGammaTable curves[3] = {c, c, c};
    lut.SetLinearTable(1, curves);
    lut.SetLinearTable(2, curves);
    mat33real_t m = mat33real_t::Identity();
    m[0][1] = 0.25f;
    // The offset 0.125 is exact in 16.16 fixed point (0x2000), as is the 0.25 in the matrix, so
    // both can be compared exactly after the round trip.
    lut.SetMatrix(LUT_HasPreGridMatrix, m, vec3real_t{{0.125f, 0, 0}});
    cProfile p;
    p.SetTag(Sig('B', '2', 'A', '0'), lut);
    const QByteArray out = SaveBytes(p);
    ASSERT_FALSE(out.isEmpty());
    const int at = int(BE32(out, 136));
    // The offset of the grid is the field at byte 24 of the element, and it counts from the start
    // of the element.
    const int gridAt = at + int(BE32(out, at + 24));
    // The writer fills all sixteen count bytes with 17 although the table has three inputs.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(std::uint8_t(out[gridAt + k]), 17);
    EXPECT_EQ(std::uint8_t(out[gridAt + 16]), 2);

    cProfile back;
    ASSERT_TRUE(LoadBytes(back, out));
    const cLUT* r = back.Tag<cLUT>(Sig('B', '2', 'A', '0'));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flags, lut.flags);
    EXPECT_EQ(r->gridValues, lut.gridValues);
    EXPECT_EQ(r->preGridOffset[0].value, 0x2000);
    const std::uint16_t in[3] = {0x1234, 0x5678, 0x9ABC};
    std::uint16_t a[3], b[3];
    lut.Eval(in, a);
    r->Eval(in, b);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i], b[i]);
    // A second save of what was read must give the same bytes, so writing and reading settle after
    // one pass.
    EXPECT_EQ(SaveBytes(back), out);
}

namespace {

// Three outputs as an affine function of up to four inputs, inside [0, 1]
// everywhere and rising along every input (as lightness does from a device):
// the tetrahedral sum rounds falling differences toward zero.
void Affine(const double* x, double* y)
{
    // The coefficients sum to 0.95, 0.80 and 0.90 at most, so the clamp in GridElement has no
    // effect and the grid stays affine. With three inputs x[3] must be zero, which both callers
    // ensure by clearing their arrays.
    y[0] = 0.10 + 0.30 * x[0] + 0.20 * x[1] + 0.25 * x[2] + 0.10 * x[3];
    y[1] = 0.05 + 0.40 * x[0] + 0.10 * x[1] + 0.20 * x[2] + 0.05 * x[3];
    y[2] = 0.05 + 0.15 * x[0] + 0.45 * x[1] + 0.05 * x[2] + 0.20 * x[3];
}

} // namespace

class LUTGridShapes : public ::testing::TestWithParam<std::vector<int>>
{
};

// Any interpolation of an affine function on any grid is that function, so
// every input must come out as the function of it, up to rounding; the
// 17 x 17 x 17 cube is the control the other shapes must match.
TEST_P(LUTGridShapes, AffineGridReproducesItsFunction)
{
    const std::vector<int> shape = GetParam();
    const int n = int(shape.size());
    HeaderFields h;
    // The color space is chosen so that its channel count agrees with the inputs of the grid.
    h.colorSpace = n == 4 ? "CMYK" : "RGB ";
    cProfile p;
    const cLUT* read =
        LoadLUT(p, "A2B0", V4Element("mAB ", n, 3, {{}, {}, {}, GridElement(shape, 3, Affine), {}}), h);
    ASSERT_NE(read, nullptr);
    for (int t = 0; t < n; ++t)
        EXPECT_EQ(read->gridParams.PointsOf(t), shape[std::size_t(t)]);
    EXPECT_EQ(read->gridValues.size(),
              std::size_t(3 * shape[0] * shape[1] * shape[2] * (n == 4 ? shape[3] : 1)));

    for (const bool tetrahedral : {false, true}) {
        // The tag is read through a const pointer, so each mode is set on a copy.
        cLUT lut(*read);
        lut.SetTetrahedralCLUT(tetrahedral);
        ASSERT_TRUE(lut.IsSetUp());
        // The seed is reset for each mode, so both see the same inputs and a failure can be
        // repeated.
        std::uint32_t seed = 12345;
        int worst = 0;
        for (int k = 0; k < 4000; ++k) {
            std::uint16_t in[4] = {};
            double x[4] = {};
            for (int t = 0; t < n; ++t) {
                // The arithmetic wraps at 32 bits by design. The upper half is used because the
                // low bits of such a generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                // The corners and edges of the cube are taken as well as its inside.
                const std::uint32_t r = seed >> 16;
                // The first sixteen rounds take the bits of k as corner coordinates: k = 5 sets
                // inputs 0 and 2 to full scale. With three inputs the eight corners come round
                // twice.
                in[t] = k < 16 ? std::uint16_t((k >> t) & 1 ? 0xFFFF : 0) : std::uint16_t(r);
                x[t] = in[t] / 65535.0;
            }
            double y[3];
            Affine(x, y);
            std::uint16_t out[3];
            lut.Eval(in, out);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(out[c]) - int(std::lround(65535 * y[c]))));
        }
        // Trilinear rounds three times in a row (once per axis), so it may
        // land two units off, on a cube as on any other grid.
        EXPECT_LE(worst, tetrahedral ? 1 : 2) << (tetrahedral ? "tetrahedral" : "trilinear");
    }
}

// The same counts appear in rising and falling order, so a reader or evaluator that mixes up the
// strides of the axes fails on one of them. The last shape covers four inputs.
INSTANTIATE_TEST_SUITE_P(Shapes, LUTGridShapes,
                         ::testing::Values(std::vector<int>{17, 17, 17}, std::vector<int>{5, 9, 17},
                                           std::vector<int>{17, 9, 5}, std::vector<int>{9, 13, 17},
                                           std::vector<int>{3, 5, 7, 9}));

TEST(LUTEncoding, GridOfUnequalAxesIsWrittenPerInput)
{
    cProfile p;
    const QByteArray element = V4Element("mAB ", 3, 3, {{}, {}, {}, GridElement({17, 9, 5}, 3, Affine), {}});
    const cLUT* read = LoadLUT(p, "A2B0", element);
    ASSERT_NE(read, nullptr);
    const QByteArray out = SaveBytes(p);
    ASSERT_FALSE(out.isEmpty());
    const int at = int(BE32(out, 136));
    // The comparison runs over the element's own length from its offset, so whatever follows it in
    // the profile is left out.
    EXPECT_EQ(out.mid(at, element.size()), element);

    // The legacy elements have one count for all inputs.
    MessageCapture messages;
    cLUT legacy(*read);
    legacy.elementType = Sig('m', 'f', 't', '2');
    cProfile q;
    q.SetTag(Sig('A', '2', 'B', '0'), legacy);
    EXPECT_TRUE(SaveBytes(q).isEmpty());
    EXPECT_TRUE(messages.containsCritical(
        "A lut8 or lut16 element cannot hold a grid whose inputs differ in point count\n"));
}

struct HardeningCase
{
    const char* name;
    const char* sig;
    QByteArray element;
    // A damaged descriptive tag is left out and the rest of the profile loads.
    bool leftOut = false;
};

class LUTHardening : public ::testing::TestWithParam<int>
{
public:
    // Each test rebuilds this list and picks its entry by index. Most cases change one or two
    // fields of a valid element, so that the refusal can be put down to that change; assigning to
    // a copied QByteArray leaves the original intact.
    static std::vector<HardeningCase> Cases()
    {
        std::vector<HardeningCase> c;
        QByteArray lut16 = Lut16(3, 2, 0x10000, 0);
        QByteArray channels = lut16;
        // In the lut8 and lut16 layouts byte 8 is the input count, byte 9 the output count and
        // byte 10 the points per input.
        channels[8] = char(17);
        c.push_back({"lut16 17 inputs", "A2B0", channels});
        QByteArray two = Lut16(3, 2, 0x10000, 0);
        two[8] = char(2);
        c.push_back({"lut16 2-input grid", "A2B0", two});
        QByteArray onePoint = lut16;
        onePoint[10] = char(1);
        c.push_back({"lut16 1-point grid", "A2B0", onePoint});
        QByteArray oneEntry = lut16;
        // Bytes 48 and 49 hold the entry count of the input curves in big-endian order, so this
        // lowers it from 2 to 1, which leaves no interval to interpolate in.
        oneEntry[49] = char(1);
        c.push_back({"lut16 curves of one entry", "A2B0", oneEntry});
        QByteArray huge = lut16;
        // Eight inputs of 255 points make about 1.79e19 nodes, and three outputs for each take the
        // count past 64 bits. A size check that multiplies first could wrap to a small number.
        huge[8] = char(8);
        huge[10] = char(255);
        c.push_back({"lut16 grid past the tag", "A2B0", huge});
        c.push_back({"lut16 truncated", "A2B0", lut16.left(lut16.size() - 2)});
        QByteArray lut8 = Lut8(2, 3, 3);
        lut8[9] = char(40);
        c.push_back({"lut8 40 outputs", "A2B0", lut8});
        // Cutting at 600 bytes ends the element inside the input curves, which would run to byte
        // 816.
        c.push_back({"lut8 truncated", "A2B0", Lut8(3).left(600)});
        c.push_back({"mAB 20 outputs", "A2B0", Bytes().base("mAB ").u8(3).u8(20).u16(0).zeros(20).data()});
        // The element is 32 bytes long, and its first stage is said to start at 400.
        c.push_back({"mAB stage past the tag", "A2B0",
                     Bytes().base("mAB ").u8(3).u8(3).u16(0).u32(400).zeros(16).data()});
        c.push_back({"mAB grid 255^8", "A2B0",
                     Bytes()
                         .base("mAB ")
                         .u8(8)
                         .u8(3)
                         .u16(0)
                         .u32(0)
                         .u32(0)
                         .u32(0)
                         .u32(32)
                         .u32(0)
                         .u8(255)
                         .zeros(15)
                         .u8(2)
                         .zeros(3)
                         .zeros(64)
                         .data()});
        const QByteArray grid = GridElement({9, 9, 9}, 3, Affine);
        QByteArray onePoint4 = V4Element("mAB ", 3, 3, {{}, {}, {}, grid, {}});
        // The grid is the single stage and so starts at 32, which makes this the point count of
        // the second input. The next case zeroes that of the third.
        onePoint4[32 + 1] = char(1);
        c.push_back({"mAB grid with a 1-point input", "A2B0", onePoint4});
        QByteArray zeroPoint = V4Element("mAB ", 3, 3, {{}, {}, {}, grid, {}});
        zeroPoint[32 + 2] = char(0);
        c.push_back({"mAB grid with a 0-point input", "A2B0", zeroPoint});
        c.push_back({"curve past the tag", "rTRC", Bytes().base("curv").u32(1000).u16(0).data()});
        // Function type 4 takes seven parameters, and one is present.
        c.push_back({"para past the tag", "rTRC", Bytes().base("para").u16(4).u16(0).s15(1).data()});
        c.push_back({"XYZ short", "rXYZ", Bytes().base("XYZ ").s15(1).data()});
        c.push_back({"tag below header", "A2B0", Bytes().sig("mft2").data()});
        c.push_back({"mluc records past the tag", "desc",
                     Bytes().base("mluc").u32(1000).u32(12).zeros(12).data(), true});
        // The one record points to 400 bytes of text at offset 28, which is exactly where the
        // element ends.
        c.push_back({"mluc string past the tag", "desc",
                     Bytes().base("mluc").u32(1).u32(12).u16(0x656E).u16(0x5553).u32(400).u32(28).data(),
                     true});
        return c;
    }
};

TEST_P(LUTHardening, RefusedWithMessage)
{
    const HardeningCase c = Cases()[std::size_t(GetParam())];
    MessageCapture messages;
    cProfile p;
    // The load is expected to succeed just for the cases marked as left out. In both outcomes the
    // damaged tag must be missing from the profile afterwards.
    EXPECT_EQ(LoadBytes(p, Profile({{c.sig, c.element}})), c.leftOut) << c.name;
    // The element's own message comes first; the load then stops, or leaves the tag out.
    EXPECT_GE(messages.critical().size(), 1) << c.name;
    EXPECT_FALSE(p.HasTag(Sig(c.sig[0], c.sig[1], c.sig[2], c.sig[3]))) << c.name;
}

// The range follows the length of the list, so a new case in Cases() runs without a change here.
INSTANTIATE_TEST_SUITE_P(Table, LUTHardening, ::testing::Range(0, int(LUTHardening::Cases().size())));
