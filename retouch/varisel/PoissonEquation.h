// One level of the tiled Poisson solver: which cells are known, the level's
// values (data, then solution or correction) and the free part of its
// equation, as three tiled channels of one size.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

// The channel type code of the solver's sample type T.
template <class T> struct PoissonSampleType;
template <> struct PoissonSampleType<float>
{
    static constexpr int code = ChannelTypeFloat;
};

// Copies share the three channels' tiles copy-on-write.
template <class T> class PoissonEquation
{
public:
    PoissonEquation() = default;
    // Every cell unknown (mask 0), values and free part 0.
    explicit PoissonEquation(const SizeT<int>& size)
        : mask(size, ChannelTypeUInt8), values(size, PoissonSampleType<T>::code),
          freePart(size, PoissonSampleType<T>::code)
    {
    }

    SizeT<int> size() const { return values.size(); }
    RectT<int> bounds() const { return values.bounds(); }

    // 8-bit: 1 a known cell, 0 an unknown one.
    DataChannel mask;
    DataChannel values;
    DataChannel freePart;
};

} // namespace DataStorage
} // namespace Qorva
