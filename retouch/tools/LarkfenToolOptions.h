// The parameters of the direct retouching tools: process-wide records that
// the engines read while a job runs. Only the work thread writes them: the
// GUI thread edits the filter's own copies, and the filter copies those into
// these records under its options lock when a job starts
// (Larkfen::takeJobOptions), so an edit made during a job takes effect in
// the next one.
#pragma once

namespace Qorva {
namespace Document {
namespace Filters {

// The Linear Retouch tool.
struct OptLine
{
    bool gradient; // "Gradient": fill each crossing from both ends and blend
    int zone;      // "Zone of Influence": patch half-size at the scale of the search
    int radius;    // "Radius": how far from the line sources are looked for
};

extern OptLine optLine;
// "Tool Size" of the Spot Remover: the spot's diameter in pixels.
extern int optSpot;
// "Patch Size" of the Patch Tool: the half side of the moved square.
extern int optStamp;

} // namespace Filters
} // namespace Document
} // namespace Qorva
