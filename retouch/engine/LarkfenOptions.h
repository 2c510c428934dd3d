// The parameters of the area fill (Run and Local Run): a process-wide record
// that the filter's panel edits and saves in the settings group "Filter", and
// that the engine reads once at the start of every call.
#pragma once

namespace Qorva {
namespace Document {
namespace Filters {

struct OptCore
{
    int PatchSize;  // "Sample Size": patch half-size at full scale
    int NumPoints;  // "Sample Number": candidates per search, in hundreds
    int SRegion;    // "Search Radius"
    bool levinten;  // "Smoothing": brightness matching of each patch
};

// Written on the GUI thread only, read by the engine on the work thread
// without a lock; a change during a run takes effect in the next call.
extern OptCore optCore;

} // namespace Filters
} // namespace Document
} // namespace Qorva
