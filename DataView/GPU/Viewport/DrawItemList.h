// The viewport's ordered list of draw items and its rules: items sorted by the
// order class of their effect, at most one visible main-plane item (the base
// image), and what changing an item's effect, opacity or visibility does to
// the order and to the base image. No GL: the viewport acts on the results.
#pragma once

#include "DataView/GPU/Viewport/DrawItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace Qorva {
namespace GPU {

// Owns its items; GUI thread only.
class DrawItemList
{
public:
    using ItemPtr = std::unique_ptr<DrawItemWO>;
    // Makes the item of a source for an effect (a selection outline for
    // effect 8, an image otherwise), with the given offset and opacity.
    using Factory = std::function<ItemPtr(const void* object, const PointT<double>& offset,
                                          DataView::DrawEffect effect, float opacity)>;

    const std::vector<ItemPtr>& Items() const { return m_items; }
    DrawItemWO* Find(const void* object) const;
    int IndexOf(const void* object) const;
    // The visible main-plane item, or null.
    DrawItemWO* VisibleBaseImage() const;

    // Where an item of the effect goes: among its class by the mode, or next to
    // a connected reference of the same class (a reference of another class
    // falls back to the class rule, after when below it, before when above).
    int InsertPosition(DataView::DrawEffect effect, eInsertMode mode, const void* reference) const;
    // Inserts a new item for a source not yet in the list; a main-plane item
    // is hidden when a base image is visible. Null when the object is there.
    DrawItemWO* Add(ItemPtr item, eInsertMode mode, const void* reference);
    ItemPtr Remove(const void* object);
    std::vector<ItemPtr> TakeAll();

    // What a change did, for the viewport to announce and repaint.
    struct sChange
    {
        bool changed = false;     // the item was found and something differed
        bool baseChanged = false; // the visible main-plane item may differ
        bool visible = false;     // the item is visible after the change
        // The item that was replaced (effect changes to or from 8); the
        // viewport releases its GL resources before dropping it.
        ItemPtr replaced;
    };
    sChange SetDrawEffect(const void* object, DataView::DrawEffect effect, const Factory& factory);
    // Ignored for effects that do not draw with opacity.
    sChange SetOpacity(const void* object, float opacity);
    sChange SetVisible(const void* object, bool visible);

private:
    // Shows the first main-plane item other than except, in list order.
    bool PromoteBase(const DrawItemWO* except);

    std::vector<ItemPtr> m_items;
};

} // namespace GPU
} // namespace Qorva
