// Line docks as containers: orientation by side, drop positions, merging a
// dropped line and the line's block of the workspace settings.
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::GUI;

namespace {

// Exercises one line dock at a time and compares its answers with exact pixel positions, item
// indexes and settings values. The drop tests place a line by hand, then turn line coordinates
// into global ones and ask the line for its drop options. The merge tests feed such options back
// in as hand-made objects, so a drop is checked apart from the hit test that would normally
// produce it. The settings tests write to or read from a temporary ini file. Deferred deletions
// run only where a test posts them, since no event loop is running.
TEST(LineDockOrientation, FollowsTheSide)
{
    // DockAreaAll names no single edge, and a line with that side still has to pick an axis: it
    // counts as vertical, so only top and bottom give a horizontal line.
    const std::pair<eDockArea, Qt::Orientation> cases[] = {{DockAreaLeft, Qt::Vertical},
                                                           {DockAreaRight, Qt::Vertical},
                                                           {DockAreaAll, Qt::Vertical},
                                                           {DockAreaTop, Qt::Horizontal},
                                                           {DockAreaBottom, Qt::Horizontal}};
    for (const auto& c : cases) {
        LineDock line(c.first);
        EXPECT_EQ(line.orientation(), c.second) << c.first;
        EXPECT_EQ(line.lineLayout()->lineScrollBar()->orientation(), c.second) << c.first;
        EXPECT_EQ(line.GetDockType(), DockTypeTakesBoth);
    }
}

// A, B and C, resizable but not expanding, along a 320-pixel top line:
// A 0..99, splitter 100..103, B 104..203, splitter 204..207, C 208..307.
class DropPositions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parent owns the line, which is why the line is held as a plain pointer. Its offset
        // of 100, 100 makes global and line coordinates differ, so a missing conversion would show
        // up.
        parent = std::make_unique<QWidget>();
        parent->setGeometry(100, 100, 400, 50);
        line = new LineDock(DockAreaTop, parent.get());
        for (int i = 0; i < 3; ++i)
            line->addWidget(DockingTest::sizedWidget({100, 30}, {50, 30}, {300, 30}));
        // Widget and layout both get the same rectangle, so the items sit at the listed positions
        // whether or not a layout pass has run. Three items of 100 and two gaps of 4 take 308 of
        // the 320 pixels and leave 12 free after C.
        line->setGeometry(0, 0, 320, 30);
        line->lineLayout()->setGeometry(QRect(0, 0, 320, 30));
        parent->show();
    }

    // Takes x and y in line coordinates. A null result means that the line offers no drop there,
    // or offers options of another type. The pointer is borrowed from the options member, which
    // the next call overwrites, so an earlier result must not be used after calling this again.
    LineDock::Options* at(int x, int y = 10)
    {
        options = line->GetDockOptions(line->mapToGlobal(QPoint(x, y)), DockAreaAll, nullptr);
        return dynamic_cast<LineDock::Options*>(options.get());
    }

    std::unique_ptr<QWidget> parent;
    LineDock* line = nullptr;
    PDockOptions options;
};

TEST_F(DropPositions, BeforeBetweenAndAfterTheItems)
{
    // Guards the numbers below: if C were not at 208..307, the expected zones would be wrong for
    // reasons unrelated to dropping.
    ASSERT_EQ(line->lineLayout()->itemAt(2)->widget()->geometry(), QRect(208, 0, 100, 30));

    LineDock::Options* o = at(5); // 5 pixels inside A
    ASSERT_TRUE(o);
    EXPECT_EQ(o->position, 0);
    // The zone before the first item has no predecessor to reach into, so it is just A's first 12
    // pixels.
    EXPECT_EQ(o->rect, QRect(0, 0, 12, 30));
    EXPECT_EQ(o->area, DockAreaTop);

    o = at(101); // on the splitter between A and B
    ASSERT_TRUE(o);
    EXPECT_EQ(o->position, 1);
    EXPECT_EQ(o->rect, QRect(QPoint(90, 0), QPoint(115, 29))); // A's last 10 to B's first 12

    o = at(308); // one pixel right of C, still in the line
    ASSERT_TRUE(o);
    // A drop after the last item is reported as -1 and not as index 3. The zone starts at C's last
    // 10 pixels (298) and ends at 309, two pixels past C.
    EXPECT_EQ(o->position, -1);
    EXPECT_EQ(o->rect, QRect(QPoint(298, 0), QPoint(309, 29)));

    EXPECT_EQ(at(150), nullptr); // middle of B
    EXPECT_EQ(at(330), nullptr); // outside the line
}

TEST_F(DropPositions, HiddenItemsAreSpannedByTheZoneBetweenVisibleOnes)
{
    // Hiding B leaves C at 208, because no new placement is made before the query.
    line->lineLayout()->itemAt(1)->widget()->hide();
    LineDock::Options* o = at(205); // inside C's leading strip
    ASSERT_TRUE(o);
    // The position is a layout index that still counts the hidden B, so dropping in front of C
    // gives 2. The zone joins the visible neighbours: from A's last 10 pixels (90) to C's first 12
    // (208 + 11 = 219).
    EXPECT_EQ(o->position, 2);
    EXPECT_EQ(o->rect, QRect(QPoint(90, 0), QPoint(219, 29)));
}

TEST(LineDockMerge, DroppingTwoWidgetsAtTheEndAppendsBothInOrder)
{
    QWidget parent;
    auto* target = new LineDock(DockAreaLeft, &parent);
    QWidget* a = DockingTest::fixedWidget({40, 40});
    target->addWidget(a);
    auto* source = new DockingTest::TestFloatingLine;
    QWidget* x = DockingTest::fixedWidget({40, 40});
    QWidget* y = DockingTest::fixedWidget({40, 40});
    source->addWidget(x);
    source->addWidget(y);
    QPointer<LineDock> watch(source);

    // Position -1 appends, the same value the hit test reports behind the last item. The rectangle
    // plays no part in the expected result and is left empty.
    target->addItem(source, PDockOptions(new LineDock::Options(QRect(), DockAreaLeft, -1)));
    ASSERT_EQ(target->count(), 3);
    EXPECT_EQ(target->indexOf(a), 0);
    EXPECT_EQ(target->indexOf(x), 1);
    EXPECT_EQ(target->indexOf(y), 2);
    EXPECT_EQ(x->parentWidget(), target);
    // Qt hides a widget when its parent changes, so the merge has to show it again. isHidden is
    // asked because isVisible would be false anyway under a parent that is never shown.
    EXPECT_FALSE(x->isHidden());
    // The emptied source line is deleted through a posted event, which has to be delivered by hand
    // before the pointer can be seen to clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST(LineDockMerge, DroppingAtAPositionKeepsTheDroppedOrderThere)
{
    QWidget parent;
    auto* target = new LineDock(DockAreaTop, &parent);
    QWidget* a = DockingTest::fixedWidget({40, 20});
    QWidget* b = DockingTest::fixedWidget({40, 20});
    target->addWidget(a);
    target->addWidget(b);
    auto* source = new DockingTest::TestFloatingLine;
    QWidget* x = DockingTest::fixedWidget({40, 20});
    QWidget* y = DockingTest::fixedWidget({40, 20});
    source->addWidget(x);
    source->addWidget(y);
    // Inserting each dropped widget at the fixed index 1 would give a, y, x, b. The index has to
    // advance with each widget to reach the expected a, x, y, b.
    target->addItem(source, PDockOptions(new LineDock::Options(QRect(), DockAreaTop, 1)));
    EXPECT_EQ(target->indexOf(a), 0);
    EXPECT_EQ(target->indexOf(x), 1);
    EXPECT_EQ(target->indexOf(y), 2);
    EXPECT_EQ(target->indexOf(b), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LineDockRemoval, OutOfRangeGivesNullAndTheWidgetComesBackOtherwise)
{
    LineDock line(DockAreaTop);
    QWidget* a = DockingTest::fixedWidget({40, 20});
    line.addWidget(a);
    EXPECT_EQ(line.removeWidget(5), nullptr);
    EXPECT_EQ(line.removeWidget(-1), nullptr);
    // The removed widget has no parent any more, so the line will not delete it and the caller has
    // to. The unique_ptr takes over that duty.
    std::unique_ptr<QWidget> back(line.removeWidget(0));
    EXPECT_EQ(back.get(), a);
    EXPECT_EQ(a->parentWidget(), nullptr);
    EXPECT_EQ(line.count(), 0);
}

class LineSettings : public ::testing::Test
{
protected:
    // Declared before the settings because their file path comes from it. Members are destroyed in
    // reverse order, so the settings are finished with the file before the directory is removed.
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("line.ini")), QSettings::IniFormat};
};

TEST_F(LineSettings, SavedSizeSitsUnderTheLineGroupAndPlainWidgetsWriteNoEntries)
{
    LineDock line(DockAreaTop);
    // Two items 20 to 40 high: a line of several keeps the thickness given.
    line.addWidget(DockingTest::sizedWidget({60, 24}, {60, 20}, {60, 40}));
    line.addWidget(DockingTest::sizedWidget({50, 24}, {50, 20}, {50, 40}));
    line.setSizeHint(QSize(200, 30));
    line.lineLayout()->setDirty();
    line.saveState(settings);
    settings.sync();
    // The length is worked out from the items, 60 + 50 = 110, and not taken from the 200 set
    // above. Both widths are fixed, so no splitter gap is added. The thickness of 30 lies within
    // 20..40 and is kept.
    EXPECT_EQ(settings.value(QStringLiteral("LineDock/SavedWidth")).toInt(), 110);
    EXPECT_EQ(settings.value(QStringLiteral("LineDock/SavedHeight")).toInt(), 30);
    EXPECT_FALSE(settings.contains(QStringLiteral("LineDock/1/ToolPalette/IdString")));
}

TEST_F(LineSettings, RestoringZeroSizeKeepsThePreferredSize)
{
    struct Case
    {
        int width, height;
        QSize expected;
    };
    // Only a saved size that is zero both ways is ignored in favour of the hint 77 x 33. With 120
    // x 0 the zero height is taken over as it stands.
    const Case cases[] = {{0, 0, QSize(77, 33)}, {120, 0, QSize(120, 0)}, {90, 45, QSize(90, 45)}};
    for (const Case& c : cases) {
        // Drops the previous case's keys, so each case sees only its own values.
        settings.clear();
        settings.setValue(QStringLiteral("LineDock/SavedWidth"), c.width);
        settings.setValue(QStringLiteral("LineDock/SavedHeight"), c.height);
        // Announces one item but writes no entry describing it, and the two lists passed to
        // restoreState are empty, so the line ends up without contents.
        settings.setValue(QStringLiteral("LineDock/size"), 1);
        LineDock line(DockAreaTop);
        line.setSizeHint(QSize(77, 33));
        std::vector<DockPanel*> panels;
        std::vector<ToolPalette*> palettes;
        line.restoreState(settings, panels, palettes);
        // With no visible item the sizes stay as set; the line stays hidden.
        EXPECT_EQ(line.lineLayout()->preferredLineSize(), c.expected) << c.width << "x" << c.height;
        EXPECT_TRUE(line.isHidden());
    }
}

} // namespace
