// The column's scroll area: a row that fits at the area's whole width but
// stacks at the width the bar leaves stands side by side without a bar,
// whatever the area showed before; content taller than the area at any
// width gets the bar.
#include "gui/kit/ColumnScrollArea.h"
#include "gui/kit/WrapRowLayout.h"

#include "pixels/testsupport/EventualAssert.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Qorva::GUI::ColumnScrollArea;
using Qorva::GUI::WrapRowLayout;

namespace {

QWidget* fixedWidget(QWidget* parent, int width, int height)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(width, height);
    return widget;
}

// A panel of a wrapping row (60 and 40 wide, 20 high, 4 apart: side by side
// from 104 pixels, 20 high, else 44), a block 100 high, and a tall block of
// 200 that starts hidden.
struct Panel
{
    QWidget* panel = new QWidget;
    QWidget* row = new QWidget(panel);
    QWidget* first = fixedWidget(row, 60, 20);
    QWidget* second = fixedWidget(row, 40, 20);
    QWidget* tall = fixedWidget(panel, 50, 200);

    Panel()
    {
        auto* rowLayout = new WrapRowLayout(row);
        rowLayout->setSpacing(4);
        rowLayout->addWidget(first);
        rowLayout->addWidget(second);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(row);
        column->addWidget(fixedWidget(panel, 50, 100));
        column->addWidget(tall);
        tall->hide();
    }

    bool sideBySide() const { return first->y() == second->y(); }
};

constexpr int kWait = 5000;

} // namespace

// Whole width 104 + half a bar: the row fits without the bar, not beside it.
// Height 130: the panel needs 120 side by side, 144 stacked. The tall block
// shown and hidden again brings the bar and takes it away.
TEST(ColumnScrollArea, ARowThatFitsWithoutTheBarTakesItAway)
{
    ColumnScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    Panel content;
    area.setWidget(content.panel);
    const int bar = area.verticalScrollBar()->sizeHint().width();
    ASSERT_GE(bar, 2);
    area.resize(104 + bar / 2, 130);
    area.show();
    ASSERT_EVENTUALLY(area.isVisible() && content.panel->height() > 0, kWait);
    EXPECT_EQ(area.barlessWidth(), 104 + bar / 2);
    EXPECT_EQ(area.heightNeeded(area.barlessWidth()), 120);
    EXPECT_EQ(area.heightNeeded(area.barlessWidth() - bar), 144);

    content.tall->show();
    ASSERT_EVENTUALLY(area.verticalScrollBar()->isVisible(), kWait);
    ASSERT_EVENTUALLY(!content.sideBySide(), kWait);

    content.tall->hide();
    ASSERT_EVENTUALLY(!area.verticalScrollBar()->isVisible(), kWait);
    ASSERT_EVENTUALLY(content.sideBySide(), kWait);
    EXPECT_EQ(content.panel->width(), area.barlessWidth());
    EXPECT_GE(area.viewport()->height(), content.panel->height());

    // The same from a narrower area widened to the same size.
    area.resize(104 + bar / 2, 100);
    ASSERT_EVENTUALLY(area.verticalScrollBar()->isVisible(), kWait);
    area.resize(104 + bar / 2, 130);
    ASSERT_EVENTUALLY(!area.verticalScrollBar()->isVisible(), kWait);
    ASSERT_EVENTUALLY(content.sideBySide(), kWait);
}

// Content taller than the area at its whole width scrolls, and every part
// of it can be brought into view.
TEST(ColumnScrollArea, ContentTallerThanTheAreaGetsTheBar)
{
    ColumnScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    Panel content;
    content.tall->show();
    area.setWidget(content.panel);
    area.resize(200, 150);
    area.show();
    ASSERT_EVENTUALLY(area.verticalScrollBar()->isVisible(), kWait);
    ASSERT_EVENTUALLY(content.panel->height() >= 320, kWait);
    EXPECT_EQ(area.verticalScrollBar()->maximum(), content.panel->height() - area.viewport()->height());
    EXPECT_EQ(area.horizontalScrollBar()->isVisible(), false);
}
