// The operations run by the tile-walking drivers: mixing two planes through a
// mask with the three-input interpolation (monotone mask tiles settled without
// element work, the paste case where the result is the first input, inputs at
// offsets that cut tiles), and the driver-level behaviour the one- and
// two-input operations promise (copies at coefficient 0 and 1, untouched tiles
// under a zero condition, shared monotone results).
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/operations/DataProcessing_mul3.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using TileRW = DataChannel::TileReadWrite;

template <class T> void paint(DataChannel& c, const std::function<T(int, int)>& f)
{
    for (int i = 0; i < c.tileCount(); ++i) {
        const RectT<int> part = c.tileRect(i) & c.bounds();
        TileRW w(&c, i, TileRW::EagerMonotone);
        T* d = reinterpret_cast<T*>(w.data());
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                d[(y & 63) * 64 + (x & 63)] = f(x, y);
    }
}

template <class T> T at(const DataChannel& c, int x, int y)
{
    return c.getElementT<T>(PointT<int>(x, y));
}

template <class T> void fillTile(DataChannel& c, int tile, T value)
{
    c.fillRect(c.tileRect(tile), &value);
}

DataProcessingResult resultOf(DataChannel& c)
{
    DataProcessingResult r;
    r.channel = &c;
    r.region = tRegion<int>(c.bounds());
    return r;
}

// Forwards to a processor and counts the Do calls per result tile: one-element
// calls (a monotone result) apart from calls on blocks.
struct Counting : BaseDataProcessing
{
    explicit Counting(DataProcessingPtr p) : inner(std::move(p)) {}

    int ArgumentType(int i) const override { return inner->ArgumentType(i); }
    bool ForceMonotoneHint() const override { return inner->ForceMonotoneHint(); }
    int MonotoneHint(const void* a) const override { return inner->MonotoneHint(a); }
    int MonotoneHint(const void* a, const void* b) const override { return inner->MonotoneHint(a, b); }
    int MonotoneHint(const void* a, const void* b, const void* c) const override
    {
        return inner->MonotoneHint(a, b, c);
    }
    void Do(void* d, const void* a, const SizeT<int>& s, int t) const override
    {
        count(s, t);
        inner->Do(d, a, s, t);
    }
    void Do(void* d, const void* a, const void* b, const SizeT<int>& s, int t) const override
    {
        count(s, t);
        inner->Do(d, a, b, s, t);
    }
    void Do(void* d, const void* a, const void* b, const void* c, const SizeT<int>& s, int t) const override
    {
        count(s, t);
        inner->Do(d, a, b, c, s, t);
    }

    void count(const SizeT<int>& s, int t) const { ++(s.width * s.height == 1 ? oneElement : blocks)[t]; }
    int calls(int tile) const { return oneElement.count(tile) + blocks.count(tile); }
    int blockCalls() const
    {
        int n = 0;
        for (const auto& [tile, calls] : blocks)
            n += calls;
        return n;
    }

    DataProcessingPtr inner;
    mutable std::map<int, int> oneElement, blocks;
};

std::uint8_t patternA(int x, int y)
{
    return static_cast<std::uint8_t>((x * 7 + y * 13 + 1) & 255);
}
std::uint8_t patternB(int x, int y)
{
    return static_cast<std::uint8_t>((x * 3 + y * 5 + 100) & 255);
}
std::uint8_t patternMask(int x, int y)
{
    return static_cast<std::uint8_t>((x * 11 + y * 3) & 255);
}

// The mix with coefficient 1 on 8-bit channels: every path gives exactly the
// per-element function.
std::uint8_t mixed(std::uint8_t a, std::uint8_t b, std::uint8_t t)
{
    return Ipol3Pixel<-1, -1, -1, -1>(a, b, t);
}

// 192 x 129, 3 x 3 tiles, the last row one element high. Mask tiles: 0
// monotone 0, 1 monotone full, 2 monotone 128 over monotone A and B, 3 to 5
// varying, 6 monotone 0, 7 monotone full, 8 varying (6 to 8 are partial).
struct MaskMix
{
    DataChannel a{SizeT<int>(192, 129), -1};
    DataChannel b{SizeT<int>(192, 129), -1};
    DataChannel mask{SizeT<int>(192, 129), -1};

    MaskMix()
    {
        paint<std::uint8_t>(a, patternA);
        paint<std::uint8_t>(b, patternB);
        paint<std::uint8_t>(mask, patternMask);
        fillTile<std::uint8_t>(mask, 0, 0);
        fillTile<std::uint8_t>(mask, 1, 255);
        fillTile<std::uint8_t>(mask, 2, 128);
        fillTile<std::uint8_t>(a, 2, 40);
        fillTile<std::uint8_t>(b, 2, 200);
        fillTile<std::uint8_t>(mask, 6, 0);
        fillTile<std::uint8_t>(mask, 7, 255);
    }

    void run(DataChannel& result, const Counting& p)
    {
        DataProcessingResult r = resultOf(result);
        DataProcessing(p, r, {&a, {0, 0}}, {&b, {0, 0}}, {&mask, {0, 0}}, nullptr);
    }
};

TEST(MaskMix, MonotoneMaskTilesShareInputTilesWithoutCallingDo)
{
    MaskMix m;
    DataChannel result(SizeT<int>(192, 129), -1);
    const DataChannel a0(m.a); // the first input's values, for the partial tiles
    DataProcessingPtr ipol = GetDataProcessing_ipol3(-1, -1, -1, -1);
    ipol->SetMasterCoeff(1.0f);
    const Counting p(ipol);
    m.run(result, p);

    EXPECT_EQ(result.pointer_by_number(0), m.a.pointer_by_number(0)) << "zero mask: the first input's tile";
    EXPECT_EQ(result.pointer_by_number(1), m.b.pointer_by_number(1)) << "full mask: the second input's tile";
    for (int tile : {0, 1, 6, 7})
        EXPECT_EQ(p.calls(tile), 0) << tile;
    // All three inputs monotone: one element computed, a shared monotone tile.
    EXPECT_EQ(p.blocks.count(2), 0u);
    EXPECT_EQ(p.oneElement.at(2), 1);
    EXPECT_TRUE(result.isTileMonotone(2));
    EXPECT_EQ(at<std::uint8_t>(result, 150, 10), mixed(40, 200, 128));
    for (int tile : {3, 4, 5, 8})
        EXPECT_GE(p.blocks.at(tile), 1) << tile;

    for (int y = 0; y < 129; ++y)
        for (int x = 0; x < 192; ++x)
            ASSERT_EQ(at<std::uint8_t>(result, x, y),
                      mixed(at<std::uint8_t>(m.a, x, y), at<std::uint8_t>(m.b, x, y),
                            at<std::uint8_t>(m.mask, x, y)))
                << x << "," << y;
    using Ipol8 = DataProcessing_ipol3<-1, -1, -1, -1>;
    EXPECT_EQ(static_cast<const Ipol8*>(ipol.get())->fastPath, 0);
}

TEST(MaskMix, MonotoneMaskTilesLeaveTheOtherInputsUnpinned)
{
    // Inputs settled not monotone, then every unpinned chunk evicted: a tile
    // that the driver pins comes back into memory, one it leaves stays out.
    MaskMix m;
    for (int t = 0; t < m.a.tileCount(); ++t) {
        (void)m.a.isTileMonotone(t);
        (void)m.b.isTileMonotone(t);
    }
    DataChannel result(SizeT<int>(192, 129), -1);
    DataProcessingPtr ipol = GetDataProcessing_ipol3(-1, -1, -1, -1);
    ipol->SetMasterCoeff(1.0f);
    TileDataAllocator::evictUnpinned();
    ASSERT_EQ(m.a.pointer_by_number(0)->chunk(), nullptr);
    m.run(result, Counting(ipol));

    EXPECT_EQ(result.pointer_by_number(0), m.a.pointer_by_number(0));
    EXPECT_EQ(result.pointer_by_number(1), m.b.pointer_by_number(1));
    for (int tile : {0, 1}) {
        EXPECT_EQ(m.a.pointer_by_number(tile)->chunk(), nullptr) << tile;
        EXPECT_EQ(m.b.pointer_by_number(tile)->chunk(), nullptr) << tile;
    }
    // A varying mask tile reads both inputs.
    EXPECT_NE(m.a.pointer_by_number(3)->chunk(), nullptr);
    EXPECT_NE(m.b.pointer_by_number(3)->chunk(), nullptr);
}

TEST(MaskMix, ResultThatIsTheFirstInputKeepsItsValuesUnderAZeroMask)
{
    // The paste case: the result channel is input 1 and the coefficient stays
    // at its start value 1. The three-input driver makes such a tile private
    // (it opens and closes it) but writes no element; a copy taken before
    // keeps its content.
    MaskMix m;
    const DataChannel before(m.a);
    const Counting p(GetDataProcessing_ipol3(-1, -1, -1, -1));
    m.run(m.a, p);

    EXPECT_EQ(m.a.pointer_by_number(1), m.b.pointer_by_number(1));
    for (int tile : {0, 1, 6, 7})
        EXPECT_EQ(p.calls(tile), 0) << tile;
    for (int y = 0; y < 129; ++y)
        for (int x = 0; x < 192; ++x)
            ASSERT_EQ(at<std::uint8_t>(m.a, x, y),
                      mixed(at<std::uint8_t>(before, x, y), at<std::uint8_t>(m.b, x, y),
                            at<std::uint8_t>(m.mask, x, y)))
                << x << "," << y;
    // The copy taken before still holds the first input's old values.
    for (int y = 0; y < 129; ++y)
        for (int x = 0; x < 192; ++x)
            ASSERT_EQ(at<std::uint8_t>(before, x, y), (x >= 128 && y < 64) ? 40 : patternA(x, y))
                << x << "," << y;
}

TEST(MaskMix, InputsAtOffsetsAcrossTileEdges)
{
    // 130 x 65 result; the second plane read 1 column and 63 rows further
    // on, the mask 63 columns and 1 row further on: every result tile is cut
    // into pieces. The mask holds a zero and a full tile.
    DataChannel a(SizeT<int>(130, 65), -1), b(SizeT<int>(200, 200), -1), mask(SizeT<int>(200, 200), -1);
    paint<std::uint8_t>(a, patternA);
    paint<std::uint8_t>(b, patternB);
    paint<std::uint8_t>(mask, patternMask);
    fillTile<std::uint8_t>(mask, 0, 0);
    fillTile<std::uint8_t>(mask, 1, 255);
    DataChannel result(SizeT<int>(130, 65), -1);
    for (float coeff : {1.0f, 0.5f}) {
        SCOPED_TRACE(coeff);
        DataProcessingPtr p = GetDataProcessing_ipol3(-1, -1, -1, -1);
        p->SetMasterCoeff(coeff);
        DataProcessingResult r = resultOf(result);
        DataProcessing(*p, r, {&a, {0, 0}}, {&b, {-1, -63}}, {&mask, {-63, -1}}, nullptr);
        DataProcessing_ipol3<-1, -1, -1, -1> reference;
        reference.SetMasterCoeff(coeff);
        for (int y = 0; y < 65; ++y) {
            for (int x = 0; x < 130; ++x) {
                const std::uint8_t ea = at<std::uint8_t>(a, x, y), eb = at<std::uint8_t>(b, x + 1, y + 63),
                                   et = at<std::uint8_t>(mask, x + 63, y + 1);
                std::uint8_t expected = 0;
                reference.Do(&expected, &ea, &eb, &et, SizeT<int>(1, 1), 0);
                ASSERT_EQ(at<std::uint8_t>(result, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(MaskMix, MixedSampleTypesThroughTheDriver)
{
    // Float result, 16-bit planes, 8-bit mask, coefficient 0.6: a monotone
    // zero mask tile copies the first plane converted to float.
    DataChannel a(SizeT<int>(65, 65), -2), b(SizeT<int>(65, 65), -2), mask(SizeT<int>(65, 65), -1);
    paint<std::uint16_t>(a, [](int x, int y) { return std::uint16_t(x * 1000 + y); });
    paint<std::uint16_t>(b, [](int x, int y) { return std::uint16_t(65535 - x * 900 - y); });
    paint<std::uint8_t>(mask, patternMask);
    fillTile<std::uint8_t>(mask, 1, 0);
    DataChannel result(SizeT<int>(65, 65), -3);
    DataProcessingPtr p = GetDataProcessing_ipol3(-3, -2, -2, -1);
    p->SetMasterCoeff(0.6f);
    DataProcessingResult r = resultOf(result);
    DataProcessing(*p, r, {&a, {0, 0}}, {&b, {0, 0}}, {&mask, {0, 0}}, nullptr);
    DataProcessing_ipol3<-3, -2, -2, -1> reference;
    reference.SetMasterCoeff(0.6f);
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            const std::uint16_t ea = at<std::uint16_t>(a, x, y), eb = at<std::uint16_t>(b, x, y);
            const std::uint8_t et = at<std::uint8_t>(mask, x, y);
            float expected = 0;
            reference.Do(&expected, &ea, &eb, &et, SizeT<int>(1, 1), 0);
            ASSERT_EQ(at<float>(result, x, y), expected) << x << "," << y;
        }
    }
    const float copied = convertSample<-3, -2>(at<std::uint16_t>(a, 64, 3));
    EXPECT_EQ(at<float>(result, 64, 3), copied);
}

TEST(MaskMix, TripleProductSettlesZeroTilesByCopy)
{
    DataChannel a(SizeT<int>(128, 64), -1), b(SizeT<int>(128, 64), -1), c(SizeT<int>(128, 64), -1);
    paint<std::uint8_t>(a, patternA);
    paint<std::uint8_t>(b, patternB);
    paint<std::uint8_t>(c, patternMask);
    fillTile<std::uint8_t>(c, 1, 0);
    DataChannel result(SizeT<int>(128, 64), -1);
    const Counting p(GetDataProcessing_mul(-1, -1, -1, -1));
    DataProcessingResult r = resultOf(result);
    DataProcessing(p, r, {&a, {0, 0}}, {&b, {0, 0}}, {&c, {0, 0}}, nullptr);
    EXPECT_EQ(p.calls(1), 0);
    EXPECT_EQ(result.pointer_by_number(1), c.pointer_by_number(1));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(at<std::uint8_t>(result, x, y),
                      (Mul3Pixel<-1, -1, -1, -1>(patternA(x, y), patternB(x, y), patternMask(x, y))));
}

// ---- One- and two-input operations under the driver ---------------------------

TEST(OperationsUnderTheDriver, InterpolationAtCoefficientZeroOrOneCopiesAnInput)
{
    DataChannel a(SizeT<int>(130, 70), -1), b(SizeT<int>(130, 70), -1);
    paint<std::uint8_t>(a, patternA);
    paint<std::uint8_t>(b, patternB);
    struct Case
    {
        float coeff;
        const DataChannel* expected;
    } cases[] = {{0.0f, &a}, {1.0f, &b}};
    for (const Case& c : cases) {
        DataChannel result(SizeT<int>(130, 70), -1);
        DataProcessingPtr ipol = GetDataProcessing_ipol(-1, -1, -1);
        ipol->SetMasterCoeff(c.coeff);
        const Counting p(ipol);
        DataProcessingResult r = resultOf(result);
        DataProcessing(p, r, {&a, {0, 0}}, {&b, {0, 0}}, nullptr);
        EXPECT_TRUE(p.oneElement.empty() && p.blocks.empty()) << c.coeff;
        EXPECT_EQ(result.pointer_by_number(0), c.expected->pointer_by_number(0)) << c.coeff;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 130; ++x)
                ASSERT_EQ(at<std::uint8_t>(result, x, y), at<std::uint8_t>(*c.expected, x, y));
    }

    // Both tiles monotone at 0.5: one value for the tile.
    DataChannel ma(SizeT<int>(64, 64), -1), mb(SizeT<int>(64, 64), -1), result(SizeT<int>(64, 64), -1);
    fillTile<std::uint8_t>(ma, 0, 10);
    fillTile<std::uint8_t>(mb, 0, 20);
    const Counting half(GetDataProcessing_ipol(-1, -1, -1));
    DataProcessingResult r = resultOf(result);
    DataProcessing(half, r, {&ma, {0, 0}}, {&mb, {0, 0}}, nullptr);
    EXPECT_EQ(half.blockCalls(), 0);
    EXPECT_TRUE(result.isTileMonotone(0));
    EXPECT_EQ(at<std::uint8_t>(result, 5, 5), 15);
}

TEST(OperationsUnderTheDriver, ConditionalCopyLeavesTilesUnderAZeroCondition)
{
    DataChannel a(SizeT<int>(192, 64), -1), cond(SizeT<int>(192, 64), -1), result(SizeT<int>(192, 64), -1);
    paint<std::uint8_t>(a, patternA);
    paint<std::uint8_t>(cond, [](int x, int y) { return std::uint8_t((x + y) % 3 == 0 ? 0 : 9); });
    paint<std::uint8_t>(result, patternB);
    fillTile<std::uint8_t>(cond, 0, 0);
    fillTile<std::uint8_t>(cond, 1, 1);
    const DataChannel before(result);
    const Counting p(GetDataProcessing_copy_not_zero(-1, -1, -1));
    DataProcessingResult r = resultOf(result);
    DataProcessing(p, r, {&a, {0, 0}}, {&cond, {0, 0}}, nullptr);
    EXPECT_EQ(p.calls(0) + p.calls(1), 0);
    EXPECT_EQ(result.pointer_by_number(0), before.pointer_by_number(0)) << "not even opened for writing";
    EXPECT_EQ(result.pointer_by_number(1), a.pointer_by_number(1));
    for (int y = 0; y < 64; ++y)
        for (int x = 128; x < 192; ++x)
            ASSERT_EQ(at<std::uint8_t>(result, x, y), (x + y) % 3 == 0 ? patternB(x, y) : patternA(x, y));
}

TEST(OperationsUnderTheDriver, InvertInPlaceAndDissolveAtZero)
{
    DataChannel c(SizeT<int>(130, 65), -1);
    paint<std::uint8_t>(c, patternA);
    fillTile<std::uint8_t>(c, 1, 0x10);
    DataChannel other(SizeT<int>(64, 64), -1);
    fillTile<std::uint8_t>(other, 0, 0xef);
    DataProcessingPtr invert = GetDataProcessing_invert(-1, -1);
    DataProcessingResult r = resultOf(c);
    DataProcessing(*invert, r, {&c, {0, 0}}, nullptr);
    EXPECT_EQ(c.pointer_by_number(1), other.pointer_by_number(0)) << "the shared tile of the complement";
    EXPECT_EQ(at<std::uint8_t>(c, 3, 64), 255 - patternA(3, 64));

    // Dissolve with coefficient 0 settles every tile without block work.
    DataChannel alpha(SizeT<int>(130, 65), -2);
    paint<std::uint16_t>(alpha, [](int x, int y) { return std::uint16_t(x * 500 + y); });
    DataChannel out(SizeT<int>(130, 65), -1);
    fillTile<std::uint8_t>(out, 0, 7);
    DataProcessingPtr dissolve = GetDataProcessing_alpha_dissolve(-1, -2, 3);
    dissolve->SetMasterCoeff(0.0f);
    const Counting p(dissolve);
    DataProcessingResult rd = resultOf(out);
    DataProcessing(p, rd, {&alpha, {0, 0}}, nullptr);
    EXPECT_EQ(p.blockCalls(), 0);
    std::uint8_t v = 1;
    EXPECT_TRUE(out.isMonotone(&v));
    EXPECT_EQ(v, 0);
}

TEST(OperationsUnderTheDriver, SaturatingDifferenceWithAZeroSecondInputCopiesTheFirstUnlimited)
{
    DataChannel a(SizeT<int>(64, 64), -3), b(SizeT<int>(64, 64), -3), result(SizeT<int>(64, 64), -3);
    paint<float>(a, [](int x, int) { return 0.5f + x * 0.02f; }); // up to 1.76
    DataProcessingPtr p = GetDataProcessing_sub_sat(-3, -3, -3);
    DataProcessingResult r = resultOf(result);
    DataProcessing(*p, r, {&a, {0, 0}}, {&b, {0, 0}}, nullptr);
    EXPECT_EQ(result.pointer_by_number(0), a.pointer_by_number(0));
    EXPECT_EQ(at<float>(result, 63, 0), 0.5f + 63 * 0.02f);
}

} // namespace
