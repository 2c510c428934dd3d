// Definitions of the shape names and icon sizes shared by the style and the
// components that set shapes.
#include "style/core/StyleConstants.h"

namespace Qorva {
namespace Style {

const char* const qorvaShapeProperty = "qorvaShape";
const char* const qorvaIconProperty = "qorvaIcon";
const char* const qorvaShapeNone = "None";
const char* const qorvaShapeTool = "ToolType";
const char* const qorvaShapeLeft = "PushLeft";
const char* const qorvaShapeRight = "PushRight";
const char* const qorvaShapeTopBar = "TopBar";
const char* const qorvaShapeToolBar = "ToolBar";
const char* const qorvaShapeScrollMini = "ScrollMini";
const char* const qorvaShapeScrollMidi = "ScrollMidi";
const char* const qorvaShapeScrollOver = "ScrollOver";
const char* const qorvaShapeBorderOver = "BorderOver";
const char* const qorvaIconMenu = "IconMenu";
// Dynamic initialisation within this file runs in order, after the constant
// initialisation of the pointers above.
const char* const qorvaShapeSmall = qorvaShapeScrollMini;
const char* const qorvaShapeMiddle = qorvaShapeScrollMidi;

const QSize toolTypeIconSize(27, 27);
const QSize iconMenuIconSize(20, 20);

} // namespace Style
} // namespace Qorva
