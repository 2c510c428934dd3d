// Test helpers: tiled channels made from and read back into flat arrays.
#pragma once

#include "pixels/DataChannel.h"

#include <cstring>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace Testing {

// Writes a row-major array of T into a channel of the given type; tiles whose
// elements are all equal end up as shared constant tiles.
template <class T>
void fillChannel(DataChannel& channel, const std::vector<T>& values)
{
    const int w = channel.width(), h = channel.height();
    for (int tile = 0; tile < channel.tileCount(); ++tile) {
        const RectT<int> r = channel.tileRect(tile) & channel.bounds();
        bool uniform = true;
        for (int y = r.top; y < r.bottom && uniform; ++y)
            for (int x = r.left; x < r.right && uniform; ++x)
                uniform = std::memcmp(&values[size_t(y) * w + x], &values[size_t(r.top) * w + r.left], sizeof(T)) == 0;
        if (uniform) {
            channel.tileFill(tile, &values[size_t(r.top) * w + r.left]);
            continue;
        }
        DataChannel::TileReadWrite writer(&channel, tile, DataChannel::TileReadWrite::EagerMonotone);
        T* data = reinterpret_cast<T*>(writer.data());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                data[(y & 63) * 64 + (x & 63)] = values[size_t(y) * w + x];
    }
    (void)h;
}

template <class T>
std::vector<T> readChannel(const DataChannel& channel)
{
    const int w = channel.width(), h = channel.height();
    std::vector<T> out(size_t(w) * h);
    for (int tile = 0; tile < channel.tileCount(); ++tile) {
        const RectT<int> r = channel.tileRect(tile) & channel.bounds();
        DataChannel::TileReadOnly reader(&channel, tile);
        const T* data = reinterpret_cast<const T*>(reader.data());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out[size_t(y) * w + x] = data[(y & 63) * 64 + (x & 63)];
    }
    return out;
}

// Whether tile i is a constant tile of value v.
template <class T>
bool tileIsConstant(const DataChannel& channel, int tile, T v)
{
    if (!channel.isTileMonotone(tile))
        return false;
    T value{};
    channel.getTileMonotoneValue(tile, &value);
    return value == v;
}

} // namespace Testing
} // namespace DataStorage
} // namespace Qorva
