// The ruler guide drag against a window whose master viewport maps image to
// viewport pixels by zoom 10 and offset 100, and an assistant that answers
// snaps with a fixed shift: placement (Shift, Control, snapping), validity of
// the drop, and the transaction hooks.
#include "document/viewapi/GuideTool.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/ViewportLink.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qorva;
using namespace Qorva::DataView;

namespace {

// The two maps are inverses: viewport (500, 300) is image (40, 20) and back. The tests below give
// mouse positions in viewport pixels and expect guides in image pixels.
class MappedViewport : public ViewportLink
{
public:
    void Connect(const Pyramid*, const PointT<double>&, int, float, int, const Pyramid*) override {}
    void Disconnect(const Pyramid*) override {}
    bool IsConnected(const Pyramid*) const override { return false; }
    void SetVisible(const Pyramid*, bool, bool) override {}
    void SetOpacity(const Pyramid*, float, bool) override {}
    void SetDrawEffect(const Pyramid*, int, bool) override {}
    void SetChannelsFilter(const Pyramid*, const DataStorage::ChannelSet&, bool) override {}
    void SetSchemeMaskColor(const QColor&) override {}
    QColor SchemeMaskColor() const override { return QColor(); }
    double ImageZoom() const override { return 10.0; }
    SizeT<int> BaseImageSize() const override { return SizeT<int>(100, 100); }
    PointT<double> Viewport2Image(const PointT<double>& p) const override
    {
        // The coordinates are doubles, so the division keeps fractions: viewport y 679 gives image
        // y 57.9.
        return PointT<double>((p.x - 100) / 10, (p.y - 100) / 10);
    }
    PointT<double> Image2Viewport(const PointT<double>& p) const override
    {
        return PointT<double>(p.x * 10 + 100, p.y * 10 + 100);
    }
    // The size bounds valid drops and sets the length of the drag line. It is unrelated to the
    // image bounds: viewport y 70 is a valid drop although it lies above the image, at -3.
    SizeT<int> ViewportSize() const override { return SizeT<int>(1000, 800); }
};

class GuideAssistant : public Assistant
{
public:
    void SetRulersEnabled(bool) override {}
    void SetGridEnabled(bool) override {}
    void SetGuidelinesEnabled(bool) override {}
    void SetGuidelinesLocked(bool) override {}
    void SetSnapEnabled(bool) override {}
    void SetSnapMode(eSnapMode) override {}
    void SetGuidelines(const std::vector<Guideline>& g) override { guides = g; }
    const std::vector<Guideline>& GetGuidelines() const override { return guides; }
    void SetGuideTool(AbstractTool*) override {}
    void SetSnapLayers(const std::vector<RectT<double>>&) override {}
    const std::vector<RectT<double>>& SnapLayers() const override { return layers; }
    // Off by default, so a test that does not switch it on gets the plain mouse position.
    bool CanSnap(eSnapMode, const ViewportLink*) const override { return snaps; }
    // Reports both axes as snapped whatever the mode says; the mode is kept so that a test can
    // check which axis the tool asked to leave out.
    PointT<double> SnapToGuides(const PointT<double>&, PointT<int>& axes, eSnapMode m) override
    {
        usedMode = m;
        axes = PointT<int>(1, 1);
        return shift;
    }
    // The tool learns the direction of the dragged guide from here, not from the mouse events.
    Qt::Orientation GetGuideOrient() const override { return orientation; }
    void AttachGuideDragLine(bool attach) override { attached = attach; }
    void SetGuideDragLine(const PointT<double>& a, const PointT<double>& b) override
    {
        lineFrom = a;
        lineTo = b;
    }

    std::vector<Guideline> guides;
    std::vector<RectT<double>> layers;
    bool snaps = false;
    PointT<double> shift{0.3, 0.3};
    eSnapMode usedMode;
    Qt::Orientation orientation = Qt::Horizontal;
    bool attached = false;
    PointT<double> lineFrom, lineTo;
};

// Plays the window's part in a guide drag: it holds the temporary tool and connects and
// disconnects it.
class GuideWindow : public ImageWindow
{
public:
    // The base declares this method const but returns a non-const pointer, hence the cast on the
    // member.
    ViewportLink* MasterViewport() const override { return const_cast<MappedViewport*>(&viewport); }
    const Assistant* GetAssistant() const override { return &assistant; }
    Assistant* GetAssistantRW() override { return &assistant; }
    void SetProgressWidget(QWidget*, int) override {}
    void SetGuideTool(AbstractTool* tool) override
    {
        if (tool) {
            temporary = tool;
            tool->OnConnectImageWindow(this);
        } else if (temporary) {
            AbstractTool* ended = temporary;
            // Cleared before the tool is told, so a nested SetGuideTool(nullptr) made while
            // disconnecting finds no tool and does nothing.
            temporary = nullptr;
            ended->OnDisconnectImageWindow();
        }
    }

    MappedViewport viewport;
    GuideAssistant assistant;
    AbstractTool* temporary = nullptr;
};

// Records the hook calls in order: B(egin), S(ave), C(ommit), R(ollback).
class RecordingGuideTool : public GuideTool
{
public:
    // Calls the base as well, so the guide really lands in the assistant's list. The other hooks
    // just log, which means a rollback here undoes nothing: the list stays unchanged because no S
    // was logged.
    void SaveGuideline(const Guideline& g) override
    {
        log += 'S';
        GuideTool::SaveGuideline(g);
    }
    void BeginTransaction() override { log += 'B'; }
    void Commit() override { log += 'C'; }
    void Rollback() override { log += 'R'; }

    std::string log;
};

// Puts a tool into a running drag: connected, then pressed with the left button. The window is
// declared first and so outlives the tool that points to it.
struct Drag
{
    GuideWindow window;
    RecordingGuideTool tool;

    Drag(Qt::Orientation orientation = Qt::Horizontal)
    {
        // Set before the tool is connected and pressed, so the whole drag sees one direction.
        window.assistant.orientation = orientation;
        window.SetGuideTool(&tool);
        bool handled = false;
        tool.OnMousePress(PointT<int>(0, 0), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0,
                          nullptr);
        EXPECT_TRUE(handled);
    }
    bool Release(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        bool handled = false;
        // At release no button is held any more, hence NoButton in second place; the fourth
        // argument names the button that was let go.
        tool.OnMouseRelease(PointT<int>(x, y), Qt::NoButton, modifiers, Qt::LeftButton, handled, 0, nullptr);
        return handled;
    }
};

} // namespace

TEST(GuideTool, SnapModeSwitchesOffTheAxisAlongTheGuideDuringADrag)
{
    RecordingGuideTool alone;
    // 0xC7 is image bounds, grid, selection, points and centres. Guidelines (0x8) are left out, so
    // a dragged guide does not ask to snap to other guides.
    EXPECT_EQ(int(alone.GetSnapMode()), 0xC7);
    Drag horizontal(Qt::Horizontal);
    // A horizontal guide has only a y position, so x is switched off with 0x100; a vertical one
    // switches off y with 0x200.
    EXPECT_EQ(int(horizontal.tool.GetSnapMode()), 0xC7 | 0x100);
    Drag vertical(Qt::Vertical);
    EXPECT_EQ(int(vertical.tool.GetSnapMode()), 0xC7 | 0x200);
    // 3 is both viewport kinds together, while the default is the master alone.
    EXPECT_EQ(int(vertical.tool.SupportedViewports()), 3);
    vertical.Release(300, 500);
    // The axis bit belongs to the drag and is gone after the release.
    EXPECT_EQ(int(vertical.tool.GetSnapMode()), 0xC7);
}

TEST(GuideTool, ShiftTruncatesTowardZeroToMultiplesOfTen)
{
    // Image y 57.9 lies at viewport 679, image y -3 at viewport 70.
    struct Case
    {
        // Truncation matters for negative values: 57.9 becomes 50, and -3 becomes 0 where rounding
        // down would give -10.
        int viewportY;
        double stored;
    } cases[] = {{679, 50.0}, {70, 0.0}};
    for (const Case& c : cases) {
        Drag d;
        d.window.assistant.snaps = true; // Shift wins over snapping
        EXPECT_TRUE(d.Release(500, c.viewportY, Qt::ShiftModifier));
        ASSERT_EQ(d.window.assistant.guides.size(), 1u) << c.viewportY;
        EXPECT_DOUBLE_EQ(d.window.assistant.guides[0].position, c.stored);
        // The order counts: the transaction is opened, the guide saved inside it, and then it is
        // committed.
        EXPECT_EQ(d.tool.log, "BSC");
    }
}

TEST(GuideTool, SnapsUnlessControlIsHeld)
{
    Drag snapped;
    snapped.window.assistant.snaps = true;
    snapped.Release(500, 300);
    ASSERT_EQ(snapped.window.assistant.guides.size(), 1u);
    // Viewport y 300 is image y 20, and the assistant's shift of 0.3 is added to it.
    EXPECT_DOUBLE_EQ(snapped.window.assistant.guides[0].position, 20.3);
    EXPECT_EQ(int(snapped.window.assistant.usedMode), 0xC7 | 0x100);

    Drag free;
    free.window.assistant.snaps = true;
    free.Release(500, 300, Qt::ControlModifier);
    ASSERT_EQ(free.window.assistant.guides.size(), 1u);
    // Control leaves the position at 20 although the assistant offers to snap.
    EXPECT_DOUBLE_EQ(free.window.assistant.guides[0].position, 20.0);
}

TEST(GuideTool, DropOutsideTheViewportOrOnAnEqualGuideRollsBack)
{
    Drag outside;
    // The release counts as handled even when the drop is refused, because it still ends the drag.
    EXPECT_TRUE(outside.Release(500, -4)); // on the ruler
    EXPECT_TRUE(outside.window.assistant.guides.empty());
    // No S in the log: a refused drop is turned down before anything is saved.
    EXPECT_EQ(outside.tool.log, "BR");
    // The test only released the mouse, so the tool itself had the window end it: it is no longer
    // the temporary tool, it is disconnected, and its drag line is detached.
    EXPECT_EQ(outside.window.temporary, nullptr);
    EXPECT_EQ(outside.tool.imageWindow, nullptr);
    EXPECT_FALSE(outside.window.assistant.attached);

    Drag duplicate;
    // The drop at viewport y 300 maps to exactly 20.0, so position and direction both match this
    // guide.
    duplicate.window.assistant.guides = {Guideline{20.0, Qt::Horizontal}};
    duplicate.Release(500, 300);
    EXPECT_EQ(duplicate.window.assistant.guides.size(), 1u);
    EXPECT_EQ(duplicate.tool.log, "BR");

    // The same value across is another guide.
    Drag across(Qt::Vertical);
    across.window.assistant.guides = {Guideline{20.0, Qt::Horizontal}};
    // For a vertical guide x counts: 300 maps to 20 as well, but the direction differs, so the
    // guide is appended.
    across.Release(300, 500);
    ASSERT_EQ(across.window.assistant.guides.size(), 2u);
    EXPECT_EQ(across.window.assistant.guides[1], (Guideline{20.0, Qt::Vertical}));
    EXPECT_EQ(across.tool.log, "BSC");
}

TEST(GuideTool, EscapeRollsBackAndModifierKeysMoveTheLineAtOnce)
{
    Drag d;
    bool handled = false;
    d.tool.OnMouseMove(PointT<int>(500, 679), Qt::LeftButton, Qt::NoModifier, handled, 0, nullptr);
    EXPECT_TRUE(handled);
    // The line lies one pixel before the mapped position, 679 - 1 = 678, and spans the viewport's
    // full width of 1000.
    EXPECT_EQ(d.window.assistant.lineFrom, PointT<double>(0, 678));
    EXPECT_EQ(d.window.assistant.lineTo, PointT<double>(1000, 678));

    // The flag is reset before each event, since it is passed by reference and would otherwise
    // still be true from the one before.
    handled = false;
    // No mouse move comes between, so the tool has to reuse the last mouse position: 679 is image
    // 57.9, which Shift truncates to 50.
    d.tool.OnKeyPress(Qt::Key_Shift, Qt::ShiftModifier, false, handled, 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(d.window.assistant.lineFrom, PointT<double>(0, 599)); // image 50 at viewport 600

    handled = false;
    d.tool.OnKeyPress(Qt::Key_Escape, Qt::NoModifier, false, handled, 0);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(d.window.assistant.guides.empty());
    EXPECT_EQ(d.tool.log, "BR");
    EXPECT_EQ(d.window.temporary, nullptr);

    // Without a drag keys are the window's.
    handled = false;
    // Escape has ended the drag, so the same key that was taken above is now left alone.
    d.tool.OnKeyPress(Qt::Key_Shift, Qt::ShiftModifier, false, handled, 0);
    EXPECT_FALSE(handled);
}

// The press must leave no trace: it is not handled, no drag starts, and with no B in the log no
// transaction is left open.
TEST(GuideTool, RightButtonIsIgnored)
{
    GuideWindow window;
    RecordingGuideTool tool;
    window.SetGuideTool(&tool);
    bool handled = false;
    tool.OnMousePress(PointT<int>(10, 10), Qt::RightButton, Qt::NoModifier, Qt::RightButton, handled, 0,
                      nullptr);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(tool.IsDragging());
    EXPECT_TRUE(tool.log.empty());
}
