// The retouching filter's tool table.
#include "retouch/filter/LarkfenToolTable.h"

namespace Qorva {
namespace Document {
namespace Filters {

std::vector<sToolPanelEntry> larkfenToolTable()
{
    auto tool = [](eToolObject object, const char* name, const char* hint, int id, int draw, int job,
                   bool hidden, bool own = true) {
        sToolPanelEntry e;
        e.tool = object;
        e.name = name;
        e.hint = hint;
        e.ownTexts = own;
        e.toolId = id;
        e.drawValue = draw;
        e.jobKind = job;
        e.hiddenInExpress = hidden;
        return e;
    };
    auto separator = [](bool hidden) {
        sToolPanelEntry e;
        e.hiddenInExpress = hidden;
        return e;
    };
    return {
        tool(ToolObjectPen, "Selection Brush", "HINT_btnSelectionBrush", 1, 1, 2, false),
        tool(ToolObjectPen, "Exclusion Tool", "HINT_btnExclusionTool", 2, 2, 2, false),
        tool(ToolObjectPen, "Eraser", "HINT_btnEraserTool", 3, 0, 2, false),
        tool(ToolObjectPoint, "Selection Bucket", "HINT_btnSelectionBucket", 4, 1, 3, false),
        tool(ToolObjectPoint, "Magic Wand", "HINT_btnMagicWand", 5, 1, 4, false),
        separator(true),
        tool(ToolObjectLine, "Linear Retouch", "HINT_btnLinearRetouch", 6, 0, 5, true),
        tool(ToolObjectPoint, "Local Run", "HINT_btnLocalRun", 7, 0, 6, true),
        tool(ToolObjectPatch, "Patch Tool", "HINT_btnPatchTool", 8, 0, 7, true),
        separator(true),
        tool(ToolObjectPatch, "Spot Remover", "HINT_btnSpotRemover", 9, 0, 8, false),
        tool(ToolObjectPen, "Clone Stamp Tool", "HINT_CloneStamp", 10, 0, 11, true, /*own=*/false),
        tool(ToolObjectPen, "Varisel Brush", "HINT_VariselBrush", 11, 0, 9, true, /*own=*/false),
        separator(false),
        tool(ToolObjectHand, "Hand Tool", "HINT_HandTool", 12, 0, 0, false, /*own=*/false),
        tool(ToolObjectZoom, "Zoom Tool", "HINT_ZoomTool", 13, 0, 0, false, /*own=*/false),
    };
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
