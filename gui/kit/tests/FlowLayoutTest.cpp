// Row wrapping of the flow layout: where items land, the exact wrapping
// limit, and the measures of empty and filled layouts.
#include "gui/kit/FlowLayout.h"

#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using Qorva::GUI::FlowLayout;

namespace {

struct PlaceCase
{
    const char* name;
    int margin;
    std::vector<int> widths; // every item 20 pixels high
    int width;               // of the rectangle laid out
    std::vector<QPoint> expected;
};

class FlowLayoutPlacing : public ::testing::TestWithParam<PlaceCase>
{
};

} // namespace

TEST_P(FlowLayoutPlacing, PlacesItemsInRows)
{
    const PlaceCase& c = GetParam();
    FlowLayout layout(c.margin, /*hSpacing=*/1, /*vSpacing=*/1);
    for (int w : c.widths)
        layout.addItem(new QSpacerItem(w, 20));
    layout.setGeometry(QRect(0, 0, c.width, 200));
    for (int i = 0; i < layout.count(); ++i) {
        EXPECT_EQ(layout.itemAt(i)->geometry().topLeft(), c.expected[std::size_t(i)]) << "item " << i;
        EXPECT_EQ(layout.itemAt(i)->geometry().size(), QSize(c.widths[std::size_t(i)], 20)) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLayoutPlacing,
    ::testing::Values(
        // Margin 0, spacings 1: two 50-pixel items fit 120 pixels, the third wraps.
        PlaceCase{"ThreeInOneTwenty", 0, {50, 50, 50}, 120, {{0, 0}, {51, 0}, {0, 21}}},
        // 51 + 69 - 1 = 119, the right limit: the item stays on the row.
        PlaceCase{"TouchingTheLimitStays", 0, {50, 69}, 120, {{0, 0}, {51, 0}}},
        // One pixel more wraps it.
        PlaceCase{"OnePixelMoreWraps", 0, {50, 70}, 120, {{0, 0}, {0, 21}}},
        // An item wider than the row stays alone on its row.
        PlaceCase{"WideItemAloneOnItsRow", 0, {200, 10}, 120, {{0, 0}, {0, 21}}},
        PlaceCase{"WideItemAfterOthersWraps", 0, {10, 200, 10}, 120, {{0, 0}, {0, 21}, {0, 42}}},
        // Margins move the start and shorten the row: 5 + 50 + 1 + 50 - 1 = 105 > 110 - 5 - 1.
        PlaceCase{"MarginsShortenTheRow", 5, {50, 50}, 110, {{5, 5}, {5, 26}}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(FlowLayout, MeasuresFollowTheItems)
{
    FlowLayout empty(/*margin=*/0, 1, 1);
    EXPECT_EQ(empty.minimumSize(), QSize(-1, -1));
    EXPECT_EQ(empty.heightForWidth(100), 0);
    FlowLayout emptyWithMargin(/*margin=*/7, 1, 1);
    EXPECT_EQ(emptyWithMargin.heightForWidth(100), 14); // top plus bottom margin

    FlowLayout three(/*margin=*/2, 1, 1);
    for (int i = 0; i < 3; ++i)
        three.addItem(new QSpacerItem(50, 20));
    EXPECT_TRUE(three.hasHeightForWidth());
    EXPECT_EQ(three.expandingDirections(), Qt::Orientations());
    // 2 + 50 + 1 + 50 = 103 fits 108 - 2 = 106 ... the third wraps: two rows.
    EXPECT_EQ(three.heightForWidth(108), 2 + 20 + 1 + 20 + 2);
    EXPECT_EQ(three.heightForWidth(1000), 2 + 20 + 2);
    EXPECT_EQ(three.minimumSize(), QSize(50 + 4, 20 + 4));
    // All in one row: widths, a spacing per item, margins.
    EXPECT_EQ(three.maximumSize(), QSize(150 + 3 + 4, 20 + 4));
    EXPECT_EQ(three.sizeHint(), three.maximumSize());

    // Out-of-range indices give null, and takeAt hands the item over.
    EXPECT_EQ(three.itemAt(3), nullptr);
    EXPECT_EQ(three.takeAt(-1), nullptr);
    QLayoutItem* taken = three.takeAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(three.count(), 2);
    delete taken;
}

TEST(FlowLayout, DefaultSpacingComesFromTheStyle)
{
    // Spacing -1 asks the parent widget's style.
    QWidget host;
    auto* layout = new FlowLayout(&host, /*margin=*/0);
    EXPECT_EQ(layout->horizontalSpacing(), host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    EXPECT_EQ(FlowLayout(0).horizontalSpacing(), -1); // no parent: nothing to ask

    auto* a = new QPushButton(QStringLiteral("A"));
    auto* b = new QPushButton(QStringLiteral("B"));
    layout->addWidget(a);
    layout->addWidget(b);
    layout->setGeometry(QRect(0, 0, 1000, 100));
    EXPECT_EQ(b->x(), layout->itemAt(0)->sizeHint().width() + layout->horizontalSpacing());
}
