// The tool interface's snapping helpers and defaults, against a recording
// assistant that answers with fixed shifts and snapped axes.
#include "document/viewapi/AbstractTool.h"
#include "document/viewapi/AbstractFilter.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataView;

namespace {

// Stores what its setters receive and answers snaps from values the test sets beforehand, so a
// test can separate what the tool computes from what the assistant returns.
class ScriptedAssistant : public Assistant
{
public:
    void SetRulersEnabled(bool) override {}
    void SetGridEnabled(bool) override {}
    void SetGuidelinesEnabled(bool) override {}
    void SetGuidelinesLocked(bool) override {}
    void SetSnapEnabled(bool) override {}
    void SetSnapMode(eSnapMode m) override { mode = m; }
    eSnapMode GetSnapMode() const override { return mode; }
    void SetGuidelines(const std::vector<Guideline>& g) override { guides = g; }
    const std::vector<Guideline>& GetGuidelines() const override { return guides; }
    void SetGuideTool(AbstractTool*) override {}
    void SetSnapLayers(const std::vector<RectT<double>>& r) override { layers = r; }
    const std::vector<RectT<double>>& SnapLayers() const override { return layers; }
    void SetSnapPoints(const std::vector<PointT<double>>& p) override { points = p; }
    // Says yes to every mode, so a false answer from the tool in these tests comes from having no
    // assistant. The mode is recorded in a mutable field because the method is const.
    bool CanSnap(eSnapMode m, const ViewportLink*) const override
    {
        canSnapMode = m;
        return true;
    }
    // The three overloads pass 1 for a point, 2 for a point list and 3 for a rectangle, so
    // lastOverload tells which one the tool's call reached.
    PointT<double> SnapToGuides(const PointT<double>&, PointT<int>& axes, eSnapMode m) override
    {
        return answer(axes, m, 1);
    }
    PointT<double> SnapToGuides(const std::vector<PointT<double>>&, PointT<int>& axes, eSnapMode m) override
    {
        return answer(axes, m, 2);
    }
    PointT<double> SnapToGuides(const RectT<double>&, PointT<int>& axes, eSnapMode m) override
    {
        return answer(axes, m, 3);
    }
    void HideSnapHighlight() override { ++hides; }

    // Ignores the geometry. The scripted shift goes back raw, before the tool takes its own wheel
    // shift off it.
    PointT<double> answer(PointT<int>& axes, eSnapMode m, int overload)
    {
        axes = nextAxes;
        usedMode = m;
        lastOverload = overload;
        return nextShift;
    }

    // 0xFF sets every target bit and neither axis-off bit, so by default this side does not narrow
    // the tool's targets.
    eSnapMode mode = eSnapMode(0xFF);
    mutable eSnapMode canSnapMode;
    eSnapMode usedMode;
    int lastOverload = 0;
    int hides = 0;
    // A nonzero component means that this axis snapped; it reaches the tool through the axes
    // reference.
    PointT<int> nextAxes{0, 0};
    PointT<double> nextShift{0.0, 0.0};
    std::vector<Guideline> guides;
    std::vector<RectT<double>> layers;
    std::vector<PointT<double>> points;
};

// A window with an assistant but no viewport: enough for snapping and cursor queries, which reach
// the assistant and the window without one.
class Window : public ImageWindow
{
public:
    ViewportLink* MasterViewport() const override { return nullptr; }
    const Assistant* GetAssistant() const override { return &assistant; }
    Assistant* GetAssistantRW() override { return &assistant; }
    void SetProgressWidget(QWidget*, int) override {}
    // Compares by identity, so the answer is true just for the tool a test has put into
    // visibleFor.
    bool IsToolCursorVisible(const AbstractTool* tool) const override { return tool == visibleFor; }

    ScriptedAssistant assistant;
    const AbstractTool* visibleFor = nullptr;
};

// Keeps the cursor requests in order and makes the tool's own snap mode settable, so it can differ
// from the assistant's.
class RecordingTool : public AbstractTool
{
public:
    void UpdateCursor(eCursorUpdateMode mode) override { cursor.push_back(mode); }
    eSnapMode GetSnapMode() const override { return mode; }

    std::vector<eCursorUpdateMode> cursor;
    eSnapMode mode = eSnapMode(0xF);
};

} // namespace

// With no window connected, each call has to cope with the missing assistant: snaps give a zero
// shift, queries give false or null, and the setters simply return.
TEST(AbstractTool, UnconnectedToolDoesNothing)
{
    RecordingTool tool;
    tool.SetSnapPoints({PointT<double>(1, 2)});
    tool.EndSnapping();
    const PointT<double> zero(0.0, 0.0);
    EXPECT_EQ(tool.SnapToGuides(PointT<double>(3, 4)), zero);
    EXPECT_EQ(tool.SnapToGuides(std::vector<PointT<double>>{PointT<double>(3, 4)}), zero);
    EXPECT_EQ(tool.SnapToGuides(RectT<double>(0, 0, 5, 5)), zero);
    EXPECT_FALSE(tool.CanSnap());
    EXPECT_FALSE(tool.IsToolCursorVisible());
    EXPECT_EQ(tool.ImageWindowMasterViewport(), nullptr);
    EXPECT_EQ(tool.ImageWindowActiveViewport(), nullptr);
    EXPECT_EQ(tool.NavigatorViewport(), nullptr);
}

TEST(AbstractTool, EnterAndLeaveShowAndHideTheCursor)
{
    RecordingTool tool;
    tool.OnEnterEvent(PointT<int>(1, 1));
    tool.OnLeaveEvent(PointT<int>(1, 1));
    // Entering asks for the plain CursorShow, not CursorShowForced.
    EXPECT_EQ(tool.cursor, (std::vector<eCursorUpdateMode>{CursorShow, CursorHide}));
}

TEST(AbstractTool, CombinedSnapModeLetsCentreAndAxisBitsThrough)
{
    // The target bits are intersected: 0x3C7 and 0x3 share 0x3, so 0x4 and 0x40 drop out. The
    // tool's 0x80, 0x100 and 0x200 pass although the second mode lacks them, which gives 0x3 +
    // 0x380 = 0x383.
    EXPECT_EQ(int(AbstractTool::CombinedSnapMode(eSnapMode(0x3C7), eSnapMode(0x3))), 0x383);
    EXPECT_EQ(int(AbstractTool::CombinedSnapMode(eSnapMode(0x8F), eSnapMode(0xFF))), 0x8F);
    // 0x10 is a target bit like the others and gets no free passage, so an empty second mode
    // removes it.
    EXPECT_EQ(int(AbstractTool::CombinedSnapMode(eSnapMode(0x10), eSnapMode())), 0x0);
}

TEST(AbstractTool, ConnectedToolAsksTheAssistant)
{
    Window window;
    RecordingTool tool;
    // SetTool also connects the tool to the window; the calls below find the assistant through
    // that connection.
    window.SetTool(&tool);
    tool.mode = eSnapMode(0x3C7);
    window.assistant.mode = eSnapMode(0x3);

    // CanSnap uses the tool's own mode, the snaps the combined one.
    EXPECT_TRUE(tool.CanSnap());
    EXPECT_EQ(int(window.assistant.canSnapMode), 0x3C7);
    window.assistant.nextShift = PointT<double>(2.5, -1.0);
    window.assistant.nextAxes = PointT<int>(1, 1);
    EXPECT_EQ(tool.SnapToGuides(RectT<double>(0, 0, 1, 1)), PointT<double>(2.5, -1.0));
    EXPECT_EQ(window.assistant.lastOverload, 3);
    EXPECT_EQ(int(window.assistant.usedMode), 0x383);
    // An empty list is still handed to the assistant rather than being answered by the tool
    // itself.
    tool.SnapToGuides(std::vector<PointT<double>>{});
    EXPECT_EQ(window.assistant.lastOverload, 2);

    tool.SetSnapPoints({PointT<double>(7, 8)});
    ASSERT_EQ(window.assistant.points.size(), 1u);
    tool.EndSnapping();
    EXPECT_EQ(window.assistant.hides, 1);
    EXPECT_FALSE(tool.IsToolCursorVisible());
    window.visibleFor = &tool;
    EXPECT_TRUE(tool.IsToolCursorVisible());
    window.SetTool(nullptr);
    EXPECT_EQ(tool.imageWindow, nullptr);
}

// The wheel delta counts 120 per notch. The shift it builds up is kept per axis between -5 and 5
// and is subtracted from the assistant's next answer.
TEST(AbstractTool, WheelSnapShiftClampsFollowsTheSnappedAxisAndIsSubtracted)
{
    Window window;
    RecordingTool tool;
    window.SetTool(&tool);
    window.assistant.nextShift = PointT<double>(3.0, 3.0);

    // Only y snapped: seven notches clamp at 5, one back gives 4.
    window.assistant.nextAxes = PointT<int>(0, 1);
    // A snap has to come before the wheel, since the axes it reports decide which component
    // CreateSnapShift may move.
    tool.SnapToGuides(PointT<double>(0, 0));
    tool.CreateSnapShift(840, false);
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0.0, 5.0));
    tool.CreateSnapShift(-120, false);
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0.0, 4.0));
    // Ten notches back from 4 would give -6, which clamps to -5.
    tool.CreateSnapShift(-1200, true); // x did not snap: preferX still moves y
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0.0, -5.0));
    // Subtracting a shift of -5 adds to the answer: y is 3 - (-5) = 8, while x keeps its 3.
    EXPECT_EQ(tool.SnapToGuides(PointT<double>(0, 0)), PointT<double>(3.0, 8.0));

    // Both snapped: preferX picks the axis.
    tool.BeginSnapping();
    window.assistant.nextAxes = PointT<int>(1, 1);
    tool.SnapToGuides(PointT<double>(0, 0));
    tool.CreateSnapShift(120, true);
    EXPECT_EQ(tool.SnapShift(), PointT<double>(1.0, 0.0));
    tool.CreateSnapShift(120, false);
    EXPECT_EQ(tool.SnapShift(), PointT<double>(1.0, 1.0));

    // A snap in which x did not snap drops the x shift.
    window.assistant.nextAxes = PointT<int>(0, 1);
    // The x shift of 1 is dropped before the subtraction, so x stays 3 - 0 = 3 and y becomes 3 - 1
    // = 2.
    EXPECT_EQ(tool.SnapToGuides(PointT<double>(0, 0)), PointT<double>(3.0, 2.0));
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0.0, 1.0));

    // Nothing snapped: the wheel changes nothing.
    window.assistant.nextAxes = PointT<int>(0, 0);
    // This snap reports no axis, so it also drops the y shift of 1; the three notches that follow
    // then have no axis to move.
    tool.SnapToGuides(PointT<double>(0, 0));
    tool.CreateSnapShift(360, true);
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0.0, 0.0));
}

TEST(AbstractFilter, ViewportHelpersFollowTheConnection)
{
    // An empty subclass is enough to create a filter, so the checks below see the interface's own
    // defaults.
    class Filter : public AbstractFilter
    {
    };
    Filter filter;
    EXPECT_EQ(filter.ImageWindowViewport(), nullptr);
    // 1 is ViewportMaster, the default that ViewEvents gives.
    EXPECT_EQ(int(filter.SupportedViewports()), 1);
    Window window;
    window.SetFilter(&filter);
    EXPECT_EQ(filter.imageWindow, &window);
    window.SetFilter(nullptr);
    EXPECT_EQ(filter.imageWindow, nullptr);
}
