// Gray planes to and from work buffers: the conversions of every sample type
// (saturating float), buffers laid out for rectangles reaching outside the
// plane, and writes confined to their rectangle, across tile edges.
#include "retouch/engine/GrayWorkBuffer.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

// Checks getGray, which spreads a gray plane's samples over three equal bytes per pixel, and
// setGray, which writes such a buffer back. grayPlane fills a plane through setData and sampleAt
// reads single samples through getData, so each direction is tested without relying on the other.
// typeOf ties the C++ sample type to the channel type, keeping plane, format and row stride in
// agreement; a type without a specialization cannot be used.
template <class T> constexpr int typeOf();
template <> constexpr int typeOf<std::uint8_t>()
{
    return ChannelTypeUInt8;
}
template <> constexpr int typeOf<std::uint16_t>()
{
    return ChannelTypeUInt16;
}
template <> constexpr int typeOf<float>()
{
    return ChannelTypeFloat;
}

template <class T> PixelPlane grayPlane(int w, int h, const std::vector<T>& values)
{
    PixelPlane plane(ChannelSet(1, ChannelGray), typeOf<T>(), SizeT<int>(w, h));
    const PixelFormat format(ChannelSet(1, ChannelGray), ChannelType(typeOf<T>()));
    // The stride is in bytes, and values must hold w * h samples row by row: setData gets only a
    // pointer and cannot check the length.
    setData(plane, plane.bounds(), values.data(), unsigned(w * sizeof(T)), format);
    return plane;
}

template <class T> T sampleAt(const PixelPlane& plane, int x, int y)
{
    T v{};
    getData(plane, RectT<int>(x, y, x + 1, y + 1), &v, sizeof(T),
            PixelFormat(ChannelSet(1, ChannelGray), ChannelType(typeOf<T>())));
    return v;
}

TEST(GrayWorkBuffer, SixteenBitAndFloatConversions)
{
    // 256 tells the conversion apart from its neighbours: division by 257 with truncation gives 0,
    // while rounding or a shift by 8 would give 1.
    const std::vector<std::uint16_t> words = {65535, 257, 256, 0};
    const PixelPlane p16 = grayPlane<std::uint16_t>(4, 1, words);
    // The filler 7 occurs in no expected result, so a byte left unwritten shows.
    std::vector<unsigned char> buf(12, 7);
    getGray(p16, RectT<int>(0, 0, 4, 1), buf);
    EXPECT_EQ(buf, (std::vector<unsigned char>{255, 255, 255, 1, 1, 1, 0, 0, 0, 0, 0, 0}));

    // Out-of-range floats saturate instead of wrapping.
    const std::vector<float> floats = {0.5f, 1.0f, 1.5f, -0.25f};
    const PixelPlane pf = grayPlane<float>(4, 1, floats);
    getGray(pf, RectT<int>(0, 0, 4, 1), buf);
    EXPECT_EQ(buf, (std::vector<unsigned char>{128, 128, 128, 255, 255, 255, 255, 255, 255, 0, 0, 0}));
}

TEST(GrayWorkBuffer, SetGrayWritesEachType)
{
    // Three different bytes show that only the first one counts: 200 * 257 = 51400 in 16 bits, 200
    // / 255 as float.
    std::vector<unsigned char> buf = {200, 1, 2};
    PixelPlane p8 = grayPlane<std::uint8_t>(1, 1, {0});
    PixelPlane p16 = grayPlane<std::uint16_t>(1, 1, {0});
    PixelPlane pf = grayPlane<float>(1, 1, {0.0f});
    for (PixelPlane* p : {&p8, &p16, &pf})
        setGray(*p, RectT<int>(0, 0, 1, 1), buf, RectT<int>(0, 0, 1, 1));
    EXPECT_EQ(sampleAt<std::uint8_t>(p8, 0, 0), 200);
    EXPECT_EQ(sampleAt<std::uint16_t>(p16, 0, 0), 51400);
    EXPECT_EQ(sampleAt<float>(pf, 0, 0), 200.0f / 255.0f);
}

// 65 x 65 plane, value x + y; a buffer for (-3, -2, 62, 63) is filled where the
// plane is, at positions relative to the requested rectangle, and left as it was elsewhere.
TEST(GrayWorkBuffer, RectangleReachingOutsideKeepsOffsets)
{
    std::vector<std::uint8_t> v(65 * 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            v[std::size_t(y) * 65 + x] = static_cast<std::uint8_t>(x + y);
    const PixelPlane plane = grayPlane(65, 65, v);
    const RectT<int> rect(-3, -2, 62, 63);
    std::vector<unsigned char> buf(std::size_t(rect.width()) * rect.height() * 3, 9);
    getGray(plane, rect, buf);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            // Plane pixel (0, 0) lies in row 2, column 3 of the buffer, at byte 3 * (2 * 65 + 3) =
            // 399.
            const unsigned char* p = &buf[3 * (std::size_t(y - rect.top) * rect.width() + (x - rect.left))];
            // Left and top suffice, as the rectangle ends at 62 and 63, inside the plane.
            const int expected = (x < 0 || y < 0) ? 9 : x + y;
            ASSERT_EQ(p[0], expected) << x << "," << y;
            ASSERT_EQ(p[2], expected);
        }
}

// Writes only writeRect (crossing the tile edge at 64), from the buffer laid out for bufferRect.
TEST(GrayWorkBuffer, SetGrayConfinedToWriteRect)
{
    // 1000 is no multiple of 257, so no written sample can pass for an untouched one.
    PixelPlane plane = grayPlane(130, 70, std::vector<std::uint16_t>(130 * 70, 1000));
    const RectT<int> bufferRect(1, 1, 129, 69), writeRect(63, 60, 66, 66);
    std::vector<unsigned char> buf(std::size_t(bufferRect.width()) * bufferRect.height() * 3);
    // 251 does not divide the row width of 128, so a buffer read one row off gives other values.
    for (std::size_t i = 0; i < buf.size() / 3; ++i)
        buf[3 * i] = static_cast<unsigned char>(i % 251);
    setGray(plane, bufferRect, buf, writeRect);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x) {
            const std::uint16_t s = sampleAt<std::uint16_t>(plane, x, y);
            if (writeRect.contains(x, y)) {
                // Indices count from bufferRect's corner (1, 1), not writeRect's: (63, 60) gives
                // 59 * 128 + 62 = 7614, byte 84, sample 21588.
                const std::size_t i = std::size_t(y - 1) * bufferRect.width() + (x - 1);
                ASSERT_EQ(s, (i % 251) * 257) << x << "," << y;
            } else {
                ASSERT_EQ(s, 1000) << x << "," << y;
            }
        }
}

} // namespace
