// The gradient slider: value from the cursor, when it reports a final value,
// the groove brush and the conversion of its colours for the screen.
#include "gui/values/GeneralSlider.h"

#include "color/bridge/ColorExchange.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/xform/cGammaTable.h"
#include "gui/values/ScreenProfile.h"
#include "gui/values/tests/MouseEvents.h"
#include "gui/values/tests/ValuesTestSupport.h"
#include "style/core/StyleManager.h"

#include <QApplication>
#include <QLinearGradient>
#include <QProxyStyle>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Qorva::GUI::GeneralSlider;
using namespace ValuesTest;

namespace {

// The application's style with an 11-pixel handle (half handle 5) while it
// lives; the half handle is read when a slider is made.
class ElevenPixelHandle
{
    class Style : public QProxyStyle
    {
    public:
        using QProxyStyle::QProxyStyle;
        // Only the handle length is replaced; every other metric goes through to the wrapped
        // style, so the slider otherwise looks and measures as it does in the application.
        int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
        {
            return metric == PM_SliderLength ? 11 : QProxyStyle::pixelMetric(metric, option, widget);
        }
    };

public:
    ElevenPixelHandle()
    {
        // QApplication takes ownership of the proxy and the proxy takes ownership of the style it
        // wraps, so nothing here is kept or deleted by hand.
        QApplication::setStyle(
            new Style(Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle"))));
    }
    ~ElevenPixelHandle()
    {
        // A new style is built instead of putting the first one back, because that one belongs to
        // the proxy. In the tests the guard is declared before the slider, so the slider is
        // destroyed first and never outlives the style it measured.
        Qorva::Style::StyleManager::applyStyle(
            Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    }
};

// The sliders pressed through this are horizontal and 20 pixels high, so only x matters and row 5
// just has to lie inside the widget.
QPoint at(int x)
{
    return QPoint(x, 5);
}

// The groove inside its 2-pixel inset, on the middle row, left of the handle.
QList<QRgb> grooveRow(GeneralSlider& slider)
{
    // The option is filled by hand because QSlider's own initStyleOption is protected. Range,
    // position and orientation must match the slider, or the handle rectangle would be computed
    // for another place than the one painted.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    const QRect groove = slider.style()
                             ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider)
                             .adjusted(2, 2, -2, -2);
    const QRect handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    const QImage image = grab(&slider);
    QList<QRgb> row;
    // Columns under the handle are skipped along with one more on each side, so its edge cannot
    // mix into the groove colours. Columns to the right of the handle are collected too when there
    // are any.
    for (int x = groove.left(); x <= groove.right(); ++x)
        if (x < handle.left() - 1 || x > handle.right() + 1) row << image.pixel(x, groove.center().y());
    return row;
}

} // namespace

TEST(GeneralSlider, PressesMapTheCursorOverTheTravelBetweenTheHalfHandles)
{
    ElevenPixelHandle style; // range 0 .. 100, width 111, half handle 5
    GeneralSlider slider;
    ASSERT_EQ(slider.halfHandle(), 5);
    slider.setOrientation(Qt::Horizontal); // a hidden slider gets no resize event
    slider.setRange(0, 100);
    slider.resize(111, 20);
    // The travel is 111 - 1 - 2 * 5 = 100 pixels for 100 steps, so the value is x - 5: 55 gives 50
    // and 56 gives 51. The presses at 0 and 110 fall outside the travel and clamp to the ends.
    const struct
    {
        int x, value;
    } cases[] = {{5, 0}, {55, 50}, {105, 100}, {0, 0}, {110, 100}, {56, 51}, {30, 25}};
    for (const auto& c : cases) {
        // 77 is the result of none of the cases, so a press that did nothing would show up as a
        // failure.
        slider.setValue(77);
        press(&slider, at(c.x));
        release(&slider, at(c.x));
        EXPECT_EQ(slider.value(), c.value) << "x = " << c.x;
    }
}

TEST(GeneralSlider, ASliderTooSmallForItsHandleTakesItsMinimum)
{
    ElevenPixelHandle style; // width 10: 9 - 2 * 5 leaves no travel
    GeneralSlider slider;
    slider.setRange(20, 80);
    // Starting at 60, away from the minimum, proves that the press itself sends the slider to 20.
    // The travel comes to -1 here, so a plain division over it would give a meaningless value.
    slider.setValue(60);
    slider.resize(10, 20);
    slider.setOrientation(Qt::Horizontal);
    press(&slider, at(7));
    EXPECT_EQ(slider.value(), 20);
    move(&slider, at(9));
    release(&slider, at(9));
    EXPECT_EQ(slider.value(), 20);
}

TEST(GeneralSlider, ADragReportsAFinalValueOnlyOnReleaseAndCodeAtOnce)
{
    ElevenPixelHandle style;
    GeneralSlider slider;
    slider.setOrientation(Qt::Horizontal); // a hidden slider gets no resize event
    slider.setRange(0, 100);
    slider.resize(111, 20);
    QSignalSpy finalized(&slider, &GeneralSlider::finalizedValue);
    QSignalSpy changed(&slider, &QSlider::valueChanged);

    // With one pixel per value, x 15, 35 and 75 stand for 10, 30 and 70. The press changes the
    // value as the moves do, which makes three changes.
    press(&slider, at(15));
    EXPECT_TRUE(slider.isDragging());
    move(&slider, at(35));
    move(&slider, at(75));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(finalized.count(), 0) << "nothing final while the button is down";
    // The release lies 10 pixels past the last move, so a final value of 80 shows that the release
    // position is taken into account, not just the last value dragged to.
    release(&slider, at(85));
    EXPECT_FALSE(slider.isDragging());
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.takeFirst().at(0).toInt(), 80);

    // No button is down now, so a change from code counts as final at once. takeFirst has emptied
    // the spy, which is why the expected count is one again.
    slider.setValue(30);
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.takeFirst().at(0).toInt(), 30);

    // With tracking on, every drag step is final as well.
    slider.setTracking(true);
    press(&slider, at(15));
    move(&slider, at(25));
    // Press and move together give one final report. The release adds a second although it comes
    // at the same x and leaves the value as it was.
    EXPECT_EQ(finalized.count(), 1);
    release(&slider, at(25));
    EXPECT_EQ(finalized.count(), 2);
}

TEST(GeneralSlider, GrooveIsUniformForOneColourAndTransparentForNone)
{
    GeneralSlider slider;
    slider.resize(160, 20);
    // 99 is the top of QSlider's default range, which puts the handle at the far end and leaves
    // most of the groove visible. Both sliders need the same value for their images to match.
    slider.setValue(99);
    // The groove without colours looks as a plain slider's groove.
    QSlider plain(Qt::Horizontal);
    plain.resize(160, 20);
    plain.setValue(99);
    EXPECT_EQ(slider.backgroundBrush().color().alpha(), 0);
    const QImage bare = grab(&slider);
    const QImage reference = grab(&plain);
    EXPECT_EQ(compareImages(bare, reference, QStringLiteral("slider-no-colour"), 0), 0);

    slider.setColor(QColor(200, 30, 60));
    const QList<QRgb> row = grooveRow(slider);
    // Guards the loop after it: an empty or very short row would let the colour check pass without
    // having looked at much of the groove.
    ASSERT_GT(row.size(), 100);
    for (QRgb p : row)
        ASSERT_EQ(p, qRgb(200, 30, 60));

    // Comparing with the plain slider again shows that clearing leaves no trace of the earlier
    // colour.
    slider.ClearColors();
    EXPECT_EQ(compareImages(grab(&slider), reference, QStringLiteral("slider-cleared"), 0), 0);
}

TEST(GeneralSlider, GradientStopsSpreadEvenlyAndFollowTheOrientation)
{
    GeneralSlider slider;
    slider.resize(200, 20);
    showAndWait(&slider);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal) << "wider than tall";
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black};
    slider.setColors(colors, 5);
    const auto* gradient = static_cast<const QLinearGradient*>(slider.backgroundBrush().gradient());
    ASSERT_TRUE(gradient);
    ASSERT_EQ(gradient->stops().size(), 5);
    // Five colours divide the length into four steps, so the stops lie at 0, 0.25, 0.5, 0.75 and
    // 1. The gradient ends at the widget's full width, in pixels.
    EXPECT_DOUBLE_EQ(gradient->stops()[1].first, 0.25);
    EXPECT_EQ(gradient->stops()[3].second, QColor(Qt::white));
    EXPECT_EQ(gradient->finalStop(), QPointF(200, 0));

    slider.resize(20, 150); // taller than wide: vertical
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.orientation(), Qt::Vertical);
    // Fetched again because the earlier pointer belongs to the brush made for the old size and
    // direction.
    gradient = static_cast<const QLinearGradient*>(slider.backgroundBrush().gradient());
    EXPECT_EQ(gradient->finalStop(), QPointF(0, 150));
}

TEST(GeneralSlider, ColoursAreShownAsTheDisplayProfileOfTheScreenShowsThem)
{
    // A linear-light display profile registered for screen 0 through the
    // colour bridge's setting: mid grey must come out darker.
    QTemporaryDir dir;
    Qorva::CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const Qorva::CMM::sCIExyYTriple primaries{
        {0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const float one = 1.0f;
    // One curve with exponent 1 serves all three channels, so the profile stores light linearly
    // and treats red, green and blue alike.
    Qorva::CMM::cGammaTable curves[3];
    curves[0].Build(256, 1, &one);
    curves[1] = curves[2] = curves[0];
    const QString path = dir.filePath(QStringLiteral("linear.icc"));
    ASSERT_TRUE(Qorva::CMM::cProfile::CreateRGB(&white, &primaries, curves)->Save(path));
    auto* registry = Qorva::DataStorage::ManagerCMM_Profile();
    // The setting is written before the registry is told, so that a reload finds the new path. The
    // QSettings object is a temporary, destroyed at the end of its statement, which writes the
    // value out before the notification.
    auto setDisplay = [registry](const QString& file) {
        QSettings(QSettings::UserScope, QStringLiteral("QORVA"), QStringLiteral("Larkfen"))
            .setValue(QStringLiteral("Color/DisplayProfile"), file);
        registry->NotifyDisplayChanged();
    };
    setDisplay(path);

    GeneralSlider slider;
    slider.resize(160, 20);
    EXPECT_EQ(Qorva::GUI::screenProfileName(&slider), QStringLiteral("*SCREEN0"));
    const QColor grey(128, 128, 128), orange(240, 150, 20);
    slider.set2Colors(grey, orange);
    ASSERT_EQ(slider.colors().size(), 2);
    // The colour value's own conversion for the same profile is the reference.
    const auto screen = Qorva::GUI::screenProfile(&slider);
    // Two units of tolerance allow the slider's conversion and the reference to round differently
    // on the way to 8 bits.
    for (int i = 0; i < 2; ++i) {
        const QColor expected = Qorva::DataStorage::ColorExchange(i ? orange : grey).GetQColor(screen);
        const QColor shown = slider.colors()[i];
        EXPECT_NEAR(shown.red(), expected.red(), 2) << i;
        EXPECT_NEAR(shown.green(), expected.green(), 2) << i;
        EXPECT_NEAR(shown.blue(), expected.blue(), 2) << i;
        EXPECT_EQ(shown.alpha(), 255);
    }
    // The standard curve takes 128 / 255 to about 0.216 in linear light, or 55 of 255. An
    // unconverted grey would still be 128, so the limit of 70 tells the two apart.
    EXPECT_LT(slider.colors()[0].red(), 70) << "grey 128 is about 0.22 in linear light";

    // The setting is stored in user scope and outlives the slider, so emptying it also keeps the
    // test profile away from later tests. The colour is set again after the change so that it is
    // converted for the new display.
    setDisplay(QString());
    slider.setColor(grey);
    EXPECT_EQ(slider.colors().front(), grey) << "the standard display needs no conversion";
}
