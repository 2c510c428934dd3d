// Packing a line: sharing spare and missing room, overflow with its scroll
// bar and masks, pinned ends, splitter drags and the floating line's signal.
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCursor>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qorva::GUI;
using DockingTest::sizedWidget;

namespace {

// A top line inside a plain parent (so it is not floating) holding three
// items that expand along the axis: preferred 100, minimum 50, maximum 300.
class ThreeItemLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->setGeometry(0, 0, 800, 100);
        line = new LineDock(DockAreaTop, parent.get());
        for (int i = 0; i < 3; ++i) {
            items.push_back(sizedWidget({100, 30}, {50, 30}, {300, 30}, Qt::Horizontal));
            line->addWidget(items.back());
        }
        // Not shown: the only placements are the ones a test makes, so the
        // first one has no previous geometry.
    }

    LineDockLayout* layout() const { return line->lineLayout(); }

    void place(int width)
    {
        line->setGeometry(0, 0, width, 30);
        layout()->setGeometry(QRect(0, 0, width, 30));
    }

    std::vector<int> widths() const
    {
        std::vector<int> result;
        for (QWidget* item : items)
            result.push_back(item->width());
        return result;
    }

    std::unique_ptr<QWidget> parent;
    LineDock* line = nullptr;
    std::vector<QWidget*> items;
};

TEST_F(ThreeItemLine, SpareRoomOf192IsSharedEquallyWithoutScrollBar)
{
    // 500 wide, gap 4: total 308, overflow -192.
    place(500);
    EXPECT_EQ(widths(), (std::vector<int>{164, 164, 164}));
    EXPECT_EQ(items[1]->x(), 168);
    EXPECT_EQ(items[2]->x(), 336);
    EXPECT_EQ(layout()->lastOverflow(), 0);
    EXPECT_TRUE(layout()->lineScrollBar()->isHidden());
    // Splitters after the first two items; the last one's lies outside.
    ASSERT_EQ(layout()->splitterRects().size(), 2u);
    EXPECT_EQ(layout()->splitterRects().at(0).rect, QRect(164, 0, 4, 30));
}

TEST_F(ThreeItemLine, MissingRoomAfterWidthChangeIsSharedInOrderByIntegerDivision)
{
    place(308); // exact fit: nothing distributed, geometry known
    ASSERT_EQ(widths(), (std::vector<int>{100, 100, 100}));
    place(250); // room -58: -19, -19, -20
    EXPECT_EQ(widths(), (std::vector<int>{81, 81, 80}));
    EXPECT_EQ(layout()->lastOverflow(), 0);
    EXPECT_TRUE(layout()->lineScrollBar()->isHidden());
}

TEST_F(ThreeItemLine, FirstPlacementTooShortScrollsAndMasksClippedItems)
{
    place(250); // no width change known: overflow 58 stays
    LineDockScrollBar* bar = layout()->lineScrollBar();
    EXPECT_EQ(layout()->lastOverflow(), 58);
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 58);
    EXPECT_EQ(bar->pageStep(), 250);
    EXPECT_EQ(widths(), (std::vector<int>{100, 100, 100}));
    // A top line keeps its scroll bar at the top; the items lie below it.
    EXPECT_EQ(bar->y(), 0);
    EXPECT_EQ(items[0]->y(), bar->height());
    // The third item runs from 208 to 307: only its first 42 columns show.
    const int rows = 30 - bar->height();
    EXPECT_EQ(items[2]->mask().boundingRect(), QRect(0, 0, 42, rows));
    EXPECT_EQ(items[0]->mask().boundingRect(), QRect(0, 0, 100, rows));

    bar->setValue(58); // scrolled to the end
    layout()->setGeometry(QRect(0, 0, 250, 30));
    EXPECT_EQ(items[0]->x(), -58);
    EXPECT_EQ(items[2]->x(), 150);
    EXPECT_EQ(items[0]->mask().boundingRect(), QRect(58, 0, 42, rows));
    EXPECT_EQ(items[2]->mask().boundingRect(), QRect(0, 0, 100, rows));
}

TEST_F(ThreeItemLine, SplitterDragActsBeyondThreePixelsWithinTheItemLimits)
{
    place(500);
    const QPoint splitter = line->mapToGlobal(QPoint(165, 10));
    ASSERT_TRUE(layout()->onMousePress(splitter));

    EXPECT_FALSE(layout()->onMouseMove(splitter + QPoint(2, 0)));
    EXPECT_EQ(items[0]->width(), 164);

    EXPECT_TRUE(layout()->onMouseMove(splitter + QPoint(5, 0)));
    EXPECT_EQ(items[0]->width(), 169);
    // The next placement keeps the dragged item; the later ones absorb it.
    layout()->setGeometry(QRect(0, 0, 500, 30));
    EXPECT_EQ(items[0]->width(), 169);
    EXPECT_EQ(items[1]->width() + items[2]->width(), 164 + 164 - 5);
    EXPECT_TRUE(layout()->lineScrollBar()->isHidden());

    // Past the maximum (300) the item stops and the pointer is put back.
    const QPoint far = splitter + QPoint(5 + 200, 0);
    QCursor::setPos(far);
    EXPECT_TRUE(layout()->onMouseMove(far));
    EXPECT_EQ(items[0]->width(), 300);
    EXPECT_EQ(QCursor::pos(), far - QPoint(69, 0));
    layout()->onMouseRelease();
    EXPECT_FALSE(layout()->onMouseMove(far + QPoint(20, 0)));
}

TEST_F(ThreeItemLine, SplitterCursorFollowsHover)
{
    place(500);
    EXPECT_TRUE(layout()->onHoverEnter(line->mapToGlobal(QPoint(165, 10))));
    EXPECT_EQ(line->cursor().shape(), Qt::SplitHCursor);
    EXPECT_FALSE(layout()->onHoverMove(line->mapToGlobal(QPoint(50, 10))));
    EXPECT_FALSE(line->testAttribute(Qt::WA_SetCursor));
}

LineDockLayout::LayoutStruct record(bool pinned)
{
    LineDockLayout::LayoutStruct r;
    r.pinned = pinned;
    return r;
}

TEST(LinePinnedRuns, PinnedItemsSurviveOnlyAtTheEnds)
{
    struct Case
    {
        std::vector<bool> pinned;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {{true, false, true, false, true}, {true, false, false, false, true}}, // pinned in the middle
        {{true, true, false}, {true, true, false}},
        {{false, true, true}, {false, true, true}},
        {{true, true, true}, {true, true, true}}, // all pinned stay pinned
        {{false, true, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<LineDockLayout::LayoutStruct> records;
        for (bool p : c.pinned)
            records.push_back(record(p));
        LineDockLayout::unpinMiddle(records);
        std::vector<bool> actual;
        for (const auto& r : records)
            actual.push_back(r.pinned);
        EXPECT_EQ(actual, c.expected);
    }
}

TEST(FloatingLine, AdjustSizeIsAskedOncePerPlacementButNotWhileResizedByTheMouse)
{
    // A top-level line of side 15: vertical, follows its contents.
    LineDock floating(DockAreaAll, nullptr, Qt::Window);
    floating.addWidget(DockingTest::fixedWidget({80, 40}));
    floating.addWidget(DockingTest::fixedWidget({80, 40}));
    QSignalSpy spy(floating.lineLayout(), &LineDockLayout::FloatingDockAdjustSize);
    ASSERT_EQ(floating.lineLayout()->sizeHint(), QSize(80, 80));

    floating.lineLayout()->setGeometry(QRect(0, 0, 80, 120));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(floating.lineLayout()->lineScrollBar()->isHidden());

    floating.lineLayout()->setResizeType(ResizedWidthByMouse);
    floating.lineLayout()->setGeometry(QRect(0, 0, 80, 130));
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
