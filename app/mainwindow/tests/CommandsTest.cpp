// The main window's commands with a document installed in its workspace
// directly: undo and redo, the brush-size keys, the Hand and Zoom buttons'
// double clicks, the express switch, the busy state and the modes drawn
// disabled in it, the filter coming back with its undo group, the parameter
// area and the zoom limits.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/ColumnScrollArea.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"
#include "style/core/StyleManager.h"

#include <QApplication>
#include <QMouseEvent>

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace WorkspaceTest;
using MainWindowTest::clearSettings;
using Qorva::Document::Filters::LarkfenUI;

// A shown window with a 300 x 200 photograph installed and the filter
// attached as the first show attaches it.
class Commands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearSettings();
        w.reset(new PluginUI);
        w->show();
        open(w->workSpace(), newDocument(SizeT<int>(300, 200), {newRaster(1, SizeT<int>(300, 200), 128)}));
        w->workSpace().SetSingleActiveLayer(1);
        w->mainView->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void TearDown() override { w.reset(); }

    void rename(const QString& name)
    {
        WorkSpace& ws = w->workSpace();
        ws.BeginTransaction(QStringLiteral("Rename"), QString(), BusyCommand);
        ws.SetLayerName(1, name);
        ws.Commit();
    }
    QString layerName() const { return w->workSpace().CurrentDocument()->root()->children().front()->name(); }

    std::unique_ptr<PluginUI> w;
};

TEST_F(Commands, FirstShowAttachesTheFilterAndItsPanel)
{
    EXPECT_EQ(w->workSpace().Filter().get(), static_cast<WorkSpaceFilter*>(w->filter()));
    QWidget* panel = w->filter()->MakePropertyUI();
    EXPECT_EQ(w->parameterArea()->widget(), panel);
    EXPECT_EQ(w->widgetScrollArea->maximumHeight(), panel->sizeHint().height() + 4);

    // Another tool shows other options; the area follows.
    w->filter()->actionOf(9)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->widgetScrollArea->maximumHeight(), panel->sizeHint().height() + 4);
    w->SetWidgetParamUI(nullptr, QString());
    EXPECT_EQ(w->widgetScrollArea->maximumHeight(), 20);
}

TEST_F(Commands, UndoAndRedoFollowTheHistoryAndWaitForTheTransaction)
{
    EXPECT_FALSE(w->btnUndo->isEnabled());
    rename(QStringLiteral("renamed"));
    EXPECT_TRUE(w->btnUndo->isEnabled());
    EXPECT_FALSE(w->btnRedo->isEnabled());

    WorkSpace& ws = w->workSpace();
    ws.BeginTransaction(QStringLiteral("Open"), QString(), BusyCommand);
    w->doUndo();
    EXPECT_TRUE(ws.InTransaction());
    ws.Rollback();
    EXPECT_EQ(layerName(), QStringLiteral("renamed"));

    w->btnUndo->click();
    EXPECT_NE(layerName(), QStringLiteral("renamed"));
    EXPECT_TRUE(w->btnRedo->isEnabled());
    w->btnRedo->click();
    EXPECT_EQ(layerName(), QStringLiteral("renamed"));
}

TEST_F(Commands, BrushSizeKeysStepTheVisibleSizeByFive)
{
    w->filter()->actionOf(1)->trigger();
    QCoreApplication::processEvents();
    auto* pen = w->filter()->MakePropertyUI()->findChild<PowerParam*>(QStringLiteral("toolsPenSize"));
    ASSERT_NE(pen, nullptr);
    ASSERT_TRUE(pen->isVisible());
    const struct
    {
        int start;
        bool up;
        int expected;
    } cases[] = {{23, true, 25}, {23, false, 15}, {98, true, 100}};
    for (const auto& c : cases) {
        pen->spinBox()->setValue(c.start);
        pen->ParamBoxEndEditing();
        c.up ? w->hotBrushInc() : w->hotBrushDec();
        EXPECT_EQ(pen->intValue(), c.expected) << c.start;
    }
    // 3 - 5 is not positive: 0 is asked for and the spin box keeps its least.
    pen->spinBox()->setValue(3);
    w->hotBrushDec();
    EXPECT_EQ(pen->intValue(), pen->spinBox()->minimum());
}

TEST_F(Commands, DoubleClickOnHandFitsOnlyWithADocument)
{
    QWidget* hand = w->toolPalette()->widgetForAction(w->filter()->actionOf(12));
    ASSERT_NE(hand, nullptr);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The window's filter as the palette button's events meet it.
    QObject* filterOf = w.get();
    EXPECT_TRUE(filterOf->eventFilter(hand, &click));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(filterOf->eventFilter(hand, &press));

    PluginUI empty;
    QWidget* emptyHand = empty.toolPalette()->widgetForAction(empty.filter()->actionOf(12));
    EXPECT_FALSE(static_cast<QObject&>(empty).eventFilter(emptyHand, &click));
}

TEST_F(Commands, SecondExpressSwitchChangesNothing)
{
    ASSERT_TRUE(w->isExpress());
    w->btnStrokeLoad->show();
    w->my_btnExpress_clicked();
    EXPECT_TRUE(w->btnStrokeLoad->isVisible());
    w->my_btnAdvanced_clicked();
    EXPECT_FALSE(w->isExpress());
    EXPECT_FALSE(w->filter()->expressMode());
    EXPECT_TRUE(w->btnAdvanced->isChecked());
    EXPECT_EQ(w->btnAdvanced->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(w->btnExpress->palette().color(QPalette::ButtonText), QColor(205, 205, 205));
}

TEST_F(Commands, BusyFilterDisablesThePanelsAndItsEndUnchecksRun)
{
    WorkSpace& ws = w->workSpace();
    TLarkfenActionSet& set = *w->actionSet();
    set.runAction()->setEnabled(true);
    set.runAction()->setChecked(true);

    ws.EmitWorkSpaceBusy(/*push=*/true, BusyFilterLongJob);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->serviceTopPanel->isEnabled());
    EXPECT_FALSE(w->frameRight->isEnabled());
    EXPECT_FALSE(w->toolPalette()->isEnabled());
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuBusyStoppable);
    EXPECT_TRUE(set.stopAction()->isEnabled());
    EXPECT_TRUE(set.runAction()->isChecked());

    ws.EmitWorkSpaceBusy(/*push=*/false, BusyFilterLongJob);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->serviceTopPanel->isEnabled());
    EXPECT_TRUE(w->toolPalette()->isEnabled());
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuNormal);
    EXPECT_FALSE(set.runAction()->isChecked());

    w->setEnableGui(false, /*panelsOnly=*/false);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuBusy);
    w->setEnableGui(true, false);
    EXPECT_TRUE(w->isEnabled());
}

// The brightest grey of the picture.
int brightest(const QImage& picture)
{
    int most = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            most = std::max(most, qGray(picture.pixel(x, y)));
    return most;
}

// Advanced on, in each skin: while the filter works, the mode that is not
// current is drawn as the current one is, in the dimmed ink alone and no
// pixel brighter, where idle it reads light grey.
TEST_F(Commands, WhileTheFilterWorksBothModesAreDrawnDisabled)
{
    for (const char* skin : {"QorvaStyle", "DarkStyle"}) {
        SCOPED_TRACE(skin);
        w.reset();
        Qorva::Style::StyleManager::applyStyle(Qorva::Style::StyleManager::createStyle(QLatin1String(skin)));
        SetUp();
        w->my_btnAdvanced_clicked();
        QCoreApplication::processEvents();
        const QList<QToolButton*> modes{w->btnExpress, w->btnAdvanced};
        QList<QImage> idle;
        for (QToolButton* mode : modes)
            idle << mode->grab().toImage();

        WorkSpace& ws = w->workSpace();
        ws.EmitWorkSpaceBusy(/*push=*/true, BusyFilterLongJob);
        QCoreApplication::processEvents();
        for (int i = 0; i < modes.size(); ++i) {
            const QString name = modes[i]->objectName();
            EXPECT_FALSE(modes[i]->isEnabled()) << name.toStdString();
            const QImage busy = modes[i]->grab().toImage();
            const int ink = qGray(modes[i]->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb());
            // The idle text is brighter than the disabled ink, the ground darker.
            ASSERT_GT(brightest(idle[i]), ink + 40) << name.toStdString();
            EXPECT_LE(brightest(busy), ink + 2) << name.toStdString();
            EXPECT_GE(brightest(busy), ink - 16) << name.toStdString() << ": no text drawn";
        }
        ws.EmitWorkSpaceBusy(/*push=*/false, BusyFilterLongJob);
        QCoreApplication::processEvents();
        for (int i = 0; i < modes.size(); ++i)
            EXPECT_EQ(modes[i]->grab().toImage(), idle[i]) << modes[i]->objectName().toStdString();
    }
    w.reset();
    QApplication::setStyle(QStringLiteral("Fusion"));
}

TEST_F(Commands, StepBackIntoTheFiltersGroupAttachesItAgain)
{
    WorkSpace& ws = w->workSpace();
    const unsigned group = w->filter()->isolationGroupId();
    ASSERT_NE(group, 0u);
    // Two steps, so that the group outlives its end (its last step goes).
    rename(QStringLiteral("inside the filter"));
    rename(QStringLiteral("inside the filter, again"));
    ws.SetFilter(SmartPtr<WorkSpaceFilter>());
    ASSERT_FALSE(ws.Filter());
    rename(QStringLiteral("after the filter"));

    // Going back to a step of the group, as the history list does.
    ASSERT_TRUE(ws.SetUndoPosition(group, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(ws.Filter().get(), static_cast<WorkSpaceFilter*>(w->filter()));
    EXPECT_EQ(layerName(), QStringLiteral("inside the filter"));
}

TEST_F(Commands, ZoomStopsAtTheEndsOfTheLadder)
{
    GPU::FastViewport* viewport = w->imageWindow()->ActiveFastViewport();
    ASSERT_NE(viewport, nullptr);
    viewport->SetImageZoom(16.0, false);
    w->zoomIn();
    EXPECT_DOUBLE_EQ(viewport->ImageZoom(), 16.0);
    viewport->SetImageZoom(0.05, false);
    w->zoomOut();
    EXPECT_DOUBLE_EQ(viewport->ImageZoom(), 0.05);
    viewport->SetImageZoom(1.0, false);
    w->zoomIn();
    EXPECT_DOUBLE_EQ(viewport->ImageZoom(), 1.25);
}

TEST_F(Commands, FitNeverEnlargesAndOneToOneCentres)
{
    GPU::FastViewport* viewport = w->imageWindow()->ActiveFastViewport();
    ASSERT_NE(viewport, nullptr);
    ASSERT_GT(viewport->width(), 300);
    viewport->SetImageZoom(2.0, false);
    w->zoomFitToView();
    EXPECT_DOUBLE_EQ(viewport->ImageZoom(), 1.0);

    // A photograph larger than the view is fitted below 100 %.
    open(w->workSpace(), newDocument(SizeT<int>(3000, 2000), {newRaster(1, SizeT<int>(3000, 2000), 128)}));
    QCoreApplication::processEvents();
    w->zoomFitToView();
    EXPECT_LT(viewport->ImageZoom(), 1.0);
    w->zoomScaleToOne();
    EXPECT_DOUBLE_EQ(viewport->ImageZoom(), 1.0);
    // Within a pixel: the viewport keeps its pixel grid.
    EXPECT_NEAR(viewport->ImagePivot().x, 1500, 1.0);
    EXPECT_NEAR(viewport->ImagePivot().y, 1000, 1.0);

    // Without a document the zoom only goes back to 1.
    PluginUI empty;
    GPU::FastViewport* none = empty.imageWindow()->ActiveFastViewport();
    none->SetImageZoom(2.0, false);
    empty.zoomFitToView();
    EXPECT_DOUBLE_EQ(none->ImageZoom(), 1.0);
}

TEST_F(Commands, StopPressesTheProgressBarAndStrokesFollowTheButton)
{
    auto* bar = new Document::EvalProgressBar(nullptr, w->imageWindow());
    QSignalSpy cancels(bar, &Document::EvalProgressBar::Canceled);
    w->imageWindow()->SetProgressWidget(bar, 0);
    w->actionSet()->stopAction()->trigger();
    EXPECT_EQ(cancels.count(), 1);
    w->imageWindow()->SetProgressWidget(nullptr, 0);
    w->actionSet()->stopAction()->trigger();
    EXPECT_EQ(cancels.count(), 1);

    ASSERT_TRUE(w->btnShowStroke->isChecked());
    w->btnShowStroke->click();
    EXPECT_FALSE(w->filter()->getParamValue(LarkfenUI::ParamStrokeVisible).toBool());
    EXPECT_FALSE(w->btnShowStroke->isChecked());
    emit w->filter()->strokeVisibleChanged(true);
    EXPECT_TRUE(w->btnShowStroke->isChecked());
}

} // namespace
