// The temporary buffer heap: four slots, buffers kept after unlock for reuse
// and freed at program exit.
#include "DataView/GPU/OGL/TmpBufferHeap.h"

#include <QtGlobal>

#include <memory>

namespace Qorva {
namespace GPU {

namespace {

struct sSlot
{
    unsigned int size = 0;
    std::unique_ptr<unsigned char[]> buffer;
    bool locked = false;
};

constexpr int kSlots = 4;

// GUI thread only; the function-local static makes its creation safe.
sSlot* Slots()
{
    static sSlot slots[kSlots];
    return slots;
}

} // namespace

unsigned char* LockTmpBuffer(unsigned int bytes)
{
    sSlot* slots = Slots();
    sSlot* chosen = nullptr;
    for (int i = 0; i < kSlots; ++i) {
        sSlot& slot = slots[i];
        if (slot.locked) continue;
        if (slot.buffer && slot.size >= bytes) {
            slot.locked = true;
            return slot.buffer.get();
        }
        if (!slot.buffer) {
            chosen = &slot;
            break;
        }
        if (!chosen || slot.size < chosen->size) chosen = &slot;
    }
    if (!chosen) qFatal("Heap is full\n");
    if (chosen->buffer) {
        sSlot* empty = nullptr;
        for (int i = 0; i < kSlots && !empty; ++i)
            if (!slots[i].buffer) empty = &slots[i];
        if (empty) {
            // Too small here, kept for a later smaller request.
            empty->buffer = std::move(chosen->buffer);
            empty->size = chosen->size;
            empty->locked = false;
        } else {
            chosen->buffer.reset();
        }
    }
    chosen->buffer.reset(new unsigned char[bytes ? bytes : 1]);
    chosen->size = bytes;
    chosen->locked = true;
    return chosen->buffer.get();
}

void UnlockTmpBuffer(const void* buffer)
{
    sSlot* slots = Slots();
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].buffer && slots[i].buffer.get() == buffer) {
            slots[i].locked = false;
            return;
        }
    }
    qFatal("Invalid heap pointer\n");
}

} // namespace GPU
} // namespace Qorva
