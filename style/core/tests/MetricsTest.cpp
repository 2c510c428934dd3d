// The default style's geometry: pixel metrics, style hints, contents sizes,
// sub-element rectangles, tab layout and layout spacing.
#include "style/core/ExtraOptionSlider.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qorva::Style;

namespace {

// A metric asked of a fresh style, for a widget of the given shape (none
// when empty).
struct MetricCase
{
    QStyle::PixelMetric metric;
    // Null means that no widget at all is passed to the style, which is not the same case as a
    // widget without a shape; OptionAndWidgetDependentMetrics covers the latter.
    const char* shape;
    int expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of MetricCase.
// Elsewhere it would be ignored and failures would show the struct as raw bytes.
void PrintTo(const MetricCase& c, std::ostream* os)
{
    *os << "metric " << c.metric << " shape " << (c.shape ? c.shape : "none");
}

class PixelMetrics : public ::testing::TestWithParam<MetricCase>
{
};

} // namespace

TEST_P(PixelMetrics, AnswerForShape)
{
    QorvaStyle style;
    const MetricCase& c = GetParam();
    // The widget is always made but handed over only for rows with a shape, so the others test the
    // style's answer to a null widget.
    QWidget widget;
    if (c.shape) setQorvaShape(&widget, c.shape);
    EXPECT_EQ(style.pixelMetric(c.metric, nullptr, c.shape ? &widget : nullptr), c.expected)
        << c.metric << " " << (c.shape ? c.shape : "");
}

// Test names are the row indexes from 0, since gtest allows no spaces or punctuation in them;
// inserting a row renumbers those after it. PM_ScrollBarExtent has four rows to show the shape at
// work: 9 for "ScrollMini", 11 for "ScrollMidi", 15 for "ScrollOver" and for no widget. The -1 for
// the two layout spacings is meaningful: it makes layouts ask layoutSpacing, as LayoutSpacingRules
// shows.
INSTANTIATE_TEST_SUITE_P(
    Metrics, PixelMetrics,
    ::testing::Values(MetricCase{QStyle::PM_SplitterWidth, nullptr, 4},
                      MetricCase{QStyle::PM_DockWidgetFrameWidth, nullptr, 3},
                      MetricCase{QStyle::PixelMetric(QStyle::PM_CustomBase + 1), nullptr, 17},
                      MetricCase{QStyle::PM_DefaultFrameWidth, nullptr, 2},
                      MetricCase{QStyle::PM_ScrollBarExtent, "ScrollMini", 9},
                      MetricCase{QStyle::PM_ScrollBarExtent, "ScrollMidi", 11},
                      MetricCase{QStyle::PM_ScrollBarExtent, nullptr, 15},
                      MetricCase{QStyle::PM_ScrollBarExtent, "ScrollOver", 15},
                      MetricCase{QStyle::PM_SliderThickness, nullptr, 13},
                      MetricCase{QStyle::PM_SliderControlThickness, nullptr, 7},
                      MetricCase{QStyle::PM_SliderLength, nullptr, 13},
                      MetricCase{QStyle::PM_SliderTickmarkOffset, nullptr, 0},
                      MetricCase{QStyle::PM_SliderSpaceAvailable, nullptr, 0},
                      MetricCase{QStyle::PM_TabBarTabOverlap, nullptr, 3},
                      MetricCase{QStyle::PM_TabBarTabVSpace, nullptr, 2},
                      MetricCase{QStyle::PM_IndicatorWidth, nullptr, 12},
                      MetricCase{QStyle::PM_ExclusiveIndicatorHeight, nullptr, 12},
                      MetricCase{QStyle::PM_ToolBarFrameWidth, nullptr, 2},
                      MetricCase{QStyle::PM_ToolBarFrameWidth, "TopBar", 0},
                      MetricCase{QStyle::PM_ToolBarHandleExtent, nullptr, 9},
                      MetricCase{QStyle::PM_ToolBarSeparatorExtent, nullptr, 2},
                      MetricCase{QStyle::PM_ToolBarItemSpacing, nullptr, 2},
                      MetricCase{QStyle::PM_ToolBarIconSize, nullptr, 27},
                      MetricCase{QStyle::PM_SmallIconSize, "ToolType", 27},
                      MetricCase{QStyle::PM_SmallIconSize, "IconMenu", 20},
                      MetricCase{QStyle::PM_SizeGripSize, nullptr, 16},
                      MetricCase{QStyle::PM_LayoutLeftMargin, nullptr, 16},
                      MetricCase{QStyle::PM_LayoutBottomMargin, nullptr, 16},
                      MetricCase{QStyle::PM_LayoutHorizontalSpacing, nullptr, -1},
                      MetricCase{QStyle::PM_LayoutVerticalSpacing, nullptr, -1},
                      MetricCase{QStyle::PM_TitleBarHeight, nullptr, 30},
                      MetricCase{QStyle::PM_MaximumDragDistance, nullptr, -1}),
    [](const ::testing::TestParamInfo<MetricCase>& info) { return std::to_string(info.index); });

TEST(QorvaStyleMetricsTest, OptionAndWidgetDependentMetrics)
{
    QorvaStyle style;
    QMenu menu;
    // The frame is 1 for a menu but 2 in the table above, where no widget is given.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &menu), 1);
    QWidget plain;
    // A widget without a shape gets the base style's icon size. The expected value is asked from
    // that style because it can vary with the platform.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize, nullptr, &plain),
              style.baseStyle()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &plain));
    QStyleOptionSlider slider;
    // For a vertical slider the travel is measured along the height: 100 high less the handle
    // length of 13 leaves 87. Without an option the table above expects 0 for both metrics.
    slider.orientation = Qt::Vertical;
    slider.rect = QRect(0, 0, 20, 100);
    slider.tickPosition = QSlider::TicksAbove;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderTickmarkOffset, &slider), 12);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderSpaceAvailable, &slider), 87);
    // The tab shape decides overlap and vertical space: 2 and 6 for a rounded shape, 1 and 5 for a
    // triangular one. With no option, and so no shape to read, the table has 3 and 2.
    QStyleOptionTab tab;
    tab.shape = QTabBar::RoundedNorth;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 2);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 6);
    tab.shape = QTabBar::TriangularEast;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 5);
}

TEST(QorvaStyleMetricsTest, StyleHints)
{
    QorvaStyle style;
    // styleHint returns a plain int even where the hint stands for an enum or a set of flags, so
    // the numbers are compared directly.
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolButton_PopupDelay), 400);
    EXPECT_EQ(style.styleHint(QStyle::SH_DialogButtonLayout), 2);
    EXPECT_EQ(style.styleHint(QStyle::SH_MessageBox_TextInteractionFlags), 5);
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutFormAlignment), 33);
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutLabelAlignment), 2);
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutWrapPolicy), 0);
    // The list opens as a popup only for a combo box known to be read-only. An editable one, or a
    // call without an option, must give 0.
    QStyleOptionComboBox combo;
    combo.editable = false;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 1);
    combo.editable = true;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);

    // The window-frame mask cuts the top corners and the bottom corner pixels.
    QStyleOption frame;
    // The rectangle covers columns 0 to 9 and rows 0 to 7. Row 0 loses two pixels at each end and
    // keeps columns 2 to 7, while rows 1 and 7 lose one at each end. The return value 1 tells the
    // caller that the mask was filled in.
    frame.rect = QRect(0, 0, 10, 8);
    QStyleHintReturnMask mask;
    EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, &frame, nullptr, &mask), 1);
    for (const QPoint& cut : {QPoint(0, 0), QPoint(1, 0), QPoint(8, 0), QPoint(9, 0), QPoint(0, 1),
                              QPoint(9, 1), QPoint(0, 7), QPoint(9, 7)})
        EXPECT_FALSE(mask.region.contains(cut)) << cut.x() << "," << cut.y();
    // These points are direct neighbours of the cut ones, so a mask that cuts a single pixel too
    // much fails as well.
    for (const QPoint& kept : {QPoint(2, 0), QPoint(1, 1), QPoint(1, 7), QPoint(0, 6)})
        EXPECT_TRUE(mask.region.contains(kept)) << kept.x() << "," << kept.y();
}

TEST(QorvaStyleMetricsTest, ContentsSizes)
{
    QorvaStyle style;
    // A push button of shape "PushLeft" with contents width 40 and text.
    QPushButton push(QStringLiteral("OK"));
    setQorvaShape(&push, qorvaShapeLeft);
    QStyleOptionButton button;
    // The width grows by 22, from 40 to 62, and the height becomes 18 although the contents are 10
    // high. The button without a shape, below, must come out the same.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 10), &push), QSize(62, 18));
    QPushButton bare;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 10), &bare), QSize(62, 18));

    // The horizontal scroll bar: 18 + 2 x (17 - 6) long, 15 thick.
    QStyleOptionSlider bar;
    bar.orientation = Qt::Horizontal;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ScrollBar, &bar, QSize(1, 1)), QSize(40, 15));
    bar.orientation = Qt::Vertical;
    QScrollBar mini;
    setQorvaShape(&mini, qorvaShapeScrollMini);
    // The shape changes the thickness only: 9, as for "ScrollMini" in the metric table, while the
    // minimum length stays 40. The contents size of 1 x 1 has no influence.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ScrollBar, &bar, QSize(1, 1), &mini), QSize(9, 40));

    QStyleOptionProgressBar progress;
    progress.orientation = Qt::Horizontal;
    // For the progress bar, combo box and spin box only the height is checked: contents 5 high
    // come out as 24, 18 and 19.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ProgressBar, &progress, QSize(50, 5)).height(), 24);
    QStyleOptionComboBox combo;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(50, 5)).height(), 18);
    QStyleOptionSpinBox spin;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_SpinBox, &spin, QSize(50, 5)).height(), 19);
    QStyleOption grip;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_SizeGrip, &grip, QSize(1, 1)), QSize(15, 16));

    // Menus of shape "IconMenu" are 24 narrower; an empty separator is 2 high.
    QMenu iconMenu, plainMenu;
    setQorvaShape(&iconMenu, qorvaIconMenu);
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Item");
    // Comparing two menus avoids a fixed number: whatever the font adds to the width is the same
    // on both sides and cancels out, leaving the 24.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(80, 20), &iconMenu).width(),
              style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(80, 20), &plainMenu).width() - 24);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    item.text.clear();
    // The text was cleared above because the height of 2 holds for a separator without a caption.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(80, 20), &plainMenu).height(), 2);

    // A tool button of shape "None" is as big as its icon.
    QToolButton tool;
    // The contents ask for 30 x 30 but the result is 12 x 12, so for this shape the icon alone
    // sets the size, with no frame or padding added.
    setStyleIcon(&tool, "Docking/close", qorvaShapeNone);
    QStyleOptionToolButton toolOption;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ToolButton, &toolOption, QSize(30, 30), &tool),
              QSize(12, 12));
}

TEST(QorvaStyleMetricsTest, ToolPaletteHandleUsesOnlyTheGenericOption)
{
    // setup: an option of version 1, as the widget kit's tool palette passes.
    QorvaStyle style;
    // A plain QStyleOption has neither the type nor the fields of a tool bar option, so a cast to
    // QStyleOptionToolBar gives null. The handle has to be worked out from rect and state alone.
    QStyleOption option(1);
    option.rect = QRect(0, 0, 100, 40);
    option.state = QStyle::State_Horizontal;
    // The frame width of 2 is taken off at each side: 40 - 2 x 2 = 36 high, and 9 wide from
    // PM_ToolBarHandleExtent. Without State_Horizontal the handle lies across instead, 100 - 4 =
    // 96 wide and 9 high.
    EXPECT_EQ(style.subElementRect(QStyle::SE_ToolBarHandle, &option), QRect(2, 2, 9, 36));
    option.state = QStyle::State_None;
    EXPECT_EQ(style.subElementRect(QStyle::SE_ToolBarHandle, &option), QRect(2, 2, 96, 9));
    QStyleOption progress;
    progress.rect = QRect(3, 4, 50, 20);
    progress.direction = Qt::RightToLeft;
    // The groove is the option's whole rectangle, with its offset of 3, 4 kept and no room set
    // aside for a label, also from right to left.
    EXPECT_EQ(style.subElementRect(QStyle::SE_ProgressBarGroove, &progress), QRect(3, 4, 50, 20));
}

TEST(QorvaStyleMetricsTest, SelectedRoundedTabsShiftAndTriangularOnesDoNot)
{
    // setup: a style whose tab shifts are not zero, so the shift shows.
    class ShiftingStyle : public QorvaStyle
    {
    public:
        // pixelMetric is virtual, so tabLayout picks up the shifts of 2 and 1 from here although
        // it is inherited. All other metrics pass through unchanged.
        int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                        const QWidget* widget = nullptr) const override
        {
            if (metric == PM_TabBarTabShiftVertical) return 2;
            if (metric == PM_TabBarTabShiftHorizontal) return 1;
            return QorvaStyle::pixelMetric(metric, option, widget);
        }
    } style;
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 80, 24);
    QRect unselectedText, selectedText, icon;
    for (QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::TriangularNorth}) {
        tab.shape = shape;
        // Plain assignment clears State_Selected left over from the previous round; without it the
        // second shape would never be laid out unselected.
        tab.state = QStyle::State_Enabled;
        style.tabLayout(&tab, nullptr, &unselectedText, &icon);
        tab.state |= QStyle::State_Selected;
        style.tabLayout(&tab, nullptr, &selectedText, &icon);
        // For the rounded shape, selection moves the top edge of the text up by 2 and the right
        // edge in by 1, while left and bottom stay. For the triangular one both layouts must be
        // identical.
        if (shape == QTabBar::RoundedNorth)
            EXPECT_EQ(selectedText, unselectedText.adjusted(0, -2, -1, 0));
        else
            EXPECT_EQ(selectedText, unselectedText);
    }
}

TEST(QorvaStyleMetricsTest, LayoutSpacingRules)
{
    QorvaStyle style;
    using CT = QSizePolicy;
    // c1 is the control on the left or above, c2 the one on the right or below. The rows are
    // chosen where rules meet: a check box over a radio button gives 2, but two radio buttons give
    // 1.
    struct Case
    {
        CT::ControlType c1, c2;
        Qt::Orientation orientation;
        int expected;
    } cases[] = {
        {CT::Label, CT::LineEdit, Qt::Horizontal, 5},
        {CT::PushButton, CT::PushButton, Qt::Horizontal, 10},
        {CT::PushButton, CT::Label, Qt::Vertical, 9},
        {CT::GroupBox, CT::LineEdit, Qt::Vertical, 11},
        {CT::Label, CT::ButtonBox, Qt::Vertical, 11},
        {CT::CheckBox, CT::RadioButton, Qt::Vertical, 2},
        {CT::RadioButton, CT::RadioButton, Qt::Vertical, 1},
        {CT::LineEdit, CT::CheckBox, Qt::Horizontal, 8},
        {CT::LineEdit, CT::Slider, Qt::Vertical, 7},
        {CT::ToolButton, CT::ToolButton, Qt::Horizontal, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style.layoutSpacing(c.c1, c.c2, c.orientation), c.expected) << c.c1 << " " << c.c2;

    // Layouts take their spacing from the rules, since the metric is -1.
    QWidget window;
    // setStyle does not take ownership. The layout asks its parent widget's style for spacing and
    // margins, so setting it on the window is enough.
    window.setStyle(&style);
    auto* layout = new QHBoxLayout(&window);
    auto* a = new QPushButton(QStringLiteral("A"));
    auto* b = new QPushButton(QStringLiteral("B"));
    layout->addWidget(a);
    layout->addWidget(b);
    window.resize(300, 60);
    window.show();
    // activate() computes the geometry at once, so the positions can be read without running the
    // event loop.
    layout->activate();
    // QRect::right() is the last column inside the rectangle, hence the - 1: a button ending in
    // column 99 with the next starting at 110 has 10 free columns between.
    EXPECT_EQ(b->geometry().left() - a->geometry().right() - 1, 10);
    EXPECT_EQ(layout->contentsMargins().left(), 16);
    // The window goes back to the application's style while the local one still exists, so no
    // pointer to it is left behind.
    window.setStyle(nullptr);
}

TEST(ExtraOptionSliderTest, CastsOnlyFromVersionTwoSliderOptions)
{
    // Both option classes share the slider type and differ by version. qstyleoption_cast demands
    // the same type and at least the wanted version, so version 1 is turned away before anyone
    // reads a groove brush that is not there.
    QStyleOptionSlider plain;
    EXPECT_EQ(plain.version, 1);
    EXPECT_EQ(qstyleoption_cast<const ExtraOptionSlider*>(&plain), nullptr);
    ExtraOptionSlider extra;
    extra.grooveBrush = QBrush(Qt::red);
    // Style functions receive options as QStyleOption pointers, so the cast is tested from that
    // type.
    const QStyleOption* option = &extra;
    const auto* cast = qstyleoption_cast<const ExtraOptionSlider*>(option);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->grooveBrush.color(), QColor(Qt::red));
    // A version 2 option still passes as a plain slider option, since 2 is at least 1; code that
    // knows only QStyleOptionSlider keeps working with it.
    EXPECT_NE(qstyleoption_cast<const QStyleOptionSlider*>(option), nullptr);
    EXPECT_EQ(qstyleoption_cast<const ExtraOptionSlider*>(static_cast<const QStyleOption*>(nullptr)),
              nullptr);
}
