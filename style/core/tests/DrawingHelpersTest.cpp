// The drawing helpers of the default skin style: colour mixing, cache keys,
// brush fading, cached gradients, title-bar buttons, grips and title elision.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <set>

using namespace Qorva::Style;

namespace {

// Checks the drawing helpers by painting into small transparent images and reading pixels back, or
// by comparing returned colours, keys and strings. An untouched pixel keeps alpha 0, which is how
// the tests tell painted from unpainted areas. Painters live in inner blocks so that they end
// before their image is read. The pixmap cache and its switch are shared by the whole process, so
// tests that look into the cache set the switch and clear the entries first.
QImage transparentImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the alpha checks would read
    // garbage.
    image.fill(Qt::transparent);
    return image;
}

// The gradient samples pixel centres, so its end rows are near its colours.
void expectNear(const QColor& actual, const QColor& expected)
{
    // In the 7x9 gradient below, red runs from 10 to 200 over nine rows, about 21 a row. Half a
    // row is about 11 off, which 16 allows.
    EXPECT_NEAR(actual.red(), expected.red(), 16);
    EXPECT_NEAR(actual.green(), expected.green(), 16);
    EXPECT_NEAR(actual.blue(), expected.blue(), 16);
    EXPECT_EQ(actual.alpha(), 255);
}

// Looks at alpha only, so a row painted in any visible colour counts as not empty.
bool rowEmpty(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

// Restores the process-wide cache switch however the test ends.
struct CacheSwitch
{
    // The initialiser list reads the old value before the body overwrites it.
    explicit CacheSwitch(bool on) : saved(QorvaStyle::UsePixmapCache) { QorvaStyle::UsePixmapCache = on; }
    ~CacheSwitch() { QorvaStyle::UsePixmapCache = saved; }
    bool saved;
};

} // namespace

TEST(DrawingHelpersTest, ColourMixingDividesEachTermOnItsOwn)
{
    // Red is 200 * 50 / 100 = 100 and blue 255 * 50 / 100 = 127, rounded down. Alpha is not mixed:
    // the first colour's 255 is expected.
    EXPECT_EQ(mergedColors(QColor(200, 100, 0, 255), QColor(0, 0, 255, 128), 50), QColor(100, 50, 127, 255));
    EXPECT_EQ(mergedColors(QColor(10, 20, 30, 40), QColor(250, 250, 250), 100), QColor(10, 20, 30, 40));
    // Here alpha is averaged too: (255 + 0) / 2 = 127.
    EXPECT_EQ(AverageColor(QColor(0, 0, 0, 255), QColor(255, 255, 255, 0)), QColor(127, 127, 127, 127));
}

TEST(DrawingHelpersTest, CacheKeysDifferWithStateDirectionSubControlsPaletteAndSize)
{
    QStyleOptionComplex base;
    base.state = QStyle::State_Enabled;
    base.direction = Qt::LeftToRight;
    base.activeSubControls = QStyle::SC_None;
    const QSize size(20, 10);
    // A set drops duplicates, so its final size shows whether all keys differ: the base key plus
    // six variants, each changing one input, make 7.
    std::set<QString> keys;
    keys.insert(uniqueName(QStringLiteral("k"), &base, size));
    EXPECT_EQ(uniqueName(QStringLiteral("k"), &base, size), *keys.begin()) << "the same input, the same key";

    QStyleOptionComplex state = base;
    state.state |= QStyle::State_MouseOver;
    QStyleOptionComplex direction = base;
    direction.direction = Qt::RightToLeft;
    QStyleOptionComplex sub = base;
    sub.activeSubControls = QStyle::SC_ScrollBarSlider;
    QStyleOptionComplex palette = base;
    palette.palette.setColor(QPalette::Window, Qt::red);
    keys.insert(uniqueName(QStringLiteral("k"), &state, size));
    keys.insert(uniqueName(QStringLiteral("k"), &direction, size));
    keys.insert(uniqueName(QStringLiteral("k"), &sub, size));
    keys.insert(uniqueName(QStringLiteral("k"), &palette, size));
    keys.insert(uniqueName(QStringLiteral("k"), &base, QSize(21, 10)));
    keys.insert(uniqueName(QStringLiteral("other"), &base, size));
    EXPECT_EQ(keys.size(), 7u);
    // A plain option has no sub-controls: the field is 0.
    QStyleOption plain;
    plain.state = QStyle::State_Enabled;
    // The 1 is State_Enabled, and the zeros stand for left-to-right and no sub-controls. Only the
    // start is compared, as the palette part can change between runs.
    EXPECT_TRUE(uniqueName(QStringLiteral("k"), &plain, size).startsWith(QStringLiteral("k-1-0-0-")));
}

TEST(DrawingHelpersTest, BrushFadingKeepsTransparentPixelsAndWorksWithoutTheCache)
{
    QImage texture(2, 1, QImage::Format_ARGB32);
    texture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    texture.setPixel(1, 0, qRgba(200, 10, 10, 255));
    const QPixmap pm = QPixmap::fromImage(texture);
    for (bool cache : {true, false}) {
        SCOPED_TRACE(cache ? "cache on" : "cache off");
        CacheSwitch on(cache);
        // Both passes use the same pixmap and so the same key. An entry left by the first pass
        // would be found in the second, where none is expected.
        QPixmapCache::clear();
        QBrush brush(pm);
        brushSetAlphaF(brush, 0.5);
        const QImage faded = brush.texture().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(faded.pixel(0, 0)), 0);
        EXPECT_NEAR(qAlpha(faded.pixel(1, 0)), 127, 1);
        // Must match the key brushSetAlphaF builds, including how it prints the alpha factor.
        const QString key = QStringLiteral("qbrushtexture-alpha-0.5-%1").arg(pm.cacheKey());
        QPixmap cached;
        EXPECT_EQ(QPixmapCache::find(key, &cached), cache);
    }
    QBrush colour(QColor(10, 20, 30, 200));
    brushSetAlphaF(colour, 0.5);
    EXPECT_NEAR(colour.color().alpha(), 100, 1);
    QRadialGradient radial(5, 5, 5);
    radial.setColorAt(0, QColor(0, 0, 0, 255));
    radial.setColorAt(1, QColor(0, 0, 0, 100));
    QBrush gradient(radial);
    brushSetAlphaF(gradient, 0.4);
    ASSERT_EQ(gradient.gradient()->type(), QGradient::RadialGradient);
    // Each stop is scaled by its own alpha: 255 * 0.4 = 102 and 100 * 0.4 = 40.
    EXPECT_NEAR(gradient.gradient()->stops().at(0).second.alpha(), 102, 1);
    EXPECT_NEAR(gradient.gradient()->stops().at(1).second.alpha(), 40, 1);
}

TEST(DrawingHelpersTest, GradientsAreCachedOnlyForUntransformedPainters)
{
    CacheSwitch on(true);
    const QRect rect(2, 3, 7, 9);
    const QColor start(10, 20, 30), stop(200, 100, 50);
    // Holds size and colours but no position, here 7x9-ff0a141e-ffc86432. It must match the key
    // drawGradient builds, or the lookups below say nothing.
    const QString key = QString::asprintf("%dx%d-%x-%x", 7, 9, start.rgba(), stop.rgba());
    QPixmap cached;
    QPixmapCache::clear();
    QImage scaledImage = transparentImage(40, 40);
    {
        QPainter p(&scaledImage);
        p.scale(2, 2);
        drawGradient(&p, rect, start, stop);
    }
    EXPECT_FALSE(QPixmapCache::find(key, &cached)) << "a scaled painter paints directly";
    // The rectangle's corner (2, 3) lands on (4, 6) at scale 2.
    expectNear(scaledImage.pixelColor(4, 6), start);

    QImage plain = transparentImage(20, 20);
    {
        QPainter p(&plain);
        drawGradient(&p, rect, start, stop);
    }
    EXPECT_TRUE(QPixmapCache::find(key, &cached));
    expectNear(plain.pixelColor(2, 3), start);
    // The rectangle covers x 2 to 8 and y 3 to 11, so this is its last pixel, and (1, 3) lies just
    // outside.
    expectNear(plain.pixelColor(8, 11), stop);
    EXPECT_EQ(qAlpha(plain.pixel(1, 3)), 0);
    // A second paint from the cache gives the same picture.
    QImage again = transparentImage(20, 20);
    {
        QPainter p(&again);
        drawGradient(&p, rect, start, stop);
    }
    EXPECT_EQ(again, plain);
}

TEST(DrawingHelpersTest, TitleBarButtonOnAnEmptyRectanglePaintsNothing)
{
    QStyleOptionTitleBar option;
    option.titleBarState = QStyle::State_Active;
    QImage image = transparentImage(10, 10);
    {
        QPainter p(&image);
        drawMdiButton(&p, &option, QRect(), false, false);
    }
    EXPECT_EQ(image, transparentImage(10, 10));
    {
        QPainter p(&image);
        drawMdiButton(&p, &option, QRect(0, 0, 10, 10), true, false);
    }
    // Active and hovered: border colour on the edges, corners outside left.
    EXPECT_EQ(image.pixelColor(5, 0), QColor(98, 112, 151));
    // The pixel diagonally inside the corner carries the border colour, which rounds the corner
    // off.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(98, 112, 151));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(DrawingHelpersTest, GripOverTwentyPixelsPaintsFourCopies)
{
    QStyleOption option;
    option.palette.setColor(QPalette::Window, QColor(200, 200, 200));
    option.palette.setColor(QPalette::Light, Qt::white);
    QImage image = transparentImage(3, 20);
    {
        QPainter p(&image);
        drawHandle(&p, &option, QRect(0, 0, 3, 20), Qt::Horizontal, nullptr);
    }
    // Copies every 3 + 2 pixels: rows 0-2, 5-7, 10-12 and 15-17.
    for (int y = 0; y < 20; ++y) {
        // Row 12 gives 12 % 5 = 2, the end of the third copy, while 13 and 14 give 3 and 4 and are
        // gap.
        const bool inCopy = y % 5 < 3 && y < 18;
        if (!inCopy) {
            EXPECT_TRUE(rowEmpty(image, y)) << "row " << y;
        }
    }
    // Without this a blank image would pass, since the loop below only compares copies with the
    // first one.
    EXPECT_FALSE(rowEmpty(image, 0) && rowEmpty(image, 1) && rowEmpty(image, 2));
    for (int copy = 1; copy < 4; ++copy)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.pixel(x, y), image.pixel(x, copy * 5 + y));
}

TEST(DrawingHelpersTest, TitleElisionAlternatesAroundTheMiddle)
{
    QFont font;
    // A pixel size keeps the font height independent of the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    const QString title = QStringLiteral("abcdefghijklmnopqrst");
    EXPECT_EQ(elideAround(title, fm, fm.horizontalAdvance(title)), title) << "a title that fits stays";
    const int width = fm.horizontalAdvance(title) / 2;
    const QString elided = elideAround(title, fm, width);
    // Stops the test here on failure, because the split into a and b below relies on the dots.
    ASSERT_TRUE(elided.contains(QStringLiteral("..."))) << elided.toStdString();
    EXPECT_LT(fm.horizontalAdvance(elided), width);
    const QString a = elided.section(QStringLiteral("..."), 0, 0);
    const QString b = elided.section(QStringLiteral("..."), 1);
    EXPECT_TRUE(title.startsWith(a));
    EXPECT_TRUE(title.endsWith(b));
    // Both halves lose characters in turn, so they differ by at most one
    // from the halves' starting lengths (10 and 9).
    EXPECT_LE(std::abs((10 - a.length()) - (9 - b.length())), 1);
    // The result can therefore be wider than the limit, and callers cannot count on it fitting.
    EXPECT_EQ(elideAround(QStringLiteral("ab"), fm, 1), QStringLiteral("ab")) << "nothing short enough";
}
