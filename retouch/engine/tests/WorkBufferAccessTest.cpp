// Work buffers through converters and the masked write-back: only pixels
// marked as changed are written, every other pixel (and every channel the
// buffer does not carry, such as alpha) keeps its stored samples; a CMYK
// plane is filled through the colour bridge's converters.
#include "retouch/engine/WorkBufferAccess.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

// A stand-in for the colour bridge's converters: CMYK 8-bit to RGB 8-bit as
// 255 - C (black ignored), and back with black 0.
class ToRgb : public CMM::cProcessing
{
public:
    ToRgb() : cProcessing(nullptr) {}
    // count is in pixels, not bytes: each step takes 4 source samples and writes 3. A cyan of 55
    // becomes a red of 200.
    void Do(const void* source, void* destination, int count) const override
    {
        const auto* s = static_cast<const unsigned char*>(source);
        auto* d = static_cast<unsigned char*>(destination);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                d[3 * i + c] = static_cast<unsigned char>(255 - s[4 * i + c]);
    }
};

// Undoes ToRgb for the three colour samples, since 255 - (255 - C) is C, but RGB has no place for
// black, so a pixel that passes through both converters comes back with black 0. That loss exposes
// an unmarked pixel that was written back by mistake.
class FromRgb : public CMM::cProcessing
{
public:
    FromRgb() : cProcessing(nullptr) {}
    void Do(const void* source, void* destination, int count) const override
    {
        const auto* s = static_cast<const unsigned char*>(source);
        auto* d = static_cast<unsigned char*>(destination);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c)
                d[4 * i + c] = static_cast<unsigned char>(255 - s[3 * i + c]);
            d[4 * i + 3] = 0;
        }
    }
};

ChannelSet cmyk()
{
    return ChannelSet(4, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack);
}

TEST(WorkBufferAccess, ConvertedPlaneReadsAndWritesOnlyChangedPixels)
{
    PixelPlane plane(cmyk(), ChannelTypeUInt8, SizeT<int>(70, 66));
    const PixelFormat f(cmyk(), ChannelTypeUInt8);
    std::vector<unsigned char> px(70 * 66 * 4);
    // Steps of 7 modulo 256 repeat only after 256 samples, or 64 pixels, so a read shifted by a
    // few pixels or by one row meets different values.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>((i * 7) % 256);
    setData(plane, plane.bounds(), px.data(), 70 * 4, f);

    const WorkBufferAccess access(plane, CMM::cProcessing::ptr_t(new ToRgb),
                                  CMM::cProcessing::ptr_t(new FromRgb));
    ASSERT_EQ(access.kind(), WorkBufferAccess::Converted);
    // Right and bottom are exclusive, so this is 70 wide and 63 high: buffer column c is plane
    // column c - 1, and buffer row r is plane row r + 3.
    const RectT<int> rect(-1, 3, 69, 66); // reaches left of the plane
    std::vector<unsigned char> buf(std::size_t(rect.width()) * rect.height() * 3, 1);
    access.read(plane, rect, buf);
    EXPECT_EQ(buf[0], 1);                           // outside the plane: untouched
    // i0 is 210 and px[840] is 5880 % 256 = 248, so the red read back must be 7, which the
    // prefilled 1 cannot imitate.
    const std::size_t i0 = std::size_t(3) * 70 + 0; // plane pixel (0, 3) at buffer column 1
    EXPECT_EQ(buf[3], 255 - px[4 * i0]);

    // One flag per pixel, against three samples per pixel in buf, hence the factor 3 in one index
    // below and not in the other.
    std::vector<unsigned char> changed(std::size_t(rect.width()) * rect.height(), 0);
    buf[3 * (10 * rect.width() + 11)] = 200; // plane pixel (10, 13)
    changed[10 * rect.width() + 11] = 1;
    access.writeChanged(plane, rect, buf, changed.data(), RectT<int>(0, 0, 70, 66));
    std::vector<unsigned char> after(px.size());
    getData(plane, plane.bounds(), after.data(), 70 * 4, f);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 70; ++x) {
            const std::size_t i = 4 * (std::size_t(y) * 70 + x);
            if (x == 10 && y == 13) {
                // Cyan was 160 and is now 255 - 200 = 55; black was 181 and is now 0, because the
                // pixel went through FromRgb.
                EXPECT_EQ(after[i], 55);
                EXPECT_EQ(after[i + 3], 0);
            } else {
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(after[i + c], px[i + c]) << x << "," << y;
            }
        }
}

// RGB 16-bit with alpha: the alpha channel is never written, untouched pixels keep their samples.
TEST(WorkBufferAccess, RgbWriteLeavesAlphaAndUnchangedPixels)
{
    const ChannelSet rgba(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
    PixelPlane plane(rgba, ChannelTypeUInt16, SizeT<int>(65, 65));
    const PixelFormat f(rgba, ChannelTypeUInt16);
    std::vector<std::uint16_t> px(65 * 65 * 4);
    // 131 is odd, so the products wrap at 65536 without repeating within these 16900 samples: each
    // stored value is unique, and a sample written to the wrong place cannot match by chance.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint16_t>(i * 131 + 3);
    // The row stride is in bytes: 65 pixels of four 2-byte samples.
    setData(plane, plane.bounds(), px.data(), 65 * 8, f);
    const WorkBufferAccess access(plane, nullptr, nullptr);
    ASSERT_EQ(access.kind(), WorkBufferAccess::Rgb);
    const RectT<int> rect(1, 1, 65, 65);
    // Every buffer pixel holds 9, not what the plane holds, so writing an unmarked one would show
    // up in the comparison below.
    std::vector<unsigned char> buf(64 * 64 * 3, 9);
    std::vector<unsigned char> changed(64 * 64, 0);
    changed[62 * 64 + 62] = 1; // plane pixel (63, 63), across the tile edge
    access.writeChanged(plane, rect, buf, changed.data(), rect);
    std::vector<std::uint16_t> after(px.size());
    getData(plane, plane.bounds(), after.data(), 65 * 8, f);
    for (std::size_t p = 0; p < 65 * 65; ++p)
        for (int c = 0; c < 4; ++c) {
            const bool written = p == 63 * 65 + 63 && c < 3;
            // An 8-bit level widens to 16 bits by a factor of 257, which takes 255 to exactly
            // 65535; 9 becomes 2313. The condition c < 3 keeps alpha at its original sample.
            ASSERT_EQ(after[4 * p + c], written ? 9 * 257 : px[4 * p + c]) << p << " " << c;
        }
}

// CMYK 8-bit with the registry's default profile: the fill goes through the
// colour bridge's converters, and the pixels it did not write keep their samples.
TEST(WorkBufferAccess, CmykPlaneFillsThroughConverters)
{
    LarkfenEngineData filter;
    const int w = 80, h = 70;
    filter.workPlane = PixelPlane(cmyk(), ChannelTypeUInt8, SizeT<int>(w, h));
    const PixelFormat f(cmyk(), ChannelTypeUInt8);
    std::vector<unsigned char> px(std::size_t(w) * h * 4);
    // A checkerboard of cells 5 wide and 7 high, with an offset per channel and a ripple of 0 to
    // 8. The largest value is 160 + 39 + 8 = 207, so nothing wraps in the cast.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                px[4 * (std::size_t(y) * w + x) + c] =
                    static_cast<unsigned char>(((x / 5 + y / 7) % 2 ? 40 : 160) + 13 * c + (x * 3 + y) % 9);
    setData(filter.workPlane, filter.workPlane.bounds(), px.data(), unsigned(w * 4), f);
    filter.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
    // The value painted into the stroke map has to equal the label handed to LarkfenCore below, as
    // it is what ties the hole to the call.
    const unsigned char four = 4;
    const RectT<int> hole(30, 30, 42, 40);
    filter.strokeMap.fillRect(hole, &four);
    CMM::cProcessing::ptr_t forward, backward;
    // These converters are not passed on to LarkfenCore; fetching them here makes a plane without
    // a conversion fail at this point rather than inside the fill.
    ASSERT_TRUE(workConverters(filter.workPlane, forward, backward));
    ASSERT_TRUE(forward && backward);
    ProgressData progress;
    RandomSource random(1);
    ASSERT_TRUE(LarkfenCore(&filter, 4, RectT<int>(0, 0, w, h), &progress, random));
    std::vector<unsigned char> after(px.size());
    getData(filter.workPlane, filter.workPlane.bounds(), after.data(), unsigned(w * 4), f);
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = 4 * (std::size_t(y) * w + x);
            // All four samples are compared, so a pixel that lost only its black counts as changed
            // too.
            const bool same = std::equal(&after[i], &after[i] + 4, &px[i]);
            if (!same) ++(hole.contains(x, y) ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 0);
    // The hole has 12 * 10 = 120 pixels, so fewer than 240 of the 5480 pixels around it may
    // differ. Some change there is tolerated, but a write-back of the whole plane is not.
    EXPECT_LT(changedOutside, hole.width() * hole.height() * 2);
    std::vector<unsigned char> map(std::size_t(w) * h);
    getData(filter.strokeMap, filter.strokeMap.bounds(), map.data(), unsigned(w));
    // The fill must also have relabelled its marks: no pixel of the map may still carry 4.
    for (unsigned char m : map)
        EXPECT_NE(m, 4);
}

} // namespace
