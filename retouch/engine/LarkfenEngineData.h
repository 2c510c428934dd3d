// The part of the retouching filter that the retouching engines read and
// write: the working plane, the stroke map, the "Fast Processing" flag, the
// region of changed pixels, the error text, and the job context's progress
// object and signal to the GUI thread. The filter derives from it, so that
// the engines take the filter itself.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/base/Region.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "retouch/engine/LarkfenOptions.h"

#include <QString>

#include <atomic>
#include <functional>

namespace Qorva {
namespace Document {
namespace Filters {

// The values of the stroke map. Run fills only the selected areas; every
// value but free counts as marked when it checks how much is left free.
enum eStrokeValue : unsigned char
{
    StrokeFree = 0,
    StrokeSelected = 1, // to be retouched
    StrokeExcluded = 2, // protected, never used as a source
    StrokeProcessed = 4 // selected and already filled
};

// Used on the work thread between the blocking signals, and by the GUI thread
// only while the work thread waits in one of them or runs no job; hence no
// lock. coarsening is the exception: the filter's panel sets it on the GUI
// thread whenever its check box changes, and a fill reads it once as it
// starts, so it is atomic.
class LarkfenEngineData
{
public:
    // The codes of the job context's blocking signal to the GUI thread,
    // which carries them as an int.
    enum eSignalCode : int
    {
        SignalBegin = -1,    // begin the job's transaction
        SignalCommit = -2,   // the job succeeded: commit
        SignalRollback = -3, // the job failed or was cancelled: roll back
        SignalRedraw = -4    // refresh the view from dirtyRegion
    };

    LarkfenEngineData();
    virtual ~LarkfenEngineData();

    // The working copy of the active raster layer.
    DataStorage::PixelPlane workPlane;
    // 8-bit, the plane's size, holding eStrokeValue.
    DataStorage::DataChannel strokeMap;
    // "Fast Processing", settings key "Coarsening". Atomic, since the panel
    // switches it on the GUI thread while a fill may be starting with it.
    std::atomic<bool> coarsening{true};
    // The area-fill parameters of the running job, set before the job starts
    // or by the job itself as it starts; a change in the panel during a run
    // takes effect in the next one.
    OptCore fillOptions = kOptCoreDefaults;
    // The threads of the process's worker pool a fill may use: 0 for all of
    // them. The bytes a fill gives do not depend on it.
    int fillThreads = 0;
    // Rectangles changed since the view was last refreshed.
    tRegion<int> dirtyRegion;
    // Reason of the last failure, shown when the job is rolled back.
    QString errorText;
    // The job context's progress object: the engines report to it when their
    // caller passes none. Not owned; may be null.
    DataStorage::ProgressData* jobProgress = nullptr;
    // The job context's blocking queued signal to the GUI thread, which takes
    // the code as an int; empty when the context has no work thread.
    std::function<void(int code, const void* data)> signalToGUI;

    void SendSignalToGUI(eSignalCode code, const void* data) const;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
