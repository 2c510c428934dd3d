// Decorations: shape identifiers for updates and hit tests, the Repaint
// signal's rules, bounds and dirty areas, and which draw pass each vector
// shape uses for each effect (recorded instead of drawn).
#include "DataView/GPU/Viewport/Decoration.h"

#include "DataView/GPU/Viewport/DrawPasses.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Qorva;
using namespace Qorva::GPU;

namespace {

// One line per pass call: name, point count, strip, colour alpha, width/size.
class RecordingPasses : public DrawPasses
{
public:
    // Points are ignored by these overrides, so the tests check which pass ran and with how many
    // points, not the coordinates. The width goes through int(), which drops any fraction. A call
    // with five points, strip on, alpha 128, style 0x1ffff and width 1 gives "LineOverlay 5 strip
    // a128 s131071 w1;".
    void Draw_LineOverlay(const PointT<float>*, int count, bool strip, const QColor& color, int style,
                          double width) override
    {
        log += "LineOverlay " + std::to_string(count) + (strip ? " strip" : " pairs") + " a" +
               std::to_string(color.alpha()) + " s" + std::to_string(style) + " w" +
               std::to_string(int(width)) + ";";
    }
    // The colour is left out of the entry, so a change of colour in this pass would not show in
    // the log.
    void Draw_LineAnts(const PointT<float>*, int count, bool strip, const QColor&) override
    {
        log += "LineAnts " + std::to_string(count) + (strip ? " strip;" : " pairs;");
    }
    void Draw_LineContrast(const PointT<float>*, int count, bool strip, int, double width) override
    {
        log += "LineContrast " + std::to_string(count) + (strip ? " strip" : " pairs") + " w" +
               std::to_string(int(width)) + ";";
    }
    void Draw_RectOverlay(const PointT<float>*, const QColor& color) override
    {
        log += "RectOverlay a" + std::to_string(color.alpha()) + ";";
    }
    void Draw_PieOverlay(const PointT<float>&, const PointT<float>*, int count, const QColor&) override
    {
        log += "PieOverlay " + std::to_string(count) + ";";
    }
    void Draw_DotsOverlay(const PointT<float>*, int count, const QColor&, double size) override
    {
        log += "DotsOverlay " + std::to_string(count) + " w" + std::to_string(int(size)) + ";";
    }
    void Draw_DotsContrast(const PointT<float>*, int count, double size) override
    {
        log += "DotsContrast " + std::to_string(count) + " w" + std::to_string(int(size)) + ";";
    }
    // Grows in call order and is not reset here; an empty string means that no pass was called. A
    // test that wants a fresh log makes a new object.
    std::string log;
};

const RectT<int> kView(0, 0, 200, 100);

} // namespace

// The three shapes have the same geometry, so any difference in what is updated or hit comes from
// the identifier alone.
TEST(Decoration, IdentifiersForUpdatesAndHits)
{
    // Three outline areas (0, 0)-(9, 9) with identifiers 0, 5 and -5.
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    for (int id : {0, 5, -5})
        d.DrawArea(0, 0, 9, 9, false, true, id);
    d.EndConstruct();
    // The corners given to DrawArea are inclusive: pixels 0 to 9 span ten units, so the far edge
    // of the bounds is 10.
    EXPECT_EQ(d.LocalBounds(), RectT<double>(0, 0, 10, 10));

    d.BeginUpdate();
    for (int id : {0, 5, -5})
        d.UpdateLineWidth(id, 3);
    d.EndUpdate();
    // Width 3 was requested for all three identifiers above, but reading identifier 0 still gives
    // 1.
    EXPECT_EQ(d.LineWidth(0), 1.0) << "identifier 0 is not addressable";
    EXPECT_EQ(d.LineWidth(5), 3.0);
    EXPECT_EQ(d.LineWidth(-5), 3.0);
    // The point lies on the left edge. Shapes 0 and 5 have the same edge there, yet are not in the
    // result.
    EXPECT_EQ(d.HitTest({0, 5}, 1), std::vector<int>({-5})) << "only negative identifiers are hit";
    // With a second argument of 0 a point inside the area counts even though the area is not
    // filled. With 1, as in the next check, the point has to be near the outline, and the middle
    // is about five units away.
    EXPECT_EQ(d.HitTest({5, 5}, 0), std::vector<int>({-5}));
    EXPECT_TRUE(d.HitTest({5, 5}, 1).empty()) << "the middle is off the outline";

    // Through a transform: zoom 2, shifted by (10, 20).
    Shape::Transform t = Shape::Transform::scaling(2, 2);
    // Elements 6 and 7 hold the translation. Writing them after the scaling leaves the shift
    // unscaled: x = 5 goes to 2 * 5 + 10 = 20 and y = 5 to 2 * 5 + 20 = 30, the point hit below.
    t.m[6] = 10;
    t.m[7] = 20;
    d.SetTransform(t);
    // The local bounds (0, 0, 10, 10) are doubled and then shifted. Hit points are screen
    // coordinates too, which is why (5, 5) was a hit before the transform and is a miss after it.
    EXPECT_EQ(d.ScreenBounds(), RectT<double>(10, 20, 30, 40));
    EXPECT_EQ(d.HitTest({20, 30}, 0), std::vector<int>({-5}));
    EXPECT_TRUE(d.HitTest({5, 5}, 0).empty()) << "outside the screen bounds";
}

// The flag carried by Repaint is true for a full repaint and false for a partial one. EndUpdate
// picks it from whether the decoration has taken part in a frame, and signals even when nothing
// changed between the two calls.
TEST(Decoration, EndUpdateAsksForAFullRepaintUntilPainted)
{
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    d.DrawLine(0, 0, 20, 20, true, -1);
    d.EndConstruct();
    QSignalSpy spy(&d, &Decoration::Repaint);
    d.BeginUpdate();
    d.EndUpdate();
    EXPECT_EQ(spy.count(), 0) << "not connected";

    d.SetConnected(true);
    d.BeginUpdate();
    d.EndUpdate();
    ASSERT_EQ(spy.count(), 1);
    // takeFirst also removes the signal from the spy, so the next count of 1 refers to the next
    // update alone.
    EXPECT_TRUE(spy.takeFirst().at(0).toBool()) << "never painted: full";

    Detail::tRegion<int> dirty;
    int pending = 0;
    // Collecting the dirty area is what marks the decoration as painted for the signal; Paint
    // itself is not called in this test.
    EXPECT_TRUE(d.AddDirtyBackground(dirty, kView, pending));
    d.BeginUpdate();
    d.EndUpdate();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.takeFirst().at(0).toBool()) << "painted: partial";

    // Cleanup forgets the painted state, so the flag goes back to true as for a new decoration.
    d.CleanupGPU();
    d.BeginUpdate();
    d.EndUpdate();
    EXPECT_TRUE(spy.takeFirst().at(0).toBool()) << "after cleanup: full again";
}

// Connected from the start, so a count that does not rise means that the rule under test held the
// signal back.
TEST(Decoration, VisibilityAndTransformSignals)
{
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    d.DrawLine(0, 0, 20, 20, true, -1);
    d.EndConstruct();
    d.SetConnected(true);
    QSignalSpy spy(&d, &Decoration::Repaint);
    d.SetVisible(true);
    EXPECT_EQ(spy.count(), 0) << "already visible";
    // Between BeginUpdate and EndUpdate a visibility change is held back, and EndUpdate sends one
    // signal for the whole group. It does so even though the decoration is hidden by then.
    d.BeginUpdate();
    d.SetVisible(false);
    EXPECT_EQ(spy.count(), 0) << "updating";
    d.EndUpdate();
    EXPECT_EQ(spy.count(), 1);
    d.SetVisible(true);
    EXPECT_EQ(spy.count(), 2);
    // Showing the decoration outside an update signals at once and asks for a full repaint.
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    d.SetTransform(Shape::Transform::translation(1, 1));
    ASSERT_EQ(spy.count(), 3);
    // A transform change asks for a partial repaint, although this decoration has not been through
    // a frame yet. The painted rule of EndUpdate does not apply here.
    EXPECT_FALSE(spy.at(2).at(0).toBool());

    // All shapes hidden: not actually visible, no transform repaint, no hits.
    d.BeginUpdate();
    // The decoration's own visible flag stays true; hiding its single shape is enough to make it
    // not actually visible.
    d.UpdateVisible(-1, false);
    d.EndUpdate();
    EXPECT_FALSE(d.IsActuallyVisible());
    // Taken after EndUpdate, so whatever that call emitted does not disturb the comparison.
    const int before = spy.count();
    d.SetTransform(Shape::Transform::translation(2, 2));
    EXPECT_EQ(spy.count(), before);
    // The line runs along the diagonal and both translations keep it there, so (10, 10) still lies
    // on it. The miss comes from the hidden shape, not from the position.
    EXPECT_TRUE(d.HitTest({10, 10}, 1).empty());
}

// AddDirtyBackground remembers the rectangle it reported for painting, and a later call uses it to
// erase. The steps below therefore depend on each other and have to stay in this order.
TEST(Decoration, DirtyAreasInEightPixelCellsAndHidingErasesOnce)
{
    Decoration d;
    d.BeginConstruct(DataView::Effect_Selection, 1.0f, true, 4);
    d.DrawArea(0, 0, 9, 9, false, true, -1); // screen bounds (0, 0, 10, 10)
    d.DrawLine(0, 0, 5, 5, false, 2);        // hidden ants still count as pending
    d.EndConstruct();
    Detail::tRegion<int> dirty;
    int pending = 0;
    EXPECT_TRUE(d.AddDirtyBackground(dirty, kView, pending));
    // The bounds are widened before they are aligned outward to 8: 0 drops below zero and lands on
    // -8, and 10 goes up to 16. Without the widening the near edge would stay at 0. The remembered
    // rectangle is not cut to the view, unlike the dirty region.
    EXPECT_EQ(d.PaintedRect(), RectT<int>(-8, -8, 16, 16));
    EXPECT_EQ(dirty.BoundsBox(), RectT<int>(0, 0, 16, 16)) << "cut to the view";
    EXPECT_EQ(pending, 2);

    d.SetVisible(false);
    Detail::tRegion<int> erase;
    // The decoration is hidden, but its last painted area still has to be redrawn without it, so
    // the call reports that area and returns true. This uses up the remembered rectangle, and the
    // next call has nothing left to report.
    EXPECT_TRUE(d.AddDirtyBackground(erase, kView, pending));
    EXPECT_EQ(erase.BoundsBox(), RectT<int>(0, 0, 16, 16));
    Detail::tRegion<int> again;
    EXPECT_FALSE(d.AddDirtyBackground(again, kView, pending)) << "once";
    EXPECT_TRUE(again.isEmpty());

    // Outside the view: nothing painted, nothing dirty.
    d.SetVisible(true);
    // The bounds become (500, 0, 510, 10), beyond the view's right edge at 200. The earlier area
    // was already erased, so no old rectangle is left to report either.
    d.SetTransform(Shape::Transform::translation(500, 0));
    EXPECT_FALSE(d.AddDirtyBackground(again, kView, pending));
    EXPECT_FALSE(d.CanPaint(Detail::tRegion<int>(kView)));
}

// The setters give defaults that a shape copies when it is drawn. Shape 1 therefore keeps black
// and 0.5, while shape 2 gets red and 0.25.
TEST(Decoration, DefaultsAndLineWidths)
{
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 0.5f, true, 4);
    d.SetLineWidth(0);
    d.DrawLine(0, 0, 1, 1, true, 1);
    d.SetLineColor(Qt::red);
    d.SetOpacity(0.25f);
    d.DrawLine(0, 0, 1, 1, true, 2);
    d.EndConstruct();
    EXPECT_EQ(d.LineWidth(1), 1.0) << "0 becomes 1";
    EXPECT_EQ(d.LineColor(1), QColor(Qt::black)) << "later defaults leave drawn shapes alone";
    EXPECT_EQ(d.Opacity(1), 0.5f);
    EXPECT_EQ(d.LineColor(2), QColor(Qt::red));
    EXPECT_EQ(d.Opacity(2), 0.25f);
    // A negative width is not stored: the shape reads 1, as it does for 0. The call also works
    // outside BeginUpdate and EndUpdate.
    d.UpdateLineWidth(2, -3);
    EXPECT_EQ(d.LineWidth(2), 1.0);
    // No shape has identifier 99, and the getters answer with a fallback instead of failing.
    // 0x1ffff is 131071, the style that the line passes log in the table below.
    EXPECT_EQ(d.LineStyle(99), 0x1ffff);
    EXPECT_EQ(d.DrawEffect(99), DataView::Effect_Overlay);
}

// Each row draws one shape under one effect and compares the whole log, so a missing, extra or
// different pass fails the row.
TEST(Decoration, PassesByShapeAndEffect)
{
    const PointT<double> three[3] = {{0, 0}, {10, 0}, {10, 10}};
    struct
    {
        const char* name;
        DataView::DrawEffect effect;
        // A plain function pointer: the lambdas capture nothing, so the three sample points reach
        // them as an argument.
        void (*draw)(Decoration&, const PointT<double>*);
        const char* log;
    } cases[] = {
        {"outline area", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>*) { d.DrawArea(0, 0, 9, 9, false, true, 1); },
         "LineOverlay 5 strip a128 s131071 w1;"},
        {"filled area", DataView::Effect_OverlayTop,
         [](Decoration& d, const PointT<double>*) { d.DrawArea(0, 0, 9, 9, true, true, 1); },
         "RectOverlay a128;"},
        {"filled area as ants: outline only", DataView::Effect_Selection,
         [](Decoration& d, const PointT<double>*) { d.DrawArea(0, 0, 9, 9, true, true, 1); },
         "LineAnts 5 strip;"},
        {"area in contrast", DataView::Effect_Contrast,
         [](Decoration& d, const PointT<double>*) { d.DrawArea(0, 0, 9, 9, false, true, 1); },
         "LineContrast 5 strip w1;"},
        {"dots", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>* p) { d.DrawDots(p, 3, true, 1); }, "DotsOverlay 3 w3;"},
        {"dots as ants: nothing", DataView::Effect_Selection,
         [](Decoration& d, const PointT<double>* p) { d.DrawDots(p, 3, true, 1); }, ""},
        {"dots in contrast", DataView::Effect_Contrast,
         [](Decoration& d, const PointT<double>* p) { d.DrawDots(p, 3, true, 1); }, "DotsContrast 3 w3;"},
        {"line segments in pairs", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>* p) { d.DrawLines(p, 3, true, 1); },
         "LineOverlay 3 pairs a128 s131071 w3;"},
        {"polyline", DataView::Effect_Contrast,
         [](Decoration& d, const PointT<double>* p) { d.DrawPolyline(p, 3, true, 1); },
         "LineContrast 3 strip w3;"},
        {"line with equal ends: nothing", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>*) { d.DrawLine(4, 4, 4, 4, true, 1); }, ""},
        {"hidden shape: nothing", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>*) { d.DrawLine(0, 0, 4, 4, false, 1); }, ""},
        {"filled quarter pie", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>*) {
             // The sweep runs from angle 0 to a quarter turn.
             d.DrawPie({0, 0}, 10, 1, 0, M_PI / 2, true, true, 1);
         },
         "PieOverlay 34;"}, // 10 pixels: 32 segments, 33 points and the first again
        {"empty pie: nothing", DataView::Effect_Overlay,
         [](Decoration& d, const PointT<double>*) {
             // Start and end angle are both 1, so the pie covers no area and no pass is called,
             // although it is filled and visible.
             d.DrawPie({0, 0}, 10, 1, 1, 1, true, true, 1);
         },
         ""},
    };
    for (const auto& c : cases) {
        Decoration d;
        // Opacity 0.5 shows up in the logs as alpha 128, since 0.5 * 255 = 127.5 is rounded up.
        d.BeginConstruct(c.effect, 0.5f, true, 4);
        // Lines and dots take this default and log w3; the area outlines log w1 in spite of it.
        d.SetLineWidth(3);
        c.draw(d, three);
        d.EndConstruct();
        Detail::tRegion<int> dirty;
        int pending = 0;
        // The view reaches into negative coordinates so that shapes at the origin are not cut
        // after widening. The return value is not checked, because rows that draw nothing share
        // this loop.
        d.AddDirtyBackground(dirty, RectT<int>(-100, -100, 100, 100), pending);
        RecordingPasses passes;
        d.Paint(passes);
        EXPECT_EQ(passes.log, c.log) << c.name;
    }
}
