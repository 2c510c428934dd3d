// The parameters of the area fill (Run and Local Run): a process-wide record
// that the filter's panel edits and saves in the settings group "Filter", and
// the copy of it that each fill job takes when it starts.
#pragma once

namespace Qorva {
namespace Document {
namespace Filters {

struct OptCore
{
    int PatchSize; // "Sample Size": patch half-size at full scale
    int NumPoints; // "Sample Number": candidates per search, in hundreds
    int SRegion;   // "Search Radius"
    bool levinten; // "Smoothing": brightness matching of each patch
};

// The start-up values; the panel's Defaults restore the same.
constexpr OptCore kOptCoreDefaults = {3, 5, 100, false};

// The values of the last edited, defaulted or restored panel. Written and read
// on the GUI thread only, hence no lock: a filter copies it when it is made,
// its panel's new values are written into it beside the filter's own copy
// (Larkfen::setEngineOptions), and the engine reads the job's own copy
// (LarkfenEngineData::fillOptions), never this record.
extern OptCore optCore;

} // namespace Filters
} // namespace Document
} // namespace Qorva
