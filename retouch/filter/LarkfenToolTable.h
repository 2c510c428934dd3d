// The retouching filter's tool table as data: the thirteen tools and three
// separators in palette order with their tool ids, the value each writes into
// the stroke map and the job kind each queues. The palette, actions and
// cursors built from it belong to the widget half.
#pragma once

#include "retouch/tools/LarkfenPens.h"

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// Which canvas tool object of the filter serves an entry.
enum eToolObject : int
{
    ToolObjectNone = 0,
    ToolObjectPen,
    ToolObjectLine,
    ToolObjectPoint,
    ToolObjectPatch,
    ToolObjectHand,
    ToolObjectZoom
};

// The tool ids, also the data of the palette actions; the main window finds
// an action by its id. A separator has id 0.
enum eToolId : int
{
    ToolSeparator = 0,
    ToolSelectionBrush = 1,
    ToolExclusion = 2,
    ToolEraser = 3,
    ToolSelectionBucket = 4,
    ToolMagicWand = 5,
    ToolLinearRetouch = 6,
    ToolLocalRun = 7,
    ToolPatch = 8,
    ToolSpotRemover = 9,
    ToolCloneStamp = 10,
    ToolVariselBrush = 11,
    ToolHand = 12,
    ToolZoom = 13
};

// One row of the table; a separator has tool id 0 and no tool object.
struct sToolPanelEntry
{
    eToolObject tool = ToolObjectNone;
    const char* name = nullptr;
    const char* hint = nullptr;
    // true: name and hint translated in "LarkfenTools"; false: the name in
    // "UndoRedo" and the hint in "DocumentTools" (the shared tools).
    bool ownTexts = true;
    // An eToolId; an int, as the actions carry it.
    int toolId = ToolSeparator;
    LarkfenPens::eDrawType drawValue = LarkfenPens::DrawErase;
    LarkfenPens::eJobKind jobKind = LarkfenPens::JobNone;
    bool hiddenInExpress = false;

    bool isSeparator() const { return toolId == ToolSeparator; }
};

// The number of rows of larkfenToolTable(), separators included. The table
// and the widget half's list of palette icons, which follows it row by row,
// both assert this count, so a row added to one and not the other fails the
// build.
constexpr std::size_t kLarkfenToolTableSize = 16;

// The 16 entries in palette order.
std::vector<sToolPanelEntry> larkfenToolTable();

} // namespace Filters
} // namespace Document
} // namespace Qorva
