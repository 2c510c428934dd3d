// Each widget family as the application's own style draws it, against
// reviewed pictures within a tolerance; the tone curve's grid, diagonal and
// curve and the empty swatch's checkerboard against pictures composed here,
// pixel for pixel; texts checked by structure rather than by their pixels.
#include "gui/values/ColorWidget.h"
#include "gui/values/GeneralSlider.h"
#include "gui/values/Param.h"
#include "gui/values/QorvaParam.h"
#include "gui/values/QorvaSlider.h"
#include "gui/values/RangeGradientSlider.h"
#include "gui/values/ToneCurve.h"
#include "gui/values/TrueSpinBox.h"
#include "gui/values/colorButton.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qorva::GUI;
using namespace ValuesTest;

namespace {

void checkPicture(QWidget* widget, const char* name)
{
    const QImage actual = grab(widget);
    const QImage reviewed = reviewedPicture(QLatin1String(name), actual);
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture " << name;
    // Text may move by a pixel with other font versions: a few per cent of
    // the pixels may differ by more than 24 levels.
    EXPECT_LE(differingShare(actual, reviewed, QLatin1String(name), 24, 0.03), 0.03) << name;
}

// The curve area of a tone-curve picture, in curve coordinates (y upward).
QImage curveArea(ToneCurve& curve)
{
    const QImage image = grab(&curve);
    const int fw = curve.frameWidth(), W = curve.curveWidth(), H = curve.curveHeight();
    QImage area(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            area.setPixel(x, y, image.pixel(fw + x, fw + H - 1 - y));
    return area;
}

} // namespace

TEST(Pictures, GradientSlidersInOneTwoAndThreeColours)
{
    GeneralSlider one, two, three;
    for (GeneralSlider* s : {&one, &two, &three}) {
        s->setOrientation(Qt::Horizontal);
        s->resize(160, 20);
        s->setValue(30);
    }
    one.setColor(QColor(40, 120, 220));
    two.set2Colors(Qt::black, Qt::white);
    three.set3Colors(Qt::red, Qt::green, Qt::blue);
    checkPicture(&one, "gradient-1");
    checkPicture(&two, "gradient-2");
    checkPicture(&three, "gradient-3");
}

TEST(Pictures, ParameterControls)
{
    Param param;
    param.setText(QStringLiteral("Opacity"));
    param.setRange(0, 100);
    param.setValue(75);
    param.set2Colors(Qt::white, QColor(200, 0, 0));
    param.resize(260, 43);
    showAndWait(&param);
    checkPicture(&param, "param");
    // The texts by structure: the label left of the spin box, both above the slider.
    EXPECT_EQ(param.findChild<QLabel*>()->text(), QStringLiteral("Opacity"));
    EXPECT_EQ(param.spinBox()->findChild<QLineEdit*>()->text(), QStringLiteral("75"));
    const QRect label = param.findChild<QLabel*>()->geometry(), box = param.spinBox()->geometry();
    EXPECT_LT(label.right(), box.left());
    EXPECT_LE(box.bottom(), param.slider()->geometry().top());

    QorvaParam value;
    value.setText(QStringLiteral("Brush size"));
    value.setIntRange(1, 500);
    value.setIntValue(120);
    value.resize(248, 38);
    showAndWait(&value);
    checkPicture(&value, "qorva-param");
    EXPECT_EQ(value.getText(), QStringLiteral("Brush size"));
    EXPECT_EQ(value.spinBox()->text(), QStringLiteral("120"));
    EXPECT_LE(value.spinBox()->geometry().bottom(), value.sliderBox()->geometry().top());
}

TEST(Pictures, RangeBandWithGluedHandles)
{
    RangeGradientSlider band;
    band.resize(209, 20);
    band.setPointList({0.0f, 0.25f, 0.6f, 0.6f, 0.9f, 1.0f});
    band.setGlueMode(true);
    band.setBrushColors(Qt::black, Qt::white);
    for (int i = 0; i < 6; ++i)
        band.setColors(i, i < 2 ? Qt::white : QColor(255, 200, 0), Qt::black);
    checkPicture(&band, "range-glued");
}

TEST(Pictures, SwatchesEmptyAndFilled)
{
    colorButton emptyButton, filledButton;
    emptyButton.setEmptyAllowed(true);
    emptyButton.setColor(0);
    filledButton.setColor(int(0xFF3070C0u));
    ColorWidget emptySwatch, filledSwatch;
    ColorWidget::sBorderDef rounded;
    rounded.radius = 3;
    rounded.sunken = true;
    filledSwatch.setStyleOption(rounded);
    filledSwatch.setColor(Qorva::DataStorage::ColorExchange(QColor(30, 160, 90)));
    for (QWidget* w : {static_cast<QWidget*>(&emptyButton), static_cast<QWidget*>(&filledButton)})
        w->resize(32, 22);
    for (QWidget* w : {static_cast<QWidget*>(&emptySwatch), static_cast<QWidget*>(&filledSwatch)})
        w->resize(24, 24);
    checkPicture(&emptyButton, "button-empty");
    checkPicture(&filledButton, "button-filled");
    checkPicture(&emptySwatch, "swatch-empty");
    checkPicture(&filledSwatch, "swatch-filled");
}

TEST(Pictures, EmptySwatchShowsTheCheckerboard)
{
    colorButton button;
    button.setEmptyAllowed(true);
    button.setColor(0);
    button.resize(40, 24);
    const QImage image = grab(&button);
    // Away from the rounded, antialiased outline the fill is the 6 x 6
    // checkerboard of 3 x 3 squares, anchored at the widget's origin.
    for (int y = 4; y <= 24 - 5; ++y)
        for (int x = 4; x <= 40 - 5; ++x) {
            const QRgb expected = (x % 6) / 3 != (y % 6) / 3 ? qRgb(0xCC, 0xCC, 0xCC) : qRgb(255, 255, 255);
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(Pictures, ToneCurveDrawsGridDiagonalAndCurve)
{
    ToneCurve curve;
    curve.setPointStyle(1);
    curve.SetPoints({ToneCurve::Point(0, 0), ToneCurve::Point(0.3f, 0.6f), ToneCurve::Point(1, 1)});
    showAndWait(&curve);
    checkPicture(&curve, "tone-curve");

    // The identity: white, grid lines every 64 pixels in grey, the diagonal
    // under the curve in black.
    curve.setPointStyle(0);
    curve.SetPoints({});
    QImage expected(256, 256, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    const QRgb grid = qRgb(0xBB, 0xBB, 0xBB);
    for (int k = 0; k < 256; k += 64)
        for (int i = 0; i < 256; ++i) {
            expected.setPixel(k, i, grid);
            expected.setPixel(i, k, grid);
        }
    for (int i = 0; i < 256; ++i)
        expected.setPixel(i, i, qRgb(0, 0, 0));
    EXPECT_EQ(compareImages(curveArea(curve), expected, QStringLiteral("tone-curve-identity"), 0), 0);

    // A bent curve: every table point is black, and every black pixel lies
    // on the curve between its neighbouring table values.
    curve.SetPoints({ToneCurve::Point(0, 0), ToneCurve::Point(0.5f, 0.75f), ToneCurve::Point(1, 1)});
    const QImage area = curveArea(curve);
    const std::vector<unsigned int>& table = curve.curveTable();
    for (int x = 0; x < 256; ++x) {
        ASSERT_EQ(area.pixel(x, int(table[x])), qRgb(0, 0, 0)) << x;
        const int lo = int(std::min({table[std::max(0, x - 1)], table[x], table[std::min(255, x + 1)]}));
        const int hi = int(std::max({table[std::max(0, x - 1)], table[x], table[std::min(255, x + 1)]}));
        for (int y = 0; y < 256; ++y) {
            if (area.pixel(x, y) == qRgb(0, 0, 0)) {
                ASSERT_TRUE(lo <= y && y <= hi) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(area.pixel(200, 10), qRgb(255, 255, 255));
    EXPECT_EQ(area.pixel(128, 40), grid);
    EXPECT_EQ(area.pixel(100, 100), qRgb(0xBB, 0xBB, 0xBB)) << "the diagonal stays under the bent curve";
}
