// Compositing over white for formats that keep no transparency: every
// channel but the alpha is blended towards white by the alpha, tile by tile,
// and the alpha channel is dropped.
#include "formats/core/FileFormatBase.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using DataStorage::DataChannel;

template <class T> constexpr T fullOpacity()
{
    if constexpr (std::is_floating_point<T>::value)
        return T(1);
    else
        return T(~T(0));
}

template <class T> inline T overWhite(T c, T a)
{
    if constexpr (std::is_floating_point<T>::value) {
        return (T(1) - a) + a * c;
    } else {
        using Wide = uint32_t;
        const Wide full = fullOpacity<T>();
        return T(Wide(c) * Wide(a) / full + (full - Wide(a)));
    }
}

template <class T> void uniteTiles(DataChannel& alpha, const std::vector<DataChannel*>& targets)
{
    constexpr int tilePixels = DataChannel::TileSide * DataChannel::TileSide;
    const T opaque = fullOpacity<T>();
    for (int i = 0; i < alpha.tileCount(); ++i) {
        // Uniform opaque tiles, the bulk of most images, are never read.
        T uniform{};
        if (alpha.isTileMonotone(i)) {
            alpha.getTileMonotoneValue(i, &uniform);
            if (uniform == opaque) continue;
        }
        DataChannel::TileReadOnly alphaTile(&alpha, i);
        const T* a = reinterpret_cast<const T*>(alphaTile.data());
        for (DataChannel* target : targets) {
            DataChannel::TileReadWrite tile(target, i);
            T* c = reinterpret_cast<T*>(tile.prepareForWrite());
            if constexpr (std::is_floating_point<T>::value) {
                // Opaque float pixels are left exactly as they are (the
                // formula would turn -0 into +0).
                for (int k = 0; k < tilePixels; ++k) {
                    if (a[k] != opaque) c[k] = overWhite<T>(c[k], a[k]);
                }
            } else {
                // The integer formula keeps opaque pixels unchanged by
                // itself; without a branch the loop vectorises.
                for (int k = 0; k < tilePixels; ++k)
                    c[k] = overWhite<T>(c[k], a[k]);
            }
        }
    }
}

} // namespace

void FileFormatBase::UniteWithWhite(PixelPlane& plane)
{
    const int type = plane.colorChannelType();
    DataChannel* alpha = plane.hasChannel(DataStorage::ChannelAlpha)
                             ? plane.channelReadWrite(DataStorage::ChannelAlpha)
                             : nullptr;
    if (alpha && alpha->type() == type) {
        std::vector<DataChannel*> targets;
        for (int id = DataStorage::ChannelGray; id <= DataStorage::ChannelExtra; ++id) {
            if (id == DataStorage::ChannelAlpha || !plane.hasChannel(id) || plane.channelType(id) != type)
                continue;
            targets.push_back(plane.channelReadWrite(id));
        }
        switch (type) {
        case DataStorage::ChannelTypeUInt8:
            uniteTiles<uint8_t>(*alpha, targets);
            break;
        case DataStorage::ChannelTypeUInt16:
            uniteTiles<uint16_t>(*alpha, targets);
            break;
        case DataStorage::ChannelTypeFloat:
            uniteTiles<float>(*alpha, targets);
            break;
        case DataStorage::ChannelTypeDouble:
            uniteTiles<double>(*alpha, targets);
            break;
        default:
            break;
        }
    }
    if (alpha) plane.dropChannel(DataStorage::ChannelAlpha);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
