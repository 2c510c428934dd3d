// The part of the retouching filter that the retouching engines read and
// write: the working plane, the stroke map, the "Fast Processing" flag, the
// region of changed pixels, the error text, and the job context's progress
// object and signal to the GUI thread. The filter derives from it, so that
// the engines take the filter itself.
#pragma once

#include "pixels/store/DataChannel.h"
#include "pixels/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/base/Region.h"
#include "retouch/engine/LarkfenOptions.h"

#include <QString>

#include <functional>

namespace Qorva {
namespace Document {
namespace Filters {

// Used on the work thread between the blocking signals, and by the GUI thread
// only while the work thread waits in one of them; hence no lock.
class LarkfenEngineData
{
public:
    LarkfenEngineData();
    virtual ~LarkfenEngineData();

    // The working copy of the active raster layer.
    DataStorage::PixelPlane workPlane;
    // 8-bit, the plane's size: 0 free, 1 selected, 2 excluded, 4 being filled.
    DataStorage::DataChannel strokeMap;
    // "Fast Processing", settings key "Coarsening".
    bool coarsening = true;
    // The area-fill parameters of the running job, set before the job starts
    // or by the job itself as it starts; a change in the panel during a run
    // takes effect in the next one.
    OptCore fillOptions = kOptCoreDefaults;
    // Rectangles changed since the view was last refreshed.
    tRegion<int> dirtyRegion;
    // Reason of the last failure, shown when the job is rolled back.
    QString errorText;
    // The job context's progress object: the engines report to it when their
    // caller passes none. Not owned; may be null.
    DataStorage::ProgressData* jobProgress = nullptr;
    // The job context's blocking queued signal to the GUI thread; empty when
    // the context has no work thread. Code -4 asks for a redraw of dirtyRegion.
    std::function<void(int code, const void* data)> signalToGUI;

    void SendSignalToGUI(int code, const void* data) const;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
