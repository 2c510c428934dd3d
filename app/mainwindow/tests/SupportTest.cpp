// The main window's small rules: the brush-size step, the hint colour, the
// title without a document, the height of the parameter area (rows that
// stack at its width included), and the resources at hand before the
// application object exists.
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "document/workspace/WorkSpace.h"
#include "gui/kit/WrapRowLayout.h"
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
    EXPECT_EQ(MainWindowSupport::parameterAreaHeight(&panel, 200), panel.sizeHint().height() + 4);

    // A row that stacks its two captions at the area's width: the height it takes there.
    QWidget row;
    auto* layout = new Qorva::GUI::WrapRowLayout(&row);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("a caption of some length"), &row));
    layout->addWidget(new QLabel(QStringLiteral("another caption"), &row));
    const int side = row.sizeHint().width();
    EXPECT_EQ(MainWindowSupport::parameterAreaHeight(&row, side), row.sizeHint().height() + 4);
    EXPECT_EQ(MainWindowSupport::parameterAreaHeight(&row, side - 1), row.heightForWidth(side - 1) + 4);
    EXPECT_GT(row.heightForWidth(side - 1), row.sizeHint().height());
}

TEST(StaticSetup, TranslationsCanBeOpenedBeforeTheApplicationObject)
{
    EXPECT_TRUE(MainWindowTest::beforeApplication.translation);
}

} // namespace
