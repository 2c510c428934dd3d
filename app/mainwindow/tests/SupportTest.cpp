// The main window's small rules: the brush-size step, the hint colour, the
// title without a document, the height of the parameter area, and the
// resources at hand before the application object exists.
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "document/workspace/WorkSpace.h"
#include "pixels/identity/AppVars.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowSupport, BrushSizeStepsLandOnMultiplesOfTheStep)
{
    const struct
    {
        int value, delta, expected;
    } cases[] = {{23, 5, 25}, {23, -5, 15}, {98, 5, 100}, {3, -5, 0}, {5, -5, 0}, {100, 5, 105}, {0, 5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(MainWindowSupport::steppedBrushSize(c.value, c.delta), c.expected)
            << c.value << " by " << c.delta;
}

TEST(MainWindowSupport, HintColourBecomesWhiteOnlyInItsExactSpelling)
{
    EXPECT_EQ(MainWindowSupport::whiteHint(
                  QStringLiteral("<FONT COLOR=\"#18115A\">a</FONT><FONT COLOR=\"#18115A\">")),
              QStringLiteral("<FONT COLOR=\"white\">a</FONT><FONT COLOR=\"white\">"));
    EXPECT_EQ(MainWindowSupport::whiteHint(QStringLiteral("<font color=\"#18115A\">")),
              QStringLiteral("<font color=\"#18115A\">"));
}

TEST(MainWindowSupport, TitleWithoutADocumentNamesProductAndVersion)
{
    Qorva::Document::WorkSpace workspace;
    EXPECT_EQ(MainWindowSupport::windowTitle(workspace),
              QStringLiteral("QORVA Larkfen v.") + Qorva::AppVars::applicationVersion());
}

TEST(MainWindowSupport, ParameterAreaFollowsThePanelsHeight)
{
    EXPECT_EQ(MainWindowSupport::parameterAreaHeight(nullptr), 20);
    QLabel panel(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(MainWindowSupport::parameterAreaHeight(&panel), panel.sizeHint().height() + 4);
}

TEST(StaticSetup, TranslationsCanBeOpenedBeforeTheApplicationObject)
{
    EXPECT_TRUE(MainWindowTest::beforeApplication.translation);
}

} // namespace
