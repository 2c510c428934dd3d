// Elements of the default skin style painted into images with the style's
// standard palette and no text: pictures made of skin images are compared
// with the same images placed by hand, line-drawn elements by their colours.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qorva::Style;

namespace {

// Painted areas are later recognised by alpha alone, so the image has to start out transparent: a
// new QImage of a given size holds uninitialised pixels until it is filled.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs the callback once, before returning, on a fresh transparent image. Because the callback is
// not kept, the tests can pass lambdas that capture their locals by reference. Painting outside w
// x h is clipped, so a test that wants to notice a shifted element needs a canvas larger than the
// element's rectangle.
QImage paint(int w, int h, const std::function<void(QPainter*)>& draw)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    draw(&p);
    return image;
}

// Loads an image through the style's own lookup, so the expected pictures use the same source as
// the style. The check is non-fatal because gtest's ASSERT macros need a function returning void.
// After a failed load the test goes on with whatever is in pm, but is already marked as failed.
QPixmap skinImage(const QorvaStyle& style, const QString& name)
{
    QPixmap pm;
    EXPECT_TRUE(style.getPixmap(name.toLatin1().constData(), pm)) << name.toStdString();
    return pm;
}

// Exact comparison; on a difference both pictures go to the build folder.
void expectSameImage(const QImage& actual, const QImage& expected, const QString& name)
{
    // QImage's comparison also takes the format into account, so both sides are brought to one
    // format first. There is no tolerance: a single differing pixel or a different size counts as
    // a difference.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    if (a == e) return;
    // The name becomes a file name in the current directory, so it must not contain a slash, and a
    // second difference under the same name replaces the first pair of pictures.
    a.save(QDir::current().filePath(name + QStringLiteral("-actual.png")));
    e.save(QDir::current().filePath(name + QStringLiteral("-expected.png")));
    // A non-fatal failure: the calling loop goes on, so one run reports the remaining sizes and
    // states too.
    ADD_FAILURE() << name.toStdString() << " differs; pictures written to "
                  << QDir::currentPath().toStdString();
}

// Compares with a blank image of the same size, so the argument has to be in the format blank()
// uses. Results of paint() and copies cut from them are; an image converted to another format
// would not compare equal even when fully transparent.
bool isEmpty(const QImage& image)
{
    return image == blank(image.width(), image.height());
}

// Sets just the palette, rectangle and state; the other fields keep the values of the option's
// constructor, so a test must set the ones its element depends on. The state is replaced, not
// added to, which is why callers pass the enabled flag themselves and leave it out to get a
// disabled element.
template <typename Option> Option withPalette(const QorvaStyle& style, const QRect& rect, QStyle::State state)
{
    Option option;
    option.palette = style.standardPalette();
    option.rect = rect;
    option.state = state;
    return option;
}

// Typed as the flag set rather than the bare enumerator, so that expressions choosing between this
// and a combination of flags have the same type in both branches.
const QStyle::State enabled = QStyle::State_Enabled;

} // namespace

// 18-pixel images on a 30-pixel button start 6 pixels down; a 12-pixel
// button stretches them smoothly.
TEST(DrawingTest, PushButtonImagesCentredOrStretched)
{
    QorvaStyle style;
    const QPixmap l = skinImage(style, QStringLiteral("skin/palette-button-left.png"));
    const QPixmap t = skinImage(style, QStringLiteral("skin/palette-button-tint.png"));
    const QPixmap r = skinImage(style, QStringLiteral("skin/palette-button-right.png"));
    // One height above the images' 18 pixels, one equal and one below, so the centred, exact and
    // shrunk cases are all drawn.
    for (int h : {30, 18, 12}) {
        const auto option = withPalette<QStyleOptionButton>(style, QRect(0, 0, 60, h), enabled);
        const QImage actual = paint(
            60, h, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, p); });
        // H is the drawn height and T the top row. For 30 this gives H = 18 and T = (30 - 18) / 2
        // = 6, for 18 it gives 18 and 0, and for 12 it gives 12 and 0.
        const int H = qMin(h, 18), T = h > 18 ? (h - 18) / 2 : 0;
        const QImage expected = paint(60, h, [&](QPainter* p) {
            // The hint is on only where the height shrinks. At 30 and 18 the tint is still scaled
            // sideways, but without smoothing; setting the hint there as well could change pixels
            // and break the exact comparison.
            p->setRenderHint(QPainter::SmoothPixmapTransform, H < 18);
            p->drawPixmap(QRect(0, T, l.width(), H), l);
            // The caps keep their own widths and the tint is scaled to fill what they leave of the
            // 60 pixels.
            p->drawPixmap(QRect(l.width(), T, 60 - l.width() - r.width(), H), t);
            p->drawPixmap(QRect(60 - r.width(), T, r.width(), H), r);
        });
        expectSameImage(actual, expected, QStringLiteral("button-%1").arg(h));
        if (h == 30) {
            // Fixed rows back up the comparison, since two empty pictures would also be equal. The
            // strip covers rows 6 to 23, so rows 0 to 5 and 24 to 29 must be untouched and row 6
            // must hold some paint.
            EXPECT_TRUE(isEmpty(actual.copy(0, 0, 60, 6)));
            EXPECT_FALSE(isEmpty(actual.copy(0, 6, 60, 1)));
            EXPECT_TRUE(isEmpty(actual.copy(0, 24, 60, 6)));
        }
    }
}

// A line edit one pixel taller than its 19-pixel images is drawn at full
// height; two pixels taller, the images are centred.
TEST(DrawingTest, LineEditFrameHeights)
{
    QorvaStyle style;
    const QPixmap l = skinImage(style, QStringLiteral("skin/palette-input-left.png"));
    const QPixmap t = skinImage(style, QStringLiteral("skin/palette-input-htint.png"));
    const QPixmap r = skinImage(style, QStringLiteral("skin/palette-input-right.png"));
    for (int h : {20, 21}) {
        auto option = withPalette<QStyleOptionFrame>(style, QRect(0, 0, 50, h), enabled);
        // The option's line width is 0 by default, so a frame has to be asked for.
        option.lineWidth = 1;
        const QImage actual =
            paint(50, h, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_FrameLineEdit, &option, p); });
        // At 20 the images are stretched by one row and start at the top. At 21 they keep 19 rows
        // and start at (21 - 19) / 2 = 1, leaving one free row above and one below.
        const int H = h == 20 ? 20 : 19, T = h == 20 ? 0 : 1;
        const QImage expected = paint(50, h, [&](QPainter* p) {
            // No smoothing hint is set here, so the stretch from 19 to 20 rows is expected to be
            // unsmoothed.
            p->drawPixmap(QRect(0, T, l.width(), H), l);
            p->drawPixmap(QRect(l.width(), T, 50 - l.width() - r.width(), H), t);
            p->drawPixmap(QRect(50 - r.width(), T, r.width(), H), r);
        });
        expectSameImage(actual, expected, QStringLiteral("lineedit-%1").arg(h));
    }
}

// "PushLeft" ends in the edge line, "PushRight" starts with it: neither
// half draws its inner cap image.
TEST(DrawingTest, ButtonPairHalvesMeetAtOneEdgeLine)
{
    QorvaStyle style;
    const QPixmap l = skinImage(style, QStringLiteral("skin/palette-button-left.png"));
    const QPixmap t = skinImage(style, QStringLiteral("skin/palette-button-tint.png"));
    const QPixmap r = skinImage(style, QStringLiteral("skin/palette-button-right.png"));
    const QColor edge(0x83, 0x83, 0x8d);
    QPushButton left, right;
    // The shape is a dynamic property of the widget, not part of the option. That is why the draw
    // calls below also pass the button, while both halves share one option.
    left.setProperty(qorvaShapeProperty, QStringLiteral("PushLeft"));
    right.setProperty(qorvaShapeProperty, QStringLiteral("PushRight"));
    const auto option = withPalette<QStyleOptionButton>(style, QRect(0, 0, 40, 18), enabled);
    const QImage leftHalf = paint(
        40, 18, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, p, &left); });
    const QImage rightHalf = paint(
        40, 18, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, p, &right); });
    // The left cap keeps its width, the tint runs up to column 38 and the edge line takes column
    // 39, the last one.
    const QImage expectedLeft = paint(40, 18, [&](QPainter* p) {
        p->drawPixmap(QRect(0, 0, l.width(), 18), l);
        p->drawPixmap(QRect(l.width(), 0, 39 - l.width(), 18), t);
        // The pen is set after the images and the line is drawn last, in a column the tint leaves
        // free, so the edge colour is not mixed with the image.
        p->setPen(edge);
        p->drawLine(39, 0, 39, 18);
    });
    const QImage expectedRight = paint(40, 18, [&](QPainter* p) {
        p->setPen(edge);
        // The line ends at y = 18, one row below the picture. That row is clipped, and rows 0 to
        // 17 are covered.
        p->drawLine(0, 0, 0, 18);
        // The tint starts beside the edge line and is 39 - r.width() wide, so it ends exactly
        // where the right cap begins, at column 40 - r.width().
        p->drawPixmap(QRect(1, 0, 39 - r.width(), 18), t);
        p->drawPixmap(QRect(40 - r.width(), 0, r.width(), 18), r);
    });
    expectSameImage(leftHalf, expectedLeft, QStringLiteral("pushleft"));
    expectSameImage(rightHalf, expectedRight, QStringLiteral("pushright"));
    // Checks the two meeting columns once more against the plain colour, independently of the
    // pictures built above.
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(leftHalf.pixelColor(39, y), edge);
        EXPECT_EQ(rightHalf.pixelColor(0, y), edge);
    }
}

TEST(DrawingTest, ArrowsAndFocusRectangles)
{
    QorvaStyle style;
    const QPalette palette = style.standardPalette();
    const QColor dark = palette.color(QPalette::Dark), light = palette.color(QPalette::Light),
                 mid = palette.color(QPalette::Mid);
    // Width or height 1, and focus rectangles: nothing.
    for (const QRect& rect : {QRect(0, 0, 1, 9), QRect(0, 0, 9, 1)}) {
        // The canvas is 9 x 9 although the rectangle is one pixel thin, so an arrow painted
        // outside its rectangle would be noticed too.
        const auto option = withPalette<QStyleOption>(style, rect, enabled);
        EXPECT_TRUE(isEmpty(
            paint(9, 9, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, p); })));
    }
    const auto focus = withPalette<QStyleOptionFocusRect>(style, QRect(0, 0, 9, 9), enabled);
    EXPECT_TRUE(isEmpty(
        paint(9, 9, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p); })));

    // A 9 x 9 arrow is an 8 x 8 image at the top-left; disabled, a Light
    // triangle under a Mid one, no Dark.
    for (bool on : {true, false}) {
        // Leaving out the enabled flag is what makes the arrow disabled; the palette and rectangle
        // stay the same for both passes.
        const auto option =
            withPalette<QStyleOption>(style, QRect(0, 0, 9, 9), on ? enabled : QStyle::State_None);
        const QImage image =
            paint(9, 9, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, p); });
        int darkPixels = 0, lightPixels = 0, midPixels = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Transparent pixels are skipped before the bounds are checked, so the two checks
                // below say that row 8 and column 8 hold no paint at all.
                if (c.alpha() == 0) continue;
                EXPECT_LT(x, 8);
                EXPECT_LT(y, 8);
                // Each comparison adds 0 or 1. Pixels must match a palette colour exactly to be
                // counted, and a pixel in some other shade is counted nowhere. The counts can be
                // told apart only as long as the palette's Dark, Light and Mid differ.
                darkPixels += c == dark;
                lightPixels += c == light;
                midPixels += c == mid;
            }
        if (on) {
            EXPECT_GT(darkPixels, 0);
            // Neither count can be negative, so a sum of 0 means that both are 0.
            EXPECT_EQ(lightPixels + midPixels, 0);
        } else {
            EXPECT_EQ(darkPixels, 0);
            EXPECT_GT(lightPixels, 0);
            EXPECT_GT(midPixels, 0);
        }
    }
}

TEST(DrawingTest, CheckBoxStateImages)
{
    QorvaStyle style;
    const QStyle::State on = QStyle::State_On, partial = QStyle::State_NoChange,
                        hover = QStyle::State_MouseOver, sunken = QStyle::State_Sunken;
    // The rows also fix which flag wins. Sunken beats hover, a missing enabled flag gives the
    // disabled image even under the mouse, and in the last row the partial state beats On when
    // both are set.
    const std::pair<QStyle::State, const char*> cases[] = {
        {enabled, "skin/checkbox-normal.png"},
        {enabled | hover, "skin/checkbox-hover.png"},
        {enabled | sunken | hover, "skin/checkbox-clicked.png"},
        {hover, "skin/checkbox-disabled.png"},
        {enabled | on, "skin/checkbox-normal-checked.png"},
        {enabled | on | hover, "skin/checkbox-hover-checked.png"},
        {on, "skin/checkbox-disabled-checked.png"},
        {enabled | partial | hover, "skin/checkbox-hover-partial.png"},
        {partial | hover, "skin/checkbox-disabled-partial.png"},
        {enabled | partial | on | sunken, "skin/checkbox-clicked-partial.png"},
    };
    for (const auto& c : cases) {
        // The rectangle starts at (2, 3) on a 16 x 16 canvas, with unequal offsets, so an image
        // placed at the origin or with x and y exchanged would differ.
        const auto option = withPalette<QStyleOptionButton>(style, QRect(2, 3, 12, 12), c.first);
        const QImage actual = paint(
            16, 16, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, p); });
        const QPixmap pm = skinImage(style, QString::fromLatin1(c.second));
        // The image is placed unscaled at the rectangle's top left.
        const QImage expected = paint(16, 16, [&](QPainter* p) { p->drawPixmap(2, 3, pm); });
        // Strips folder and extension for the picture names: "skin/checkbox-normal.png" becomes
        // "checkbox-normal". A slash left in would point to a subfolder.
        expectSameImage(actual, expected, QString::fromLatin1(c.second).section('/', 1).section('.', 0, 0));
    }
}

// 18-pixel images: a 24-pixel box is drawn 3 pixels down, a 19-pixel one at
// full height.
TEST(DrawingTest, ComboBoxHeightsAndArrowImages)
{
    QorvaStyle style;
    const QPixmap l = skinImage(style, QStringLiteral("skin/palette-dropbox-left.png"));
    const QPixmap t = skinImage(style, QStringLiteral("skin/palette-dropbox-htint.png"));
    for (int h : {24, 19}) {
        for (bool hovered : {false, true}) {
            // For a box that is not editable the hover image depends on the state of the whole
            // control; no part is marked as active in either pass.
            auto option = withPalette<QStyleOptionComboBox>(
                style, QRect(0, 0, 80, h), hovered ? enabled | QStyle::State_MouseOver : enabled);
            option.editable = false;
            option.subControls = QStyle::SC_All;
            option.activeSubControls = QStyle::SC_None;
            const QPixmap r =
                skinImage(style, hovered ? QStringLiteral("skin/palette-dropbox-right-hover.png")
                                         : QStringLiteral("skin/palette-dropbox-right.png"));
            const QImage actual =
                paint(80, h, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ComboBox, &option, p); });
            // At 24 the strip keeps 18 rows and starts at (24 - 18) / 2 = 3. At 19 it is stretched
            // by one row and starts at 0.
            const int H = h == 24 ? 18 : 19, T = h == 24 ? 3 : 0;
            const QImage expected = paint(80, h, [&](QPainter* p) {
                p->drawPixmap(QRect(0, T, l.width(), H), l);
                p->drawPixmap(QRect(l.width(), T, 80 - l.width() - r.width(), H), t);
                p->drawPixmap(QRect(80 - r.width(), T, r.width(), H), r);
            });
            // The flag is formatted as a number, so the names run from "combo-24-0" to
            // "combo-19-1" and do not collide.
            expectSameImage(actual, expected, QStringLiteral("combo-%1-%2").arg(h).arg(hovered));
        }
    }
    // Editable: the arrow's hover image only while the arrow is the active part.
    const QPixmap arrow = skinImage(style, QStringLiteral("skin/palette-dropbox-arrow.png"));
    const QPixmap arrowHover = skinImage(style, QStringLiteral("skin/palette-dropbox-arrow-hover.png"));
    // The mouse is over the control in both passes below, so the state alone cannot decide between
    // the two arrow images.
    auto editable =
        withPalette<QStyleOptionComboBox>(style, QRect(0, 0, 80, 18), enabled | QStyle::State_MouseOver);
    editable.editable = true;
    editable.subControls = QStyle::SC_All;
    for (bool active : {false, true}) {
        // The active part is the one thing that changes between the passes: first the edit field,
        // then the arrow.
        editable.activeSubControls = active ? QStyle::SC_ComboBoxArrow : QStyle::SC_ComboBoxEditField;
        const QImage actual =
            paint(80, 18, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ComboBox, &editable, p); });
        const QPixmap& expectedArrow = active ? arrowHover : arrow;
        // The expected picture is just as wide as the arrow image, not the whole control.
        const QImage expected =
            paint(arrow.width(), 18, [&](QPainter* p) { p->drawPixmap(0, 0, expectedArrow); });
        // Cuts the last arrow.width() columns out of the 80, so what the edit field looks like has
        // no influence on this check.
        expectSameImage(actual.copy(80 - arrow.width(), 0, arrow.width(), 18), expected,
                        QStringLiteral("combo-editable-%1").arg(active));
    }
}

// At its maximum the up button shows the disabled plus image; the down
// button stays normal.
TEST(DrawingTest, SpinBoxAtItsMaximum)
{
    QorvaStyle style;
    auto option = withPalette<QStyleOptionSpinBox>(style, QRect(0, 0, 60, 19), enabled);
    // Only the two buttons are requested, yet the comparison further down expects the frame strip
    // underneath them.
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // A spin box at its maximum can only step down. The option holds no value, so this flag is
    // what tells the style to show the up button as disabled.
    option.stepEnabled = QAbstractSpinBox::StepDownEnabled;
    const QImage actual =
        paint(60, 19, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_SpinBox, &option, p); });
    // The button rectangles come from the style itself, so this test follows the style's layout
    // and checks the images drawn there, not the positions.
    const QRect up = style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp);
    const QRect down = style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown);
    const QPixmap plus = skinImage(style, QStringLiteral("skin/palette-input-right-plus-disabled.png"));
    const QPixmap minus = skinImage(style, QStringLiteral("skin/palette-input-right-minus.png"));
    // Drawn at the origin and scaled to the button's size; overFrame() later lays it on the
    // matching piece of the frame.
    const QImage expectedUp =
        paint(up.width(), up.height(), [&](QPainter* p) { p->drawPixmap(QRect(QPoint(), up.size()), plus); });
    const QImage expectedDown = paint(down.width(), down.height(), [&](QPainter* p) {
        p->drawPixmap(QRect(QPoint(), down.size()), minus);
    });
    // The buttons are drawn over the frame strip: compare their opaque pixels.
    auto overFrame = [&](const QImage& button, const QRect& where) {
        QImage frame = actual.copy(where);
        // Rebuilds what should be visible in the button's rectangle. The strip is painted over the
        // full 60 x 19 control and then cut, because a strip painted at the button's size would
        // put its caps and tint in the wrong places.
        QImage composed = paint(where.width(), where.height(), [&](QPainter* p) {
            p->drawImage(0, 0, paint(60, 19, [&](QPainter* q) {
                                   drawThreePartStrip(
                                       q, QRect(0, 0, 60, 19),
                                       skinImage(style, QStringLiteral("skin/palette-input-left.png")),
                                       skinImage(style, QStringLiteral("skin/palette-input-htint.png")),
                                       skinImage(style, QStringLiteral("skin/palette-input-right.png")), 1);
                               }).copy(where));
            // The button goes on top of the strip. Where its image is translucent the frame shows
            // through, as it has to in the real control, so whole rectangles can be compared.
            p->drawImage(0, 0, button);
        });
        // The painted part comes first and the composed one second, the order expectSameImage()
        // takes them in.
        return std::make_pair(frame, composed);
    };
    const auto u = overFrame(expectedUp, up);
    const auto d = overFrame(expectedDown, down);
    expectSameImage(u.first, u.second, QStringLiteral("spin-up-at-maximum"));
    expectSameImage(d.first, d.second, QStringLiteral("spin-down-at-maximum"));
}

// Which end a half-full bar fills from, by direction, orientation and
// inversion; busy bars and bars without progress.
TEST(DrawingTest, ProgressBarDirections)
{
    QorvaStyle style;
    struct Case
    {
        const char* name;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        bool inverted;
        bool fillsStart; // left, or top for vertical bars
    };
    // Without inversion a vertical bar fills from the bottom, so its fillsStart is false;
    // inversion swaps the end for both orientations.
    const Case cases[] = {
        {"ltr", Qt::Horizontal, Qt::LeftToRight, false, true},
        {"rtl", Qt::Horizontal, Qt::RightToLeft, false, false},
        {"ltr inverted", Qt::Horizontal, Qt::LeftToRight, true, false},
        {"vertical", Qt::Vertical, Qt::LeftToRight, false, false},
        {"vertical inverted", Qt::Vertical, Qt::LeftToRight, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool vertical = c.orientation == Qt::Vertical;
        // Vertical bars exchange width and height. The long side is 110 in both cases, so the same
        // positions along the bar can be tested for either orientation.
        const QRect rect = vertical ? QRect(0, 0, 20, 110) : QRect(0, 0, 110, 20);
        auto option = withPalette<QStyleOptionProgressBar>(style, rect, enabled);
        option.orientation = c.orientation;
        option.direction = c.direction;
        option.invertedAppearance = c.inverted;
        option.minimum = 0;
        option.maximum = 100;
        option.progress = 50;
        const QImage image = paint(rect.width(), rect.height(), [&](QPainter* p) {
            style.drawControl(QStyle::CE_ProgressBarContents, &option, p);
        });
        // 96 inner pixels from 7 to 102; half of them filled.
        auto filled = [&](int along) {
            // Samples the centre line, 10 pixels into the 20 pixel thickness; "along" is x for
            // horizontal and y for vertical bars.
            const QPoint at = vertical ? QPoint(10, along) : QPoint(along, 10);
            return qAlpha(image.pixel(at)) != 0;
        };
        // Half of 96 is 48 pixels. Filled from the start they cover 7 to 54, which includes 20 but
        // not 90; filled from the other end they cover 55 to 102, which includes 90 but not 20.
        EXPECT_EQ(filled(20), c.fillsStart);
        EXPECT_EQ(filled(90), !c.fillsStart);
        // Positions 3 and 107 lie outside the inner pixels 7 to 102, so they stay empty whichever
        // end the bar fills from.
        EXPECT_FALSE(filled(3));
        EXPECT_FALSE(filled(107));
    }
    auto none = withPalette<QStyleOptionProgressBar>(style, QRect(0, 0, 110, 20), enabled);
    none.minimum = 0;
    none.maximum = 100;
    // A progress of -1 lies below the minimum, which stands for a bar that has not started. It
    // must not be drawn as a fill of zero or negative length.
    none.progress = -1;
    EXPECT_TRUE(isEmpty(
        paint(110, 20, [&](QPainter* p) { style.drawControl(QStyle::CE_ProgressBarContents, &none, p); })));
    auto busy = none;
    // Minimum and maximum both 0 mean a busy bar in Qt. Its label has to stay unpainted although
    // the option carries a text.
    busy.maximum = 0;
    busy.progress = 0;
    busy.text = QStringLiteral("50%");
    EXPECT_TRUE(isEmpty(
        paint(110, 20, [&](QPainter* p) { style.drawControl(QStyle::CE_ProgressBarLabel, &busy, p); })));
    // A groove too narrow for its middle shows only its caps.
    auto narrow = withPalette<QStyleOptionProgressBar>(style, QRect(0, 0, 12, 20), enabled);
    const QImage groove =
        paint(12, 20, [&](QPainter* p) { style.drawControl(QStyle::CE_ProgressBarGroove, &narrow, p); });
    const QImage caps = paint(12, 20, [&](QPainter* p) {
        p->drawPixmap(2, 0, skinImage(style, QStringLiteral("skin/palette-progressbar-left.png")));
        // 12 - 1 - 5 - 1 = 5, so the caps start at columns 2 and 5. The right one is drawn second
        // and would cover the left one where they overlap.
        p->drawPixmap(12 - 1 - 5 - 1, 0,
                      skinImage(style, QStringLiteral("skin/palette-progressbar-right.png")));
    });
    expectSameImage(groove, caps, QStringLiteral("progress-narrow-groove"));
}

// The separator line starts after the text and 5 + 5 pixels of margin, or
// ends before it right to left.
TEST(DrawingTest, MenuSeparatorLeavesRoomForItsText)
{
    QorvaStyle style;
    auto option = withPalette<QStyleOptionMenuItem>(style, QRect(0, 0, 200, 11), enabled);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    option.text = QStringLiteral("Group");
    // Measured with the option's own font metrics, so the expected columns follow whatever font
    // the machine provides. The 5 added here is the margin between the text and the line.
    const int tw = option.fontMetrics.horizontalAdvance(option.text) + 5;
    const QColor window = option.palette.color(QPalette::Window);
    // The line's two end pixels are a mix of the background colour and the darker line colour,
    // which rounds off its ends.
    const QColor softCorner = mergedColors(window, window.darker(178), 50);
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        option.direction = direction;
        const QImage image =
            paint(200, 11, [&](QPainter* p) { style.drawControl(QStyle::CE_MenuItem, &option, p); });
        // With a text 30 pixels wide tw is 35. Left to right the line then covers columns 40 to
        // 194, and right to left it covers 5 to 159. Column 194 is 5 pixels short of the last
        // column, 199.
        const int first = direction == Qt::LeftToRight ? 5 + tw : 5;
        const int last = direction == Qt::LeftToRight ? 194 : 194 - tw;
        EXPECT_EQ(image.pixel(first, 5), softCorner.rgba());
        EXPECT_EQ(image.pixel(last, 5), softCorner.rgba());
        // The pixel after the end must show the item's background, which proves that the line
        // stops there. Right to left this pixel belongs to the margin before the text, so no
        // letter should reach it.
        EXPECT_EQ(image.pixel(last + 1, 5), window.lighter(103).rgba());
        // Left to right the text stands before the line, so the margin pixel just before the
        // line's start is checked as well.
        if (direction == Qt::LeftToRight) {
            EXPECT_EQ(image.pixel(first - 1, 5), window.lighter(103).rgba());
        }
    }
}

TEST(DrawingTest, SizeGripIsDrawnFivePixelsUp)
{
    QorvaStyle style;
    // The rectangle starts at row 10 so that the shift upwards stays visible; at row 0 the first
    // five rows of the image would be clipped.
    const auto option = withPalette<QStyleOptionSizeGrip>(style, QRect(0, 10, 15, 21), enabled);
    const QImage actual =
        paint(15, 40, [&](QPainter* p) { style.drawControl(QStyle::CE_SizeGrip, &option, p); });
    const QImage expected = paint(15, 40, [&](QPainter* p) {
        // The image is expected at row 5, above the rectangle's top and unscaled; the rectangle's
        // height of 21 plays no part in it.
        p->drawPixmap(0, 5, skinImage(style, QStringLiteral("skin/statusbar-resizeico.png")));
    });
    expectSameImage(actual, expected, QStringLiteral("sizegrip"));
}

// "ScrollMini" and "ScrollMidi" switch the images; the cut side follows the
// element while the arrow follows the direction.
TEST(DrawingTest, ScrollBarLineButtonImages)
{
    QorvaStyle style;
    struct Case
    {
        const char* shape;
        QString folder;
        Qt::LayoutDirection direction;
        QStyle::ControlElement element;
        const char* image;
        bool cutEnd; // the last columns are left out
    };
    // The last two rows show the split: right to left the sub-line button takes the right arrow
    // and the add-line button the left one, yet the sub-line image still loses its last columns
    // and the add-line image its first.
    const Case cases[] = {
        {nullptr, QStringLiteral("skin/"), Qt::LeftToRight, QStyle::CE_ScrollBarSubLine,
         "scrollbars-h-left.png", true},
        {"ScrollMini", QStringLiteral("skin/mini/"), Qt::LeftToRight, QStyle::CE_ScrollBarSubLine,
         "scrollbars-h-left.png", true},
        {"ScrollMidi", QStringLiteral("skin/midi/"), Qt::LeftToRight, QStyle::CE_ScrollBarAddLine,
         "scrollbars-h-right.png", false},
        {nullptr, QStringLiteral("skin/"), Qt::RightToLeft, QStyle::CE_ScrollBarSubLine,
         "scrollbars-h-right.png", true},
        {nullptr, QStringLiteral("skin/"), Qt::RightToLeft, QStyle::CE_ScrollBarAddLine,
         "scrollbars-h-left.png", false},
    };
    // The cut width is taken from the style's own constant, so the expected pictures follow it
    // when it changes.
    const int cut = QorvaStyle::scrollSliderLeftWidth;
    for (const Case& c : cases) {
        QScrollBar widget(Qt::Horizontal);
        // The first and the last two cases leave the property unset and so cover a scroll bar
        // without a shape.
        if (c.shape) widget.setProperty(qorvaShapeProperty, QString::fromLatin1(c.shape));
        auto option = withPalette<QStyleOptionSlider>(style, QRect(0, 0, 20, 20), enabled);
        option.orientation = Qt::Horizontal;
        option.direction = c.direction;
        const QImage actual =
            paint(20, 20, [&](QPainter* p) { style.drawControl(c.element, &option, p, &widget); });
        const QPixmap pm = skinImage(style, c.folder + QLatin1String(c.image));
        // With an image 20 pixels wide and a cut of 3, for instance, the sub-line button shows
        // source columns 0 to 16 and the add-line button columns 3 to 19.
        const QRect source = c.cutEnd ? QRect(0, 0, pm.width() - cut, pm.height())
                                      : QRect(cut, 0, pm.width() - cut, pm.height());
        // The remaining part is placed at the left edge without scaling, whichever end was cut
        // off.
        const QImage expected = paint(20, 20, [&](QPainter* p) { p->drawPixmap(QPoint(0, 0), pm, source); });
        expectSameImage(actual, expected,
                        QStringLiteral("scrollline-%1-%2")
                            .arg(QLatin1String(c.shape ? c.shape : "plain"))
                            .arg(c.direction));
    }
}

TEST(DrawingTest, ToolPaletteFrameOutlinesItsRectangle)
{
    QorvaStyle style;
    // The rectangle covers columns and rows 2 to 11 of a 14 x 14 canvas, which leaves two pixels
    // on each side to catch paint outside it.
    const auto option = withPalette<QStyleOption>(style, QRect(2, 2, 10, 10), enabled);
    const QImage image =
        paint(14, 14, [&](QPainter* p) { style.drawControl(QorvaStyle::CE_ToolPalette, &option, p); });
    const QColor light = option.palette.color(QPalette::Light);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            // The range checks are needed because x == 2 alone would also match column 2 above and
            // below the frame. Pixels inside the outline must stay transparent just like those
            // outside.
            const bool onOutline =
                (x == 2 || x == 11 || y == 2 || y == 11) && x >= 2 && x <= 11 && y >= 2 && y <= 11;
            if (onOutline)
                EXPECT_EQ(image.pixelColor(x, y), light) << x << "," << y;
            else
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
        }
}

// Range 0..10, interval 1, ticks below: eleven ticks growing from 1 pixel to
// T - 2, each tip blended with the window colour by the length's fraction.
TEST(DrawingTest, SliderTickWedge)
{
    QorvaStyle style;
    auto option = withPalette<QStyleOptionSlider>(style, QRect(0, 0, 150, 40), enabled);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 10;
    option.tickInterval = 1;
    option.tickPosition = QSlider::TicksBelow;
    // With just the tick marks requested, neither groove nor handle is expected in the picture, so
    // alpha alone can tell tick from background.
    option.subControls = QStyle::SC_SliderTickmarks;
    const QImage image =
        paint(150, 40, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_Slider, &option, p); });
    // Groove position and metrics are asked from the style, so the expected ticks move along when
    // its sizes change.
    const QRect G = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove);
    const int T = style.pixelMetric(QStyle::PM_SliderTickmarkOffset, &option);
    const int L = style.pixelMetric(QStyle::PM_SliderLength, &option);
    const int A = style.pixelMetric(QStyle::PM_SliderSpaceAvailable, &option);
    // With T = 3 the growth term T - 3 would be 0 and all ticks one pixel long, so there would be
    // no wedge to test. The assertion is fatal because the formulas below rely on it.
    ASSERT_GT(T, 3);
    const QColor tick(179, 179, 179);
    const QColor window = option.palette.color(QPalette::Window);
    int ticks = 0;
    for (int v = 0; v <= 10; ++v) {
        // Half the handle length is added so that a tick stands under the middle of the handle
        // when the slider is at that value.
        const int x = G.left() + QStyle::sliderPositionFromValue(0, 10, v, A, false) + L / 2;
        // f is how many pixels the tick falls short of the longest one. With T = 8, value 5 gives
        // f = 5 * 5 / 10 = 2.5 and k = 2, so the tick runs from 3 to 6 pixels below the groove and
        // its tip is blended with a factor of 50.
        const double f = double(10 - v) * (T - 3) / 10.0;
        const int k = int(f);
        const int first = G.bottom() + 3, last = G.bottom() + T - k;
        // Starts directly below the groove, so the two free rows above a tick are checked to be
        // empty as well as everything beneath its tip.
        for (int y = G.bottom() + 1; y < 40; ++y) {
            const bool inTick = y >= first && y <= last;
            EXPECT_EQ(qAlpha(image.pixel(x, y)) != 0, inTick) << "v " << v << " y " << y;
        }
        EXPECT_EQ(image.pixelColor(x, last), mergedColors(window, tick, int((f - k) * 100)))
            << "tip of " << v;
        // A tick one pixel long has its tip as its first pixel, and that one was already compared
        // with the blended colour. Longer ticks must begin in the plain tick colour.
        if (last > first) {
            EXPECT_EQ(image.pixelColor(x, first), tick);
        }
        ticks += last - first + 1 >= 1;
        if (v == 0) {
            // At value 0, f equals T - 3, so last falls on first and a single pixel remains.
            EXPECT_EQ(last - first + 1, 1);
        }
        if (v == 10) {
            // At value 10 nothing is taken off: the tick runs from 3 to T pixels below the groove,
            // which is T - 2 pixels.
            EXPECT_EQ(last - first + 1, T - 2);
        }
    }
    EXPECT_EQ(ticks, 11);
}

namespace {

// The enabled flag is always added, so callers pass an empty state for a plain tab. The 40 x 20
// rectangle has to agree with the canvas in tabImage(), because the tests read edge pixels such as
// column 39 and row 19 directly.
QStyleOptionTab tabOption(const QorvaStyle& style, QTabBar::Shape shape,
                          QStyleOptionTab::TabPosition position, QStyle::State state,
                          QStyleOptionTab::SelectedPosition selected = QStyleOptionTab::NotAdjacent)
{
    auto option = withPalette<QStyleOptionTab>(style, QRect(0, 0, 40, 20), enabled | state);
    option.shape = shape;
    option.position = position;
    option.selectedPosition = selected;
    return option;
}

QImage tabImage(const QorvaStyle& style, const QStyleOptionTab& option)
{
    return paint(40, 20, [&](QPainter* p) { style.drawControl(QStyle::CE_TabBarTabShape, &option, p); });
}

} // namespace

TEST(DrawingTest, FlatNorthAndEastTabLines)
{
    QorvaStyle style;
    const ExtendedPalette& ep = style.extendedPalette();
    const QPalette palette = style.standardPalette();
    const QColor hl = ep.getColor(Skin::TabLineHighlight, Qt::red),
                 ts = ep.getColor(Skin::TabShadow, Qt::red), tb = ep.getColor(Skin::TabBorder, Qt::red),
                 ls = ep.getColor(Skin::TabLineShadow, Qt::red);
    // The rectangle's bottom row is 19, so B + 1 is the last row of the picture.
    const int B = 18; // bottom - 1

    // Unselected between unselected tabs: a TabBorder line one pixel below
    // the top at the left edge; TabShadow and TabBorder at the right.
    const QImage middle =
        tabImage(style, tabOption(style, QTabBar::TriangularNorth, QStyleOptionTab::Middle, {}));
    // The corner belongs to the top line, which is why the left TabBorder line can start no higher
    // than row 1.
    EXPECT_EQ(middle.pixelColor(0, 0), ts) << "top line";
    EXPECT_EQ(middle.pixelColor(0, 1), tb);
    EXPECT_EQ(middle.pixelColor(0, 10), tb);
    EXPECT_EQ(middle.pixelColor(39, 10), ts);
    EXPECT_EQ(middle.pixelColor(38, 10), tb);
    // An unselected tab is closed toward the panel by two lines: the highlight in row 18 and the
    // shadow in row 19.
    EXPECT_EQ(middle.pixelColor(20, B), hl);
    EXPECT_EQ(middle.pixelColor(20, B + 1), ls);

    // Right neighbour selected: only a TabBorder line at the edge itself.
    const QImage beforeSelected =
        tabImage(style, tabOption(style, QTabBar::TriangularNorth, QStyleOptionTab::Middle, {},
                                  QStyleOptionTab::NextIsSelected));
    // Compared with the tab above, the TabBorder line moves out from column 38 to 39 in place of
    // the TabShadow line, and column 38 shows the tab's fill.
    EXPECT_EQ(beforeSelected.pixelColor(39, 10), tb);
    EXPECT_EQ(beforeSelected.pixelColor(38, 10), palette.color(QPalette::Window));

    // Selected: open toward the panel, TabLineShadow corners softened
    // beside them except at the bar's ends.
    const QImage selected = tabImage(
        style, tabOption(style, QTabBar::TriangularNorth, QStyleOptionTab::Middle, QStyle::State_Selected));
    EXPECT_EQ(selected.pixelColor(0, 0), hl);
    // The highlight line of an unselected tab is absent here; the window colour runs through to
    // the panel.
    EXPECT_EQ(selected.pixelColor(20, B), palette.color(QPalette::Window));
    EXPECT_EQ(selected.pixelColor(0, B + 1), ls);
    EXPECT_EQ(selected.pixelColor(39, B + 1), ls);
    // An even mix of the line's shadow colour and the fill makes the step from the corner pixel to
    // the open base softer.
    const QColor soft = mergedColors(ls, palette.color(QPalette::Window), 50);
    EXPECT_EQ(selected.pixelColor(1, B + 1), soft);
    EXPECT_EQ(selected.pixelColor(38, B + 1), soft);
    const QImage onlySelected =
        tabImage(style, tabOption(style, QTabBar::TriangularNorth, QStyleOptionTab::OnlyOneTab,
                                  QStyle::State_Selected));
    // A single tab touches both ends of the bar, so the pixel beside the corner shows the plain
    // window colour instead of the mix.
    EXPECT_EQ(onlySelected.pixelColor(1, B + 1), palette.color(QPalette::Window));

    // East, not the first: TabBorder along the top up to the outer line.
    const QImage east =
        tabImage(style, tabOption(style, QTabBar::TriangularEast, QStyleOptionTab::Middle, {}));
    // East tabs have the panel on their left. The highlight is therefore in column 0, and column
    // 39 takes the TabShadow colour that the top row has for North tabs. TabBorder fills the
    // columns between them.
    EXPECT_EQ(east.pixelColor(0, 0), hl) << "panel side";
    EXPECT_EQ(east.pixelColor(1, 0), tb);
    EXPECT_EQ(east.pixelColor(38, 0), tb);
    EXPECT_EQ(east.pixelColor(39, 0), ts);
}

TEST(DrawingTest, RoundedTabs)
{
    QorvaStyle style;
    const QPalette palette = style.standardPalette();
    // A single tab is drawn as selected whatever its state.
    const QImage only =
        tabImage(style, tabOption(style, QTabBar::RoundedNorth, QStyleOptionTab::OnlyOneTab, {}));
    const QImage onlySelected = tabImage(
        style, tabOption(style, QTabBar::RoundedNorth, QStyleOptionTab::OnlyOneTab, QStyle::State_Selected));
    // The two options differ only in the selected flag, so equal pictures show that the flag makes
    // no difference to a lone tab.
    expectSameImage(only, onlySelected, QStringLiteral("tab-only"));
    // Hovered: filled from a pixel lower and a highlight line under the top.
    const QColor highlightLight =
        mergedColors(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 58);
    const QImage plain =
        tabImage(style, tabOption(style, QTabBar::RoundedNorth, QStyleOptionTab::Middle, {}));
    const QImage hovered = tabImage(
        style, tabOption(style, QTabBar::RoundedNorth, QStyleOptionTab::Middle, QStyle::State_MouseOver));
    // Middle tab: lowerTop 3, the top line on row 3, the highlight on row 5.
    EXPECT_EQ(hovered.pixelColor(20, 5), highlightLight);
    // Column 20 is the middle of the tab, away from its rounded corners. The unhovered tab must be
    // painted there, as the next check shows, but in a different colour.
    EXPECT_NE(plain.pixelColor(20, 5), highlightLight);
    EXPECT_NE(qAlpha(plain.pixel(20, 5)), 0);
    EXPECT_EQ(qAlpha(plain.pixel(20, 1)), 0) << "unselected tabs stand lower";
    // Selected tabs are filled with the window colour.
    const QImage selected = tabImage(
        style, tabOption(style, QTabBar::RoundedNorth, QStyleOptionTab::Middle, QStyle::State_Selected));
    EXPECT_EQ(selected.pixelColor(20, 10), palette.color(QPalette::Window));
    // South stands on its top edge: its outer line is 3 pixels above the
    // bottom, in the shadow at 0.4.
    const QImage south =
        tabImage(style, tabOption(style, QTabBar::RoundedSouth, QStyleOptionTab::Middle, {}));
    // The rectangle's bottom is row 19, so the outer line lies in row 16. An opacity of 0.4 gives
    // an alpha of 0.4 * 255 = 102, with one step allowed for rounding.
    EXPECT_NEAR(qAlpha(south.pixel(20, 16)), 102, 1);
    EXPECT_EQ(qAlpha(south.pixel(20, 18)), 0);
}

// Header sections and menu-bar items are kept in the pixmap cache by their
// keys; with the variable set, a child process inserts nothing.
TEST(DrawingTest, HeaderSectionsAreCachedByTheirKeys)
{
    QorvaStyle style;
    // The test runs in two roles. The parent expects cached pixmaps and then starts its own
    // program again; this variable tells the second run that it is the child.
    const bool childRun = qEnvironmentVariableIsSet("STYLE_DRAWING_CACHE_CHILD");
    // The pixmap cache is shared by the whole process, so entries left by earlier drawing could
    // satisfy the lookups below without this test having drawn anything.
    QPixmapCache::clear();
    auto header = withPalette<QStyleOptionHeader>(style, QRect(0, 0, 30, 18), enabled);
    header.orientation = Qt::Horizontal;
    QStringList keys;
    for (QStyleOptionHeader::SectionPosition position :
         {QStyleOptionHeader::Beginning, QStyleOptionHeader::Middle}) {
        header.position = position;
        // The picture is thrown away; what counts is the entry that drawing leaves in the cache.
        paint(30, 18, [&](QPainter* p) { style.drawControl(QStyle::CE_HeaderSection, &header, p); });
        // The key has to be spelled exactly as the style builds it. Beginning is 0, Middle is 1
        // and Horizontal is 1, so the two keys end in "-0-1" and "-1-1". The additions bind
        // tighter than <<, so one key is appended per pass.
        keys << uniqueName(QStringLiteral("headersection"), &header, header.rect.size()) + QLatin1Char('-') +
                    QString::number(position) + QLatin1Char('-') + QString::number(Qt::Horizontal);
    }
    auto item =
        withPalette<QStyleOptionMenuItem>(style, QRect(0, 0, 30, 18), enabled | QStyle::State_Selected);
    paint(30, 18, [&](QPainter* p) { style.drawControl(QStyle::CE_MenuBarItem, &item, p); });
    keys << uniqueName(QStringLiteral("menubaritem"), &item, item.rect.size());
    // If both positions had one key, the second section would be drawn from the first one's
    // pixmap, and the lookups below would still succeed.
    ASSERT_NE(keys[0], keys[1]);
    for (const QString& key : keys) {
        QPixmap pm;
        // The same check serves both roles: each key must be found in the parent and missing in
        // the child.
        EXPECT_EQ(QPixmapCache::find(key, &pm), !childRun) << key.toStdString();
    }
    if (childRun) {
        EXPECT_FALSE(QorvaStyle::UsePixmapCache);
        // The child has to stop here, otherwise it would start a child of its own, and so on
        // without end.
        return;
    }
    QProcess child;
    // Starts from the full environment, because the child needs the same library paths and
    // platform settings as the parent. The variables are in place before its first line runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_STYLE_NO_PIXMAPCACHE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STYLE_DRAWING_CACHE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Errors and normal output end up in one stream, so readAll() also returns what a failing
    // child printed to the error channel.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same program with a filter for this test. Another test whose name starts with
    // "HeaderSections" would be run as well and upset the count expected below.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DrawingTest.HeaderSections*")});
    // Gives the child a minute; the call also returns false when it could not be started. The exit
    // code below means something only once the process has finished.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test can also end with exit code 0, so the summary must say that
    // one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Hovered, a text-only button of shape "None" (no panel under the glow) gets
// a white glow around its text, strongest (alpha 200) three pixels from the
// letters; not hovered, none.
TEST(DrawingTest, HoveredTextOnlyToolButtonGlows)
{
    QorvaStyle style;
    QToolButton button;
    button.setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeNone));
    auto option = withPalette<QStyleOptionToolButton>(style, QRect(0, 0, 64, 64), enabled);
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.text = QStringLiteral("Tools");
    option.subControls = QStyle::SC_ToolButton;
    for (bool hovered : {false, true}) {
        // The same option is used for both passes and only the state changes, so a difference in
        // the result comes from hovering.
        option.state = hovered ? enabled | QStyle::State_MouseOver : enabled;
        const QImage image = paint(64, 64, [&](QPainter* p) {
                                 style.drawComplexControl(QStyle::CC_ToolButton, &option, p, &button);
                             }).convertToFormat(QImage::Format_ARGB32);
        int strongest = 0, whites = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb p = image.pixel(x, y);
                // In ARGB32 the colour channels are not multiplied by alpha, so a white pixel
                // reads 255 in all three at any strength. The letters do not count as glow as long
                // as they are not white themselves.
                if (qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255 && qAlpha(p) > 0) {
                    ++whites;
                    strongest = qMax(strongest, qAlpha(p));
                }
            }
        SCOPED_TRACE(hovered ? "hovered" : "not hovered");
        EXPECT_EQ(whites > 0, hovered);
        // An exact value, not a minimum: an opaque white pixel would raise the result to 255 and
        // fail as well.
        EXPECT_EQ(strongest, hovered ? 200 : 0);
        // Far from the text, nothing.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

// Line-drawn frames at their coordinates: the title bar's fixed colour
// columns, the status-bar item frame, and tab-bar bases of shapes that draw
// nothing.
TEST(DrawingTest, LineDrawnFramesAtTheirCoordinates)
{
    QorvaStyle style;
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        auto bar = withPalette<QStyleOptionTitleBar>(style, QRect(0, 0, 100, 20), enabled);
        // Whether the bar is active is given by titleBarState; the general state stays the same in
        // both passes.
        bar.titleBarState = active ? QStyle::State_Active : QStyle::State_None;
        // Without sub-controls neither buttons nor title are requested, so the sampled pixels
        // belong to the frame and its background.
        bar.subControls = QStyle::SC_None;
        const QImage image =
            paint(100, 20, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_TitleBar, &bar, p); });
        // The outer line has the same colour for active and inactive bars; the columns and rows
        // just inside it differ.
        EXPECT_EQ(image.pixel(50, 0), qRgb(0x39, 0x39, 0x39));
        EXPECT_EQ(image.pixel(0, 10), qRgb(0x39, 0x39, 0x39));
        EXPECT_EQ(image.pixel(50, 1), active ? qRgb(0x8e, 0x98, 0xba) : qRgb(0xa4, 0xa4, 0xa4));
        // Column 2 of row 1 has a darker colour than column 50 of the same row, since it lies next
        // to the rounded corner.
        EXPECT_EQ(image.pixel(2, 1), active ? qRgb(0x4b, 0x5e, 0x7f) : qRgb(0x6a, 0x6a, 0x6a));
        EXPECT_EQ(image.pixel(1, 10), active ? qRgb(0x6f, 0x7e, 0xa8) : qRgb(0x8e, 0x8e, 0x8e));
        EXPECT_EQ(image.pixel(98, 10), active ? qRgb(0x44, 0x53, 0x7d) : qRgb(0x67, 0x67, 0x67));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner";
    }

    const auto item = withPalette<QStyleOption>(style, QRect(1, 1, 10, 8), enabled);
    const QImage frame =
        paint(12, 10, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_FrameStatusBarItem, &item, p); });
    const QColor window = item.palette.color(QPalette::Window);
    const QColor outline = window.darker(178);
    // The rectangle covers columns 1 to 10 and rows 1 to 8. Its outline is plain along the sides,
    // the corners at (1, 1) and (10, 8) are mixed evenly with the window colour, and the inside
    // stays unpainted.
    EXPECT_EQ(frame.pixel(5, 1), outline.rgba());
    EXPECT_EQ(frame.pixel(1, 1), mergedColors(window, outline, 50).rgba());
    EXPECT_EQ(frame.pixel(10, 8), mergedColors(window, outline, 50).rgba());
    EXPECT_EQ(qAlpha(frame.pixel(5, 5)), 0);

    for (QTabBar::Shape shape : {QTabBar::TriangularNorth, QTabBar::RoundedNorth}) {
        auto base = withPalette<QStyleOptionTabBarBase>(style, QRect(0, 0, 30, 4), enabled);
        base.shape = shape;
        // The tabs cover columns 5 to 14 of the 30. Column 20 is therefore beside them, where the
        // line has to appear, and column 10 is beneath them, where it has to be left out.
        base.tabBarRect = QRect(5, 0, 10, 4);
        const QImage image =
            paint(30, 4, [&](QPainter* p) { style.drawPrimitive(QStyle::PE_FrameTabBarBase, &base, p); });
        if (shape == QTabBar::TriangularNorth) {
            EXPECT_TRUE(isEmpty(image));
        } else {
            // The line has an alpha of 102, again 0.4 of 255, with one step for rounding.
            EXPECT_NEAR(qAlpha(image.pixel(20, 2)), 102, 1);
            EXPECT_EQ(qAlpha(image.pixel(10, 2)), 0) << "under the tabs";
        }
    }
}
