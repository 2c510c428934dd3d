// The multi-channel entry of the four-input driver with the normal blend:
// colour channels blended in one walk equal, bit for bit, the same channels
// blended one run at a time, over alphas whose tiles are monotone zero, full,
// one mid value or varying, with inputs at offsets that cut tiles, in place and
// into separate results, at the coefficients that pick each blend path.
#include "blend/normal/DataProcessing_blend.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

// 4 x 3 tiles, the last column and row cut by the border.
const SizeT<int> kSize(193, 130);
constexpr int kChannels = 3;

void fillNoise(DataChannel& c, std::mt19937& rng)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        for (int i = 0; i < 64 * 64 * c.elementSize(); ++i)
            w.data()[i] = static_cast<unsigned char>(rng());
    }
}

// Tile 0 monotone zero, 1 monotone full, 2 monotone 77; tile 5 holds only 0
// and full (a zero resulting alpha where both are 0); the rest noise.
void fillAlpha(DataChannel& c, std::mt19937& rng, unsigned seedShift)
{
    fillNoise(c, rng);
    const std::uint8_t values[3] = {0, 255, 77};
    for (int t = 0; t < 3; ++t) {
        std::uint8_t v = values[(t + seedShift) % 3];
        c.fillRect(c.tileRect(t), &v);
    }
    DataChannel::TileReadWrite w(&c, 5);
    for (int i = 0; i < 4096; ++i)
        w.data()[i] = (rng() & 1) ? 255 : 0;
}

struct ChannelsCase
{
    const char* name;
    float coeff;
    bool inPlace;
    PointT<int> x1Offset, a1Offset, x2Offset, a2Offset;
};

class BlendChannels : public ::testing::TestWithParam<ChannelsCase>
{
};

// Expects every element of the two 8-bit channels to be equal.
void expectSameChannel(const DataChannel& actual, const DataChannel& expected, int channel)
{
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            ASSERT_EQ(actual.getElementT<std::uint8_t>(PointT<int>(x, y)),
                      expected.getElementT<std::uint8_t>(PointT<int>(x, y)))
                << "channel " << channel << " at " << x << "," << y;
}

TEST_P(BlendChannels, OneWalkEqualsOneRunPerChannel)
{
    const ChannelsCase& k = GetParam();
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<DataChannel>> x1, x2, out, refOut;
    DataChannel a1(kSize, -1), a2(kSize, -1);
    fillAlpha(a1, rng, 0);
    fillAlpha(a2, rng, 1);
    for (int c = 0; c < kChannels; ++c) {
        x1.push_back(std::make_unique<DataChannel>(kSize, -1));
        x2.push_back(std::make_unique<DataChannel>(kSize, -1));
        out.push_back(std::make_unique<DataChannel>(kSize, -1));
        fillNoise(*x1.back(), rng);
        fillNoise(*x2.back(), rng);
        fillNoise(*out.back(), rng);
    }
    // Colour channel 1 is uniform in tile 4 of both inputs (the -1 answer).
    const std::uint8_t v = 90;
    x1[1]->fillRect(x1[1]->tileRect(4), &v);
    x2[1]->fillRect(x2[1]->tileRect(4), &v);

    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    blend->SetMasterCoeff(k.coeff);
    ASSERT_TRUE(blend->SupportsChannels());
    const tRegion<int> region(RectT<int>(0, 0, kSize.width, kSize.height));

    // The reference: one run per channel on copies (tiles shared until written).
    std::vector<std::unique_ptr<DataChannel>> refX1;
    for (int c = 0; c < kChannels; ++c) {
        refX1.push_back(std::make_unique<DataChannel>(*x1[c]));
        refOut.push_back(std::make_unique<DataChannel>(*out[c]));
        DataProcessingResult r;
        r.channel = k.inPlace ? refX1[c].get() : refOut[c].get();
        r.region = region;
        DataProcessing(*blend, r, {refX1[c].get(), k.x1Offset}, {&a1, k.a1Offset}, {x2[c].get(), k.x2Offset},
                       {&a2, k.a2Offset}, nullptr);
    }

    DataProcessingColourChannel channels[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        channels[c].result = k.inPlace ? x1[c].get() : out[c].get();
        channels[c].x1 = {x1[c].get(), k.x1Offset};
        channels[c].x2 = {x2[c].get(), k.x2Offset};
    }
    DataProcessingChannels(*blend, region, channels, kChannels, {&a1, k.a1Offset}, {&a2, k.a2Offset},
                           nullptr);

    for (int c = 0; c < kChannels; ++c) {
        if (k.inPlace)
            expectSameChannel(*x1[c], *refX1[c], c);
        else
            expectSameChannel(*out[c], *refOut[c], c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendChannels,
    ::testing::Values(
        ChannelsCase{"InPlaceUnitCoefficient", 1.0f, true, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        ChannelsCase{"InPlacePartialCoefficient", 0.8f, true, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        ChannelsCase{"ZeroCoefficient", 0.0f, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        ChannelsCase{"SourceAtOffsetOneAndSixtyThree", 0.8f, true, {0, 0}, {0, 0}, {1, 63}, {1, 63}},
        ChannelsCase{"EveryInputAtItsOwnOffset", 1.0f, false, {2, -1}, {-63, 5}, {64, 1}, {1, 0}},
        ChannelsCase{"HalfCoefficientSeparateResults", 0.5f, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<ChannelsCase>& info) { return std::string(info.param.name); });

// Channels that cannot share a walk run one after the other: 16-bit samples
// (the processor supports no channels), and a result that another channel
// reads as its source colour (the order of the runs then matters).
TEST(BlendChannelsFallback, SixteenBitAndAliasedChannelsRunOneAfterTheOther)
{
    std::mt19937 rng(11);
    for (const bool aliased : {false, true}) {
        const int type = aliased ? -1 : -2;
        DataChannel a1(kSize, type), a2(kSize, type);
        fillNoise(a1, rng);
        fillNoise(a2, rng);
        std::vector<std::unique_ptr<DataChannel>> x1, x2;
        for (int c = 0; c < 2; ++c) {
            x1.push_back(std::make_unique<DataChannel>(kSize, type));
            x2.push_back(std::make_unique<DataChannel>(kSize, type));
            fillNoise(*x1.back(), rng);
            fillNoise(*x2.back(), rng);
        }
        const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(type, type, type, type, type);
        blend->SetMasterCoeff(0.7f);
        const tRegion<int> region(RectT<int>(0, 0, kSize.width, kSize.height));
        // Channel 1 reads channel 0's result as its source colour when aliased.
        DataChannel* source1 = aliased ? x1[0].get() : x2[1].get();
        DataChannel ref0(*x1[0]), ref1(*x1[1]);
        DataChannel* refSource1 = aliased ? &ref0 : x2[1].get();
        DataProcessingResult r0, r1;
        r0.channel = &ref0;
        r0.region = region;
        r1.channel = &ref1;
        r1.region = region;
        DataProcessing(*blend, r0, {&ref0, {}}, {&a1, {}}, {x2[0].get(), {}}, {&a2, {}}, nullptr);
        DataProcessing(*blend, r1, {&ref1, {}}, {&a1, {}}, {refSource1, {}}, {&a2, {}}, nullptr);

        DataProcessingColourChannel channels[2];
        channels[0] = {x1[0].get(), {x1[0].get(), {}}, {x2[0].get(), {}}};
        channels[1] = {x1[1].get(), {x1[1].get(), {}}, {source1, {}}};
        DataProcessingChannels(*blend, region, channels, 2, {&a1, {}}, {&a2, {}}, nullptr);
        const DataChannel* refs[2] = {&ref0, &ref1};
        for (int c = 0; c < 2; ++c)
            for (int y = 0; y < kSize.height; ++y)
                for (int x = 0; x < kSize.width; ++x) {
                    const PointT<int> p(x, y);
                    const bool same =
                        aliased
                            ? x1[c]->getElementT<std::uint8_t>(p) == refs[c]->getElementT<std::uint8_t>(p)
                            : x1[c]->getElementT<std::uint16_t>(p) == refs[c]->getElementT<std::uint16_t>(p);
                    ASSERT_TRUE(same)
                        << "aliased " << aliased << ", channel " << c << " at " << x << "," << y;
                }
    }
}

} // namespace
