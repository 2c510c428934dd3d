// The hue/saturation map processor and the DNG colour steps around it.
#include "formats/dng/HueSatMap.h"
#include "formats/dng/tests/DngOpen.h"

#include "formats/raw/RawTemperature.h"
#include "pixels/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::DataStorage::PixelPlane;
using HSB = DngFileStruct::HSBModify;

namespace {

// Lays red, green, blue triples out as a one-row 16-bit plane, a pixel for each three values; the
// row stride of w * 6 is in bytes.
PixelPlane rgbPlane(const std::vector<uint16_t>& rgb)
{
    const int w = int(rgb.size() / 3);
    PixelPlane plane(
        Qorva::DataStorage::ChannelSet::standardChannels(Qorva::DataStorage::ColorSpaceRGB, true),
        Qorva::DataStorage::ChannelTypeUInt16, SizeT<int>(w, 1));
    const Qorva::DataStorage::PixelFormat format(plane.channelSet(Qorva::DataStorage::ChannelFilterColor),
                                                 Qorva::DataStorage::ChannelTypeUInt16);
    Qorva::DataStorage::setData(plane, RectT<int>(0, 0, w, 1), rgb.data(), unsigned(w * 6), format);
    return plane;
}

// Runs the map over a plane holding rgb and reads the colours back. H, S and V are the table's
// divisions, and scale is the sample level that counts as a value of 1.
std::vector<uint16_t> mapped(const std::vector<uint16_t>& rgb, uint32_t H, uint32_t S, uint32_t V,
                             const std::vector<HSB>& table, float scale)
{
    PixelPlane plane = rgbPlane(rgb);
    ProcessingHueSatMap map(plane, H, S, V, table, scale);
    map.process(RectT<int>(0, 0, plane.width(), 1), nullptr);
    return ColourSamples(plane);
}

void expectNear(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want, int tolerance)
{
    // A fatal failure returns from this helper alone: the loop cannot index past the shorter list,
    // and the calling test still goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(std::abs(int(got[i]) - int(want[i])), tolerance)
            << i << ": " << got[i] << " vs " << want[i];
}

} // namespace

TEST(DngHueSatMap, Lookups)
{
    const std::vector<HSB> neutral(6 * 3 * 2, HSB{0, 1, 1});
    // A neutral table leaves pixels unchanged; above the scale level the
    // value is cut to 1 with hue and saturation kept.
    expectNear(mapped({1000, 2000, 3000, 700, 700, 700}, 6, 3, 1, neutral, 4000),
               {1000, 2000, 3000, 700, 700, 700}, 1);
    // 5000 / 4000 = 1.25 is cut to 1, and green, half of red before, stays half: 2000.
    expectNear(mapped({5000, 2500, 0}, 6, 3, 2, neutral, 4000), {4000, 2000, 0}, 1);

    // +60 degrees turns saturated red into yellow.
    expectNear(mapped({4000, 0, 0}, 6, 2, 1, std::vector<HSB>(12, HSB{60, 1, 1}), 4000), {4000, 4000, 0}, 1);

    // Hue 5.9 of 6 divisions mixes the last division (0.1) with the first (0.9).
    std::vector<HSB> wrap(12, HSB{0, 1, 1});
    wrap[0] = wrap[1] = HSB{0, 1, 0.5f};
    // Red 4000 and blue 400 give hue (0 - 400) / 4000 = -0.1, which wraps to 5.9. The value scale
    // is 0.1 x 1 + 0.9 x 0.5 = 0.55, hence 2200 and 220.
    expectNear(mapped({4000, 0, 400}, 6, 2, 1, wrap, 4000), {2200, 0, 220}, 2);

    // V = 1 ignores the value axis: the same table read as two layers
    // (the second one darkening) changes the result, as one layer it does not.
    std::vector<HSB> layers(12, HSB{0, 1, 1});
    // With 3 hues and 2 saturations a layer takes 6 entries, so 6 to 11 form the second one. Red
    // at 4000 has value 1 and takes that layer's 0.5 in full.
    for (int i = 6; i < 12; ++i)
        layers[std::size_t(i)].valScale = 0.5f;
    expectNear(mapped({4000, 2000, 0}, 3, 2, 1, layers, 4000), {4000, 2000, 0}, 1);
    expectNear(mapped({4000, 2000, 0}, 3, 2, 2, layers, 4000), {2000, 1000, 0}, 1);

    // One saturation division is refused; 6 x 3 x 3 needs 54 entries where the table has 36; 6 x 3
    // x 2 uses exactly those.
    EXPECT_FALSE(ProcessingHueSatMap::Usable(6, 1, 1, neutral));
    EXPECT_FALSE(ProcessingHueSatMap::Usable(6, 3, 3, neutral));
    EXPECT_TRUE(ProcessingHueSatMap::Usable(6, 3, 2, neutral));
}

TEST(DngColourSteps, MapsMixedByTemperature)
{
    struct Case
    {
        const char* name;
        std::vector<double> illuminants; // CalibrationIlluminant1, 2 (absent when missing)
        bool secondMap;
        double weight1;
    };
    // The weights follow reciprocal temperature: (1/4000 - 1/6500) / (1/2850 - 1/6500) = 0.488 for
    // the 2850 K map, and 0.512 when the illuminants change places.
    const std::vector<Case> cases = {
        {"2850 K and 6500 K at 4000 K", {17, 21}, true, 0.488},
        {"6500 K and 2850 K at 4000 K", {21, 17}, true, 0.512},
        {"one map", {17, 21}, false, 1.0},
        {"equal illuminants", {21, 21}, true, 1.0},
        {"illuminant code 0", {0, 21}, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.asShotNeutral.clear();
        spec.ifd0Extra.push_back(Tag::Short(50778, {c.illuminants[0]}));
        spec.ifd0Extra.push_back(Tag::Short(50779, {c.illuminants[1]}));
        spec.ifd0Extra.push_back(Tag::Long(50937, {1, 2, 1}));
        spec.ifd0Extra.push_back(Tag::Double(50938, {10, 1, 1, 10, 1, 1}));
        if (c.secondMap) spec.ifd0Extra.push_back(Tag::Double(50939, {20, 1, 1, 20, 1, 1}));
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        RawTemperature t;
        t.temperature = 4000;
        file->whiteXY = t.Get_xy_coord();
        file->PreTransform();
        ASSERT_EQ(file->hueSatMap.size(), 2u);
        // The maps shift hue by 10 and 20, so a mix shifts by 10 w + 20 (1 - w); solved for w, a
        // shift of 15.12 gives 0.488.
        const double w1 = (20.0 - file->hueSatMap[0].hueShift) / 10.0;
        EXPECT_NEAR(w1, c.weight1, 0.002);
    }
}

TEST(DngColourSteps, WithoutMapsAsTheSensorConversion)
{
    DngSpec spec;
    spec.colorMatrix1 = {0.9, -0.2, -0.1, -0.3, 1.2, 0.1, -0.05, 0.15, 0.7};
    spec.asShotNeutral = {0.5, 1.0, 0.7};
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    file->whiteLevel = 16383;
    file->PreTransform();
    EXPECT_TRUE(file->hueSatMap.empty());
    // Colours inside the ProPhoto gamut: the intermediate clips the others.
    const std::vector<uint16_t> rgb = {1000, 2000, 3000, 8000, 8000, 8000, 9000, 6000, 5000};
    PixelPlane dng = rgbPlane(rgb);
    file->Transform(dng);
    PixelPlane direct = rgbPlane(rgb);
    CameraSensor::ConvertToRGB(direct, file->cameraToXyz, file->whiteLevel, nullptr);
    const std::vector<uint16_t> a = ColourSamples(dng), b = ColourSamples(direct);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A direct sample at 0 or 65535 has been clipped and no longer tells the colour, so only
        // values strictly between are compared.
        if (b[i] > 0 && b[i] < 65535) {
            EXPECT_LE(std::abs(int(a[i]) - int(b[i])), 3) << i;
        }
    }
}
