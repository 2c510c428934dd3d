// Shared pieces of the effects' rendering: the reach arithmetic kept inside
// the node, the float windows of a channel and the truncated Gaussian that
// gives every output pixel a value that depends on its neighbourhood alone.
#pragma once

#include "document/model/LayerEffect.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

#include <QString>

namespace Qorva {
namespace DataStorage {
class ColorExchange;
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace EffectDetail {

// Stored parameters may exceed any panel's range: reaches and offsets are
// bounded so that region arithmetic never overflows. Beyond this bound every
// pixel of any plane the store can hold is out of reach anyway.
constexpr int kMaxReach = 1 << 20;
int boundedReach(long long reach);
PointT<int> boundedOffset(const PointT<int>& offset);

// The region grown by n on every side, then clipped to the rectangle
// (no clipping when the rectangle is empty, as region clipping does).
tRegion<int> grownClipped(const tRegion<int>& region, int n, const RectT<int>& clip);
RectT<int> grown(const RectT<int>& r, int n);

// The alpha (13) of the plane over box as floats 0..1, row stride box width;
// samples beyond the plane read 0.
void readAlpha(const DataStorage::PixelPlane& plane, const RectT<int>& box, float* out);
// Writes floats 0..1 (row stride = width of the box that `data` covers,
// origin at `origin`) into the alpha of the plane over each rectangle of
// region, rounded and saturated to the plane's sample type.
void writeAlpha(DataStorage::PixelPlane& plane, const tRegion<int>& region, const float* data,
                const PointT<int>& origin, int stride);
// Sets the alpha of the plane to 0 over the region.
void clearAlpha(DataStorage::PixelPlane& plane, const tRegion<int>& region);
// Fills the colour channels (every channel but alpha) with the colour,
// converted into the source's format and profile.
void fillColour(DataStorage::PixelPlane& result, const tRegion<int>& region,
                const DataStorage::ColorExchange& color, const DataStorage::PixelPlane& source);

// From this radius on, the blur is the cascade of three boxes with the
// Gaussian's variance, quantised to 1/65536, reaching no farther than radius.
constexpr int kBoxBlurRadius = 10;

// Gaussian blur of standard deviation radius / 3, truncated at radius and
// normalised (from kBoxBlurRadius on approximated by three boxes), of the float window `data` (box-sized,
// stride box width) into `out` over `target` (box coordinates). Every pixel of target grown by radius must
// lie inside the box. Each output pixel is computed from its own neighbourhood in a fixed order, so a pixel's
// value is the same whatever target it is rendered in. Results are clamped to 0..1.
void blurWindow(const float* data, int boxWidth, int boxHeight, const RectT<int>& target, int radius,
                float* out, LayerEffect::sBufferMgr& pool, const QString& scratchName);

} // namespace EffectDetail
} // namespace Document
} // namespace Qorva
