// The viewport's draw-item list: order classes and insert modes, the single
// visible base image, effect changes that keep or move an item, the opacity
// rule and the recreation of items for the selection outline.
#include "DataView/GPU/Viewport/DrawItemList.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qorva;
using namespace Qorva::GPU;
using Effect = DataView::DrawEffect;

namespace {

// A source is identified by a name; the item records what was set on it.
class FakeItem : public DrawItemWO
{
public:
    // The outline flag is recorded when the item is built and has no setter, so it shows whether
    // an item was created for the selection outline or merely had its effect changed.
    FakeItem(const char* name, Effect effect, float opacity = 1.0f, bool outline = false)
        : name(name), effect(effect), opacity(opacity), outline(outline)
    {
    }
    // The painting calls are stubs: the list is tested for order, visibility and properties, and
    // no frame is drawn.
    bool AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const RectT<int>&, bool, int&) override
    {
        return false;
    }
    bool CanPaintGPU(const Detail::tRegion<int>&) const override { return false; }
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override {}
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}
    // The address of the name is the identity. Two equal texts at different addresses would count
    // as different sources.
    const void* Object() const override { return name; }
    PointT<double> BaseOffset() const override { return offset; }
    void SetBaseOffset(const PointT<double>& o) override { offset = o; }
    Effect DrawEffect() const override { return effect; }
    void SetDrawEffect(Effect e) override { effect = e; }
    float Opacity() const override { return opacity; }
    // Stores whatever it is given, so a refused opacity in the tests is the list's decision and
    // not the item's.
    void SetOpacity(float o) override { opacity = o; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    const DataStorage::ChannelSet& ChannelsFilter() const override { return channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet& c) override { channels = c; }
    bool DirectCopy() const override { return false; }
    void MarkFullDirty(int) override {}
    void MarkPartialDirty(int) override {}

    // Not owned. It points at one of the constant arrays below, which outlive the items.
    const char* name;
    Effect effect;
    float opacity;
    bool outline;
    bool visible = true;
    PointT<double> offset;
    DataStorage::ChannelSet channels;
};

// Source names; their addresses identify them.
const char A[] = "A", B[] = "B", C[] = "C", D[] = "D", E[] = "E", F[] = "F", G[] = "G";

// Joins the names in list order, so a whole arrangement is compared as one string. The cast is
// valid because these tests put nothing but FakeItem objects in the list.
std::string Order(const DrawItemList& list)
{
    std::string s;
    for (const auto& item : list.Items())
        s += static_cast<const FakeItem*>(item.get())->name;
    return s;
}

// The list takes ownership and the returned pointer is for looking only. It is null when the
// source is already connected.
DrawItemWO* Add(DrawItemList& list, const char* name, Effect effect, eInsertMode mode = InsertAfter,
                const void* reference = nullptr)
{
    return list.Add(std::make_unique<FakeItem>(name, effect), mode, reference);
}

} // namespace

// The classes that appear here are 0 for the main plane, 2 for Overlay, 3 for Direct, Direct3Map
// and MaskInside, 7 for OverlayTop and 9 for Contrast. Lower classes come first, so the result
// reads C (0), A (2), F, B and E (3), G (7), D (9).
TEST(DrawItemList, ItemsStaySortedByOrderClass)
{
    DrawItemList list;
    Add(list, A, DataView::Effect_Overlay);
    Add(list, B, DataView::Effect_MaskInside);
    Add(list, C, DataView::Effect_MainPlane);
    Add(list, D, DataView::Effect_Contrast);
    Add(list, E, DataView::Effect_Direct);                   // after B: same class 3
    Add(list, F, DataView::Effect_Direct3Map, InsertBefore); // before B and E
    Add(list, G, DataView::Effect_OverlayTop);
    EXPECT_EQ(Order(list), "CAFBEGD");
    // The source's address decides, so asking for another effect does not get A in a second time.
    EXPECT_EQ(Add(list, A, DataView::Effect_Protected), nullptr) << "connected once";
}

TEST(DrawItemList, ReferencePlacement)
{
    // Same class: right after or before; other class: the class rule.
    struct
    {
        Effect effect;
        eInsertMode mode;
        // Compared by address like any source. The literal in the last row matches no item, so its
        // mode is applied to the class as if no reference had been given.
        const char* reference;
        const char* order;
    } cases[] = {
        {DataView::Effect_Direct, InsertAfter, B, "ABGCD"},    // right after B
        {DataView::Effect_Direct, InsertBefore, C, "ABGCD"},   // right before C
        {DataView::Effect_Direct, InsertBefore, B, "AGBCD"},   // right before B
        {DataView::Effect_Direct, InsertAfter, A, "AGBCD"},    // class 3 above A's 0: before its class
        {DataView::Effect_Overlay, InsertAfter, D, "AGBCD"},   // class 2 below D's 7: after its class
        {DataView::Effect_Contrast, InsertBefore, A, "ABCDG"}, // class 9 above A's 0: before its class
        {DataView::Effect_Direct, InsertBefore, "not there", "AGBCD"}, // unconnected: mode kept
    };
    // Every row starts from A (0), B (3), C (3), D (7) and adds G. For Contrast before A, class 9
    // has no items yet, so G goes to the end; for Overlay after D, class 2 falls between A and B.
    for (const auto& c : cases) {
        DrawItemList list;
        Add(list, A, DataView::Effect_MainPlane);
        Add(list, B, DataView::Effect_MaskOutside);
        Add(list, C, DataView::Effect_Direct);
        Add(list, D, DataView::Effect_OverlayTop);
        Add(list, G, c.effect, c.mode, c.reference);
        EXPECT_EQ(Order(list), c.order) << int(c.effect) << " " << int(c.mode) << " " << c.reference;
    }
}

// At most one main-plane item is visible at a time. The list keeps to this when items are added,
// shown, hidden or given another effect, and baseChanged tells the caller that the visible one is
// now a different item or none.
TEST(DrawItemList, OneVisibleBaseImage)
{
    DrawItemList list;
    // These pointers stay valid through the effect changes below, because without a factory the
    // items are changed in place and not replaced.
    DrawItemWO* a = Add(list, A, DataView::Effect_MainPlane);
    DrawItemWO* b = Add(list, B, DataView::Effect_MainPlane);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible()) << "connected hidden while A shows";
    EXPECT_EQ(list.VisibleBaseImage(), a);

    DrawItemList::sChange ch = list.SetVisible(A, false);
    EXPECT_TRUE(ch.changed && ch.baseChanged);
    EXPECT_EQ(list.VisibleBaseImage(), b) << "hiding the base shows the next";

    ch = list.SetVisible(A, true);
    EXPECT_TRUE(ch.baseChanged);
    // Checked on the item itself: showing A reached over to B, although the call named only A.
    EXPECT_FALSE(b->IsVisible()) << "showing one hides the other";
    EXPECT_EQ(list.VisibleBaseImage(), a);
    // A is already visible, so nothing is reported as changed.
    EXPECT_FALSE(list.SetVisible(A, true).changed);

    // Moving the base to another effect shows the next main-plane item.
    ch = list.SetDrawEffect(A, DataView::Effect_Overlay, nullptr);
    EXPECT_TRUE(ch.baseChanged);
    EXPECT_EQ(list.VisibleBaseImage(), b);
    // Back to main plane while B shows: hidden.
    ch = list.SetDrawEffect(A, DataView::Effect_MainPlane, nullptr);
    EXPECT_FALSE(ch.visible);
    // B stays the base image, so the caller need not treat the return of A as a change of base.
    EXPECT_FALSE(ch.baseChanged);
    EXPECT_EQ(list.VisibleBaseImage(), b);

    // Removing does not promote.
    list.Remove(B);
    // A is still connected, but hidden, and it stays so. This differs from hiding the base through
    // SetVisible, which shows the next one.
    EXPECT_EQ(list.VisibleBaseImage(), nullptr);
}

TEST(DrawItemList, EffectWithinItsClassKeepsItsPlaceOtherwiseMoves)
{
    DrawItemList list;
    Add(list, A, DataView::Effect_Direct);
    Add(list, B, DataView::Effect_MaskOutside);
    Add(list, C, DataView::Effect_OverlayTop);
    Add(list, D, DataView::Effect_Contrast);
    // Direct and MaskInside are both class 3, so A keeps its place before B instead of going
    // behind it.
    EXPECT_TRUE(list.SetDrawEffect(A, DataView::Effect_MaskInside, nullptr).changed);
    EXPECT_EQ(Order(list), "ABCD");
    // The move from class 3 to 7 takes A out and puts it behind C, the item already in that class,
    // but still before D in class 9.
    list.SetDrawEffect(A, DataView::Effect_OverlayTop, nullptr);
    EXPECT_EQ(Order(list), "BCAD") << "after all items of its new class";
    EXPECT_FALSE(list.SetDrawEffect(A, DataView::Effect_OverlayTop, nullptr).changed);
    EXPECT_FALSE(list.SetDrawEffect(E, DataView::Effect_Overlay, nullptr).changed) << "not connected";
}

TEST(DrawItemList, OpacityOnlyForEffectsThatUseIt)
{
    // Runs through the effects by their numeric values, with a new list each time so that no
    // earlier item or opacity interferes.
    for (int e = 0; e <= 9; ++e) {
        DrawItemList list;
        Add(list, A, Effect(e));
        const bool uses = e == 1 || e == 2 || e == 7;
        EXPECT_EQ(list.SetOpacity(A, 0.25f).changed, uses) << e;
        // A refused change has to leave the item at the 1.0 it was built with, not just report
        // that nothing changed.
        EXPECT_EQ(list.Find(A)->Opacity(), uses ? 0.25f : 1.0f) << e;
    }
}

// Entering or leaving the selection effect builds a new item through the factory, and offset,
// opacity and visibility have to survive the exchange.
TEST(DrawItemList, SelectionOutlineItemsAreRecreated)
{
    int made = 0;
    // Receives source, offset, effect and opacity but not visibility, so the list has to carry
    // that over itself.
    DrawItemList::Factory factory = [&](const void* object, const PointT<double>& offset, Effect effect,
                                        float opacity) {
        ++made;
        auto item = std::make_unique<FakeItem>(static_cast<const char*>(object), effect, opacity,
                                               effect == DataView::Effect_Selection);
        // The constructor takes no offset, so it is set before the item is handed over.
        item->SetBaseOffset(offset);
        return item;
    };
    DrawItemList list;
    // Opacity, offset and visibility are all given values other than a new item's defaults, so one
    // that is lost in the exchange shows up below.
    list.Add(std::make_unique<FakeItem>(A, DataView::Effect_Overlay, 0.5f), InsertAfter, nullptr);
    list.Find(A)->SetBaseOffset({3, 4});
    list.SetVisible(A, false);

    DrawItemList::sChange ch = list.SetDrawEffect(A, DataView::Effect_Selection, factory);
    // The old item is handed back to the caller instead of being dropped silently inside the list.
    ASSERT_NE(ch.replaced, nullptr);
    EXPECT_EQ(made, 1);
    // Looked up again because the list now holds another object for the same source.
    const auto* fresh = static_cast<const FakeItem*>(list.Find(A));
    EXPECT_TRUE(fresh->outline);
    EXPECT_EQ(fresh->offset, PointT<double>(3, 4));
    EXPECT_EQ(fresh->opacity, 0.5f);
    EXPECT_FALSE(fresh->visible) << "hidden stays hidden";

    // Leaving the selection effect replaces the item too. The one handed back is the old one,
    // still with source A.
    EXPECT_EQ(list.SetDrawEffect(A, DataView::Effect_Overlay, factory).replaced->Object(), A);
    EXPECT_EQ(made, 2);
    // Neither Overlay nor Contrast is the selection effect, so the factory is not called and the
    // count stays at 2.
    EXPECT_EQ(list.SetDrawEffect(A, DataView::Effect_Contrast, factory).replaced, nullptr) << "set in place";
    EXPECT_EQ(made, 2);
}
