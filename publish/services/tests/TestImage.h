// A small noisy RGB pyramid for the publishers to encode.
#pragma once

#include "color/planes/DataPyramid.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QImage>

#include <random>
#include <vector>

namespace PublishTest {

inline Qorva::DataStorage::DataPyramid noisyImage(int w, int h)
{
    using namespace Qorva::DataStorage;
    DataPyramid pyramid(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8,
                        Qorva::Detail::SizeT<int>(w, h));
    PyramidLevel& level = pyramid.level(0);
    std::mt19937 rng(7);
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue}) {
        DataChannel* channel = level.channelWriteOnly(level.bounds(), id);
        // Smooth ramps with a little noise: a JPEG of quality 90 keeps them close.
        std::vector<unsigned char> data(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data[size_t(y) * w + x] =
                    static_cast<unsigned char>((x * 3 + y * 2 + id * 40 + int(rng() % 5)) & 0xff);
        setData(*channel, level.bounds(), data.data(), unsigned(w));
        level.InvalidateData(level.bounds(), id);
    }
    return pyramid;
}

// The red samples of the pyramid's base level.
inline std::vector<unsigned char> redSamples(const Qorva::DataStorage::DataPyramid& pyramid)
{
    using namespace Qorva::DataStorage;
    const PyramidLevel& level = pyramid.level(0);
    std::vector<unsigned char> red(size_t(level.width()) * level.height());
    getData(*level.channelReadOnly(level.bounds(), ChannelRed), level.bounds(), red.data(),
            unsigned(level.width()));
    return red;
}

} // namespace PublishTest
