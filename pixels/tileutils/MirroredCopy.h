// Two tile-wise channel operations: a copy mirrored horizontally and/or
// vertically (the clone tools' mirrored source), and the bounding rectangle of
// the non-zero elements of a channel (the area of an alpha or mask that is not
// fully transparent). Monotone tiles are decided from their value alone.
#pragma once

#include "pixels/base/Geometry.h"

#include <QFlags>

namespace Qorva {
namespace DataStorage {

class DataChannel;

enum eFlipMode
{
    FlipHorizontal = 1,
    FlipVertical = 2
};
Q_DECLARE_FLAGS(FlipModes, eFlipMode)

// Source column rect.left lands on target column at.x, or on at.x + width - 1
// when mirrored horizontally (rows likewise). Types are converted when they
// differ; parts outside either channel are skipped.
void flipCopy(DataChannel& target, const DataChannel& source, RectT<int> rect, PointT<int> at,
              FlipModes flags);

// The smallest rectangle holding every non-zero element of the channel within
// rect; (0, 0, 0, 0) for a rectangle outside the channel, an empty rectangle
// when nothing is found. Only the sample types -1 to -4 are examined.
RectT<int> opacityBounds(const DataChannel& channel, const RectT<int>& rect);

// Fills the part of rect inside the channel with the opaque value of its
// sample type (255, 65535 or 1.0).
void fillOpaque(DataChannel& channel, const RectT<int>& rect);

// The work for one sample type; rect is clipped and not empty.
template <class T> RectT<int> tOpacityBounds(const DataChannel& channel, const RectT<int>& rect);

} // namespace DataStorage
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::DataStorage::FlipModes)
