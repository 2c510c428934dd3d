// A small form under the default style, the dark style and a style archive
// made by the test: palette, skin colours and button icons follow each
// switch, and a button shows the archive's image.
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qorva::Style;

namespace {

// 12 x 12, every pixel different: found in a grab only where drawn unscaled.
QImage archiveIcon()
{
    QImage image(12, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, qRgb(200 + x, 20 * y, 90));
    return image;
}

// Where `part` lies in `whole` unchanged, or (-1, -1).
QPoint find(const QImage& whole, const QImage& part)
{
    const QImage w = whole.convertToFormat(QImage::Format_RGB32);
    const QImage p = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + p.height() <= w.height(); ++y)
        for (int x = 0; x + p.width() <= w.width(); ++x) {
            bool same = true;
            for (int j = 0; j < p.height() && same; ++j)
                for (int i = 0; i < p.width() && same; ++i)
                    same = w.pixel(x + i, y + j) == p.pixel(i, j);
            if (same) return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

class Form : public QWidget
{
public:
    Form()
    {
        auto* layout = new QHBoxLayout(this);
        // A tool shape keeps the minimum size, so the icon fits unscaled
        // inside the base style's button frame.
        close = new QToolButton;
        close->setMinimumSize(40, 40);
        setStyleIcon(close, "Docking/close", qorvaShapeTool);
        expander = new QToolButton;
        setStyleIcon(expander, "Docking/expander", qorvaShapeNone);
        combo = new QComboBox;
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        spin = new QSpinBox;
        slider = new QSlider(Qt::Horizontal);
        for (QWidget* w :
             {static_cast<QWidget*>(close), static_cast<QWidget*>(expander), static_cast<QWidget*>(combo),
              static_cast<QWidget*>(spin), static_cast<QWidget*>(slider)})
            layout->addWidget(w);
    }
    QToolButton* close;
    QToolButton* expander;
    QComboBox* combo;
    QSpinBox* spin;
    QSlider* slider;
};

} // namespace

TEST(EndToEndTest, FormFollowsDefaultDarkAndArchiveStyles)
{
    // setup: "Sample.zip" with the default skin images, a red-window palette,
    // an OverlayEdge colour and its own "Docking/close.png"; "Docking/expander"
    // it lacks.
    StyleTest::StyleBase base;
    QTemporaryDir tree;
    StyleTest::copyResources(QStringLiteral(":/style/skin"), tree.filePath(QStringLiteral("skin")));
    QDir().mkpath(tree.filePath(QStringLiteral("Docking")));
    ASSERT_TRUE(archiveIcon().save(tree.filePath(QStringLiteral("Docking/close.png")), "PNG"));
    QFile std(tree.filePath(QStringLiteral("Standard.palette")));
    ASSERT_TRUE(std.open(QIODevice::WriteOnly));
    std.write(StyleTest::standardPaletteXml(QStringLiteral("200;10;10")));
    std.close();
    QFile ext(tree.filePath(QStringLiteral("Extended.palette")));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write(StyleTest::extendedPaletteXml(QStringLiteral("OverlayEdge"), QStringLiteral("9;8;7;255")));
    ext.close();
    ASSERT_TRUE(StyleTest::run(tree.path(), QStringLiteral("zip"),
                               {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X"),
                                base.styles() + QStringLiteral("/Sample.zip"), QStringLiteral(".")}));

    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage lightClose(QStringLiteral(":/style/Docking/close.png"));
    const QImage darkClose(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Docking/close.png"));

    const struct
    {
        const char* name;
        QColor window;
        QColor overlayEdge;
        QImage close;
        QImage expander;
    } steps[] = {
        {"QorvaStyle", QColor(0xe0e0e0), QColor(0, 160, 255), lightClose, lightClose},
        {"DarkStyle", QColor(54, 58, 64), QColor(255, 160, 0), darkClose, darkClose},
        {"Sample", QColor(200, 10, 10), QColor(9, 8, 7), archiveIcon(), lightClose},
        {"QorvaStyle", QColor(0xe0e0e0), QColor(0, 160, 255), lightClose, lightClose},
    };
    for (const auto& step : steps) {
        StyleManager::applyStyle(StyleManager::createStyle(QString::fromLatin1(step.name)));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::style()->objectName(), QString::fromLatin1(step.name));
        EXPECT_EQ(form.palette().color(QPalette::Active, QPalette::Window), step.window) << step.name;
        EXPECT_EQ(form.spin->palette().color(QPalette::Active, QPalette::Window), step.window) << step.name;
        EXPECT_EQ(Skin::getColor(Skin::OverlayEdge, QColor()), step.overlayEdge) << step.name;
        const QImage close = form.close->icon().pixmap(QSize(12, 12)).toImage();
        EXPECT_EQ(close.convertToFormat(QImage::Format_RGB32),
                  step.close.convertToFormat(QImage::Format_RGB32))
            << step.name;
        const QImage expander = form.expander->icon().pixmap(QSize(12, 12)).toImage();
        EXPECT_EQ(expander.pixel(5, 5), step.expander.pixel(5, 5)) << step.name;
        // The combo box, spin box and slider take the style's sizes.
        EXPECT_EQ(form.combo->sizeHint().height(), 18) << step.name;
        EXPECT_EQ(form.spin->sizeHint().height(), 19) << step.name;
        if (QString::fromLatin1(step.name) == QLatin1String("Sample")) {
            const QImage grab = form.close->grab().toImage();
            const QPoint at = find(grab, archiveIcon());
            EXPECT_NE(at, QPoint(-1, -1)) << "the archive's image is not on the button";
            if (at == QPoint(-1, -1)) grab.save(QStringLiteral("end-to-end-close-button-actual.png"));
            if (at != QPoint(-1, -1)) {
                // Centred on the button.
                EXPECT_LE(qAbs(at.x() * 2 + 12 - grab.width()), 1);
                EXPECT_LE(qAbs(at.y() * 2 + 12 - grab.height()), 1);
            }
        }
    }
}
