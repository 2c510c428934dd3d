// Per-thread scratch buffers for the colour-converting transfers, and the
// moves of one run of elements between tile layout and interleaved pixels.
#pragma once

#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

class PixelFormat;

namespace Private {

// One pair per thread, freed with the thread. Both start at 65536 bytes and
// grow to the largest request; they never shrink.
struct cCMMBuffers
{
    cCMMBuffers();
    ~cCMMBuffers();
    cCMMBuffers(const cCMMBuffers&) = delete;
    cCMMBuffers& operator=(const cCMMBuffers&) = delete;

    unsigned long inputCapacity;
    unsigned long outputCapacity;
    unsigned char* inputBuffer;
    unsigned char* outputBuffer;
};

} // namespace Private

// The calling thread's buffer of at least size bytes; its first size bytes are
// zeroed when asked. Valid until the thread asks for a larger one or ends.
unsigned char* GetCMMInpBuf(unsigned long size, bool zero);
unsigned char* GetCMMOutBuf(unsigned long size, bool zero);

// Interleaves count elements, from element index of each cursor's tile, into
// count pixels of flat. The k-th cursor serves the k-th position that carries
// a channel; skipped slots are left alone. Formats whose common type is not
// -1, -2 or -3 move nothing.
void channels2Flat(void* flat, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int index,
                   int count);
// The reverse: count pixels of flat into the cursors' tiles.
void flat2Channels(DataChannel::TileReadWrite* cursors, const void* flat, const PixelFormat& format,
                   int index, int count);

} // namespace DataStorage
} // namespace Qorva
