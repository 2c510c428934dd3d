// The vocabulary of a workspace: the change flags it announces, the busy
// modes it stacks and the draw modes of the extra-channel overlay.
#pragma once

#include <QFlags>

namespace Qorva {
namespace Document {

// Announced through WorkSpace::WorkSpaceChanges(int).
enum eWorkSpaceChanges
{
    WSC_LayerTree = 0x1,
    WSC_LayerCaches = 0x2,
    WSC_WorkingChannels = 0x4,
    WSC_SelectionDisplay = 0x8,
    WSC_WholeDocument = 0x10,
    WSC_LayerList = 0x20,
    WSC_ActiveLayer = 0x40,
    WSC_ActiveLayerProperty = 0x80,
    WSC_SelectionList = 0x100,
    WSC_ActiveSelectionContent = 0x200,
    WSC_ActiveSelectionProperty = 0x400,
    // These three mean nothing on their own: they only ever go out as part
    // of WSC_AllLayerAndSelection.
    WSC_SpareLayerChange1 = 0x800,
    WSC_SpareLayerChange2 = 0x1000,
    WSC_SpareLayerChange3 = 0x2000,
    WSC_AllLayerAndSelection = 0x3FE0,
    WSC_History = 0x4000,
    WSC_ActiveUndoGroup = 0x8000,
    WSC_CurrentVersion = 0x10000,
    WSC_RemoveFilter = 0x20000,
    WSC_AnnounceNow = 0x40000,
    WSC_RefreshOnly = 0x80000
};
using WorkSpaceChangeFlags = QFlags<eWorkSpaceChanges>;

// Why a workspace is busy. Bit 8: the user interface is disabled while the
// mode is on top; bit 4: busy with the interface enabled.
enum eBusyMode
{
    BusyIdle = 0,
    BusyCommand = 5,
    BusyFilterJob = 6,
    BusyHeavyCommand = 9,
    BusyFilterLongJob = 10,
    BusyLayerStyle = 18
};

// How the extra pyramid (a mask, an alpha or the selection) is drawn.
enum eDrawExtraMode
{
    DrawExtraMaskOutside = 0,
    DrawExtraMaskInside = 1,
    DrawExtraBlack = 2,
    DrawExtraWhite = 3,
    DrawExtraNothing = 4,
    DrawExtraDirect3Map = 5
};

} // namespace Document
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::Document::WorkSpaceChangeFlags)
