// White balance and tone curve: the tables' arithmetic, which channels take
// part, and the tone curve's construction from the sensor's parameters.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/FunctionExposure.h"
#include "formats/raw/SampleTables.h"
#include "formats/raw/tests/PlaneFixture.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;

TEST(WhiteBalance, TableArithmetic)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double multiplier;
        unsigned short black, in, out;
    } cases[] = {
        {2.5, 100, 100, 0}, {2.5, 100, 101, 3}, {2.5, 100, 1100, 2500}, {2.5, 100, 30000, 65535},
        {2.5, 100, 50, 0},  {1.0, 0, 0, 0},     {1.0, 0, 65535, 65535}, {1.0, 0, 1234, 1234},
        {0.0, 0, 60000, 0}, {NAN, 0, 500, 0},   {inf, 10, 500, 65535},  {inf, 10, 10, 0},
        {-inf, 0, 500, 0},
    };
    for (const auto& c : cases) {
        const ProcessingWhiteBalance<-2> p(c.multiplier, c.black);
        EXPECT_EQ(p.table[c.in], c.out) << "m " << c.multiplier << ", black " << c.black << ", in " << c.in;
    }
}

TEST(WhiteBalance, ColourChannelsOnlyAndRefusals)
{
    const float multipliers[5] = {2.0f, 1.0f, 0.5f, 3.0f, 1.0f};
    // 65 x 65: crosses a tile edge; alpha must keep its values.
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(65, 65));
    std::vector<unsigned short> pixels;
    for (int i = 0; i < 65 * 65; ++i)
        pixels.insert(pixels.end(), {1010, 2020, 3030, 777});
    writePixels(plane, rgba(), pixels);

    PixelPlane untouched(plane);
    CameraSensor::SetWhiteBalance(untouched, {10, 20}, multipliers, nullptr); // two black levels for three
    EXPECT_EQ(readPixels(untouched, rgba()), pixels);

    CameraSensor::SetWhiteBalance(plane, {10, 20, 30}, multipliers, nullptr);
    const std::vector<unsigned short> got = readPixels(plane, rgba());
    for (int i : {0, 64, 65 * 65 - 1}) {
        EXPECT_EQ(got[std::size_t(i) * 4 + 0], 2000) << i;
        EXPECT_EQ(got[std::size_t(i) * 4 + 1], 2000) << i;
        EXPECT_EQ(got[std::size_t(i) * 4 + 2], 1500) << i;
        EXPECT_EQ(got[std::size_t(i) * 4 + 3], 777) << i;
    }

    // Four colours take all four multipliers; five are left alone.
    PixelPlane four(gcmy(), ChannelTypeUInt16, SizeT<int>(2, 1));
    writePixels(four, gcmy(), {100, 100, 100, 100, 200, 200, 200, 200});
    CameraSensor::SetWhiteBalance(four, {0, 0, 0, 0}, multipliers, nullptr);
    EXPECT_EQ(readPixels(four, gcmy()), (std::vector<unsigned short>{200, 100, 50, 300, 400, 200, 100, 600}));

    const ChannelSet five(5, ChannelGreen, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack);
    PixelPlane wide(five, ChannelTypeUInt16, SizeT<int>(1, 1));
    writePixels(wide, five, {100, 100, 100, 100, 100});
    CameraSensor::SetWhiteBalance(wide, {0, 0, 0, 0, 0}, multipliers, nullptr);
    EXPECT_EQ(readPixels(wide, five), (std::vector<unsigned short>(5, 100)));
}

TEST(ToneCurve, DefaultTableKeepsItsTellingEntriesAndRises)
{
    const float* table = DefaultToneTable();
    const struct
    {
        int index;
        float value;
    } telling[] = {{0, 0.00000f},   {1, 0.00078f},    {2, 0.00160f},   {64, 0.10433f},  {128, 0.25961f},
                   {256, 0.52069f}, {384, 0.69035f},  {512, 0.80486f}, {640, 0.88453f}, {768, 0.93986f},
                   {896, 0.97702f}, {1023, 0.99987f}, {1024, 1.00000f}};
    for (const auto& t : telling)
        EXPECT_EQ(table[t.index], t.value) << "entry " << t.index;
    for (int i = 1; i <= 1024; ++i) {
        ASSERT_GE(table[i], table[i - 1]) << "entry " << i;
        // Five decimals.
        EXPECT_NEAR(table[i] * 100000.0, std::round(table[i] * 100000.0), 0.01) << "entry " << i;
    }
}

TEST(ToneCurve, ConstructionFromTheSensorParameters)
{
    const auto build = [](unsigned short whiteLevel, double baselineExposure, double exposureGain,
                          unsigned short colorimetricReference, double shadows) {
        CameraSensor s;
        s.whiteLevel = whiteLevel;
        s.baselineExposure = baselineExposure;
        s.exposureGain = exposureGain;
        s.colorimetricReference = colorimetricReference;
        s.shadows = shadows;
        s.BuildToneCurve();
        return s.toneCurve;
    };

    // Untouched sensor: one entry, 0.
    EXPECT_EQ(build(0, 0, 1, 0, 5), std::vector<unsigned short>{0});

    // Defaults: black 0.005, radius 0.0025; every x up to 0.0025 gives 0.
    const std::vector<unsigned short> defaults = build(65535, 0, 1, 0, 5);
    ASSERT_EQ(defaults.size(), 65536u);
    EXPECT_EQ(defaults[163], 0); // 163 / 65536 < 0.0025
    EXPECT_GT(defaults[200], 0); // inside the rounded toe
    EXPECT_EQ(build(4095, 0, 1, 0, 5).size(), 4096u);
    for (std::size_t i = 1; i < defaults.size(); ++i)
        ASSERT_GE(defaults[i], defaults[i - 1]) << i;

    // Output-referred without shadows and exposure: the pure 1/2.22 gamma.
    const std::vector<unsigned short> gamma = build(4095, 0, 1, 1, 0);
    for (std::size_t i : {1u, 100u, 2048u, 4095u})
        EXPECT_EQ(gamma[i], (unsigned short)(std::pow(double(i) / 4096.0, 1 / 2.22) * 65535.0)) << i;

    // +1 EV: white is 0.5, so inputs from half the level on reach the top of the ramp.
    const std::vector<unsigned short> bright = build(4095, 1, 1, 1, 0);
    EXPECT_EQ(bright[2048], 65535);
    EXPECT_LT(bright[2047], 65535);

    // -1 EV: a darkening quadratic with slope 0.5 up to one quarter.
    const std::vector<unsigned short> dark = build(4095, -1, 1, 1, 0);
    EXPECT_EQ(dark[512], (unsigned short)(std::pow(0.5 * 512 / 4096.0, 1 / 2.22) * 65535.0));

    // Gain 2 with +1 EV: exposure 0, white 1, black 0.01 (the toe ends at 0.015).
    const std::vector<unsigned short> gained = build(65535, 1, 2, 1, 5);
    EXPECT_EQ(gained[327], 0); // x just below 0.005, the toe's start
    EXPECT_NEAR(gained[65535], std::pow((65535 / 65536.0 - 0.01) / 0.99, 1 / 2.22) * 65535.0, 1.0);
}

TEST(ToneCurve, AppliedOnceBuiltAndReused)
{
    CameraSensor s;
    s.whiteLevel = 4095;
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(3, 1));
    writePixels(plane, rgba(), {0, 2048, 5000, 11, 4095, 4096, 65535, 12, 1, 2, 3, 13});
    s.SetToneCurve(plane, nullptr);
    ASSERT_EQ(s.toneCurve.size(), 4096u);
    const std::vector<unsigned short>& t = s.toneCurve;
    EXPECT_EQ(readPixels(plane, rgba()),
              (std::vector<unsigned short>{t[0], t[2048], t[4095], 11, t[4095], t[4095], t[4095], 12, t[1],
                                           t[2], t[3], 13}));

    // The table is kept even when the parameters change.
    s.whiteLevel = 255;
    s.SetToneCurve(plane, nullptr);
    EXPECT_EQ(s.toneCurve.size(), 4096u);
}

TEST(SampleSteps, ProgressRangesCloseAndAStopMapsNothing)
{
    // 130 x 130 RGB: nine tiles a channel.
    PixelPlane source(rgb(), ChannelTypeUInt16, SizeT<int>(130, 130));
    writePixels(source, rgb(), std::vector<unsigned short>(130 * 130 * 3, 1000));
    const float multipliers[3] = {2.0f, 2.0f, 2.0f};

    // The caller gives each step half of its range.
    ProgressData progress;
    progress.startIsolation();
    PixelPlane plane(source);
    progress.setComplexity(0.5);
    CameraSensor::SetWhiteBalance(plane, {0, 0, 0}, multipliers, &progress);
    EXPECT_NEAR(progress.progress, 0.5, 1e-9);
    CameraSensor sensor;
    sensor.whiteLevel = 4095;
    progress.setComplexity(0.5);
    sensor.SetToneCurve(plane, &progress);
    EXPECT_NEAR(progress.progress, 1.0, 1e-9);
    EXPECT_EQ(progress.isolationStack.size(), 1); // both steps closed their own range
    progress.endIsolation();

    // A stop request set before the step: the driver maps nothing.
    ProgressData stopped;
    stopped.stop = true;
    PixelPlane untouched(source);
    CameraSensor::SetWhiteBalance(untouched, {0, 0, 0}, multipliers, &stopped);
    EXPECT_EQ(readPixels(untouched, rgb()), readPixels(source, rgb()));
}
