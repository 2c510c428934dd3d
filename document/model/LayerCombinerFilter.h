// A layer's blend-if ranges: the layer shows only where the level of its own
// pixels, and the level of what lies beneath it, fall inside a range, with
// soft ramps at the range's ends. Applied to the layer's alpha before the
// layer is composited.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {

// Owns the eight range bytes. Held by layers through a copy-on-write pointer
// that clones through the copy constructor, so a filter shared between
// document versions is only ever read and needs no lock.
class LayerCombinerFilter : public RefCounted<MultiThreadedLocks>
{
public:
    // Levels below blackLow or above whiteHigh hide the pixel; the factor rises
    // from blackLow to blackHigh and falls from whiteLow to whiteHigh. Any
    // values are stored; unordered ones only narrow the range.
    struct sParam
    {
        unsigned char blackLow = 0;
        unsigned char blackHigh = 0;
        unsigned char whiteLow = 255;
        unsigned char whiteHigh = 255;

        // 0, 0, 255, 255 changes nothing and is skipped.
        bool IsNeutral() const
        {
            return blackLow == 0 && blackHigh == 0 && whiteLow == 255 && whiteHigh == 255;
        }
    };

    LayerCombinerFilter() = default;
    // A new object with its own count and the other's ranges.
    LayerCombinerFilter(const LayerCombinerFilter& other) = default;
    ~LayerCombinerFilter() override;

    void swap(LayerCombinerFilter& other);
    // All eight bytes equal; other must not be null.
    bool IsEqualParameters(const LayerCombinerFilter* other) const;
    // Both ranges neutral: the filter counts as absent.
    bool IsActive() const { return !thisLayer.IsNeutral() || !underlyingLayer.IsNeutral(); }

    // The eight bytes in the order the files keep them: thisLayer's black
    // low, black high, white low and white high, then underlyingLayer's.
    void SetBytes(const unsigned char* bytes);
    void GetBytes(unsigned char* bytes) const;

    // Multiplies each sample of `mask` in `region` (mask coordinates) by the
    // factor of thisLayer on the level of `own` and then by the factor of
    // underlyingLayer on the level of `underlying`; a plane's pixel
    // (x - offset.x, y - offset.y) is read for mask pixel (x, y). The colour
    // space of `own` picks the level: Gray, Lab's L, the mean of RGB, or CMYK's
    // Black less the mean of the inks; other spaces change nothing. Both planes
    // must hold those channels in the mask's sample type.
    void Apply(DataStorage::DataChannel& mask, const tRegion<int>& region, const DataStorage::PixelPlane& own,
               const PointT<int>& ownOffset, const DataStorage::PixelPlane& underlying,
               const PointT<int>& underlyingOffset) const;

    sParam thisLayer;
    sParam underlyingLayer;
};

} // namespace Document
} // namespace Qorva
