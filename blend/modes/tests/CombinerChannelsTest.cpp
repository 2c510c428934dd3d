// The multi-channel entry of the four-input driver with the blend modes: the
// colour channels of a layer in one walk give, bit for bit, what the driver
// gives channel by channel, in place and with the source at offsets that cut
// tiles, over per-pixel and uniform alpha tiles and on both coefficient paths.
#include "blend/modes/tests/CombinerTestSupport.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace CombinerTest;
using Qorva::PointT;
using Qorva::RectT;
using Qorva::tRegion;

namespace {

// Each tile gets 64 x 64 bytes, so the channel must hold 8-bit elements. About one element in
// three is forced to 0 or 255 with even odds, so fully clear, fully opaque, black and white
// elements meet far more often than plain random bytes would allow.
void fillRandom(DataChannel& c, std::mt19937& rng)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        unsigned char* d = w.prepareForWrite();
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = static_cast<unsigned char>(rng() % 3 == 0 ? (rng() % 2) * 255 : rng());
    }
}

// The bounds come from a alone, so b must be at least as large, and both are read as 8-bit
// elements.
bool sameElements(const DataChannel& a, const DataChannel& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getElementT<std::uint8_t>(PointT<int>(x, y)) !=
                b.getElementT<std::uint8_t>(PointT<int>(x, y)))
                return false;
    return true;
}

class CombinerChannels : public ::testing::TestWithParam<int>
{
};

TEST_P(CombinerChannels, OneWalkEqualsChannelByChannel)
{
    const ModeInfo& m = modeInfo(GetParam());
    const SmartPtr<BaseDataProcessing> p = m.factory(-1, -1, -1, -1, -1);
    // The assertion stops the test here, because the joint walk below needs a processing that
    // supports channels. The next line changes just the last type argument to -2, which is enough
    // to lose that support.
    ASSERT_TRUE(p->SupportsChannels());
    EXPECT_FALSE(m.factory(-1, -1, -1, -1, -2)->SupportsChannels());
    std::mt19937 rng(21);
    // With tiles 64 elements wide, 130 x 129 leaves a last column of tiles two elements wide and a
    // last row one element high.
    const SizeT<int> size(130, 129), sourceSize(100, 90);
    std::vector<std::unique_ptr<DataChannel>> backdrop, source;
    for (int c = 0; c < 3; ++c) {
        backdrop.push_back(std::make_unique<DataChannel>(size, -1));
        source.push_back(std::make_unique<DataChannel>(sourceSize, -1));
        fillRandom(*backdrop.back(), rng);
        fillRandom(*source.back(), rng);
    }
    DataChannel a1(size, -1), a2(sourceSize, -1);
    fillRandom(a1, rng);
    fillRandom(a2, rng);
    // Uniform alpha tiles: an opaque and a transparent backdrop tile, a transparent and a partial source
    // tile.
    const unsigned char opaque = 255, clear = 0, partial = 90;
    // These fills must follow fillRandom, which would overwrite them.
    a1.tileFill(1, &opaque);
    a1.tileFill(2, &clear);
    a2.tileFill(1, &clear);
    a2.tileFill(2, &partial);
    for (const PointT<int> offset : {PointT<int>(0, 0), PointT<int>(1, 1), PointT<int>(63, 1)})
        for (float coeff : {1.0f, 0.6f}) {
            p->SetMasterCoeff(coeff);
            // The intersection clips the source to the backdrop: at offset (63, 1) columns 63 to
            // 163 are cut at 130, leaving 67.
            const tRegion<int> region(
                RectT<int>(offset.x, offset.y, offset.x + sourceSize.width, offset.y + sourceSize.height) &
                RectT<int>(0, 0, size.width, size.height));
            // Both sets start from the same backdrops for every offset and coefficient, so no
            // result feeds the next comparison.
            DataChannel together[3] = {*backdrop[0], *backdrop[1], *backdrop[2]};
            DataChannel apart[3] = {*backdrop[0], *backdrop[1], *backdrop[2]};
            DataProcessingColourChannel channels[3];
            // The destination is also the first input, which is the in-place case.
            for (int c = 0; c < 3; ++c)
                channels[c] = {&together[c], {&together[c], PointT<int>()}, {source[c].get(), offset}};
            DataProcessingChannels(*p, region, channels, 3, {&a1, PointT<int>()}, {&a2, offset}, nullptr);
            for (int c = 0; c < 3; ++c) {
                DataProcessingResult r;
                r.channel = &apart[c];
                r.region = region;
                DataProcessing(*p, r, {&apart[c], PointT<int>()}, {&a1, PointT<int>()},
                               {source[c].get(), offset}, {&a2, offset}, nullptr);
                // The whole channel is compared, not just the region, so a stray write by one
                // route shows up too.
                EXPECT_TRUE(sameElements(together[c], apart[c]))
                    << "channel " << c << " offset " << offset.x << ", " << offset.y << " coeff " << coeff;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, CombinerChannels, ::testing::Values(Darken, Multiply, Lighten, Screen),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(modeInfo(info.param).name);
                         });

} // namespace
