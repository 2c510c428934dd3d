// How a source or decoration is drawn in a viewport, and where that puts it in
// the viewport's list of draw items.
#pragma once

namespace Qorva {
namespace DataView {

enum DrawEffect
{
    Effect_MainPlane = 0,
    Effect_Protected = 1,
    Effect_Overlay = 2,
    Effect_Direct = 3,
    Effect_Direct3Map = 4,
    Effect_MaskOutside = 5,
    Effect_MaskInside = 6,
    Effect_OverlayTop = 7,
    Effect_Selection = 8,
    Effect_Contrast = 9,
};

// Items stay sorted by this class: 3 for the effects 3 to 6, the effect itself
// otherwise.
inline int OrderClass(DrawEffect effect)
{
    return effect >= Effect_Direct && effect <= Effect_MaskInside ? 3 : int(effect);
}

// Only these effects draw with the item's opacity.
inline bool UsesOpacity(DrawEffect effect)
{
    return effect == Effect_Protected || effect == Effect_Overlay || effect == Effect_OverlayTop;
}

} // namespace DataView

namespace GPU {

enum eInsertMode
{
    InsertBefore = 0,
    InsertAfter = 1,
};

} // namespace GPU
} // namespace Qorva
