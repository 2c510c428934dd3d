// The rules of the viewport's draw-item list.
#include "DataView/GPU/Viewport/DrawItemList.h"

#include <algorithm>

namespace Qorva {
namespace GPU {

using DataView::DrawEffect;
using DataView::Effect_MainPlane;
using DataView::Effect_Selection;

// The returned pointer stays owned by the list and is good only until that item is removed,
// replaced or taken.
DrawItemWO* DrawItemList::Find(const void* object) const
{
    const int i = IndexOf(object);
    return i < 0 ? nullptr : m_items[size_t(i)].get();
}

int DrawItemList::IndexOf(const void* object) const
{
    // A null reference means that no neighbour was asked for; -1 sends InsertPosition to its class
    // rule.
    if (!object) return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Object() == object) return int(i);
    return -1;
}

DrawItemWO* DrawItemList::VisibleBaseImage() const
{
    // Add, SetDrawEffect and SetVisible keep at most one main-plane item visible, so the first
    // match is the base image.
    for (const ItemPtr& item : m_items)
        if (item->DrawEffect() == Effect_MainPlane && item->IsVisible()) return item.get();
    return nullptr;
}

// With classes 0, 0, 3, 7 in the list and no reference, an item of effect 5 (class 3) goes to
// index 3 for InsertAfter (first class of at least 4) and to index 2 for InsertBefore (first class
// of at least 3).
int DrawItemList::InsertPosition(DrawEffect effect, eInsertMode mode, const void* reference) const
{
    const int c = DataView::OrderClass(effect);
    const int ref = IndexOf(reference);
    if (ref >= 0) {
        const int refClass = DataView::OrderClass(m_items[size_t(ref)]->DrawEffect());
        if (refClass == c) return mode == InsertAfter ? ref + 1 : ref;
        // A reference of another class overrides the caller's mode, so the item lands at the end
        // of its own class that faces the reference.
        mode = c < refClass ? InsertAfter : InsertBefore;
    }
    const int bound = mode == InsertAfter ? c + 1 : c;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (DataView::OrderClass(m_items[i]->DrawEffect()) >= bound) return int(i);
    return int(m_items.size());
}

DrawItemWO* DrawItemList::Add(ItemPtr item, eInsertMode mode, const void* reference)
{
    // A refused item is destroyed here, because the list took ownership with the argument.
    if (!item || Find(item->Object())) return nullptr;
    if (item->DrawEffect() == Effect_MainPlane && VisibleBaseImage()) item->SetVisible(false);
    const int at = InsertPosition(item->DrawEffect(), mode, reference);
    DrawItemWO* raw = item.get();
    m_items.insert(m_items.begin() + at, std::move(item));
    return raw;
}

DrawItemList::ItemPtr DrawItemList::Remove(const void* object)
{
    const int i = IndexOf(object);
    if (i < 0) return nullptr;
    // The moved-from slot holds null until the erase; IndexOf dereferences each entry, so no null
    // may stay in the list.
    ItemPtr item = std::move(m_items[size_t(i)]);
    m_items.erase(m_items.begin() + i);
    return item;
}

std::vector<DrawItemList::ItemPtr> DrawItemList::TakeAll()
{
    return std::move(m_items);
}

bool DrawItemList::PromoteBase(const DrawItemWO* except)
{
    // Callers have already hidden or taken out the former base, so showing one more item keeps a
    // single visible base.
    for (const ItemPtr& item : m_items)
        if (item.get() != except && item->DrawEffect() == Effect_MainPlane) {
            item->SetVisible(true);
            return true;
        }
    return false;
}

DrawItemList::sChange DrawItemList::SetDrawEffect(const void* object, DrawEffect effect,
                                                  const Factory& factory)
{
    sChange change;
    const int i = IndexOf(object);
    if (i < 0) return change;
    DrawItemWO* item = m_items[size_t(i)].get();
    const DrawEffect old = item->DrawEffect();
    if (old == effect) return change;
    change.changed = true;

    // Only effects 3 to 6 share a class, so the item keeps its place and no change to or from a
    // selection comes through here.
    if (DataView::OrderClass(old) == DataView::OrderClass(effect)) {
        item->SetDrawEffect(effect);
        change.visible = item->IsVisible();
        return change;
    }

    // The item leaves the list before the base is looked up, so PromoteBase and VisibleBaseImage
    // see only the others.
    ItemPtr moving = std::move(m_items[size_t(i)]);
    m_items.erase(m_items.begin() + i);
    if (old == Effect_MainPlane && moving->IsVisible()) {
        // The removal alone changes the base, whether or not another shows.
        PromoteBase(nullptr);
        change.baseChanged = true;
    }
    bool hide = !moving->IsVisible();
    if (effect == Effect_MainPlane && VisibleBaseImage()) hide = true;

    // True when exactly one of the two effects is the selection, which needs another kind of item.
    // If the factory yields null, the old item stays and just takes the new effect.
    if ((old == Effect_Selection) != (effect == Effect_Selection) && factory) {
        ItemPtr fresh = factory(object, moving->BaseOffset(), effect, moving->Opacity());
        if (fresh) {
            change.replaced = std::move(moving);
            moving = std::move(fresh);
        } else {
            moving->SetDrawEffect(effect);
        }
    } else {
        moving->SetDrawEffect(effect);
    }
    // A fresh item knows nothing of the old one's visibility, so it is carried over here.
    moving->SetVisible(!hide);
    if (effect == Effect_MainPlane && !hide) change.baseChanged = true;
    change.visible = moving->IsVisible();
    const int at = InsertPosition(effect, InsertAfter, nullptr);
    m_items.insert(m_items.begin() + at, std::move(moving));
    return change;
}

DrawItemList::sChange DrawItemList::SetOpacity(const void* object, float opacity)
{
    sChange change;
    DrawItemWO* item = Find(object);
    if (!item || !DataView::UsesOpacity(item->DrawEffect()) || item->Opacity() == opacity) return change;
    item->SetOpacity(opacity);
    change.changed = true;
    change.visible = item->IsVisible();
    return change;
}

DrawItemList::sChange DrawItemList::SetVisible(const void* object, bool visible)
{
    sChange change;
    DrawItemWO* item = Find(object);
    if (!item || item->IsVisible() == visible) {
        // An unchanged request still reports the current visibility; an unknown object reports
        // false.
        change.visible = item && item->IsVisible();
        return change;
    }
    change.changed = true;
    if (item->DrawEffect() == Effect_MainPlane) {
        change.baseChanged = true;
        if (visible) {
            // The old base is hidden before the new one is shown, so two are never visible
            // together.
            if (DrawItemWO* base = VisibleBaseImage()) base->SetVisible(false);
            item->SetVisible(true);
        } else {
            item->SetVisible(false);
            // The item just hidden is excluded, or it could be promoted straight back. With no
            // other main-plane item the list is left without a base.
            PromoteBase(item);
        }
    } else {
        item->SetVisible(visible);
    }
    change.visible = item->IsVisible();
    return change;
}

} // namespace GPU
} // namespace Qorva
