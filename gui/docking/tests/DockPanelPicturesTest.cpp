// What a panel group shows under the application's style: one panel with
// its title painted in the header and the close, minimise and menu buttons;
// three triangular tabs; and a minimised group. Pixels are compared with
// reviewed pictures; texts are checked by their structure, since a font
// version may move them by a pixel.
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/TabBar.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

DockPanel* colouredPanel(const char* id, const QString& title, QColor colour, QWidget* parent)
{
    DockPanel* panel = DockingTest::contentPanel(id, title, QSize(200, 100), parent);
    QPalette palette = panel->widget()->palette();
    palette.setColor(QPalette::Window, colour);
    panel->widget()->setPalette(palette);
    return panel;
}

void checkPicture(QWidget* widget, const char* name)
{
    const QImage actual = widget->grab().toImage();
    const QImage reviewed = DockingTest::reviewedPicture(QLatin1String(name), actual);
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture " << name;
    EXPECT_LE(DockingTest::differingShare(actual, reviewed, QLatin1String(name), 24, 0.03), 0.03) << name;
}

// Columns of the header band where the text colour's ink lies.
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom, QColor ink)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                    std::abs(c.blue() - ink.blue()) <
                60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

struct Stage
{
    Stage() { holder.setGeometry(0, 0, 300, 260); }

    DockPanelGroup* show(DockPanelGroup* group, QSize size)
    {
        group->setGeometry(QRect(QPoint(10, 10), size));
        holder.show();
        QCoreApplication::processEvents();
        group->layout()->activate();
        QCoreApplication::processEvents();
        return group;
    }

    QWidget holder;
};

TEST(PanelGroupPictures, OnePanelPaintsItsBoldTitleTenPixelsInWithTheThreeButtons)
{
    Stage stage;
    DockPanel* panel = colouredPanel("one", QStringLiteral("Navigator"), QColor(90, 140, 200), &stage.holder);
    panel->setCloseButtonVisible(true);
    QMenu menu;
    menu.addAction(QStringLiteral("Reset"));
    panel->setMenu(&menu);
    DockPanelGroup* group = stage.show(panel->Group(), QSize(220, 140));
    DockPanelGroupLayout* layout = group->groupLayout();
    EXPECT_TRUE(layout->tabBar()->isHidden());
    EXPECT_FALSE(layout->closeButton()->isHidden());
    EXPECT_FALSE(layout->minimizeButton()->isHidden());
    EXPECT_FALSE(layout->menuButton()->isHidden());
    EXPECT_TRUE(layout->menuButton()->isEnabled());
    checkPicture(group, "panel-group-one");

    // The title: bold ink starting 10 pixels inside the 1-pixel edge, as
    // wide as the bold text and no wider than the header leaves.
    const QImage image = group->grab().toImage();
    const int header = layout->tabBar()->sizeHint().height();
    const QColor ink = group->palette().color(QPalette::WindowText);
    const auto columns = inkColumns(image, 1, header - 2, ink);
    QFont bold = group->font();
    bold.setWeight(75);
    const QRect bounds = QFontMetrics(bold).boundingRect(QStringLiteral("Navigator"));
    EXPECT_NEAR(columns.first, 11 + bounds.left(), 1);
    EXPECT_NEAR(columns.second - columns.first + 1, bounds.width(), 2);
    EXPECT_GT(bounds.width(), QFontMetrics(group->font()).boundingRect(QStringLiteral("Navigator")).width());
    EXPECT_LT(columns.second, layout->menuButton()->geometry().left());
}

TEST(PanelGroupPictures, ThreeTriangularTabsWithTheMinimiseAndMenuButtons)
{
    Stage stage;
    DockPanel* first = colouredPanel("a", QStringLiteral("Layers"), QColor(200, 90, 90), &stage.holder);
    DockPanelGroup* group = first->Group();
    group->addDockPanel(colouredPanel("b", QStringLiteral("History"), QColor(90, 180, 90), &stage.holder));
    group->addDockPanel(colouredPanel("c", QStringLiteral("Info"), QColor(90, 90, 200), &stage.holder));
    group->SetCurrentTab(1);
    stage.show(group, QSize(260, 150));
    TabBar* tabs = group->groupLayout()->tabBar();
    ASSERT_FALSE(tabs->isHidden());
    EXPECT_EQ(tabs->shape(), QTabBar::TriangularNorth);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Layers"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Info"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(group->groupLayout()->closeButton()->isHidden());
    EXPECT_FALSE(group->groupLayout()->menuButton()->isEnabled()) << "no menu";
    EXPECT_TRUE(tabs->geometry().right() < group->groupLayout()->menuButton()->geometry().left());
    checkPicture(group, "panel-group-three-tabs");
}

TEST(PanelGroupPictures, MinimisedGroupShowsOnlyItsHeader)
{
    Stage stage;
    DockPanel* first = colouredPanel("a", QStringLiteral("Layers"), QColor(200, 90, 90), &stage.holder);
    DockPanelGroup* group = first->Group();
    group->addDockPanel(colouredPanel("b", QStringLiteral("History"), QColor(90, 180, 90), &stage.holder));
    group->setMinimized(true);
    stage.show(group, QSize(260, 150));
    // The maximum size bounds the geometry to the header.
    EXPECT_EQ(group->height(), group->groupLayout()->maximumSize().height());
    EXPECT_TRUE(first->widget()->isHidden());
    EXPECT_FALSE(group->groupLayout()->minimizeButton()->isChecked());
    checkPicture(group, "panel-group-minimised");
}

} // namespace
