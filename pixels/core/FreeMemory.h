// Giving the heap's free memory back to the system, for worker pools whose
// reads leave it scattered over the threads' heaps.
#pragma once

namespace Qorva {
namespace DataStorage {

// Returns the free pages of every heap of the process to the system. The C
// library keeps what a thread freed for that thread's next allocations, and
// gives back only what lies at a heap's top: after a pool's reads of large
// files most of what they allocated stays resident though nothing uses it.
// Costs a walk over the heaps' free lists: for the end of a batch of work,
// not for each piece of it. Does nothing where the library has no such call.
void returnFreeMemory();

} // namespace DataStorage
} // namespace Qorva
