// Per-thread scratch buffers in a QThreadStorage, and the element moves
// between tiles and interleaved pixels.
#include "pixels/tileutils/CMMBuffers.h"

#include "pixels/core/PixelFormat.h"

#include <QThreadStorage>

#include <cstdint>
#include <cstring>

namespace Qorva {
namespace DataStorage {

namespace Private {

namespace {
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
    if (!_CMMBuffers_.hasLocalData()) _CMMBuffers_.setLocalData(new Private::cCMMBuffers);
    return *_CMMBuffers_.localData();
}

unsigned char* grow(unsigned char*& buffer, unsigned long& capacity, unsigned long size, bool zero)
{
    if (size > capacity) {
        // The old content is not kept: callers fill the buffer anew.
        unsigned char* fresh = new unsigned char[size];
        delete[] buffer;
        buffer = fresh;
        capacity = size;
    }
    if (zero) std::memset(buffer, 0, size);
    return buffer;
}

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

template <bool ToFlat, class Cursor>
void interleave(unsigned char* flat, const Cursor* cursors, const PixelFormat& format, int index, int count)
{
    const int type = format.commonType;
    if (type != ChannelTypeUInt8 && type != ChannelTypeUInt16 && type != ChannelTypeFloat) return;
    int k = 0;
    for (int j = 0; j < format.count; ++j) {
        if (format.descriptors[j].channel == ChannelNone) continue;
        unsigned char* tile = const_cast<unsigned char*>(cursors[k++].data());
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
