// The palette, the tool switch and the derived tool state, express mode and
// the context-menu hook.
#include "FilterUiSession.h"

#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "gui/values/QorvaParam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace FilterUiTest;

namespace {

// The option widgets shown in the tool-options group, by object name.
QStringList shownOptions(LarkfenUI& f)
{
    QStringList names;
    // A hidden group gives an empty list, whatever the state of the widgets inside it.
    if (f.form().grpToolsOption->isHidden()) return names;
    // The children come in the order they were added to the group, and the tests compare whole
    // lists, so the order in the form matters. The cast skips children that are not widgets, such
    // as a layout. isHidden() is used because isVisible() would be false for all of them while the
    // window is not on screen.
    for (QObject* child : f.form().grpToolsOption->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            if (!w->isHidden()) names << w->objectName();
    return names;
}

} // namespace

TEST(LarkfenPalette, HoldsSixteenActionsWithTheBrushChecked)
{
    Session s;
    QWidget* palette = s.f().MakeToolPalette();
    ASSERT_NE(palette, nullptr);
    // A second call must hand back the same palette and not build another one.
    EXPECT_EQ(palette, s.f().MakeToolPalette());
    const QList<QAction*> actions = palette->actions();
    // 16 actions less 3 separators leave 13 tools. The position in this list is therefore not the
    // tool id: the last action, at index 15, carries id 13.
    ASSERT_EQ(actions.size(), 16);
    int separators = 0;
    for (QAction* a : actions)
        separators += a->isSeparator();
    EXPECT_EQ(separators, 3);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[0]->data().toInt(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Selection Brush"));
    EXPECT_EQ(actions[15]->data().toInt(), 13);
    // The palette's own signal switches tools; the group keeps one checked.
    QSignalSpy switched(&s.f(), &LarkfenUI::toolPaletteTriggered);
    auto* toolPalette = qobject_cast<Qorva::GUI::ToolPalette*>(palette);
    ASSERT_NE(toolPalette, nullptr);
    actions[4]->trigger();
    EXPECT_EQ(switched.count(), 1);
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_EQ(s.window.Tool(), &s.f().pointTool());
}

TEST(LarkfenPalette, SelectionBrushShowsItsSizeAndKeepExclusion)
{
    Session s;
    s.select(1);
    EXPECT_EQ(s.f().drawValue(), Larkfen::DrawSelect);
    EXPECT_EQ(s.f().jobKind, Larkfen::JobPenStroke);
    EXPECT_EQ(shownOptions(s.f()), (QStringList{"toolsPenSize", "toolsProtectBlue"}));
    int minimum = 0, maximum = 0, power = 0;
    s.f().form().toolsPenSize->getRange(minimum, maximum, power);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 300);
    // The widget shows 50 and the pen tool has to agree below, although nothing was edited:
    // selecting the tool passes its stored options on.
    EXPECT_EQ(s.f().form().toolsPenSize->intValue(), 50);
    EXPECT_FALSE(s.f().form().toolsProtectBlue->isChecked());
    EXPECT_EQ(s.window.Tool(), &s.f().penTool());
    EXPECT_EQ(s.f().penTool().penSize(), 50);
}

TEST(LarkfenPalette, ToolsWithoutOptionsHideTheGroup)
{
    Session s;
    struct Case
    {
        int toolId;
        int jobKind;
    };
    for (const Case c : {Case{4, Larkfen::JobSelectionBucket}, Case{7, Larkfen::JobLocalRun},
                         Case{12, Larkfen::JobNone}, Case{13, Larkfen::JobNone}}) {
        // Going back to the brush shows the group again, so each case proves that its own tool
        // hides it and does not just inherit the state of the case before.
        s.select(1);
        s.select(c.toolId);
        EXPECT_TRUE(s.f().form().grpToolsOption->isHidden()) << c.toolId;
        EXPECT_EQ(s.f().jobKind, c.jobKind) << c.toolId;
    }
    s.select(12);
    EXPECT_EQ(s.window.Tool(), &s.f().handTool());
}

TEST(LarkfenPalette, PatchAndSpotToolsTakeTheirSizes)
{
    Session s;
    s.select(9);
    EXPECT_TRUE(s.f().patchTool().spotMode());
    EXPECT_EQ(s.f().patchTool().cursorSize(), 30);
    EXPECT_EQ(shownOptions(s.f()), QStringList{"toolsSpotSize"});
    // Ids 9 and 8 share one PatchTool, so the switch has to clear the spot mode and replace the
    // size of 30 left by the spot tool.
    s.select(8);
    EXPECT_FALSE(s.f().patchTool().spotMode());
    EXPECT_EQ(s.f().patchTool().cursorSize(), 33);
}

TEST(LarkfenPalette, EraserModesAndCloneDefaults)
{
    Session s;
    s.select(3);
    EXPECT_EQ(shownOptions(s.f()), (QStringList{"toolsPenSize", "toolsEraseMode"}));
    QComboBox* mode = s.f().form().comboEraseMode;
    struct Case
    {
        int index;
        bool keepSelection;
        bool keepExclusion;
    };
    // Item 1 is "erase only selection area" (data 2), item 2 the exclusion (data 1).
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}}) {
        // No signal is sent by setCurrentIndex() when the index stays the same. If the box already
        // stands at 0, the first case therefore passes only when selecting the eraser has left
        // both flags clear.
        mode->setCurrentIndex(c.index);
        EXPECT_EQ(s.f().keepSelection(), c.keepSelection) << c.index;
        EXPECT_EQ(s.f().keepExclusion(), c.keepExclusion) << c.index;
    }
    s.select(10);
    EXPECT_FALSE(s.f().aligned());
    EXPECT_EQ(s.f().flipFlags, 0);
    EXPECT_FLOAT_EQ(s.f().dataScale, 1.0f);
    // The clone tool is the shared pen tool with sourceMode set, not a tool object of its own.
    EXPECT_TRUE(s.f().penTool().sourceMode);
    EXPECT_TRUE(s.f().penTool().innerCircle);
    EXPECT_EQ(shownOptions(s.f()),
              (QStringList{"toolsPenSize", "toolsHardness", "toolsUselast", "widgetFlip"}));
    s.f().form().toolsFlipV->setChecked(true);
    // The vertical flip alone gives the value 2. It must not survive the switch to tool 11 below,
    // where the flags are 0 again.
    EXPECT_EQ(s.f().flipFlags, 2);
    s.select(11);
    EXPECT_FALSE(s.f().penTool().innerCircle);
    EXPECT_TRUE(s.f().penTool().sourceMode);
    EXPECT_EQ(s.f().flipFlags, 0);
}

TEST(LarkfenPalette, OptionValuesBelongToEachTool)
{
    Session s;
    s.select(1);
    PowerParam* size = s.f().form().toolsPenSize;
    size->setValue(80);
    // The test sends valueChanged itself, as an edit by the user would, so that the 80 reaches the
    // record of tool 1.
    emit size->valueChanged(80);
    s.select(10);
    int minimum = 0, maximum = 0, power = 0;
    size->getRange(minimum, maximum, power);
    // One size widget serves several tools, so a switch has to load both value and range: 100 of
    // at most 500 for tool 10, then 80 of at most 300 again for tool 1. If the range were left
    // behind, a size valid for one tool could fall outside the limits of the other.
    EXPECT_EQ(size->intValue(), 100);
    EXPECT_EQ(maximum, 500);
    s.select(1);
    size->getRange(minimum, maximum, power);
    EXPECT_EQ(size->intValue(), 80);
    EXPECT_EQ(maximum, 300);
    EXPECT_EQ(s.f().penTool().penSize(), 80);
    // A widget no tool owns changes no record.
    s.select(5);
    s.f().form().toolsSubtract->setChecked(true);
    s.f().form().toolsSubtract->setChecked(false);
    // The entries count from 0, so tool 5 is entries()[4]. Its two parameters are the wand range,
    // still 10, and the contiguous switch; toggling toolsSubtract must neither add a third nor
    // overwrite one.
    EXPECT_EQ(s.f().entries()[4].params.size(), 2u);
    EXPECT_EQ(s.f().entries()[4].params[0].value.toInt(), 10);
}

TEST(LarkfenPalette, ExpressModeHidesTheAdvancedToolsAndLeavesThePatchTool)
{
    Session s;
    QWidget* palette = s.f().MakeToolPalette();
    // Tool 8 is among those express mode hides, so it cannot stay current. It is selected before
    // the spy exists, which keeps this switch out of the count.
    s.select(8);
    QSignalSpy switched(&s.f(), &LarkfenUI::toolPaletteTriggered);
    ASSERT_TRUE(s.f().setParamValue(LarkfenUI::ParamExpress, true));
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(s.f().actionOf(1)->isChecked());
    EXPECT_EQ(s.f().jobKind, Larkfen::JobPenStroke);
    EXPECT_TRUE(s.f().form().grpNewStyle->isHidden());
    QStringList shown;
    // The separators are listed as well, because two of the three must disappear together with the
    // tools around them.
    for (QAction* a : palette->actions())
        if (a->isVisible()) shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(shown, (QStringList{"Selection Brush", "Exclusion Tool", "Eraser", "Selection Bucket",
                                  "Magic Wand", "Spot Remover", "|", "Hand Tool", "Zoom Tool"}));
    ASSERT_TRUE(s.f().setParamValue(LarkfenUI::ParamExpress, false));
    EXPECT_FALSE(s.f().form().grpNewStyle->isHidden());
    // Leaving express mode does not go back to tool 8. The brush stays checked, yet the signal is
    // sent again, so a receiver has to cope with a switch to the tool it already has.
    EXPECT_TRUE(s.f().actionOf(1)->isChecked());
    EXPECT_EQ(switched.count(), 2);
}

TEST(LarkfenPalette, ConnectingTheWindowHandsOverToolAndDisplays)
{
    Session s;
    // No tool is selected in this test: the brush must already be in the window from the moment
    // the session connects it.
    EXPECT_EQ(s.window.Tool(), &s.f().penTool());
    ASSERT_EQ(s.window.canvas.items.count(&s.f().selectionDisplay()), 1u);
    EXPECT_EQ(s.window.canvas.items[&s.f().selectionDisplay()].effect, 2);
    // This is the default pen opacity, handed over together with the display item.
    EXPECT_FLOAT_EQ(s.window.canvas.items[&s.f().selectionDisplay()].opacity, 0.6f);
    EXPECT_EQ(s.window.canvas.items[&s.f().exclusionDisplay()].effect, 1);
    // The map is keyed by non-const pointers while outline() gives a const reference. The cast
    // only serves to look up the address.
    EXPECT_EQ(
        s.window.canvas.decorations.count(const_cast<Qorva::GPU::Decoration*>(&s.f().penTool().outline())),
        1u);
    // The canvas refers to the filter's displays and outlines by address. An entry left behind
    // after the disconnect could outlive the object it points to, so items, decorations and tool
    // all have to go.
    s.ws.SetImageWindow(nullptr);
    EXPECT_TRUE(s.window.canvas.items.empty());
    EXPECT_TRUE(s.window.canvas.decorations.empty());
    EXPECT_EQ(s.window.Tool(), nullptr);
}

TEST(LarkfenPalette, RightClickOpensTheContextPanelOnTheNextTurn)
{
    Session s;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    s.select(4);
    // The result false lets the event travel on to the view, true consumes it. Here it depends on
    // the current tool: the bucket lets the click pass, the brush takes it.
    EXPECT_FALSE(s.f().eventFilter(&s.window.view, &event));
    s.select(1);
    EXPECT_TRUE(s.f().eventFilter(&s.window.view, &event));
    // The filter only schedules the panel, so it does not exist until the event loop has run once.
    // Code that needs the panel cannot use it straight after the event.
    EXPECT_EQ(s.f().contextPanel(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(s.f().contextPanel(), nullptr);
    EXPECT_TRUE(s.f().contextPanel()->isVisible());
    s.f().AcceptContextUI(true);
    flushDeletes();
}

TEST(LarkfenPalette, ASwitchWaitsForTheRunningJob)
{
    // With recording off the jobs really run, which is what makes a stroke and a tool switch able
    // to overlap.
    Session s(SizeT<int>(200, 100), /*recording=*/false);
    s.select(1);
    s.press(20, 20);
    // This sends 79 moves, with y wandering between 20 and 26, so there is a long stroke to work
    // off around the switch.
    for (int x = 22; x < 180; x += 2)
        s.move(x, 20 + (x % 7));
    s.release(180, 30);
    // The stroke ends under the brush: one undo step with its marks.
    s.select(5);
    // The new job kind is in force as soon as select() returns, while the undo step of the stroke
    // is waited for afterwards.
    EXPECT_EQ(s.f().jobKind, Larkfen::JobMagicWand);
    ASSERT_TRUE(s.waitFor([&s] { return s.steps() == 1; }));
    // The move at x 100 went to y = 20 + 100 % 7 = 22, so this pixel lies exactly on the stroke.
    // It must carry the mark of the brush, not a result of the wand.
    EXPECT_EQ(s.f().strokeMap.getElementT<unsigned char>(PointT<int>(100, 22)), StrokeSelected);
}
