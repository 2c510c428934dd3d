// Default behaviour of the processor interface.
#include "pixels/processing/BaseDataProcessing.h"

namespace Qorva {
namespace DataStorage {

// Virtual through RefCounted, so deleting by a base pointer destroys the derived processor.
BaseDataProcessing::~BaseDataProcessing() = default;

// Stores the float alone. A subclass that also holds a converted coefficient has to override this
// to keep the two in step.
void BaseDataProcessing::SetMasterCoeff(float c)
{
    masterCoeff = c;
}

bool BaseDataProcessing::ForceMonotoneHint() const
{
    return false;
}

// Without a processor's own rules only monotone inputs everywhere make a
// monotone result.
int BaseDataProcessing::MonotoneHint(const void* m1) const
{
    // A null pointer stands for an input that is not monotone here.
    return m1 ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* m1, const void* m2) const
{
    // With m1 set and m2 null the answer is 0 and the piece goes through Do. A subclass that can
    // decide from one input overrides this.
    return (m1 && m2) ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* m1, const void* m2, const void* m3) const
{
    return (m1 && m2 && m3) ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* m1, const void* m2, const void* m3, const void* m4) const
{
    return (m1 && m2 && m3 && m4) ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* m1, const void* m2, const void* m3, const void* m4,
                                     const void* m5) const
{
    return (m1 && m2 && m3 && m4 && m5) ? -1 : 0;
}

// A processor overrides the overload for its number of inputs. The others do nothing, so a call
// with the wrong number leaves dst unchanged and reports no error.
void BaseDataProcessing::Do(void*, const void*, const SizeT<int>&, int) const {}

void BaseDataProcessing::Do(void*, const void*, const void*, const SizeT<int>&, int) const {}

void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const SizeT<int>&, int) const {}

void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const void*, const SizeT<int>&,
                            int) const
{
}

void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const void*, const void*,
                            const SizeT<int>&, int) const
{
}

// Goes with the empty DoChannels below: a subclass that answers true must override both, or its
// pieces stay unwritten.
bool BaseDataProcessing::SupportsChannels() const
{
    return false;
}

void BaseDataProcessing::DoChannels(void* const*, const void* const*, const void*, const void* const*,
                                    const void*, int, const SizeT<int>&, int) const
{
}

} // namespace DataStorage
} // namespace Qorva
