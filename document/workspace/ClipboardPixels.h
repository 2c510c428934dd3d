// The per-channel steps that copying and pasting share: opaque fills and the
// multiply, clear and blend of one channel by another placed at an offset.
// Each touches only where both channels overlap, so a destination keeps its
// values outside the other channel's rectangle.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataStorage {
class DataChannel;
} // namespace DataStorage

namespace Document {
namespace Detail {

// The 8-bit value 255 in the channel's sample type, over rect.
void FillOpaque(DataStorage::DataChannel& channel, const RectT<int>& rect);
void FillOpaque(DataStorage::DataChannel& channel);
// target × factor, the factor's element (0, 0) at offset in target coordinates.
void MultiplyBy(DataStorage::DataChannel& target, const DataStorage::DataChannel& factor,
                const PointT<int>& offset);
// target × (1 − factor).
void MultiplyByComplement(DataStorage::DataChannel& target, const DataStorage::DataChannel& factor,
                          const PointT<int>& offset);
// target + (source − target) × weight, source and weight both at offset.
void BlendBy(DataStorage::DataChannel& target, const DataStorage::DataChannel& source,
             const DataStorage::DataChannel& weight, const PointT<int>& offset);
// source copied into target at offset, converted when the sample types differ.
void CopyInto(DataStorage::DataChannel& target, const DataStorage::DataChannel& source,
              const PointT<int>& offset);

} // namespace Detail
} // namespace Document
} // namespace Qorva
