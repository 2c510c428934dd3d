// Resampling of a channel, or of the colour and alpha channels of a plane,
// through an affine matrix that maps destination coordinates to source
// coordinates: bilinear (2 x 2 taps) and bicubic (4 x 4 taps, Keys kernel with
// a = -0.75). Destination pixel (x, y) samples the source at its centre mapped
// through the matrix, source pixel centres lying on integer positions.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/transform/tAffineTransform.h"

#include <type_traits>

namespace Qorva {
namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// The bounding box in source coordinates of a destination rectangle: its four
// corners mapped, the low ends truncated, the high ends truncated plus one
// (with a small allowance on the corners that a pure rotation puts there).
RectT<int> transformedBounds(const RectT<int>& rect, const tAffineTransform<double>& matrix);

// Channel forms. Only `rect` (clipped to the destination) is written: pixels
// that no source pixel reaches get `fill`, which also stands for taps outside
// the source. False only when the progress object's stop flag was found set
// after a computed tile; the destination is then partly written.
// bilinearTransform exists for 8-bit samples, bicubicTransform for 8-bit,
// 16-bit and float samples.
template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& destination, const RectT<int>& rect,
                       const tAffineTransform<double>& matrix, ProgressData* progress, T fill);
template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& destination, const RectT<int>& rect,
                      const tAffineTransform<double>& matrix, ProgressData* progress, T fill);

// Plane forms (8-bit, 16-bit, float): the source's colour channels and alpha.
// `fill` holds one value per colour channel of the source in ascending id, or
// is null for the alpha unit; it is used only when the destination has no
// alpha channel. A destination with alpha gets coverage in its alpha; without,
// partly covered pixels are composited over the fill colour.
template <class T, class Src, class Dst, class = std::enable_if_t<std::is_same<Src, PixelPlane>::value>>
bool bilinearTransform(const Src& source, Dst& destination, const RectT<int>& rect,
                       const tAffineTransform<double>& matrix, ProgressData* progress, const T* fill);
template <class T, class Src, class Dst, class = std::enable_if_t<std::is_same<Src, PixelPlane>::value>>
bool bicubicTransform(const Src& source, Dst& destination, const RectT<int>& rect,
                      const tAffineTransform<double>& matrix, ProgressData* progress, const T* fill);

} // namespace DataStorage
} // namespace Qorva
