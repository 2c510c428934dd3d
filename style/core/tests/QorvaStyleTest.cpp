// The default and older skin styles: construction and skin measures, the
// palettes, widget polishing, the busy progress-bar animation, skin image
// lookup, standard icons, slider sizes and the ramp gauge, and the built-in
// skin itself.
#include "style/core/QorvaStyle.h"
#include "style/core/QorvaOldStyle.h"
#include "style/core/StyleHelpers.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmapCache>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qorva::Style;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Counts from the moment the filter is installed, so a test picks its starting point by when
    // it calls installEventFilter.
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not change what is
    // painted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

TEST(QorvaStyleTest, ConstructionMeasuresTheBuiltInSkinAndNamesItself)
{
    // The measures are static and may hold values from a style built earlier in the process.
    // Clearing them first means the numbers below can only come from the constructor that runs
    // next.
    QorvaStyle::scrollSliderLeftWidth = QorvaStyle::scrollSliderUpHeight = 0;
    QorvaStyle::progressBarLeftWidth = QorvaStyle::progressBarRightWidth = QorvaStyle::progressBarHeight = 0;
    QorvaStyle style;
    EXPECT_EQ(QorvaStyle::scrollSliderLeftWidth, 6);
    EXPECT_EQ(QorvaStyle::scrollSliderUpHeight, 6);
    EXPECT_EQ(QorvaStyle::progressBarLeftWidth, 5);
    EXPECT_EQ(QorvaStyle::progressBarRightWidth, 5);
    EXPECT_EQ(QorvaStyle::progressBarHeight, 20);
    EXPECT_EQ(style.objectName(), QStringLiteral("QorvaStyle"));
    EXPECT_EQ(style.prefix(), QStringLiteral(":/style/"));
    EXPECT_STREQ(style.metaObject()->className(), "Qorva::Style::QorvaStyle");
    // Two slots, each with its variants for the omitted trailing arguments.
    const QMetaObject* meta = style.metaObject();
    // methodCount includes inherited methods, so subtracting methodOffset leaves those this class
    // adds. The moc registers one extra entry for each default argument that can be left out: two
    // slots with three call forms each make 6.
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 6);
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        EXPECT_EQ(meta->method(i).methodType(), QMetaMethod::Slot);
        EXPECT_EQ(meta->method(i).access(), QMetaMethod::Protected);
    }
    EXPECT_EQ(meta->method(meta->methodOffset()).name(), QByteArray("standardIconImplementation"));
    // The variants of a slot follow it directly, so the first slot takes offsets 0 to 2 and the
    // second starts at 3. Changing the number of default arguments or the order of declaration
    // moves this index.
    EXPECT_EQ(meta->method(meta->methodOffset() + 3).name(), QByteArray("layoutSpacingImplementation"));
    QorvaOldStyle old;
    EXPECT_EQ(old.objectName(), QStringLiteral("QorvaOldStyle"));
    EXPECT_EQ(old.prefix(), QStringLiteral(":/OldStyle/"));
    // The process was started without the variable.
    EXPECT_TRUE(QorvaStyle::UsePixmapCache);
}

TEST(QorvaStyleTest, StandardAndExtendedPalettes)
{
    QorvaStyle style;
    const QPalette p = style.standardPalette();
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(0xc7c7c7));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0x4f759a));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Highlight), QColor(0x567594));
    // darker(110) divides the brightness by 1.1, so the alternate row colour follows from the Base
    // of the same group. The disabled group starts from its own, darker grey.
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::AlternateBase), QColor(0xefefef).darker(110));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::AlternateBase), QColor(0xffffff).darker(110));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::LinkVisited), QColor(0x52188b));
    EXPECT_EQ(style.extendedPalette().getColor(Skin::TabShadow, QColor()), QColor(153, 153, 153, 255));
    // An invalid QColor reports an alpha of 255, so an alpha of 0 cannot come from the colour
    // passed in as second argument. It has to be the stored, fully transparent entry.
    EXPECT_EQ(style.extendedPalette().getColor(Skin::ColorPaletteGradient2, QColor()).alpha(), 0);

    // Polishing a palette derives AlternateBase from Base and blackens Shadow.
    QPalette polished(Qt::red);
    // setColor without a group writes all colour groups, which is why checking a single group for
    // each role is enough below.
    polished.setColor(QPalette::Base, QColor(200, 200, 200));
    polished.setColor(QPalette::Shadow, Qt::green);
    style.polish(polished);
    // The result follows the Base set on this palette, not the style's standard one: 200 divided
    // by 1.1 gives a grey of about 182.
    EXPECT_EQ(polished.color(QPalette::Active, QPalette::AlternateBase), QColor(200, 200, 200).darker(110));
    EXPECT_EQ(polished.color(QPalette::Disabled, QPalette::Shadow), QColor(Qt::black));
}

TEST(QorvaStyleTest, GetPixmapCachesByBareNameAndLeavesOutputForMissingImages)
{
    QorvaStyle style;
    // The odd 3 x 3 size serves as a marker: if a failed lookup replaced or cleared the pixmap,
    // the size would change.
    QPixmap out(3, 3);
    EXPECT_FALSE(style.getPixmap("skin/no-such-image.png", out));
    EXPECT_EQ(out.size(), QSize(3, 3));
    QPixmap slider;
    ASSERT_TRUE(style.getPixmap("skin/palette-slider-button.png", slider));
    EXPECT_EQ(slider.size(), QSize(13, 13));
    QPixmap cached;
    // The key is the name as the caller passed it, without the ":/style/" prefix. Code that looks
    // up or removes cached skin images has to use the same short form.
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("skin/palette-slider-button.png"), &cached));
}

TEST(QorvaStyleTest, TopBarVerticalToolBarGetsTheRotatedPlateAndWhiteText)
{
    // setup: a vertical tool bar of shape "TopBar" polished by the style.
    QorvaStyle style;
    QToolBar bar;
    bar.setOrientation(Qt::Vertical);
    // The shape has to be on the widget before polish runs, because polish picks the size, palette
    // and background from it.
    setQorvaShape(&bar, qorvaShapeTopBar);
    style.polish(&bar);
    // Equal minimum and maximum widths pin the bar at 50 pixels across, while its length stays
    // free for the layout.
    EXPECT_EQ(bar.minimumWidth(), 50);
    EXPECT_EQ(bar.maximumWidth(), 50);
    EXPECT_EQ(bar.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    // For a vertical bar the texture is 50 wide and 1 high, so it tiles down the length of the
    // bar. An unrotated plate of 1 x 50 would repeat across the width instead.
    EXPECT_EQ(bar.palette().brush(QPalette::Window).texture().size(), QSize(50, 1));
    // Without this flag a child widget does not fill itself with its Window brush, and the texture
    // would stay invisible.
    EXPECT_TRUE(bar.autoFillBackground());
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &bar), 0);

    QFrame frame;
    setQorvaShape(&frame, qorvaShapeTopBar);
    style.polish(&frame);
    // A plain frame has no orientation to follow, so the same shape limits its height instead of
    // its width.
    EXPECT_EQ(frame.maximumHeight(), 50);
    EXPECT_EQ(frame.frameStyle(), QFrame::NoFrame | QFrame::Plain);
}

TEST(QorvaStyleTest, ButtonPolishAppliesIconPrefixAndShapeSizes)
{
    // setup: three buttons with the skin icon "Docking/close" (12 x 12):
    // without shape, with shape "None" and with shape "ToolType".
    QorvaStyle style;
    QToolButton plain, none, tool;
    plain.setIconSize(QSize(40, 40));
    // The properties are written directly and not through setQorvaIcon, so the icon can only be
    // loaded by polish itself.
    plain.setProperty(qorvaIconProperty, QStringLiteral("Docking/close"));
    none.setProperty(qorvaIconProperty, QStringLiteral("Docking/close"));
    none.setProperty(qorvaShapeProperty, QStringLiteral("None"));
    tool.setProperty(qorvaIconProperty, QStringLiteral("Docking/close"));
    tool.setProperty(qorvaShapeProperty, QStringLiteral("ToolType"));
    // The minimum is below the 12 x 12 icon in width and above it in height, so the two directions
    // give different outcomes.
    tool.setMinimumSize(5, 30);
    for (QToolButton* b : {&plain, &none, &tool})
        style.polish(b);
    EXPECT_FALSE(plain.icon().isNull());
    // With no shape the icon is loaded, but the size chosen by the caller stays.
    EXPECT_EQ(plain.iconSize(), QSize(40, 40));
    EXPECT_EQ(none.iconSize(), QSize(12, 12));
    EXPECT_EQ(none.minimumSize(), QSize(12, 12));
    // Each direction takes the larger of the old minimum and the icon: max(5, 12) = 12 and max(30,
    // 12) = 30. A larger minimum set by the caller is therefore not reduced.
    EXPECT_EQ(tool.minimumSize(), QSize(12, 30));
}

TEST(QorvaStyleTest, UnpolishKeepsToolButtonHoverAndTheSmallFont)
{
    QorvaStyle style;
    QToolButton tool;
    QPushButton push;
    QLabel label;
    // The casts give all list elements one type, without which the range of the loop could not be
    // deduced.
    for (QWidget* w :
         {static_cast<QWidget*>(&tool), static_cast<QWidget*>(&push), static_cast<QWidget*>(&label)})
        style.polish(w);
    EXPECT_TRUE(tool.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(push.testAttribute(Qt::WA_Hover));
    EXPECT_EQ(push.font().pixelSize(), 11);
    EXPECT_EQ(label.font().pixelSize(), 11);
    for (QWidget* w :
         {static_cast<QWidget*>(&tool), static_cast<QWidget*>(&push), static_cast<QWidget*>(&label)})
        style.unpolish(w);
    // unpolish is not an exact reverse of polish: the push button loses its hover flag, the tool
    // button keeps it, and the font set by polish stays at 11 pixels on both the push button and
    // the label.
    EXPECT_TRUE(tool.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(push.testAttribute(Qt::WA_Hover));
    EXPECT_EQ(push.font().pixelSize(), 11);
    EXPECT_EQ(label.font().pixelSize(), 11);
}

TEST(QorvaStyleTest, OneTimerAnimatesShownBusyBarsOnly)
{
    // setup: a busy bar (0..0) and a ranged bar (0..100) under the
    // application style, shown one after the other.
    auto* style = qobject_cast<QorvaStyle*>(QApplication::style());
    ASSERT_TRUE(style);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* busy = new QProgressBar;
    layout->addWidget(busy);
    // A range of 0 to 0 is Qt's way of marking a progress bar as busy.
    busy->setRange(0, 0);
    auto* ranged = new QProgressBar;
    layout->addWidget(ranged);
    ranged->setRange(0, 100);
    ranged->setValue(30);
    // Children that were not hidden explicitly would appear together with the window. Hiding both
    // first gives a start without any visible bar, and so without a timer.
    busy->hide();
    ranged->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // An id of 0 stands for no running timer.
    EXPECT_EQ(style->animationTimerId(), 0);
    busy->show();
    const int timer = style->animationTimerId();
    EXPECT_NE(timer, 0);
    ranged->show();
    // The second bar joins the running timer. A different id would mean the timer had been
    // restarted or a further one started.
    EXPECT_EQ(style->animationTimerId(), timer);
    // Lets the paints caused by showing the bars pass before the counters are installed, so that
    // those counted later come from the animation.
    QTest::qWait(100);
    PaintCounter busyPaints, rangedPaints;
    busy->installEventFilter(&busyPaints);
    ranged->installEventFilter(&rangedPaints);
    const int firstStep = style->animationStep();
    QTest::qWait(300);
    // Loose bounds: a loaded machine delays timers, never the clock.
    EXPECT_GE(style->animationStep() - firstStep, 2);
    EXPECT_GE(busyPaints.paints, 1);
    // A tick repaints busy bars only. The ranged bar is visible too, but its picture does not
    // depend on the step.
    EXPECT_EQ(rangedPaints.paints, 0);
    busy->hide();
    // The timer lasts as long as some progress bar is shown, even if only the ranged one is left.
    // Hiding the last bar stops it and sets the id back to 0.
    EXPECT_EQ(style->animationTimerId(), timer);
    ranged->hide();
    EXPECT_EQ(style->animationTimerId(), 0);
}

TEST(QorvaStyleTest, StandardIconsComeFromTheSkinAndMarkTheButton)
{
    QorvaStyle style;
    QToolButton button;
    // The button is passed as the widget argument so that the style can write the icon prefix to
    // it as a property, besides returning the icon.
    const QIcon icon = style.standardIcon(QStyle::SP_FileDialogToParent, nullptr, &button);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(button.property(qorvaIconProperty).toString(), QStringLiteral("std/to_parent"));
    // Not a skin icon: the base's, and the button is left alone.
    QToolButton other;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton, nullptr, &other).isNull());
    EXPECT_FALSE(other.property(qorvaIconProperty).isValid());
}

// The variable is read when a style is constructed, for the whole process:
// a child process runs with it set to the empty string.
TEST(PixmapCacheSwitchTest, EmptyVariableSwitchesCachesOffForTheProcess)
{
    // The same test plays both roles. The marker variable sends the child into this branch;
    // without it each child would start another one.
    if (qEnvironmentVariableIsSet("STYLE_TEST_PIXMAPCACHE_CHILD")) {
        QorvaStyle first;
        EXPECT_FALSE(QorvaStyle::UsePixmapCache);
        qunsetenv("QT_STYLE_NO_PIXMAPCACHE");
        // The variable is gone by now, yet the caches stay off: constructing a further style does
        // not switch them on again.
        QorvaStyle second;
        EXPECT_FALSE(QorvaStyle::UsePixmapCache);
        return;
    }
    QProcess child;
    // Starting from the parent's environment keeps settings the child needs to run, such as the Qt
    // platform plugin in use.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_STYLE_NO_PIXMAPCACHE"), QString());
    env.insert(QStringLiteral("STYLE_TEST_PIXMAPCACHE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter limits the child to this suite. The other tests would run with caches off too,
    // and the construction test expects them to be on.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PixmapCacheSwitchTest.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough, since a filter that matches nothing also ends with 0.
    // This line shows that exactly one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(QorvaOldStyleTest, SliderMetricsAndSizes)
{
    QorvaOldStyle style;
    // Thickness 8 and length 3 agree with the 3 x 8 slider_brush.png image listed for the built-in
    // skin below.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderThickness), 8);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderLength), 3);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderControlThickness), 8);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderTickmarkOffset), 0);
    // Without an option there is no rectangle to measure, so the available space is 0.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderSpaceAvailable), 0);
    QStyleOptionSlider option;
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, 100, 20);
    option.tickPosition = QSlider::TicksBothSides;
    // The room to move is the length of the slider less its handle: 100 - 3 = 97.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderSpaceAvailable, &option), 97);
    const int baseOffset = style.baseStyle()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option);
    // The content height of 3 is replaced, while the width of 70 passes through. Ticks on both
    // sides add the base style's offset twice to the thickness of 8.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &option, QSize(70, 3)),
              QSize(70, 8 + 2 * baseOffset));
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
}

namespace {

// The x of the marker's apex: the topmost black pixel of the marker outline
// in the gauge's lowest ten rows.
int markerApex(const QImage& image)
{
    for (int y = image.height() - 9; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::black)) return x;
    return -1;
}

// The option's minimum keeps its default of 0, so the range runs from 0 to maximum. Each call
// draws on a fresh transparent image, and no earlier marker can be found by mistake.
QImage drawGauge(int value, int maximum)
{
    QorvaOldStyle style;
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, 110, 30);
    option.maximum = maximum;
    option.sliderValue = value;
    QImage image(110, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawComplexControl(QorvaOldStyle::CC_RampGauge, &option, &painter);
    return image;
}

} // namespace

TEST(QorvaOldStyleTest, RampGaugeMarkerFollowsTheValueAndStaysAtZeroWithoutRange)
{
    // In a gauge 110 wide the marker starts at x = 5 and has moved 50 pixels at half the range: 5
    // + 50 = 55.
    EXPECT_EQ(markerApex(drawGauge(50, 100)), 55);
    EXPECT_EQ(markerApex(drawGauge(0, 100)), 5);
    // Maximum equals minimum here, so there is no range to scale by. The marker rests at the start
    // whatever the value, here 7.
    EXPECT_EQ(markerApex(drawGauge(7, 0)), 5);
    // The wedge is filled with its blue-grey.
    EXPECT_EQ(drawGauge(0, 100).pixelColor(100, 20), QColor(145, 160, 201));
}

// One image of the built-in skin: its resource path and size.
struct SkinImage
{
    const char* path;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SkinImage. Failures then show the path instead of raw bytes.
void PrintTo(const SkinImage& c, std::ostream* os)
{
    *os << c.path;
}

class BuiltInSkin : public ::testing::TestWithParam<SkinImage>
{
};

TEST_P(BuiltInSkin, ImageExistsAtItsSize)
{
    const SkinImage& image = GetParam();
    const QImage loaded(QString::fromLatin1(image.path));
    // Stops on an image that is missing or cannot be decoded, so that a size failure below means a
    // real image of other dimensions.
    ASSERT_FALSE(loaded.isNull()) << image.path;
    EXPECT_EQ(loaded.size(), QSize(image.width, image.height)) << image.path;
}

// Tests are named by index because paths contain characters that GoogleTest does not allow in
// names. Inserting an entry in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Images, BuiltInSkin,
    ::testing::Values(SkinImage{":/OldStyle/skin/slider_brush.png", 3, 8},
                      SkinImage{":/OldStyle/skin/slider_right_brush.png", 2, 8},
                      SkinImage{":/style/skin/buttonbar-plate-htint.png", 1, 50},
                      SkinImage{":/style/skin/scrollbars-h-left-clicked.png", 17, 15},
                      SkinImage{":/style/skin/midi/scrollbars-v-down-hover.png", 11, 17},
                      SkinImage{":/style/skin/mini/scrollbars-h-slidingbar-center-disabled.png", 6, 9},
                      SkinImage{":/style/skin/mini/scrollbars-v-slidingbar-tint-clicked.png", 9, 1},
                      SkinImage{":/style/skin/statusbar-resizeico-disabled.png", 15, 21},
                      SkinImage{":/style/skin/palette-button-right-clicked.png", 9, 18},
                      SkinImage{":/style/skin/checkbox-disabled-partial.png", 12, 12},
                      SkinImage{":/style/skin/radiobutton-hover-checked.png", 12, 12},
                      SkinImage{":/style/skin/palette-input-right-minus-hover.png", 16, 9},
                      SkinImage{":/style/skin/palette-dropbox-arrow-disabled.png", 16, 18},
                      SkinImage{":/style/skin/palette-slider-v-tint.png", 7, 1},
                      SkinImage{":/style/skin/palette-progressbar-bar.png", 12, 20},
                      SkinImage{":/style/skin/tools-hovered-checked-background.png", 27, 27},
                      SkinImage{":/style/skin/dropout-point-aktiv.png", 4, 17},
                      SkinImage{":/style/skin/top-icon-help.png", 27, 27},
                      SkinImage{":/style/std/view_thumb-checked-hovered.png", 20, 20},
                      SkinImage{":/style/std/arrow_back-normal-clicked.png", 20, 20},
                      SkinImage{":/style/Docking/menu_c.png", 12, 12},
                      SkinImage{":/style/Docking/expander-disabled.png", 12, 12},
                      SkinImage{":/ExtraStyles/Styles/DarkStyle/skin/palette-slider-button.png", 13, 13},
                      SkinImage{":/ExtraStyles/Styles/DarkStyle/Docking/close-hover.png", 12, 12}),
    [](const ::testing::TestParamInfo<SkinImage>& info) { return std::to_string(info.index); });

TEST(BuiltInSkinTest, GripImagesAreIndexedWithReplaceableEntries)
{
    const QImage grip(QStringLiteral(":/style/skin/toolbar-handle.png"));
    // An indexed image can be recoloured by replacing entries of its colour table, without
    // touching a pixel. Saving the file in a true-colour format would lose that.
    EXPECT_EQ(grip.format(), QImage::Format_Indexed8);
    EXPECT_EQ(grip.size(), QSize(6, 6));
    EXPECT_GE(grip.colorCount(), 4);
    const QImage simple(QStringLiteral(":/style/skin/toolbar-handle-simple.png"));
    EXPECT_EQ(simple.format(), QImage::Format_Indexed8);
    EXPECT_EQ(simple.size(), QSize(3, 3));
    EXPECT_EQ(simple.colorCount(), 16);
    // The light grey of the default skin, the dark grey of the dark one.
    EXPECT_EQ(QImage(QStringLiteral(":/style/skin/palette-button-tint.png")).pixelColor(0, 0),
              QColor(0xd4d4d4));
    // Lightness runs from 0 to 255, so this asks only for a clearly dark tint and leaves the exact
    // shade open.
    EXPECT_LT(QImage(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/skin/palette-button-tint.png"))
                  .pixelColor(0, 0)
                  .lightness(),
              100);
}
