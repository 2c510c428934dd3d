// The Varisel Brush's blend: after a stroke has cloned source pixels into
// the painted area, every colour channel of the clone data is solved as a
// Poisson problem over the painted pixels with the unpainted ones around them
// fixed, so that the fragment keeps its texture and takes the colours of its
// surroundings. The filter derives from this class.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "retouch/tools/LarkfenPens.h"

namespace Qorva {
namespace DataStorage {
class DataChannel;
}
namespace Document {
namespace Filters {

// Used on the work thread only, inside the stroke's transaction; no lock.
class LarkfenVarisel : public LarkfenPens
{
public:
    LarkfenVarisel();
    ~LarkfenVarisel() override;

    // The working channels of the document; its colour channels are solved.
    DataStorage::ChannelSet workingChannels;
    // The image with the cloned pixels, of the image's size; the solve
    // rewrites its colour channels inside the painted box.
    DataStorage::PixelPlane cloneData;

    // Job kind 10: the mask of the painted pixels, the changed region widened
    // to the tile grid, and the solve. True when every colour channel was
    // solved and written; false when stopped (also by a stop requested before
    // the run began); channels written so far stay changed.
    bool variselRun();
    // Solves the clone data inside rect with mask (rect's size, 1 known, 0
    // unknown); the mask's contents are taken over and the caller's object
    // receives a fresh channel of the same size. False when stopped.
    bool SolveFMG(DataStorage::DataChannel& mask, RectT<int> rect);
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
