// The wrapping row of a panel: side by side when the items fit, with the
// last one at the right end or stretched; one under the other, each at its
// own width, from one pixel less; and the heights and least width that let a
// column of fixed width grow a line instead of cutting a control off.
#include "gui/kit/WrapRowLayout.h"

#include <QSpacerItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using Qorva::GUI::WrapRowLayout;

namespace {

struct RowCase
{
    const char* name;
    WrapRowLayout::eLastItem last;
    int width; // of the rectangle laid out; items 60 x 20 and 40 x 30, spacing 4
    std::vector<QRect> expected;
    int height; // heightForWidth(width)
};

class WrapRowPlacing : public ::testing::TestWithParam<RowCase>
{
};

} // namespace

TEST_P(WrapRowPlacing, PlacesItemsSideBySideOrStacked)
{
    const RowCase& c = GetParam();
    WrapRowLayout layout(nullptr, c.last);
    layout.setSpacing(4);
    layout.addItem(new QSpacerItem(60, 20));
    layout.addItem(new QSpacerItem(40, 30));
    EXPECT_EQ(layout.heightForWidth(c.width), c.height);
    layout.setGeometry(QRect(0, 0, c.width, c.height));
    for (int i = 0; i < layout.count(); ++i)
        EXPECT_EQ(layout.itemAt(i)->geometry(), c.expected[std::size_t(i)]) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapRowPlacing,
    ::testing::Values(
        // 60 + 4 + 40 = 104: the row just fits, the first item centred on the row's height.
        RowCase{"JustFits", WrapRowLayout::LastAtRightEnd, 104, {{0, 5, 60, 20}, {64, 0, 40, 30}}, 30},
        // Room left: the last item goes to the right end, or takes the rest.
        RowCase{
            "LastAtTheRightEnd", WrapRowLayout::LastAtRightEnd, 150, {{0, 5, 60, 20}, {110, 0, 40, 30}}, 30},
        RowCase{"LastStretched", WrapRowLayout::LastStretched, 150, {{0, 5, 60, 20}, {64, 0, 86, 30}}, 30},
        // One pixel short: one under the other, each at its own width.
        RowCase{
            "OnePixelShortStacks", WrapRowLayout::LastAtRightEnd, 103, {{0, 0, 60, 20}, {0, 24, 40, 30}}, 54},
        RowCase{
            "StackedNotStretched", WrapRowLayout::LastStretched, 103, {{0, 0, 60, 20}, {0, 24, 40, 30}}, 54},
        // Narrower than an item: that item is cut to the width.
        RowCase{
            "NarrowerThanAnItem", WrapRowLayout::LastAtRightEnd, 50, {{0, 0, 50, 20}, {0, 24, 40, 30}}, 54}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The least width is the widest item's, the hint the row's; hidden widgets take no room.
TEST(WrapRowLayout, MeasuresTheRowAndTheWidestItem)
{
    QWidget owner;
    auto* layout = new WrapRowLayout(&owner);
    layout->setSpacing(4);
    layout->addItem(new QSpacerItem(60, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addItem(new QSpacerItem(40, 30, QSizePolicy::Minimum, QSizePolicy::Minimum));
    auto* hidden = new QWidget(&owner);
    hidden->setMinimumSize(300, 300);
    layout->addWidget(hidden);
    hidden->hide();
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->sizeHint(), QSize(104, 30));
    EXPECT_EQ(layout->minimumSize(), QSize(60, 30));
    EXPECT_TRUE(layout->fitsInRow(104));
    EXPECT_FALSE(layout->fitsInRow(103));
    hidden->show();
    EXPECT_GE(layout->minimumSize().width(), 300);
    EXPECT_FALSE(layout->fitsInRow(104));
}
