// The clone-type brushes' pixel work: the clone data that the Clone Stamp
// and the Varisel Brush paint (the base plane scaled by "Data Scale" and
// mirrored by "Horizontal Flip" and "Vertical Flip" around the clone
// anchors, computed lazily tile by tile) and the mix of base plane and clone
// data into the layer through the brush mask. The filter derives from this
// class.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/base/Geometry.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/LarkfenVarisel.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// Used on the work thread only, inside the stroke's transaction; the filter
// prepares the planes, the scratch channel and the tile-done flags when the
// transaction begins. No lock.
class LarkfenClone : public LarkfenVarisel
{
public:
    enum eFlip : int
    {
        FlipHorizontal = 1,
        FlipVertical = 2
    };
    // Bit of the layer locks.
    static constexpr int LockAlpha = 4;

    LarkfenClone();
    ~LarkfenClone() override;

    // Held while the pen tool's modifier key is down: paint the layer as it
    // was when the undo group began, in place, unscaled and unmirrored.
    bool restore = false;
    int flipFlags = 0;
    // "Data Scale"; 1 is none.
    float dataScale = 1.f;
    // Clone pixel s lands at destination anchor + (s - source anchor) (times
    // the scale when scaling).
    PointT<int> sourceAnchor;
    PointT<int> destinationAnchor;
    // The layer's locks (LockAlpha) and whether the working channels hold
    // Alpha and at least one more channel.
    int layerLocks = 0;
    bool alphaWithColour = false;
    // The layer as the stroke's transaction began.
    DataStorage::PixelPlane basePlane;
    // The clone data plane's size and sample type: the product of the clone's
    // alpha and the brush mask.
    DataStorage::DataChannel scratch;
    // One byte per 64 x 64 tile of the clone data plane, row by row.
    std::vector<unsigned char> tileDone;
    bool firstDone = false;

    // Fills rect of destination with the source pixels mapped by the anchors,
    // the scale and the flips.
    void makeData(const RectT<int>& rect, const DataStorage::PixelPlane& source,
                  DataStorage::PixelPlane& destination);
    // Computes the clone data under the pending-clone-data region, each tile
    // once per stroke, and empties the region. Only needed with a scale or a flip.
    void maskApply();
    // Writes destination inside rect: base and clone mixed through mask per
    // channel, the alpha channel apart.
    void mixDataOnMask(RectT<int> rect, const DataStorage::DataChannel& mask,
                       const DataStorage::PixelPlane& base, DataStorage::PixelPlane& clone,
                       DataStorage::PixelPlane& destination);
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
