// The interface of every per-element processor: an object that computes result
// elements from the elements of one to five inputs for one fixed combination
// of sample types, and that can tell the tile-walking drivers when a piece over
// monotone input tiles needs no element work at all. Processors know nothing
// of channels, tiles or regions; the drivers in DataProcessing.h run them.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"

namespace Qorva {
namespace DataStorage {

// Buffers handed to MonotoneHint and Do hold elements of one sample type each,
// laid out as in a tile: row i of a block starts 64 elements after row i - 1.
// A block a full tile row wide arrives as one run of 64 x rows elements.
//
// Hint answers: -2 leave the result piece unchanged; -1 the piece is one value
// (the driver computes it with Do on one element and fills); k in 1..N the
// piece equals input k converted to the result type; 0 compute with Do.
//
// A processor may record in a mutable field during MonotoneHint which path the
// following Do takes; the driver calls Do next with nothing in between, and Do
// puts the field back to the general path. So one object serves one driver
// call at a time.
class BaseDataProcessing : public RefCounted<MultiThreadedLocks>
{
public:
    BaseDataProcessing() = default;
    ~BaseDataProcessing() override;

    virtual void SetMasterCoeff(float c);
    // The ChannelType code required at a position: 0 the result, 1..N the
    // inputs; 0 for any other index.
    virtual int ArgumentType(int index) const = 0;
    // True asks the driver to consult MonotoneHint for every piece, even when
    // no input tile is monotone.
    virtual bool ForceMonotoneHint() const;

    virtual int MonotoneHint(const void* m1) const;
    virtual int MonotoneHint(const void* m1, const void* m2) const;
    virtual int MonotoneHint(const void* m1, const void* m2, const void* m3) const;
    virtual int MonotoneHint(const void* m1, const void* m2, const void* m3, const void* m4) const;
    virtual int MonotoneHint(const void* m1, const void* m2, const void* m3, const void* m4,
                             const void* m5) const;

    virtual void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const;
    virtual void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const;
    virtual void Do(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>& size,
                    int tileIndex) const;
    virtual void Do(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                    const SizeT<int>& size, int tileIndex) const;
    virtual void Do(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                    const SizeT<int>& size, int tileIndex) const;

    // Whether the multi-channel entry of the four-input driver may hand this
    // processor several colour channels of a piece at once (DoChannels); the
    // driver runs a processor that answers false channel by channel.
    virtual bool SupportsChannels() const;
    // The four-input Do over count colour channels of one piece: dst[c] from
    // s1[c], the shared s2, s3[c] and the shared s4, so that what depends on
    // s2 and s4 alone is computed once per element. The driver calls it right
    // after a MonotoneHint that answered 0 for one of these channels, and only
    // with channels for which it answered 0 with the same s2 and s4: a
    // processor that supports channels records in MonotoneHint a path that
    // depends on those two alone.
    virtual void DoChannels(void* const* dst, const void* const* s1, const void* s2, const void* const* s3,
                            const void* s4, int count, const SizeT<int>& size, int tileIndex) const;

    // Opacity, strength or mixing factor of the operation; not validated here.
    float masterCoeff = 0.0f;
    // Set by the compositing for CMYK backdrops: the blend kernels that read it
    // work on the complements of the colour samples. No operation of the base
    // reads or changes it.
    bool invertColors = false;
};

} // namespace DataStorage
} // namespace Qorva
