// Pyramids with known content and the profiles the cache and grid tests use.
#pragma once

#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"
#include "color/xform/cProfile.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Qorva {
namespace GPU {
namespace Test {

using DataStorage::ChannelSet;
using DataStorage::DataPyramid;
using DataStorage::PixelFormat;

inline CMM::cProfile::ptr_t LoadProfile(const QString& path)
{
    CMM::cProfile::ptr_t profile(new CMM::cProfile);
    return profile->Load(path) ? profile : CMM::cProfile::ptr_t();
}

// A display profile other than sRGB, from Debian's colour profiles.
inline CMM::cProfile::ptr_t AdobeProfile()
{
    return LoadProfile(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
}

// Sample value of channel slot k at (x, y), in the type's full range.
using SampleFn = std::function<double(int k, int x, int y)>;

// Writes the samples (0..1 scaled to the type) through an interleaved buffer.
inline void FillPyramid(DataPyramid& pyramid, const PixelFormat& format, const RectT<int>& rect,
                        const SampleFn& f)
{
    const int w = rect.width(), h = rect.height();
    std::vector<unsigned char> buffer(size_t(w) * size_t(h) * size_t(format.pixelSize));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < format.count; ++k) {
                unsigned char* p = &buffer[(size_t(y) * size_t(w) + size_t(x)) * size_t(format.pixelSize) +
                                           size_t(format.offsets[k])];
                const double v = f(k, rect.left + x, rect.top + y);
                if (format.descriptors[k].type == DataStorage::ChannelTypeUInt8) {
                    *p = static_cast<unsigned char>(v * 255.0 + 0.5);
                } else {
                    const std::uint16_t s = static_cast<std::uint16_t>(v * 65535.0 + 0.5);
                    std::memcpy(p, &s, 2);
                }
            }
    DataStorage::setData(pyramid, rect, buffer.data(), unsigned(w * format.pixelSize), format);
}

inline std::unique_ptr<DataPyramid> MakePyramid(const ChannelSet& channels, int type, const SizeT<int>& size,
                                                const CMM::cProfile::ptr_t& profile, const SampleFn& f)
{
    std::unique_ptr<DataPyramid> pyramid(new DataPyramid(channels, type, size, profile));
    FillPyramid(*pyramid, PixelFormat(channels, DataStorage::ChannelType(type)),
                RectT<int>(0, 0, size.width, size.height), f);
    pyramid->NotifyChanges();
    return pyramid;
}

// A smooth, everywhere-different pattern.
inline double Pattern(int k, int x, int y)
{
    return double((x * 7 + y * 13 + k * 61) % 251) / 250.0;
}

} // namespace Test
} // namespace GPU
} // namespace Qorva
