// The bridge between Qt images and the pixel store: a QImage becomes a pixel
// plane, and a plane or one pyramid level becomes a QImage. A QImage carries
// no profile, so its pixels count as being in the default profile of their
// colour space ("*sRGB" for colour, "*Gray22" for gray); colour crosses the
// bridge through the colour bridge's converters.
#pragma once

class QImage;

namespace Qorva {
namespace DataStorage {

class PixelPlane;
class PyramidLevel;

// Fills `plane` from `image`. With intoPlane the plane keeps its channels,
// sample type and profile, takes the image's size and receives the pixels
// converted into its layout and profile; otherwise it is replaced by a new
// plane without profile in the image's own layout (8-bit Gray for a gray-ramp
// indexed image, Red, Green, Blue and Alpha for everything else), to which
// addAlpha adds an opaque Alpha channel when that layout has none.
// Always true. Instantiated for PixelPlane.
template <class Container>
bool QImage2DataStorage(Container& plane, const QImage& image, bool intoPlane, bool addAlpha);

// Makes `image` from the whole source: with forceRGB always 32-bit (ARGB32
// when the source has alpha, RGB32 otherwise, indexed data expanded through
// the palette); without it gray and indexed sources give 8-bit indexed
// images. Pixels are converted into "*sRGB" or "*Gray22". An empty source
// gives a null image. Always true. Instantiated for PixelPlane and PyramidLevel.
template <class Container> bool DataStorage2QImage(QImage& image, const Container& source, bool forceRGB);

} // namespace DataStorage
} // namespace Qorva
