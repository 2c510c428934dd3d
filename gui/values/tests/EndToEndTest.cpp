// A panel built as the layer blending panel is (two parameters, one of them
// deferred, a blend-if band with glued pairs and a colour swatch), driven only
// by mouse and key events through the window system: every signal arrives in
// the order and number the widgets promise, and the values read back are the
// ones the user set.
#define QTEST_QPA_MOUSE_HANDLING
#include "gui/values/ColorWidget.h"
#include "gui/values/GeneralSlider.h"
#include "gui/values/Param.h"
#include "gui/values/RangeGradientSlider.h"
#include "gui/values/TrueSpinBox.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qorva::GUI;
using namespace ValuesTest;

namespace {

struct BlendingPanel
{
    QWidget window;
    Param* opacity = new Param(&window);
    Param* fill = new Param(&window);
    RangeGradientSlider* band = new RangeGradientSlider(&window);
    ColorWidget* swatch = new ColorWidget(&window);
    QStringList log;

    BlendingPanel()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        opacity->setText(QStringLiteral("Opacity"));
        opacity->setRange(0, 100);
        opacity->setValue(100);
        fill->setText(QStringLiteral("Fill Opacity"));
        fill->setRange(0, 100);
        fill->setValue(100);
        fill->setUsedDefferedValueChanged(true);
        band->setMinimumHeight(20);
        band->setPointList({0.0f, 0.0f, 1.0f, 1.0f});
        band->setGlueMode(true);
        band->setBrushColors(Qt::black, Qt::white);
        band->setUsedDefferedValueChanged(true);
        swatch->setFixedSize(24, 24);
        swatch->setChangeId(3);
        for (QWidget* w : {static_cast<QWidget*>(opacity), static_cast<QWidget*>(fill),
                           static_cast<QWidget*>(band), static_cast<QWidget*>(swatch)})
            layout->addWidget(w);
        window.resize(309, 200);

        for (auto [param, name] : {std::pair<Param*, QString>{opacity, "opacity"}, {fill, "fill"}}) {
            const QString n = name;
            QObject::connect(param, &Param::valueChanged, [this, n](int v) { add(n + " changed", v); });
            QObject::connect(param, &Param::finalizedValue, [this, n](int v) { add(n + " final", v); });
            QObject::connect(param, &Param::defferedValueChanged,
                             [this, n](int v) { add(n + " deferred", v); });
        }
        QObject::connect(band, &RangeGradientSlider::valueChanged, [this](int i, float pos) {
            log << QStringLiteral("band moved %1 %2").arg(i).arg(double(pos), 0, 'f', 2);
        });
        QObject::connect(band, &RangeGradientSlider::defferedValueChanged,
                         [this] { log << QStringLiteral("band deferred"); });
        QObject::connect(band, &RangeGradientSlider::valueCommit,
                         [this] { log << QStringLiteral("band commit"); });
        QObject::connect(swatch, &ColorWidget::colorSelected,
                         [this](const Qorva::DataStorage::ColorExchange& c) {
                             log << QStringLiteral("swatch selected ") + c.GetQColor({}).name();
                         });
        QObject::connect(swatch, &ColorWidget::colorChanged,
                         [this](const Qorva::DataStorage::ColorExchange& c) {
                             log << QStringLiteral("swatch changed ") + c.GetQColor({}).name();
                         });
        QObject::connect(swatch, &ColorWidget::changed, [this](int id) { add("swatch id", id); });
        showAndWait(&window);
    }

    void add(const QString& what, int v) { log << QStringLiteral("%1 %2").arg(what).arg(v); }
    QStringList take()
    {
        QStringList taken;
        taken.swap(log);
        return taken;
    }
};

// The slider x at which the gradient slider puts a position of 0 .. max.
int sliderX(GeneralSlider* s, int position)
{
    const int h = s->halfHandle();
    return h + (position * (s->width() - 1 - 2 * h) + s->maximum() - 1) / s->maximum();
}

} // namespace

TEST(ValuesEndToEnd, BlendingPanelReportsWhatTheUserDoes)
{
    BlendingPanel panel;
    ASSERT_EQ(panel.band->bandRect(), QRect(QPoint(4, 1), QPoint(304, panel.band->height() - 5)));

    // Type a new opacity: one change, the final value twice.
    TrueSpinBox* box = panel.opacity->spinBox();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("40"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(panel.take(), QStringList({"opacity final 40", "opacity changed 40", "opacity final 40"}));

    // Drag the deferred fill slider, rest, then go on and let go. Taking the
    // focus from the opacity box ends its editing first.
    GeneralSlider* slider = panel.fill->slider();
    const int y = slider->height() / 2;
    const int width = slider->maximum(); // the slider works in pixels of the control
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(sliderX(slider, width * 30 / 100), y));
    QTest::mouseMove(slider, QPoint(sliderX(slider, width * 40 / 100), y));
    QTest::mouseMove(slider, QPoint(sliderX(slider, width * 50 / 100), y));
    QTest::qWait(300);
    QTest::mouseMove(slider, QPoint(sliderX(slider, width * 70 / 100), y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(sliderX(slider, width * 70 / 100), y));
    EXPECT_EQ(panel.take(),
              QStringList({"opacity final 40", "fill changed 30", "fill changed 40", "fill changed 50",
                           "fill deferred 50", "fill changed 70", "fill final 70"}));
    // The deferred timer runs on past the release: the resting value follows
    // once, four ticks after the last move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.log.isEmpty(); }, 2000));
    QTest::qWait(300);
    EXPECT_EQ(panel.take(), QStringList({"fill deferred 70"}));

    // The white pair of the blend-if band: pulled left together, then split
    // with Control.
    RangeGradientSlider* band = panel.band;
    const int by = band->height() - 4;
    auto bx = [](double pos) { return 4 + int(300 * pos + 0.5); };
    QTest::mousePress(band, Qt::LeftButton, {}, QPoint(bx(1.0), by));
    QTest::mouseMove(band, QPoint(bx(0.9), by));
    QTest::mouseMove(band, QPoint(bx(0.7), by));
    QTest::mouseRelease(band, Qt::LeftButton, {}, QPoint(bx(0.7), by));
    EXPECT_EQ(panel.take(),
              QStringList({"band moved 2 0.90", "band moved 2 0.70", "band deferred", "band commit"}));
    QTest::mousePress(band, Qt::LeftButton, Qt::ControlModifier, QPoint(bx(0.7) - 2, by));
    QTest::mouseEvent(QTest::MouseMove, band, Qt::NoButton, Qt::ControlModifier, QPoint(bx(0.5) - 2, by));
    QTest::mouseRelease(band, Qt::LeftButton, Qt::ControlModifier, QPoint(bx(0.5) - 2, by));
    EXPECT_EQ(panel.take(), QStringList({"band moved 2 0.50", "band deferred", "band commit"}));
    // A click that moves nothing commits nothing.
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(bx(0.5) - 2, by));
    EXPECT_TRUE(panel.take().isEmpty());

    // The swatch: a double click asks for the colour, a right click empties it.
    answerModal([&] { QTest::mouseDClick(panel.swatch, Qt::LeftButton); },
                [](QDialog* dialog) {
                    ASSERT_EQ(dialog->windowTitle(), QStringLiteral("Select Color"));
                    static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0, 96, 255));
                    QTest::keyClick(dialog, Qt::Key_Return);
                });
    EXPECT_EQ(panel.take(),
              QStringList({"swatch selected #0060ff", "swatch changed #0060ff", "swatch id 3"}));
    QTest::mouseClick(panel.swatch, Qt::LeftButton);
    EXPECT_EQ(panel.take(), QStringList({"swatch selected #0060ff"}));
    QTest::mouseClick(panel.swatch, Qt::RightButton);
    EXPECT_EQ(panel.take(), QStringList({"swatch id 3"}));

    // What the panel reads back is what the user set.
    EXPECT_EQ(panel.opacity->value(), 40);
    EXPECT_EQ(panel.fill->value(), 70);
    std::vector<float> points;
    band->getPointList(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0], 0.0f);
    EXPECT_FLOAT_EQ(points[1], 0.0f);
    EXPECT_NEAR(points[2], 0.5f, 0.002f);
    EXPECT_NEAR(points[3], 0.7f, 0.002f);
    EXPECT_TRUE(panel.swatch->isEmptyColor());
    EXPECT_EQ(panel.swatch->value().GetQColor({}), QColor(0, 96, 255)) << "an empty swatch keeps its value";
}
