// Where the default skin style places the parts of its complex controls and
// which part a point hits.
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QScrollBar>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Style;

namespace {

// Qt's options have no virtual destructor: shared pointers delete them as
// the type they were made as.
std::shared_ptr<QStyleOptionComplex> spinBox(int height)
{
    auto option = std::make_shared<QStyleOptionSpinBox>();
    option->rect = QRect(0, 0, 60, height);
    option->state = QStyle::State_Enabled;
    return option;
}

// A horizontal scroll bar 100 x 15, range 0..90, page 10.
std::shared_ptr<QStyleOptionComplex> scrollBar(bool enabled)
{
    auto option = std::make_shared<QStyleOptionSlider>();
    option->rect = QRect(0, 0, 100, 15);
    option->orientation = Qt::Horizontal;
    option->state = enabled ? QStyle::State_Enabled | QStyle::State_Horizontal : QStyle::State_Horizontal;
    option->minimum = 0;
    option->maximum = 90;
    option->pageStep = 10;
    option->singleStep = 1;
    option->sliderPosition = option->sliderValue = 0;
    return option;
}

// A title bar 200 x 20 with system menu, minimize and maximize buttons.
std::shared_ptr<QStyleOptionComplex> titleBar()
{
    auto option = std::make_shared<QStyleOptionTitleBar>();
    option->rect = QRect(0, 0, 200, 20);
    option->titleBarFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowMaximizeButtonHint;
    return option;
}

struct GeometryCase
{
    const char* name;
    QStyle::ComplexControl control;
    std::function<std::shared_ptr<QStyleOptionComplex>()> option;
    const char* shape; // the widget's "qorvaShape", or none
    QStyle::SubControl subControl;
    QRect expected; // from left, top, right, bottom
};

QRect edges(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The default style's sliders are at least 18 pixels; the cases use 8, which
// also shows that the geometry asks the style object for the minimum.
class SliderMinEightStyle : public QorvaStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        return metric == PM_ScrollBarSliderMin ? 8 : QorvaStyle::pixelMetric(metric, option, widget);
    }
};

class GeometryTest : public testing::TestWithParam<GeometryCase>
{
};

} // namespace

TEST_P(GeometryTest, SubControlRectangle)
{
    const GeometryCase& c = GetParam();
    SliderMinEightStyle style;
    QScrollBar widget;
    if (c.shape) widget.setProperty(qorvaShapeProperty, QString::fromLatin1(c.shape));
    const auto option = c.option();
    const QRect r = style.subControlRect(c.control, option.get(), c.subControl, c.shape ? &widget : nullptr);
    EXPECT_EQ(r, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    testing::Values(
        // 30 pixels high, 9-pixel images: a 19-pixel band from row 5.
        GeometryCase{"spin30 up", QStyle::CC_SpinBox, [] { return spinBox(30); }, nullptr,
                     QStyle::SC_SpinBoxUp, edges(44, 5, 59, 13)},
        GeometryCase{"spin30 down", QStyle::CC_SpinBox, [] { return spinBox(30); }, nullptr,
                     QStyle::SC_SpinBoxDown, edges(44, 14, 59, 22)},
        GeometryCase{"spin30 field", QStyle::CC_SpinBox, [] { return spinBox(30); }, nullptr,
                     QStyle::SC_SpinBoxEditField, edges(1, 6, 43, 22)},
        GeometryCase{"spin30 frame", QStyle::CC_SpinBox, [] { return spinBox(30); }, nullptr,
                     QStyle::SC_SpinBoxFrame, edges(0, 5, 59, 23)},
        // 15 pixels high: the buttons shrink to 7 rows.
        GeometryCase{"spin15 up", QStyle::CC_SpinBox, [] { return spinBox(15); }, nullptr,
                     QStyle::SC_SpinBoxUp, edges(44, 0, 59, 6)},
        GeometryCase{"spin15 down", QStyle::CC_SpinBox, [] { return spinBox(15); }, nullptr,
                     QStyle::SC_SpinBoxDown, edges(44, 7, 59, 13)},
        GeometryCase{"spin no buttons", QStyle::CC_SpinBox,
                     [] {
                         auto o = spinBox(30);
                         static_cast<QStyleOptionSpinBox*>(o.get())->buttonSymbols =
                             QAbstractSpinBox::NoButtons;
                         return o;
                     },
                     nullptr, QStyle::SC_SpinBoxUp, QRect()},
        // Width 100: e = 11, len = 78, slider 7 raised to 8.
        GeometryCase{"bar subline", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarSubLine, edges(0, 0, 10, 14)},
        GeometryCase{"bar addline", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarAddLine, edges(89, 0, 99, 14)},
        GeometryCase{"bar slider", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarSlider, edges(11, 0, 18, 14)},
        GeometryCase{"bar subpage", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarSubPage, edges(11, 0, 14, 14)},
        GeometryCase{"bar addpage", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarAddPage, edges(15, 0, 88, 14)},
        GeometryCase{"bar groove", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, nullptr,
                     QStyle::SC_ScrollBarGroove, edges(11, 0, 88, 14)},
        GeometryCase{"ScrollOver addline", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, "ScrollOver",
                     QStyle::SC_ScrollBarAddLine, edges(90, 0, 100, 14)},
        GeometryCase{"ScrollOver addpage", QStyle::CC_ScrollBar, [] { return scrollBar(true); }, "ScrollOver",
                     QStyle::SC_ScrollBarAddPage, edges(15, 0, 89, 14)},
        // Disabled: no slider, pages split at the middle.
        GeometryCase{"disabled slider", QStyle::CC_ScrollBar, [] { return scrollBar(false); }, nullptr,
                     QStyle::SC_ScrollBarSlider, QRect()},
        GeometryCase{"disabled subpage", QStyle::CC_ScrollBar, [] { return scrollBar(false); }, nullptr,
                     QStyle::SC_ScrollBarSubPage, edges(11, 0, 49, 14)},
        GeometryCase{"disabled addpage", QStyle::CC_ScrollBar, [] { return scrollBar(false); }, nullptr,
                     QStyle::SC_ScrollBarAddPage, edges(50, 0, 88, 14)},
        // 20 high: 13-pixel buttons at a step of 14, the close button
        // starting at right - 3 - 14.
        GeometryCase{"title close", QStyle::CC_TitleBar, titleBar, nullptr, QStyle::SC_TitleBarCloseButton,
                     edges(182, 4, 194, 16)},
        GeometryCase{"title max", QStyle::CC_TitleBar, titleBar, nullptr, QStyle::SC_TitleBarMaxButton,
                     edges(168, 4, 180, 16)},
        GeometryCase{"title min", QStyle::CC_TitleBar, titleBar, nullptr, QStyle::SC_TitleBarMinButton,
                     edges(154, 4, 166, 16)},
        GeometryCase{"title sysmenu", QStyle::CC_TitleBar, titleBar, nullptr, QStyle::SC_TitleBarSysMenu,
                     edges(4, 4, 16, 16)},
        GeometryCase{"title label", QStyle::CC_TitleBar, titleBar, nullptr, QStyle::SC_TitleBarLabel,
                     edges(14, 0, 157, 19)}),
    [](const testing::TestParamInfo<GeometryCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(GeometryTest, MirroredForRightToLeft)
{
    QorvaStyle style;
    auto option = scrollBar(true);
    option->direction = Qt::RightToLeft;
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, option.get(), QStyle::SC_ScrollBarSubLine),
              edges(89, 0, 99, 14));
    auto spin = spinBox(30);
    spin->direction = Qt::RightToLeft;
    EXPECT_EQ(style.subControlRect(QStyle::CC_SpinBox, spin.get(), QStyle::SC_SpinBoxUp),
              edges(0, 5, 15, 13));
}

// Every pixel of the bar hits a part, and the part's rectangle holds it.
TEST(GeometryTest, HitTestingAgreesWithTheRectanglesAtEveryPixel)
{
    QorvaStyle style;
    for (bool horizontal : {true, false}) {
        QStyleOptionSlider bar;
        bar.orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
        bar.rect = horizontal ? QRect(0, 0, 100, 15) : QRect(0, 0, 15, 100);
        bar.state = QStyle::State_Enabled;
        bar.minimum = 0;
        bar.maximum = 90;
        bar.pageStep = 10;
        bar.sliderPosition = bar.sliderValue = 40;
        const QRect slider = style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider);
        for (int y = 0; y < bar.rect.height(); ++y)
            for (int x = 0; x < bar.rect.width(); ++x) {
                const QStyle::SubControl hit =
                    style.hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(x, y));
                ASSERT_NE(hit, QStyle::SC_None) << x << "," << y;
                EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &bar, hit).contains(QPoint(x, y)));
                // The slider lies over the pages' inner ends.
                EXPECT_EQ(hit == QStyle::SC_ScrollBarSlider, slider.contains(QPoint(x, y)));
            }
    }
    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    slider.rect = QRect(0, 0, 120, 40);
    slider.state = QStyle::State_Enabled;
    slider.minimum = 0;
    slider.maximum = 10;
    slider.sliderPosition = slider.sliderValue = 3;
    slider.tickPosition = QSlider::TicksBelow;
    const QRect handle = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle);
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove);
    ASSERT_TRUE(handle.isValid());
    ASSERT_TRUE(groove.isValid());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const QPoint p(x, y);
            const QStyle::SubControl hit = style.hitTestComplexControl(QStyle::CC_Slider, &slider, p);
            const QStyle::SubControl expected = handle.contains(p)   ? QStyle::SC_SliderHandle
                                                : groove.contains(p) ? QStyle::SC_SliderGroove
                                                                     : QStyle::SC_None;
            EXPECT_EQ(hit, expected) << x << "," << y;
        }
}
