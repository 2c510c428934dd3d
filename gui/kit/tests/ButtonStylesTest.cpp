// The tab and bare-icon button styles, painted with a fixed palette and
// compared pixel for pixel with pictures composed here, and their hand-over
// of everything else to the application's style.
#include "gui/kit/QorvaStyledPushBTab.h"
#include "gui/kit/QorvaToolButtonStyle.h"
#include "gui/kit/tests/KitTestSupport.h"

#include <QApplication>
#include <QCommonStyle>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

// Three greys far enough apart that a line drawn in the wrong palette role shows up as a different
// pixel.
const QColor window(0xE0, 0xE0, 0xE0), dark(0x40, 0x40, 0x40), light(0xFF, 0xFF, 0xFF);

// Only the roles set here are fixed; the rest are those of a default QPalette.
QPalette fixedPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Dark, dark);
    p.setColor(QPalette::Light, light);
    p.setColor(QPalette::ButtonText, Qt::black);
    return p;
}

// Paints one tab on a transparent image, so a pixel the style leaves out keeps alpha 0 and differs
// from the opaque expected picture.
QImage paintTab(const QStyle& style, bool checked, int W, int H)
{
    QPushButton button;
    QStyleOptionButton option;
    // initFrom copies the rectangle, palette and state of the button, so the values of the test
    // must be set after it.
    option.initFrom(&button);
    option.rect = QRect(0, 0, W, H);
    option.palette = fixedPalette();
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return image;
}

// Pixel runs set directly, independent of QPainter's line drawing.
void hline(QImage& im, int x0, int x1, int y, const QColor& c)
{
    // Both ends are included: from 1 to W - 2 with W = 40 fills the 38 pixels 1 to 38.
    for (int x = x0; x <= x1; ++x)
        im.setPixelColor(x, y, c);
}
void vline(QImage& im, int x, int y0, int y1, const QColor& c)
{
    for (int y = y0; y <= y1; ++y)
        im.setPixelColor(x, y, c);
}

// Answers a marker metric and counts the calls that reach it.
class RecordingStyle : public QCommonStyle
{
public:
    // Mutable because the drawing methods that count are const.
    mutable int controls = 0, complexControls = 0;
    int pixelMetric(PixelMetric m, const QStyleOption* o = nullptr, const QWidget* w = nullptr) const override
    {
        return m == PM_ButtonMargin ? 77 : QCommonStyle::pixelMetric(m, o, w);
    }
    // Counts before handing on. QCommonStyle draws some controls by calling drawControl again for
    // their parts, and those calls are counted as well.
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        ++controls;
        QCommonStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override
    {
        ++complexControls;
        QCommonStyle::drawComplexControl(c, o, p, w);
    }
};

} // namespace

TEST(QorvaStyledPushBTab, CheckedTabShowsTheLightInnerOutline)
{
    const int W = 40, H = 20;
    QorvaStyledPushBTab style;
    QImage expected(W, H, QImage::Format_ARGB32);
    expected.fill(window);
    // The dark outline stands one pixel in, at x = 1 and x = 38, with its top in row 0. The light
    // one follows inside it, at x = 2 and x = 37, from row 1. Neither is closed below, so row 19
    // between them stays in the window colour.
    vline(expected, 1, 0, H - 1, dark);
    hline(expected, 1, W - 2, 0, dark);
    vline(expected, W - 2, 0, H - 1, dark);
    // The base line shows only in the one column left on each side, x = 0 and x = 39.
    expected.setPixelColor(0, H - 1, dark);
    expected.setPixelColor(W - 1, H - 1, dark);
    vline(expected, 2, 1, H - 1, light);
    hline(expected, 2, W - 3, 1, light);
    vline(expected, W - 3, 1, H - 1, light);
    EXPECT_EQ(KitTest::compareImages(paintTab(style, true, W, H), expected, "tab-checked", 0), 0);
}

TEST(QorvaStyledPushBTab, UncheckedTabShowsOnlyTheDarkBaseLine)
{
    const int W = 40, H = 20;
    QImage expected(W, H, QImage::Format_ARGB32);
    expected.fill(window);
    hline(expected, 0, W - 1, H - 1, dark);
    EXPECT_EQ(
        KitTest::compareImages(paintTab(QorvaStyledPushBTab(), false, W, H), expected, "tab-unchecked", 0),
        0);

    // With the outline flag a grey outline stands above the base line.
    QImage outlined(W, H, QImage::Format_ARGB32);
    outlined.fill(window);
    // The grey outline starts in row 1, where that of the checked tab starts in row 0.
    vline(outlined, 1, 1, H - 1, Qt::gray);
    hline(outlined, 1, W - 2, 1, Qt::gray);
    vline(outlined, W - 2, 1, H - 1, Qt::gray);
    // Drawn last, as the grey sides run down to the bottom row too: at (1, 19) and (38, 19) the
    // base line must win.
    hline(outlined, 0, W - 1, H - 1, dark);
    EXPECT_EQ(KitTest::compareImages(paintTab(QorvaStyledPushBTab(/*outline=*/true), false, W, H), outlined,
                                     "tab-outlined", 0),
              0);
}

TEST(ToolButtonStyle, DrawsOnlyThePixmapOfTheStateCentred)
{
    // 8 x 8 pixmaps of distinct colours, a 24 x 24 button: the pixmap lands at
    // (8, 8) and nothing else is drawn.
    auto solid = [](QRgb c) {
        QPixmap p(8, 8);
        p.fill(QColor(c));
        return p;
    };
    QIcon icon;
    icon.addPixmap(solid(qRgb(200, 0, 0)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(solid(qRgb(0, 200, 0)), QIcon::Normal, QIcon::On);
    icon.addPixmap(solid(qRgb(0, 0, 200)), QIcon::Active, QIcon::Off);
    icon.addPixmap(solid(qRgb(90, 90, 90)), QIcon::Disabled, QIcon::Off);
    struct Case
    {
        const char* name;
        QStyle::State state;
        QRgb colour;
    };
    // A pressed button takes the On pixmap like a checked one, and the mouse over it counts only
    // when the button is auto-raised.
    const Case cases[] = {
        {"enabled", QStyle::State_Enabled, qRgb(200, 0, 0)},
        {"checked", QStyle::State_Enabled | QStyle::State_On, qRgb(0, 200, 0)},
        {"pressed", QStyle::State_Enabled | QStyle::State_Sunken, qRgb(0, 200, 0)},
        {"hot auto-raised", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_AutoRaise,
         qRgb(0, 0, 200)},
        {"under the mouse, not auto-raised", QStyle::State_Enabled | QStyle::State_MouseOver,
         qRgb(200, 0, 0)},
        {"disabled", QStyle::State_None, qRgb(90, 90, 90)},
    };
    QorvaToolButtonStyle style;
    QToolButton button;
    for (const Case& c : cases) {
        QStyleOptionToolButton option;
        option.initFrom(&button);
        option.rect = QRect(0, 0, 24, 24);
        // QIcon does not enlarge a pixmap to the size asked for, so it stays 8 x 8 and its corner
        // is at (24 - 8) / 2 = 8.
        option.iconSize = QSize(16, 16);
        option.icon = icon;
        option.subControls = QStyle::SC_ToolButton;
        option.state = c.state;
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&image);
            style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
        }
        QImage expected(24, 24, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        for (int y = 8; y < 16; ++y)
            hline(expected, 8, 15, y, QColor(c.colour));
        EXPECT_EQ(KitTest::compareImages(image, expected, QStringLiteral("toolbutton-%1").arg(c.name), 0), 0)
            << c.name;
    }
}

TEST(ButtonStyles, HandEverythingElseToTheApplicationStyle)
{
    // The application takes ownership of the style and deletes it when another one is set, so
    // recorder must not be used after the setStyle at the end.
    auto* recorder = new RecordingStyle;
    QApplication::setStyle(recorder);
    QorvaStyledPushBTab tab;
    QorvaToolButtonStyle tool;
    QImage image(30, 30, QImage::Format_ARGB32);
    QPainter painter(&image);

    // The marker 77 shows that both styles pass the question on to the application's style.
    EXPECT_EQ(tab.pixelMetric(QStyle::PM_ButtonMargin), 77);
    EXPECT_EQ(tool.pixelMetric(QStyle::PM_ButtonMargin), 77);

    // Other elements, and a push button without a widget, go on unchanged.
    QStyleOptionButton buttonOption;
    buttonOption.rect = image.rect();
    tab.drawControl(QStyle::CE_CheckBox, &buttonOption, &painter, nullptr);
    tab.drawControl(QStyle::CE_PushButton, &buttonOption, &painter, nullptr);
    tool.drawControl(QStyle::CE_PushButton, &buttonOption, &painter, nullptr);
    // At least 3, not exactly 3, because nested calls for the parts of a control count too.
    EXPECT_GE(recorder->controls, 3);

    QStyleOptionSlider slider;
    slider.rect = image.rect();
    tool.drawComplexControl(QStyle::CC_Slider, &slider, &painter, nullptr);
    tab.drawComplexControl(QStyle::CC_Slider, &slider, &painter, nullptr);
    EXPECT_EQ(recorder->complexControls, 2);
    painter.end();

    // Puts a regular style and its palette back, since both belong to the whole application and
    // outlive the test.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
}
