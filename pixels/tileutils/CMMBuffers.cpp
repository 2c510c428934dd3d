// Per-thread scratch buffers in a QThreadStorage, and the element moves
// between tiles and interleaved pixels.
#include "pixels/tileutils/CMMBuffers.h"

#include "pixels/convert/SplitSamples8.h"
#include "pixels/core/PixelFormat.h"

#include <QThreadStorage>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

namespace Private {

namespace {
// Gives each thread two reusable scratch buffers and moves runs of elements between separate
// channel tiles and interleaved pixels. GetCMMInpBuf and GetCMMOutBuf fetch the thread's pair and
// pass one buffer of it through grow, so the two are enlarged independently. channels2Flat and
// flat2Channels are the two directions of the template interleave, chosen by ToFlat. It first
// tries interleaveDense, which takes packed pixels of three or four channels in a single pass, and
// otherwise moves one channel at a time with moveRun.
constexpr unsigned long InitialCapacity = 65536;
}

cCMMBuffers::cCMMBuffers()
    : inputCapacity(InitialCapacity), outputCapacity(InitialCapacity),
      inputBuffer(new unsigned char[InitialCapacity]), outputBuffer(new unsigned char[InitialCapacity])
{
}

cCMMBuffers::~cCMMBuffers()
{
    delete[] inputBuffer;
    delete[] outputBuffer;
}

} // namespace Private

namespace {

QThreadStorage<Private::cCMMBuffers*> _CMMBuffers_;

Private::cCMMBuffers& threadBuffers()
{
    // The storage holds a pointer that is null until set, so the thread's first call creates the
    // pair; QThreadStorage then owns it and deletes it.
    if (!_CMMBuffers_.hasLocalData()) _CMMBuffers_.setLocalData(new Private::cCMMBuffers);
    return *_CMMBuffers_.localData();
}

// Replaces the buffer only when size exceeds capacity, and then with exactly size bytes: after a
// request for 100000 a later one for 70000 reuses the block. New memory is uninitialised unless
// zero is set.
unsigned char* grow(unsigned char*& buffer, unsigned long& capacity, unsigned long size, bool zero)
{
    if (size > capacity) {
        // The old content is not kept: callers fill the buffer anew.
        unsigned char* fresh = new unsigned char[size];
        // Freed only after the new allocation succeeded; if new throws, buffer and capacity still
        // describe a valid block.
        delete[] buffer;
        buffer = fresh;
        capacity = size;
    }
    if (zero) std::memset(buffer, 0, size);
    return buffer;
}

// offset and pixelSize count bytes, index counts elements. For 16-bit elements with offset 2,
// pixelSize 8 and index 5, the tile is used from byte 10 on and the flat side at bytes 2, 10, 18
// and so on.
template <class T, bool ToFlat>
void moveRun(unsigned char* flat, unsigned char* tile, int offset, int pixelSize, int index, int count)
{
    T* t = reinterpret_cast<T*>(tile) + index;
    unsigned char* f = flat + offset;
    for (int i = 0; i < count; ++i, f += pixelSize) {
        if constexpr (ToFlat)
            std::memcpy(f, &t[i], sizeof(T));
        else
            std::memcpy(&t[i], f, sizeof(T));
    }
}

// All N positions of a pixel at once, for pixels of N elements of one type
// that follow each other without gaps: with the stride known the loop
// becomes shuffles of whole vectors instead of N strided passes.
template <class T, int N, bool ToFlat>
void moveDense(unsigned char* flat, unsigned char* const* tiles, int index, int count)
{
    // The flat buffer may sit at any address: it is reached by memcpy, which
    // compiles to plain moves.
    T* t0 = reinterpret_cast<T*>(tiles[0]) + index;
    T* t1 = reinterpret_cast<T*>(tiles[1]) + index;
    T* t2 = reinterpret_cast<T*>(tiles[2]) + index;
    // The caller fills tiles[3] only for four channels, so with N == 3 it must not be read.
    T* t3 = N == 4 ? reinterpret_cast<T*>(tiles[3]) + index : nullptr;
    unsigned char* f = flat;
    for (int i = 0; i < count; ++i, f += N * sizeof(T)) {
        if constexpr (ToFlat) {
            std::memcpy(f, t0 + i, sizeof(T));
            std::memcpy(f + sizeof(T), t1 + i, sizeof(T));
            std::memcpy(f + 2 * sizeof(T), t2 + i, sizeof(T));
            if constexpr (N == 4) std::memcpy(f + 3 * sizeof(T), t3 + i, sizeof(T));
        } else {
            std::memcpy(t0 + i, f, sizeof(T));
            std::memcpy(t1 + i, f + sizeof(T), sizeof(T));
            std::memcpy(t2 + i, f + 2 * sizeof(T), sizeof(T));
            if constexpr (N == 4) std::memcpy(t3 + i, f + 3 * sizeof(T), sizeof(T));
        }
    }
}

// Returns false before any element has moved, which lets interleave fall back for the whole run.
// Offsets must rise in position order: 8-bit elements at offsets 2, 1, 0, 3 fail at j = 0 because
// 2 is not 0.
template <class T, bool ToFlat, class Cursor>
bool interleaveDense(unsigned char* flat, const Cursor* cursors, const PixelFormat& format, int index,
                     int count)
{
    const int n = format.count;
    if ((n != 3 && n != 4) || format.pixelSize != n * int(sizeof(T))) return false;
    unsigned char* tiles[4];
    for (int j = 0; j < n; ++j) {
        if (format.descriptors[j].channel == ChannelNone || format.offsets[j] != j * int(sizeof(T)))
            return false;
        // Cursor j serves position j only because a skipped position would already have ended the
        // attempt.
        tiles[j] = const_cast<unsigned char*>(cursors[j].data());
        if (!tiles[j]) return false;
    }
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        for (int j = 0; j < n; ++j)
            tiles[j] += index;
        if constexpr (ToFlat)
            joinSamples8(tiles, flat, n, count);
        else
            splitSamples8(flat, tiles, n, count);
    } else if (n == 3) {
        moveDense<T, 3, ToFlat>(flat, tiles, index, count);
    } else {
        moveDense<T, 4, ToFlat>(flat, tiles, index, count);
    }
    return true;
}

template <bool ToFlat, class Cursor>
void interleave(unsigned char* flat, const Cursor* cursors, const PixelFormat& format, int index, int count)
{
    const int type = format.commonType;
    // The float cases below catch whatever is neither 8 nor 16 bits wide, so other types must
    // leave here.
    if (type != ChannelTypeUInt8 && type != ChannelTypeUInt16 && type != ChannelTypeFloat) return;
    const bool dense = type == ChannelTypeUInt8
                           ? interleaveDense<std::uint8_t, ToFlat>(flat, cursors, format, index, count)
                       : type == ChannelTypeUInt16
                           ? interleaveDense<std::uint16_t, ToFlat>(flat, cursors, format, index, count)
                           : interleaveDense<float, ToFlat>(flat, cursors, format, index, count);
    if (dense) return;
    int k = 0;
    for (int j = 0; j < format.count; ++j) {
        if (format.descriptors[j].channel == ChannelNone) continue;
        // k advances only on positions with a channel, and before the null test, so an absent tile
        // still uses up its cursor. With position 2 of four skipped, position 3 takes cursor 2.
        unsigned char* tile = const_cast<unsigned char*>(cursors[k++].data());
        // With ToFlat the bytes of this position keep whatever flat held before.
        if (!tile) continue;
        switch (type) {
        case ChannelTypeUInt8:
            moveRun<std::uint8_t, ToFlat>(flat, tile, format.offsets[j], format.pixelSize, index, count);
            break;
        case ChannelTypeUInt16:
            moveRun<std::uint16_t, ToFlat>(flat, tile, format.offsets[j], format.pixelSize, index, count);
            break;
        default:
            moveRun<float, ToFlat>(flat, tile, format.offsets[j], format.pixelSize, index, count);
            break;
        }
    }
}

} // namespace

unsigned char* GetCMMInpBuf(unsigned long size, bool zero)
{
    Private::cCMMBuffers& b = threadBuffers();
    return grow(b.inputBuffer, b.inputCapacity, size, zero);
}

unsigned char* GetCMMOutBuf(unsigned long size, bool zero)
{
    Private::cCMMBuffers& b = threadBuffers();
    return grow(b.outputBuffer, b.outputCapacity, size, zero);
}

void channels2Flat(void* flat, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int index,
                   int count)
{
    interleave<true>(static_cast<unsigned char*>(flat), cursors, format, index, count);
}

void flat2Channels(DataChannel::TileReadWrite* cursors, const void* flat, const PixelFormat& format,
                   int index, int count)
{
    interleave<false>(const_cast<unsigned char*>(static_cast<const unsigned char*>(flat)), cursors, format,
                      index, count);
}

} // namespace DataStorage
} // namespace Qorva
