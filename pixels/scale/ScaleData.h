// Resampling of a rectangle of one tiled channel into a rectangle of another
// channel of the same sample type: exact halving by averaging or by picking,
// nearest element and bicubic at any ratio. The pyramid builds its levels
// with the halving and enlarging forms; thumbnails and raw development use the
// others.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataStorage {

class DataChannel;

enum ScalingMethod : int
{
    HalfAverage = 0, // 2:1, each element the mean of its 2 x 2 block
    HalfPick = 1,    // 2:1, each element one sample of its 2 x 2 block
    Nearest = 2,     // any ratio, pixel-centre mapping
    Reserved3 = 3,
    Bicubic = 4, // any ratio, Keys kernel with -0.75
    Reserved5 = 5,
    Reserved6 = 6,
    Reserved7 = 7,
    Box = 8,
};

// Arguments are always destination channel, source channel, destination
// rectangle, source rectangle. False when the method refuses the arguments
// (unsupported sample type, rectangles of the halving forms not in 2:1
// relation, a reserved method); nothing is written then.
template <ScalingMethod Method>
bool scaleData(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
               const RectT<int>& srcRect);

template <>
bool scaleData<HalfAverage>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<HalfPick>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Nearest>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Reserved3>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Bicubic>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Reserved5>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Reserved6>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template <> bool scaleData<Reserved7>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);

namespace ns_Bicubic {

// One destination column or row of a bicubic call: the weights of the taps at
// source offsets index - 1 .. index + 2, relative to the source rectangle.
struct RescaleWeights
{
    float weight[4] = {0.f, 0.f, 0.f, 0.f};
    int index = 0;
    // Whether a tap may fall outside the source rectangle; kept for other
    // bicubic code that shares the record (the resampling here clamps every tap).
    bool border = false;
};

// Weights of destination offset i at the given ratio, for a source extent of `extent`.
RescaleWeights makeWeights(int i, float ratio, int extent);

} // namespace ns_Bicubic

} // namespace DataStorage
} // namespace Qorva
