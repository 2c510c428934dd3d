// Named docking workspaces in a settings file: the key layout read back with
// a plain settings object, replacing a workspace, moving a palette into a
// restored floating window, skipping unknown identifiers, and the list and
// removal of workspaces.
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::GUI;
using DockingTest::contentPanel;

namespace {

// A window on an ini file of its own: a palette in a left line, a group of
// two panels in a right line, and a floating dock holding a third panel.
class WorkSpace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("settings.ini"));
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        window.setSettings(settings.get());
        window.setGeometry(0, 0, 900, 700);
        window.setCentralWidget(new QWidget);
        palette = new ToolPalette("tools", &window);
        palette->addAction(QStringLiteral("A"));
        window.addToolPalette(DockAreaLeft, palette);
        first = contentPanel("first", QStringLiteral("First"), QSize(200, 150), &window);
        second = contentPanel("second", QStringLiteral("Second"), QSize(210, 160), &window);
        // The second panel joins the group before the group is docked, so docking the first panel
        // brings both into the right line.
        first->Group()->addDockPanel(second);
        window.addDockPanel(DockAreaRight, first);
        third = contentPanel("third", QStringLiteral("Third"), QSize(180, 120), &window);
        window.show();
        QCoreApplication::processEvents();
        floating = new FloatingDock(&window);
        // Docks take whole groups, so the third panel moves in by way of its group.
        floating->addWidget(third->Group());
        floating->setGeometry(500, 300, 200, 170);
        floating->show();
        QCoreApplication::processEvents();
    }

    std::vector<DockPanel*> panels() const { return {first, second, third}; }

    // The vectors are taken by value, so the call gets arrays of its own, and whatever it does to
    // them does not reach the test's lists.
    void load(const QString& name, std::vector<DockPanel*> candidates, std::vector<ToolPalette*> palettes)
    {
        window.loadWorkSpace(name, candidates.data(), int(candidates.size()), palettes.data(),
                             int(palettes.size()));
    }

    // A dock that waits for its deferred deletion is still a child of the window and still counts
    // here.
    QList<FloatingDock*> floatingDocks() const { return window.findChildren<FloatingDock*>(); }

    // Members are destroyed in reverse order: the window goes before the settings object it points
    // to, and that one before the folder holding its file.
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<QSettings> settings;
    QorvaMainWindow window;
    ToolPalette* palette = nullptr;
    DockPanel* first = nullptr;
    DockPanel* second = nullptr;
    DockPanel* third = nullptr;
    FloatingDock* floating = nullptr;
};

TEST_F(WorkSpace, KeysFollowTheWorkspaceLayoutInAPlainSettingsFile)
{
    second->SetCurrentTab();
    // The hint differs from both the original 200 x 150 and the widget's real size, so the saved
    // hint can be told from the saved width and height.
    first->setSizeHint(QSize(190, 140));
    window.saveWorkSpace(QStringLiteral("Edit"));

    // A second QSettings on the same path sees the values at once, since objects for one file
    // within a process share their data.
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("WorkSpace/Docking/Edit"));
    // The blocks follow the QSettings array form: entries numbered from 1 and a size key beside
    // them. Entry 1 is the main window, entry 2 the floating dock.
    EXPECT_EQ(file.value(QStringLiteral("size")).toInt(), 2);
    const QString main = QStringLiteral("1/QorvaMainWindow/");
    EXPECT_EQ(file.value(main + QStringLiteral("size")).toInt(), 2);
    // Ring 0 holds the left and the right line: left comes first.
    EXPECT_EQ(file.value(main + QStringLiteral("1/Area")).toInt(), 1);
    EXPECT_TRUE(file.contains(main + QStringLiteral("1/LineDock/SavedWidth")));
    EXPECT_TRUE(file.contains(main + QStringLiteral("1/LineDock/SavedHeight")));
    const QString tools = main + QStringLiteral("1/LineDock/1/ToolPalette/");
    EXPECT_EQ(file.value(tools + QStringLiteral("IdString")).toString(), QStringLiteral("tools"));
    EXPECT_TRUE(file.value(tools + QStringLiteral("Visible")).toBool());
    EXPECT_EQ(file.value(tools + QStringLiteral("size")).toInt(), 0);
    EXPECT_EQ(file.value(main + QStringLiteral("1/LineDock/size")).toInt(), 1);

    EXPECT_EQ(file.value(main + QStringLiteral("2/Area")).toInt(), 2);
    const QString group = main + QStringLiteral("2/LineDock/1/DockPanelGroup/");
    // The active tab counts from 0, unlike the entry numbers, so 1 means the second panel.
    EXPECT_EQ(file.value(group + QStringLiteral("ActiveTab")).toInt(), 1);
    EXPECT_FALSE(file.value(group + QStringLiteral("Minimized")).toBool());
    EXPECT_EQ(file.value(group + QStringLiteral("size")).toInt(), 2);
    const QString panel = group + QStringLiteral("1/DockPanel/");
    EXPECT_EQ(file.value(panel + QStringLiteral("IdString")).toString(), QStringLiteral("first"));
    EXPECT_TRUE(file.value(panel + QStringLiteral("Visible")).toBool());
    // Width and Height are the content widget's current size; SavedWidth and SavedHeight are the
    // panel's size hint set above.
    EXPECT_EQ(file.value(panel + QStringLiteral("Width")).toInt(), first->widget()->width());
    EXPECT_EQ(file.value(panel + QStringLiteral("Height")).toInt(), first->widget()->height());
    EXPECT_EQ(file.value(panel + QStringLiteral("SavedWidth")).toInt(), 190);
    EXPECT_EQ(file.value(panel + QStringLiteral("SavedHeight")).toInt(), 140);
    EXPECT_EQ(file.value(group + QStringLiteral("2/DockPanel/IdString")).toString(),
              QStringLiteral("second"));

    const QString floatingBlock = QStringLiteral("2/FloatingDock/");
    EXPECT_FALSE(file.value(floatingBlock + QStringLiteral("Geometry")).toByteArray().isEmpty());
    EXPECT_TRUE(file.contains(floatingBlock + QStringLiteral("SavedWidth")));
    EXPECT_EQ(file.value(floatingBlock + QStringLiteral("1/DockPanelGroup/1/DockPanel/IdString")).toString(),
              QStringLiteral("third"));
    EXPECT_EQ(file.value(floatingBlock + QStringLiteral("size")).toInt(), 1);
}

TEST_F(WorkSpace, MinimisedGroupWithItsSecondTabCurrentComesBackMinimisedOnThatTab)
{
    DockPanelGroup* group = first->Group();
    // The tab is chosen before minimising because making a tab current opens a minimised group
    // again, as the check after saving shows.
    second->SetCurrentTab();
    group->setMinimized(true);
    window.saveWorkSpace(QStringLiteral("Edit"));

    first->SetCurrentTab();
    EXPECT_FALSE(group->isMinimized());
    // Moves the group to another side, so that finding it on the right afterwards can come from
    // nothing but the load.
    window.addDockPanelGroupInNewLine(DockAreaBottom, group);
    QCoreApplication::processEvents();
    load(QStringLiteral("Edit"), panels(), {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The group is asked from the panel again, because restoring may put the panels into another
    // group object than the one they were in.
    DockPanelGroup* restored = second->Group();
    ASSERT_EQ(first->Group(), restored);
    EXPECT_EQ(window.dockLayout()->widgetArea(restored->parentWidget()), DockAreaRight);
    EXPECT_TRUE(second->isActive());
    EXPECT_TRUE(restored->isMinimized());
    // Minimised, the layout's size is its header's.
    const int header = restored->groupLayout()->sizeHint().height();
    EXPECT_LT(header, second->sizeHint().height());
    // The height is capped at the header, so the line cannot stretch a minimised group.
    EXPECT_EQ(restored->maximumHeight(), header);
}

TEST_F(WorkSpace, PanelWithoutAWidgetWritesOnlyItsIdentifierAndVisibility)
{
    DockPanel bare("bare", &window);
    bare.setVisible(false);
    settings->beginGroup(QStringLiteral("probe"));
    bare.saveState(*settings);
    settings->endGroup();
    settings->sync();
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("probe/DockPanel"));
    // The complete key list is compared, so an unexpected Width or Height key written without a
    // widget would fail the test too.
    EXPECT_EQ(file.childKeys(), (QStringList{QStringLiteral("IdString"), QStringLiteral("Visible")}));
    EXPECT_FALSE(file.value(QStringLiteral("Visible")).toBool());
}

TEST_F(WorkSpace, SavingTwiceUnderOneNameLeavesOnlyTheSecond)
{
    window.saveWorkSpace(QStringLiteral("Edit"));
    window.removeDockPanel(third);
    // Taking out the third panel empties the floating dock. Its deferred deletion has to run
    // first, or the second save could still find the dock.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.saveWorkSpace(QStringLiteral("Edit"));
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("WorkSpace/Docking/Edit"));
    EXPECT_EQ(file.value(QStringLiteral("size")).toInt(), 1);
    // The second save writes only entry 1. Entry 2 of the first save would survive unless the old
    // workspace is removed before writing.
    EXPECT_FALSE(file.childGroups().contains(QStringLiteral("2")));
    // setWidget(nullptr) hands back the former content widget, and the test deletes it.
    delete third->setWidget(nullptr);
}

TEST_F(WorkSpace, PaletteSavedFloatingMovesFromALeftLineIntoANewFloatingWindowAtTheSavedGeometry)
{
    auto* paletteWindow = new FloatingDock(&window);
    paletteWindow->addWidget(palette);
    paletteWindow->setGeometry(120, 200, 60, 90);
    paletteWindow->show();
    QCoreApplication::processEvents();
    // The geometry is read back after events have run, since the window system may have adjusted
    // the one requested.
    const QRect saved = paletteWindow->geometry();
    window.saveWorkSpace(QStringLiteral("Tools"));

    window.addToolPalette(DockAreaLeft, palette);
    // The palette has already moved to the left line. Deleting the window before that would have
    // destroyed the palette with it.
    delete paletteWindow;
    auto* line = qobject_cast<LineDock*>(palette->parentWidget());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(window.dockLayout()->widgetArea(line), DockAreaLeft);
    const int before = floatingDocks().size();

    load(QStringLiteral("Tools"), {}, {palette});
    auto* restored = qobject_cast<FloatingDock*>(palette->parentWidget());
    ASSERT_NE(restored, nullptr);
    // One window is added for the palette. The dock with the third panel stays untouched because
    // no panels were offered as candidates.
    EXPECT_EQ(floatingDocks().size(), before + 1);
    EXPECT_EQ(restored->geometry(), saved);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A palette whose parent is a floating dock has no place in the main window's layout, so its
    // area is none.
    EXPECT_EQ(window.dockLayout()->widgetArea(palette->parentWidget()), DockAreaNone);
}

TEST_F(WorkSpace, UnknownIdentifiersAreSkippedAndAnEmptiedLineIsNotCreated)
{
    window.saveWorkSpace(QStringLiteral("Edit"));
    const int rings = window.dockLayout()->count();
    const int floats = floatingDocks().size();
    ToolPalette stranger("stranger");
    DockPanel* unknown = contentPanel("unknown", QStringLiteral("Unknown"), QSize(100, 80), &window);
    // Null entries are skipped and no identifier matches a saved one. Each saved line and window
    // would thus come out empty, so none may be created.
    load(QStringLiteral("Edit"), {unknown, nullptr}, {nullptr, &stranger});
    EXPECT_EQ(window.dockLayout()->count(), rings);
    EXPECT_EQ(floatingDocks().size(), floats);
    EXPECT_EQ(stranger.parentWidget(), nullptr);
}

TEST_F(WorkSpace, NoCandidatesChangeNothing)
{
    window.saveWorkSpace(QStringLiteral("Edit"));
    // Makes the present arrangement differ from the saved one, so that a load which moved anything
    // would show.
    window.addDockPanelInNewLine(DockAreaBottom, third);
    const int lines = window.dockLayout()->count();
    const int floats = floatingDocks().size();
    window.loadWorkSpace(QStringLiteral("Edit"), nullptr, 0, nullptr, 0);
    std::vector<DockPanel*> some{first};
    // A valid array with a count of 0 and a null array with a count of 3 both mean no candidates;
    // the count must not lead to reading through the null pointer.
    window.loadWorkSpace(QStringLiteral("Edit"), some.data(), 0, nullptr, 3);
    EXPECT_EQ(window.dockLayout()->count(), lines);
    EXPECT_EQ(floatingDocks().size(), floats);
    EXPECT_EQ(window.dockLayout()->widgetArea(third->Group()->parentWidget()), DockAreaBottom);
}

TEST_F(WorkSpace, ListAndDeleteWorkspaces)
{
    EXPECT_TRUE(window.listWorkSpaces().isEmpty());
    window.saveWorkSpace(QStringLiteral("Edit"));
    window.saveWorkSpace(QStringLiteral("Print"));
    EXPECT_EQ(window.listWorkSpaces(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Print")}));
    window.deleteWorkSpace(QStringLiteral("Edit"));
    EXPECT_EQ(window.listWorkSpaces(), QStringList{QStringLiteral("Print")});
    QSettings file(path, QSettings::IniFormat);
    // Looks into the file itself, because the workspace's keys must be gone and not just its name
    // from the list.
    EXPECT_FALSE(file.contains(QStringLiteral("WorkSpace/Docking/Edit/size")));
}

TEST_F(WorkSpace, GeometryIsSavedAndRestored)
{
    window.setGeometry(10, 20, 800, 600);
    window.saveSettings();
    EXPECT_FALSE(
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("geometry")).toByteArray().isEmpty());
    // Changes the geometry after saving, so the final check can pass only if loading sets it back.
    window.setGeometry(30, 40, 700, 500);
    window.loadSettings();
    // Position is left out of the comparison, since the window system may place a window elsewhere
    // than asked.
    EXPECT_EQ(window.geometry().size(), QSize(800, 600));
}

TEST_F(WorkSpace, RestoringTwoEntriesWithOneIdentifierPlacesThePanelForTheFirstOnly)
{
    settings->beginWriteArray(QStringLiteral("DockPanelGroup"));
    // Written before the first setArrayIndex() call, so the key lands beside the numbered entries
    // and not inside one of them.
    settings->setValue(QStringLiteral("ActiveTab"), 0);
    for (int i = 0; i < 2; ++i) {
        settings->setArrayIndex(i);
        settings->beginGroup(QStringLiteral("DockPanel"));
        settings->setValue(QStringLiteral("IdString"), QStringLiteral("third"));
        settings->setValue(QStringLiteral("Visible"), true);
        // Both entries name the same panel but differ in width, so a panel placed a second time
        // would give itself away by a width of 333.
        settings->setValue(QStringLiteral("Width"), i == 0 ? 0 : 333);
        settings->setValue(QStringLiteral("Height"), 99);
        settings->endGroup();
    }
    // Closing the array writes its size, here 2, from the highest index used.
    settings->endArray();
    const QSize before = third->widget()->size();
    auto* group = new DockPanelGroup(&window);
    std::vector<DockPanel*> candidates{nullptr, third};
    // The list is passed by reference and a placed panel is taken out of it. The second entry
    // therefore finds no match, and the null entry is all that is left.
    group->restoreState(*settings, candidates);
    EXPECT_EQ(third->Group(), group);
    EXPECT_EQ(group->count(), 1);
    EXPECT_TRUE(candidates.size() == 1 && candidates[0] == nullptr);
    EXPECT_EQ(third->widget()->size(), before) << "a width of 0 leaves the widget's size alone";
}

} // namespace
