// The development steps run in bands on threads: a banded demosaic equals
// demosaicing a window alone.
#include "formats/core/RowBands.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/tests/PlaneFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;

TEST(RowBands, BandedBayerDemosaicEqualsAWindowDemosaicedAlone)
{
    // Whatever the bands, a row depends only on the rows within five of it:
    // windows of one band each, starting on the pattern's period of eight
    // rows, give the rows of a tall plane across its band edges and in a
    // last band shorter than that reach.
    const int w = 37, h = 259;
    std::mt19937 rng(11);
    std::vector<unsigned short> noise(std::size_t(w) * h);
    for (unsigned short& n : noise)
        n = (unsigned short)(rng() % 60000);
    const QByteArray pattern("\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02", 16);
    auto colour = [](int x, int y) { return (x & 1) + (y & 1); };
    auto mosaicRows = [&](int first, int last) {
        PixelPlane plane(rgb(), ChannelTypeUInt16, SizeT<int>(w, last - first));
        std::vector<unsigned short> v(std::size_t(w) * (last - first) * 3, 0);
        for (int y = first; y < last; ++y)
            for (int x = 0; x < w; ++x)
                v[(std::size_t(y - first) * w + x) * 3 + std::size_t(colour(x, y))] =
                    noise[std::size_t(y) * w + x];
        writePixels(plane, rgb(), v);
        return plane;
    };

    PixelPlane whole = mosaicRows(0, h);
    ASSERT_GT(RowBands(h).count(), 1);
    CameraSensor::DeMosaic(whole, pattern, nullptr);
    const auto all = readPixels(whole, rgb());

    struct Window
    {
        int first, last, from, to; // plane rows of the window; rows compared
    };
    for (const Window& c : {Window{40, 96, 48, 88}, Window{104, 168, 112, 160}, Window{216, 259, 224, 259}}) {
        PixelPlane window = mosaicRows(c.first, c.last);
        CameraSensor::DeMosaic(window, pattern, nullptr);
        const auto part = readPixels(window, rgb());
        for (int y = c.from; y < c.to; ++y)
            for (int x = 0; x < w * 3; ++x)
                ASSERT_EQ(all[std::size_t(y) * w * 3 + x], part[std::size_t(y - c.first) * w * 3 + x])
                    << "row " << y << " element " << x;
    }
}
