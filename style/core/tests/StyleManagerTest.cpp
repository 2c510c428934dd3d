// The style manager and the widget helpers: styles by name, resource names,
// shapes and icons on buttons, editable combo boxes, component palettes and
// skin colours under each kind of application style.
#include "style/core/StyleManager.h"
#include "style/core/DarkStyle.h"
#include "style/core/QorvaStyle.h"
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/tests/StyleTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLineEdit>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

using namespace Qorva::Style;
using StyleTest::AppliedStyle;

namespace {

// One name given to createStyle and the three marks by which the resulting style is recognised.
struct CreateCase
{
    const char* name;
    // The name in the meta object, which is that of the nearest class having one. The old style
    // therefore reports "QProxyStyle", and only its object name tells it apart.
    const char* className;
    const char* objectName;
    const char* resourcePath;
};

// The quotes keep the case with the empty name visible in the output.
void PrintTo(const CreateCase& c, std::ostream* os)
{
    *os << "name \"" << c.name << "\"";
}

class CreateStyle : public ::testing::TestWithParam<CreateCase>
{
};

} // namespace

TEST_P(CreateStyle, GivesTheBuiltInOrFallsBackToTheDefault)
{
    // setup: an empty style base, so unknown names find neither folder nor zip.
    StyleTest::StyleBase base;
    const CreateCase& c = GetParam();
    // The caller owns the returned style, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QStyle> style(StyleManager::createStyle(QString::fromLatin1(c.name)));
    // A style is expected for unknown and empty names as well, so a caller cannot tell from a null
    // pointer that the name was not found. The object name shows which style came back.
    ASSERT_TRUE(style);
    EXPECT_STREQ(style->metaObject()->className(), c.className);
    EXPECT_EQ(style->objectName(), QString::fromLatin1(c.objectName));
    EXPECT_EQ(style->property("ResourcePath").toString(), QString::fromLatin1(c.resourcePath));
}

// Names are matched with regard to case: "darkstyle" is not DarkStyle and ends at the default,
// just like "NoSuchStyle" and the empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, CreateStyle,
    ::testing::Values(CreateCase{"QorvaStyle", "Qorva::Style::QorvaStyle", "QorvaStyle", ":/style/"},
                      CreateCase{"DarkStyle", "Qorva::Style::DarkStyle", "DarkStyle",
                                 ":/ExtraStyles/Styles/DarkStyle/"},
                      CreateCase{"QorvaOldStyle", "QProxyStyle", "QorvaOldStyle", ":/OldStyle/"},
                      CreateCase{"darkstyle", "Qorva::Style::QorvaStyle", "QorvaStyle", ":/style/"},
                      CreateCase{"NoSuchStyle", "Qorva::Style::QorvaStyle", "QorvaStyle", ":/style/"},
                      CreateCase{"", "Qorva::Style::QorvaStyle", "QorvaStyle", ":/style/"}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return std::to_string(info.index); });

TEST(StyleManagerTest, StyleNamesStartWithTheBuiltIns)
{
    StyleTest::StyleBase base;
    // The exact comparison needs the empty style base above. QorvaOldStyle is not in the list
    // although createStyle accepts its name.
    EXPECT_EQ(StyleManager::styleNames(),
              QStringList({QStringLiteral("QorvaStyle"), QStringLiteral("DarkStyle")}));
}

TEST(StyleManagerTest, RealNameFollowsTheStyleAndKeepsAbsoluteNames)
{
    // Relies on the default style being the application style when the test starts, since the
    // prefix comes from the style in use and not from an argument.
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")), QStringLiteral(":/style/skin/x.png"));
    {
        // The dark style is applied for this block only, because the result of realName changes
        // with the application style.
        AppliedStyle dark(QStringLiteral("DarkStyle"));
        EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")),
                  QStringLiteral(":/ExtraStyles/Styles/DarkStyle/skin/x.png"));
    }
    // Drive paths, names starting with "$", a slash, a backslash or a colon, and the empty name
    // come back unchanged. Only relative names get the prefix.
    for (const char* name : {"c:/x.png", "$/skin/x.png", "", "/abs/x.png", ":/other/x.png", "\\x.png"})
        EXPECT_EQ(StyleManager::realName(QString::fromLatin1(name)), QString::fromLatin1(name)) << name;
    {
        // A Qt style has no resource path: the name comes back bare.
        AppliedStyle fusionLike(QStringLiteral("QorvaStyle"));
        // The guard is created first, so the default style returns at the end of the block;
        // setStyle alone would leave Fusion in place for later tests. The application takes
        // ownership of the style passed in.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")), QStringLiteral("skin/x.png"));
    }
}

TEST(StyleHelpersTest, SetQorvaShapeSizesOnlyButtonsWithIcons)
{
    QToolButton withIcon;
    withIcon.setIcon(QIcon(QPixmap::fromImage(StyleTest::solid(24, 24, qRgb(1, 2, 3)))));
    // Set well above the 24 x 24 pixmap, so that the check below can tell the icon's real size
    // from the size asked for.
    withIcon.setIconSize(QSize(64, 64));
    setQorvaShape(&withIcon, qorvaShapeTool);
    EXPECT_EQ(withIcon.iconSize(), QSize(24, 24));
    EXPECT_EQ(withIcon.property("qorvaShape").toString(), QStringLiteral("ToolType"));

    QToolButton without;
    without.setIconSize(QSize(33, 33));
    // With no icon there is nothing to measure, so the icon size of 33 x 33 stays.
    setQorvaShape(&without, qorvaShapeNone);
    EXPECT_EQ(without.iconSize(), QSize(33, 33));

    QWidget widget;
    const QSize before = widget.minimumSize();
    // On a widget that is not a button the call only records the property; the minimum size is
    // left as it was.
    setQorvaShape(&widget, qorvaShapeSmall);
    EXPECT_EQ(widget.property("qorvaShape").toString(), QStringLiteral("ScrollMini"));
    EXPECT_EQ(widget.minimumSize(), before);
    // The small and middle shapes are second names for the two scroll shapes, which is why the
    // property above reads "ScrollMini".
    EXPECT_EQ(qorvaShapeSmall, qorvaShapeScrollMini);
    EXPECT_EQ(qorvaShapeMiddle, qorvaShapeScrollMidi);
    EXPECT_EQ(toolTypeIconSize, QSize(27, 27));
    EXPECT_EQ(iconMenuIconSize, QSize(20, 20));
}

TEST(StyleHelpersTest, IconsByPrefixKeepOrReplaceTheButtonIcon)
{
    // setup: a button with a 24 x 24 icon of its own.
    QToolButton button;
    // Copies of a QIcon share their cache key, so comparing keys shows that the button still holds
    // this very icon and not one that looks alike.
    const QIcon own(QPixmap::fromImage(StyleTest::solid(24, 24, qRgb(9, 9, 9))));
    button.setIcon(own);
    button.setIconSize(QSize(24, 24));
    setQorvaIcon(&button, "no/such/prefix");
    EXPECT_EQ(button.icon().cacheKey(), own.cacheKey());
    EXPECT_EQ(button.iconSize(), QSize(24, 24));
    // The prefix is stored even though no image was found, so the property alone does not prove
    // that the button shows a skin icon.
    EXPECT_EQ(button.property("qorvaIcon").toString(), QStringLiteral("no/such/prefix"));

    // With a shape, a found icon also sets the icon size.
    button.setProperty(qorvaShapeProperty, QStringLiteral("None"));
    setQorvaIcon(&button, "Docking/close");
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(12, 12));

    // setStyleIcon sets even a null icon and leaves the size.
    QToolButton other;
    other.setIconSize(QSize(30, 30));
    // Differs from setQorvaIcon when nothing is found: the button ends up with a null icon, where
    // setQorvaIcon keeps the old one. Both properties are written all the same.
    setStyleIcon(&other, "no/such/prefix", qorvaShapeNone);
    EXPECT_TRUE(other.icon().isNull());
    EXPECT_EQ(other.iconSize(), QSize(30, 30));
    EXPECT_EQ(other.property("qorvaShape").toString(), QStringLiteral("None"));
    EXPECT_EQ(other.property("qorvaIcon").toString(), QStringLiteral("no/such/prefix"));
}

TEST(StyleHelpersTest, SetEditableWithoutCompletionAndIdempotent)
{
    QComboBox box;
    box.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
    // The popup container exists once the view is handed out.
    ASSERT_TRUE(box.view());
    // The last argument decides about completion; false removes the completer that Qt gives an
    // editable combo box by default.
    setEditable(&box, true, false);
    ASSERT_TRUE(box.isEditable());
    QLineEdit* edit = box.lineEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->completer(), nullptr);
    // The box is editable already, so the call changes nothing. The line edit is the same object,
    // and it still has no completer although completion is now asked for.
    setEditable(&box, true, true);
    EXPECT_EQ(box.lineEdit(), edit);
    EXPECT_EQ(edit->completer(), nullptr);
    EXPECT_EQ(box.view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    QComboBox completing;
    // On a box that is not yet editable the same arguments do leave a completer in place.
    setEditable(&completing, true, true);
    EXPECT_NE(completing.lineEdit()->completer(), nullptr);

    // Back to read-only under the default style: a menu-like popup list.
    setEditable(&box, false, false);
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.lineEdit(), nullptr);
    // Without a text field there is nothing to compose, so input methods are switched off along
    // with editing.
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(box.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The items survive the change to editable and back.
    EXPECT_EQ(box.count(), 2);
}

TEST(StyleHelpersTest, ComponentPaletteFromSkinColoursAndTheStandardPalette)
{
    QFrame frame;
    setComponentPalette(&frame);
    // The helper sets the frame style and line width along with the palette, so a caller's own
    // frame settings are replaced.
    EXPECT_EQ(frame.frameStyle(), QFrame::Panel | QFrame::Sunken);
    EXPECT_EQ(frame.lineWidth(), 1);
    const QPalette p = frame.palette();
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Dark), QColor(162, 162, 162));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Light), QColor(255, 255, 255));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor(0xe0e0e0));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(0x808080));
    // Not the highlight of the style's own standard palette, which is 0x4f759a: components get a
    // light grey selection, and black text to go with it.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0xc7c7c7));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));

    AppliedStyle dark(QStringLiteral("DarkStyle"));
    QFrame darkFrame;
    // A new frame is set up after the switch, because the colours are taken from the style in use
    // at the time of the call.
    setComponentPalette(&darkFrame);
    // The same value as the dark entry for Skin::ComponentDark in the table below.
    EXPECT_EQ(darkFrame.palette().color(QPalette::Active, QPalette::Dark), QColor(37, 37, 37));
    // This equals the Window colour of the dark standard palette, not its Base, which is (104,
    // 111, 123).
    EXPECT_EQ(darkFrame.palette().color(QPalette::Active, QPalette::Base), QColor(54, 58, 64));
}

namespace {

// The default column of the skin colours, id 1 to 49.
const QRgb defaultColumn[] = {qRgba(131, 131, 141, 255), qRgba(161, 161, 171, 255), qRgba(255, 255, 255, 128),
                              qRgba(0, 0, 0, 255),       qRgba(187, 187, 187, 255), qRgba(255, 0, 0, 255),
                              qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255),       qRgba(85, 85, 85, 255),
                              qRgba(135, 131, 126, 255), qRgba(255, 255, 255, 255), qRgba(200, 0, 0, 255),
                              qRgba(0, 0, 0, 100),       qRgba(255, 255, 255, 155), qRgba(255, 255, 255, 255),
                              qRgba(217, 217, 217, 255), qRgba(119, 119, 119, 255), qRgba(185, 185, 185, 255),
                              qRgba(0, 0, 3, 0),         qRgba(153, 153, 153, 255), qRgba(255, 255, 255, 255),
                              qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0),         qRgba(192, 220, 192, 255),
                              qRgba(217, 217, 217, 255), qRgba(119, 119, 119, 255), qRgba(185, 185, 185, 255),
                              qRgba(255, 255, 255, 255), qRgba(162, 162, 162, 255), qRgba(255, 255, 255, 255),
                              qRgba(255, 255, 255, 160), qRgba(225, 225, 225, 255), qRgba(176, 176, 176, 255),
                              qRgba(89, 89, 89, 255),    qRgba(0, 160, 255, 255),   qRgba(0, 160, 255, 100),
                              qRgba(85, 85, 85, 255),    qRgba(255, 255, 255, 255), qRgba(80, 80, 80, 255),
                              qRgba(112, 112, 112, 255), qRgba(85, 85, 85, 255),    qRgba(224, 224, 224, 255),
                              qRgba(153, 153, 153, 255), qRgba(255, 255, 255, 255), qRgba(85, 85, 85, 255),
                              qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255),       qRgba(136, 136, 136, 255),
                              qRgba(179, 179, 179, 255)};

// Ids whose dark colour differs from the default one, with the dark value.
const struct
{
    // Ids that are not listed are expected to look the same in both styles.
    Skin::ColorId id;
    // The full value with alpha, since the comparison covers transparency too.
    QRgb dark;
} darkDifferences[] = {{Skin::ChartPen, qRgba(44, 44, 44, 255)},
                       {Skin::Layers2, qRgba(179, 179, 179, 255)},
                       {Skin::Layers3, qRgba(30, 30, 30, 255)},
                       {Skin::ColorPaletteGradient0, qRgba(80, 80, 80, 255)},
                       {Skin::ComponentDark, qRgba(37, 37, 37, 255)},
                       {Skin::ComponentLight, qRgba(119, 119, 119, 255)},
                       {Skin::OverlayEdge, qRgba(255, 160, 0, 255)},
                       {Skin::OverlayTransparent, qRgba(255, 160, 0, 100)},
                       {Skin::HintText, qRgba(201, 201, 201, 255)},
                       {Skin::TabLineHighlight, qRgba(166, 171, 179, 255)},
                       {Skin::TabLineShadow, qRgba(22, 24, 26, 255)},
                       {Skin::TabShadow, qRgba(39, 42, 46, 255)},
                       {Skin::TabBorder, qRgba(81, 87, 96, 255)},
                       {Skin::WindowTitle, qRgba(156, 156, 156, 255)},
                       {Skin::RulersBackground, qRgba(176, 176, 176, 255)},
                       {Skin::NavigatorTicks, qRgba(160, 160, 160, 255)}};

// Looks for the id among the differences and otherwise takes the default colour. The id has to be
// from 1 to 49, because the table is indexed without a check.
QRgb darkValue(int id)
{
    for (const auto& d : darkDifferences)
        if (d.id == id) return d.dark;
    // Ids start at 1 and the array at 0, so id 49 reads element 48, the last one.
    return defaultColumn[id - 1];
}

// Occurs in neither colour column, so a result equal to it can only be the fallback.
const QColor fallback(1, 2, 3, 4);

} // namespace

TEST(SkinColorTest, FallbackUnderQtStylesDefaultAndDarkColumnsUnderOurs)
{
    {
        // Created only to bring the default style back at the end of the block. The checks that
        // follow the block depend on it.
        AppliedStyle restore(QStringLiteral("QorvaStyle"));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Runs one step past each end of the range 1 to 49. Under a style that is not ours every
        // id gives the fallback, valid or not.
        for (int id = 0; id <= 50; ++id)
            EXPECT_EQ(Skin::getColor(static_cast<Skin::ColorId>(id), fallback), fallback) << id;
    }
    // Comparing rgba values includes the alpha, which matters for entries such as (0, 0, 0, 100)
    // that differ from plain black only there.
    for (int id = 1; id <= 49; ++id)
        EXPECT_EQ(Skin::getColor(static_cast<Skin::ColorId>(id), fallback).rgba(), defaultColumn[id - 1])
            << id;
    // Under our own style too, an id that names no colour gives the caller's fallback.
    EXPECT_EQ(Skin::getColor(Skin::None, fallback), fallback);
    AppliedStyle dark(QStringLiteral("DarkStyle"));
    // The expected values come from darkValue, so a changed dark colour has to be entered in
    // darkDifferences, and a new colour id in defaultColumn as well.
    for (int id = 1; id <= 49; ++id)
        EXPECT_EQ(Skin::getColor(static_cast<Skin::ColorId>(id), fallback).rgba(), darkValue(id)) << id;
}

TEST(DarkStyleTest, PaletteComesFromItsFiles)
{
    // The style is only constructed, not applied to the application, so its palette has to be
    // available without that.
    DarkStyle style;
    // Checks the direct base class, while inherits below would accept any depth. Both go by the
    // full name with its namespaces.
    EXPECT_STREQ(style.metaObject()->superClass()->className(), "Qorva::Style::QorvaStyle");
    EXPECT_TRUE(style.inherits("Qorva::Style::QorvaStyle"));
    EXPECT_EQ(style.standardPalette().color(QPalette::Active, QPalette::Window), QColor(54, 58, 64));
    EXPECT_EQ(style.standardPalette().color(QPalette::Active, QPalette::Base), QColor(104, 111, 123));
    // The colours above were there before these calls, so loading again on a finished style has to
    // succeed as well.
    EXPECT_TRUE(style.loadStdPalette());
    EXPECT_TRUE(style.loadExtPalette());
}
