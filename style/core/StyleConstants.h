// The names every component spells alike when it asks the style for a look:
// the widget properties the style reads, their shape values and the two small
// icon sizes of tool buttons and icon menus.
#pragma once

#include <QSize>

namespace Qorva {
namespace Style {

extern const char* const qorvaShapeProperty;
extern const char* const qorvaIconProperty;
extern const char* const qorvaShapeNone;
extern const char* const qorvaShapeTool;
extern const char* const qorvaShapeLeft;
extern const char* const qorvaShapeRight;
extern const char* const qorvaShapeTopBar;
extern const char* const qorvaShapeToolBar;
extern const char* const qorvaShapeScrollMini;
extern const char* const qorvaShapeScrollMidi;
extern const char* const qorvaShapeScrollOver;
extern const char* const qorvaShapeBorderOver;
extern const char* const qorvaIconMenu;
// Aliases of the two scroll shapes: the very same pointers, so that a
// comparison of pointers holds as well as one of texts.
extern const char* const qorvaShapeSmall;
extern const char* const qorvaShapeMiddle;

// Icon sizes of buttons of shape "ToolType" and of menus of shape "IconMenu".
extern const QSize toolTypeIconSize;
extern const QSize iconMenuIconSize;

} // namespace Style
} // namespace Qorva
