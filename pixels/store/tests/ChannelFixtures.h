// Test helpers: tiled channels made from and read back into flat arrays.
#pragma once

#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace Testing {

// Counts the steps and keeps the estimate seen inside the operation's own
// range, which closing the range replaces by the outer one.
struct CountingProgress : ProgressData
{
    int counted = 0;
    int lastEstimate = 0;
    void incStep() override
    {
        ++counted;
        lastEstimate = estimate;
        ProgressData::incStep();
    }
    void addStep(int n) override
    {
        counted += n;
        lastEstimate = estimate;
        ProgressData::addStep(n);
    }
};

// Row-major 8-bit noise, the same for the same seed.
inline std::vector<std::uint8_t> noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(size_t(w) * h);
    for (auto& e : v)
        e = std::uint8_t(rng() % 256);
    return v;
}

// Writes a row-major array of T into a channel of the given type; tiles whose
// elements are all equal end up as shared constant tiles.
template <class T> void fillChannel(DataChannel& channel, const std::vector<T>& values)
{
    const int w = channel.width(), h = channel.height();
    for (int tile = 0; tile < channel.tileCount(); ++tile) {
        const RectT<int> r = channel.tileRect(tile) & channel.bounds();
        bool uniform = true;
        for (int y = r.top; y < r.bottom && uniform; ++y)
            for (int x = r.left; x < r.right && uniform; ++x)
                uniform = std::memcmp(&values[size_t(y) * w + x], &values[size_t(r.top) * w + r.left],
                                      sizeof(T)) == 0;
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

template <class T> std::vector<T> readChannel(const DataChannel& channel)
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
template <class T> bool tileIsConstant(const DataChannel& channel, int tile, T v)
{
    if (!channel.isTileMonotone(tile)) return false;
    T value{};
    channel.getTileMonotoneValue(tile, &value);
    return value == v;
}

} // namespace Testing
} // namespace DataStorage
} // namespace Qorva
