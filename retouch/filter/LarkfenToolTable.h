// The retouching filter's tool table as data: the thirteen tools and three
// separators in palette order with their tool ids, the value each writes into
// the stroke map and the job kind each queues. The palette, actions and
// cursors built from it belong to the widget half.
#pragma once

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

// One row of the table; a separator has tool id 0 and no tool object.
struct sToolPanelEntry
{
    eToolObject tool = ToolObjectNone;
    const char* name = nullptr;
    const char* hint = nullptr;
    // true: name and hint translated in "LarkfenTools"; false: the name in
    // "UndoRedo" and the hint in "DocumentTools" (the shared tools).
    bool ownTexts = true;
    int toolId = 0;
    int drawValue = 0;
    int jobKind = 0;
    bool hiddenInExpress = false;

    bool isSeparator() const { return toolId == 0; }
};

// The 16 entries in palette order.
std::vector<sToolPanelEntry> larkfenToolTable();

} // namespace Filters
} // namespace Document
} // namespace Qorva
