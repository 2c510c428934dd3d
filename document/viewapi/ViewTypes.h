// The small vocabulary shared by the image window and what it hosts: split
// modes, cursor requests, snap flags, tablet data and guides.
#pragma once

#include <QFlags>
#include <Qt>

namespace Qorva {
namespace DataView {

enum eSplitMode
{
    SplitSingle = 0, // one viewport; the slave, if any, is hidden
    SplitTabbed = 1, // both viewports in one place, tab buttons switch
    SplitUnit = 2,   // both shown, each shifted by half its image: one continuous picture
    SplitPanes = 3,  // both shown, each with its whole image, synchronised by size ratio
    SplitPanes2 = 4  // as SplitPanes
};

enum eSplitIndex
{
    SplitIndexFirst = 0,  // the master viewport
    SplitIndexSecond = 1, // the slave viewport
    SplitIndexNone = 2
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

// What snapping pulls positions onto, and the two bits that switch an axis off.
enum eSnapModeFlag
{
    SnapImageBounds = 0x001, // the four image edges
    SnapGrid = 0x002,        // grid lines, while the grid is shown
    SnapSelection = 0x004,   // the selection's bounding box
    SnapGuidelines = 0x008,  // guidelines, while they are shown
    SnapReserved = 0x010,    // no target uses it
    SnapLayers = 0x020,      // the rectangles handed over with SetSnapLayers
    SnapPoints = 0x040,      // the points handed over with SetSnapPoints
    SnapCenters = 0x080,     // also the centre lines of every rectangle target
    SnapNoX = 0x100,         // do not snap in x
    SnapNoY = 0x200          // do not snap in y
};
using eSnapMode = QFlags<eSnapModeFlag>;

// Pen data of one tablet event; tools get a null pointer for mouse input.
// device and pointerType are numbered as in Qt's tablet events.
struct TabletInfo
{
    int z = 0;
    float pressure = 1.0f;
    float tangentialPressure = 0.0f;
    int xTilt = 0;
    int yTilt = 0;
    float rotation = 0.0f;
    int device = 0;
    int pointerType = 0;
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
