/*
 * Checks the index, the four weights and the border flag that the bicubic makeWeights returns for
 * three positions, against values worked out from the cubic kernel. The helpers above the test
 * reach a single pixel by its row-major tile number and then its offset in the 64 x 64 tile, and
 * map a C++ sample type to its channel type constant.
 */
#include "raster/ScaleData.h"

#include "pixels/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;

namespace {

template <class T>
void put(DataChannel& ch, int x, int y, T v)
{
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    reinterpret_cast<T*>(w.data())[(y % 64) * 64 + x % 64] = v;
}

template <class T>
T get(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return reinterpret_cast<const T*>(r.data())[(y % 64) * 64 + x % 64];
}

template <class T>
int typeOf();
template <>
int typeOf<std::uint8_t>() { return ChannelTypeUInt8; }
template <>
int typeOf<std::uint16_t>() { return ChannelTypeUInt16; }
template <>
int typeOf<float>() { return ChannelTypeFloat; }
template <>
int typeOf<double>() { return ChannelTypeDouble; }

} // namespace

TEST(ScaleData, BicubicWeightsMatchTheKernel)
{
    // 1 x 0.25 lands at 0.25, so index 0 and fraction 0.25; the first tap would be pixel -1, hence
    // the border flag.
    auto w = ns_Bicubic::makeWeights(1, 0.25f, 100);
    EXPECT_EQ(w.index, 0);
    EXPECT_FLOAT_EQ(w.weight[0], -0.10546875f);
    EXPECT_FLOAT_EQ(w.weight[1], 0.87890625f);
    EXPECT_FLOAT_EQ(w.weight[2], 0.26171875f);
    EXPECT_FLOAT_EQ(w.weight[3], -0.03515625f);
    EXPECT_TRUE(w.border);
    // Position 2.5 has fraction 0.5, so the weights are symmetric, and taps 1 to 4 lie inside 100
    // pixels.
    auto h = ns_Bicubic::makeWeights(1, 2.5f, 100);
    EXPECT_EQ(h.index, 2);
    EXPECT_FLOAT_EQ(h.weight[0], -0.09375f);
    EXPECT_FLOAT_EQ(h.weight[1], 0.59375f);
    EXPECT_FLOAT_EQ(h.weight[2], 0.59375f);
    EXPECT_FLOAT_EQ(h.weight[3], -0.09375f);
    EXPECT_FALSE(h.border);
    // A whole position puts all the weight on the second tap.
    auto z = ns_Bicubic::makeWeights(5, 1.f, 100);
    EXPECT_EQ(z.weight[0], 0.f);
    EXPECT_EQ(z.weight[1], 1.f);
    EXPECT_EQ(z.weight[2], 0.f);
    EXPECT_EQ(z.weight[3], 0.f);
}
