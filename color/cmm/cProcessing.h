// A converter of packed pixels between two layouts through a colour transform.
// It drives the transform without owning it: whoever creates the converter
// keeps the transform alive while the converter is used.
#pragma once

#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

namespace Qorva {
namespace CMM {

class cXForm;

class cProcessing : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cProcessing>;

    explicit cProcessing(const cXForm* xform) : m_xform(xform) {}
    ~cProcessing() override;

    // Converts `count` pixels, packed without gaps, from the transform's input
    // layout at `source` to its output layout at `destination`.
    virtual void Do(const void* source, void* destination, int count) const = 0;

    const cXForm* XForm() const { return m_xform; }

    // Row adapters: one pixel between samples in memory and 16-bit working
    // words, over a sample type, a direction policy and a layout key
    // (Int2Type). Each converter family specialises it for its own policies.
    template <class Sample, class Conv, class Layout> struct tAdapter;

protected:
    const cXForm* m_xform;
};

} // namespace CMM
} // namespace Qorva
