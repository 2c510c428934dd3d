// The small vocabulary shared by the image window and what it hosts: split
// modes, cursor requests, snap flags, tablet data and guides.
#pragma once

#include <QFlags>
#include <Qt>

namespace Qorva {
namespace DataView {

enum eSplitMode
{
    SplitNone = 0,
    SplitHorizontal = 1,
    SplitVertical = 2,
    SplitTabbed = 3
};

enum eSplitIndex
{
    SplitIndexFirst = 0,
    SplitIndexSecond = 1
};

// Kinds of viewport a filter or tool can work in; 1 is the master viewport.
enum eViewportKind
{
    ViewportMaster = 0x1,
    ViewportSecond = 0x2
};
using ViewportKinds = QFlags<eViewportKind>;

// The argument of AbstractTool::UpdateCursor: 0 and 1 ask the tool to show
// its cursor (the window's two kinds of show request), 2 to hide it.
enum eCursorUpdateMode
{
    CursorShow = 0,
    CursorShowForced = 1,
    CursorHide = 2
};

// What a tool snaps to.
enum eSnapModeFlag
{
    SnapGuides = 0x1,
    SnapGrid = 0x2,
    SnapLayers = 0x4,
    SnapDocument = 0x8,
    SnapSelection = 0x20,
    SnapRulers = 0x40,
    SnapCenter = 0x80,
    SnapDragHorizontal = 0x100,
    SnapDragVertical = 0x200
};
using eSnapMode = QFlags<eSnapModeFlag>;

// Pen data of a tablet event; null pointers stand for mouse input.
struct TabletInfo
{
    double pressure = 1.0;
    double tangentialPressure = 0.0;
    int xTilt = 0;
    int yTilt = 0;
    double rotation = 0.0;
    bool eraser = false;
};

// One guide: its position in image pixels and its direction.
struct Guideline
{
    double position = 0.0;
    Qt::Orientation orientation = Qt::Horizontal;

    bool operator==(const Guideline& o) const
    {
        return position == o.position && orientation == o.orientation;
    }
    bool operator!=(const Guideline& o) const { return !(*this == o); }
};

} // namespace DataView
} // namespace Qorva
