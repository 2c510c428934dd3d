// The main window's commands on the open document and its view: zoom, undo
// and redo, waiting for the workspace, Run and Stop, strokes, the express
// and advanced modes, the busy state, attaching the filter and its panel,
// the brush-size keys, the palette's buttons and the about box.
#include "app/mainwindow/PluginUI.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/OptionsUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "gui/controls/ImageScale.h"
#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/ColumnScrollArea.h"
#include "gui/kit/RollupBar.h"
#include "gui/values/QorvaParam.h"
#include "pixels/identity/AppVars.h"
#include "retouch/filter/LarkfenToolTable.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

using namespace Qorva;
using Qorva::Document::Filters::LarkfenUI;

// --- Zoom -------------------------------------------------------------------

void PluginUI::zoomIn()
{
    GPU::FastViewport* viewport = m_imageWindow->ActiveFastViewport();
    if (!viewport) return;
    viewport->SetImageZoom(ImageScale(viewport->ImageZoom()).ZoomIn().factor, /*testZoomRange=*/true);
}

void PluginUI::zoomOut()
{
    GPU::FastViewport* viewport = m_imageWindow->ActiveFastViewport();
    if (!viewport) return;
    viewport->SetImageZoom(ImageScale(viewport->ImageZoom()).ZoomOut().factor, /*testZoomRange=*/true);
}

void PluginUI::zoomFitToView()
{
    GPU::FastViewport* viewport = m_imageWindow->ActiveFastViewport();
    if (!viewport) return;
    viewport->SetImageZoom(1.0, /*testZoomRange=*/true);
    const SizeT<int> size = viewport->BaseImageSize();
    // Fitting only ever shrinks: an image that fits stays at 100 %.
    if (size.width > 0 && size.height > 0 && m_imageWindow->ImageLargerViewport())
        viewport->Fit2Viewport(/*testZoomRange=*/false);
}

void PluginUI::zoomScaleToOne()
{
    GPU::FastViewport* viewport = m_imageWindow->ActiveFastViewport();
    if (!viewport) return;
    viewport->SetImageZoom(1.0, /*testZoomRange=*/true);
    const SizeT<int> size = viewport->BaseImageSize();
    if (size.width > 0 && size.height > 0)
        viewport->SetImagePivot(GPU::IPoint(size.width / 2, size.height / 2), /*testPivotChange=*/true);
}

bool PluginUI::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonDblClick || !m_workspace.CurrentDocument().get())
        return GUI::QorvaMainWindow::eventFilter(watched, e);
    auto* button = qobject_cast<QWidget*>(watched);
    if (!button || button->actions().isEmpty()) return false;
    const int tool = button->actions().first()->data().toInt();
    if (tool == Document::Filters::ToolHand) {
        QTimer::singleShot(0, this, &PluginUI::zoomFitToView);
        return true;
    }
    if (tool == Document::Filters::ToolZoom) {
        QTimer::singleShot(0, this, &PluginUI::zoomScaleToOne);
        return true;
    }
    return false;
}

// --- Undo and redo ----------------------------------------------------------

void PluginUI::doUndo()
{
    if (m_workspace.InTransaction()) return;
    m_workspace.Undo();
}

void PluginUI::doRedo()
{
    if (m_workspace.InTransaction()) return;
    m_workspace.Redo();
}

void PluginUI::checkUndoRedo()
{
    btnUndo->setEnabled(m_workspace.CanUndo());
    btnRedo->setEnabled(m_workspace.CanRedo());
}

void PluginUI::checkAndWaitTransaction(bool)
{
    const auto waitWhile = [](const auto& busy) {
        if (!busy()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        while (busy()) {
            QThread::msleep(50);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        QApplication::restoreOverrideCursor();
    };
    waitWhile([this] { return m_workspace.InTransaction(); });
    QThread::msleep(10);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    waitWhile([this] { return m_workspace.BusyMode() != Document::BusyIdle; });
}

// --- Run and Stop -----------------------------------------------------------

void PluginUI::run()
{
    m_actionSet->runAction()->setChecked(true);
    filter()->OnCalcResult();
}

void PluginUI::OnStopActionTriggered(bool)
{
    if (auto* bar = qobject_cast<Document::EvalProgressBar*>(m_imageWindow->ProgressWidget()))
        bar->buttonClick();
}

void PluginUI::showStroke(bool show)
{
    filter()->setParamValue(LarkfenUI::ParamStrokeVisible, show);
    const bool visible = filter()->getParamValue(LarkfenUI::ParamStrokeVisible).toBool();
    if (btnShowStroke->isChecked() != visible) {
        const bool blocked = btnShowStroke->blockSignals(true);
        btnShowStroke->setChecked(visible);
        btnShowStroke->blockSignals(blocked);
    }
}

// --- Express mode -----------------------------------------------------------

void PluginUI::SetExpressMode(bool express)
{
    if (m_expressApplied && express == m_express) return;
    m_expressApplied = true;
    m_express = express;

    // The chosen mode reads white, the other light grey; disabled, both are
    // dimmed, so that while the panels are disabled the two look as greyed
    // as the other commands of the top bar (the skin's own disabled colour
    // is the white of the bar's texts).
    const QColor grey(205, 205, 205);
    const QColor dimmed(120, 120, 120);
    const auto textColour = [&dimmed](QToolButton* button, const QColor& colour) {
        QPalette palette = button->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::ButtonText, colour);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed);
        button->setPalette(palette);
    };
    textColour(btnExpress, express ? QColor(Qt::white) : grey);
    textColour(btnAdvanced, express ? grey : QColor(Qt::white));
    btnExpress->setChecked(express);
    btnAdvanced->setChecked(!express);

    btnStrokeLoad->setVisible(!express);
    btnStrokeSave->setVisible(!express);
    filter()->setParamValue(LarkfenUI::ParamExpress, express);
}

void PluginUI::my_btnExpress_clicked()
{
    SetExpressMode(true);
}

void PluginUI::my_btnAdvanced_clicked()
{
    SetExpressMode(false);
}

// --- Preferences --------------------------------------------------------------

void PluginUI::showOption()
{
    const QString lockKey = QStringLiteral("Topbar/LockPanel");
    const bool wasLocked = MainWindowSupport::settings().value(lockKey, true).toBool();
    OptionsUI dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Left alone when equal: setting the opacity redraws the marks.
    const float stored = MainWindowSupport::settings().value(QStringLiteral("Tools/PenAlpha"), 0.6).toFloat();
    if (filter()->getParamValue(LarkfenUI::ParamPenAlpha).toFloat() != stored)
        filter()->setParamValue(LarkfenUI::ParamPenAlpha, QVariant(double(stored)));

    const bool locked = MainWindowSupport::settings().value(lockKey, true).toBool();
    if (locked != wasLocked) topRollup->setEnableRollup(!locked);
}

// --- Busy state ---------------------------------------------------------------

void PluginUI::setEnableGui(bool enable, bool panelsOnly)
{
    if (panelsOnly) {
        serviceTopPanel->setEnabled(enable);
        frameRight->setEnabled(enable);
        m_toolPalette->setEnabled(enable && m_workspace.Filter() == m_filter);
    } else {
        setEnabled(enable);
    }
    m_actionSet->setMenuState(enable       ? TLarkfenActionSet::MenuNormal
                              : panelsOnly ? TLarkfenActionSet::MenuBusyStoppable
                                           : TLarkfenActionSet::MenuBusy);
    // Escape does what the progress bar's button does, and only while there
    // is something to stop: at other times the key stays with the tools on
    // the view and the window's controls.
    const bool stoppable = m_actionSet->menuState() == TLarkfenActionSet::MenuBusyStoppable;
    m_actionSet->stopAction()->setShortcut(stoppable ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

void PluginUI::OnWorkSpaceBusyChanged()
{
    const int mode = m_workspace.BusyMode();
    const bool bit8 = (mode & 8) != 0;
    if (bit8 != m_busyBit) {
        m_busyBit = bit8;
        setEnableGui(!bit8, /*panelsOnly=*/true);
    }
    QAction* runAction = m_actionSet->runAction();
    if (!(mode & (4 | 8)) && runAction->isChecked()) {
        runAction->setChecked(false);
        raise();
        activateWindow();
    }
}

// --- Filter attachment ----------------------------------------------------------

void PluginUI::SetTabFilter(const SmartPtr<Document::WorkSpaceFilter>& tabFilter, bool waitTransaction)
{
    if (!tabFilter || m_workspace.Filter() == tabFilter) return;
    SetWidgetParamUI(tabFilter->MakePropertyUI(), tabFilter->Name());
    if (waitTransaction) checkAndWaitTransaction(false);
    if (m_workspace.CurrentDocument().get()) m_workspace.SetFilter(tabFilter);
}

void PluginUI::initSetTabTool()
{
    SetTabFilter(m_filter, false);
}

void PluginUI::showEvent(QShowEvent* e)
{
    GUI::QorvaMainWindow::showEvent(e);
    if (m_shownOnce) return;
    m_shownOnce = true;
    QTimer::singleShot(0, this, &PluginUI::initSetTabTool);
}

namespace {

// The undo group names the class that opened it; the window's filter is a
// class derived from that one, so its whole chain of classes is compared.
bool isFilterGroup(const QString& groupName, const QObject* filter)
{
    if (groupName.isEmpty()) return false;
    for (const QMetaObject* meta = filter->metaObject(); meta; meta = meta->superClass())
        if (groupName == QLatin1String(meta->className())) return true;
    return false;
}

} // namespace

void PluginUI::OnWorkSpaceChanges(int changes)
{
    if (m_changesGuard ||
        !(changes & (Document::WSC_WholeDocument | Document::WSC_History | Document::WSC_ActiveUndoGroup)))
        return;
    if ((changes & Document::WSC_ActiveUndoGroup) && !m_workspace.IsSwitching()) {
        const Document::UndoRedoTree& history = m_workspace.UndoTree();
        const Document::UndoRedo* group = history.ActiveGroup(history.activeState());
        if (group && isFilterGroup(group->name, m_filter.get())) {
            m_changesGuard = true;
            SetTabFilter(m_filter, false);
            m_changesGuard = false;
        }
    }
    checkUndoRedo();
}

// --- Parameter panel ------------------------------------------------------------

void PluginUI::SetWidgetParamUI(QWidget* panel, const QString&)
{
    if (m_paramArea->widget() && m_paramArea->widget() != panel) {
        QWidget* old = m_paramArea->takeWidget();
        // The form's own contents stay the window's; a filter's panel goes
        // back to the filter, which hands it out again.
        if (old == frameParams) {
            old->setParent(this);
            old->hide();
        }
    }
    if (panel && m_paramArea->widget() != panel) {
        m_paramArea->setWidget(panel);
        panel->show();
    }
    limitParameterArea(panel);
}

void PluginUI::limitParameterArea(QWidget* panel)
{
    // Measured at the width without the bar, which the area takes away
    // wherever the panel fits at that width.
    widgetScrollArea->setMaximumHeight(
        MainWindowSupport::parameterAreaHeight(panel, m_paramArea->barlessWidth()));
}

void PluginUI::OnPanelResize()
{
    limitParameterArea(m_filter->MakePropertyUI());
}

// --- Brush size ---------------------------------------------------------------

void PluginUI::hotBrushInc()
{
    updateBrushSize(5);
}

void PluginUI::hotBrushDec()
{
    updateBrushSize(-5);
}

void PluginUI::updateBrushSize(int delta)
{
    QWidget* panel = m_filter->MakePropertyUI();
    if (!panel) return;
    const auto usable = [](QWidget* widget) { return widget && widget->isVisible() && widget->isEnabled(); };
    if (auto* pen = panel->findChild<PowerParam*>(QStringLiteral("toolsPenSize")); usable(pen)) {
        pen->spinBox()->setValue(MainWindowSupport::steppedBrushSize(pen->intValue(), delta));
        pen->ParamBoxEndEditing();
        return;
    }
    for (const char* name : {"toolsPatchSize", "toolsSpotSize"}) {
        auto* param = panel->findChild<QorvaParam*>(QLatin1String(name));
        if (!usable(param)) continue;
        param->spinBox()->setValue(MainWindowSupport::steppedBrushSize(param->intValue(), delta));
        param->ParamBoxEndEditing();
        return;
    }
}

// --- Tool palette and about box ---------------------------------------------

void PluginUI::updatePaletteStyle(GUI::ToolPalette* palette)
{
    if (!palette) return;
    for (QToolButton* button : palette->findChildren<QToolButton*>())
        button->setMinimumSize(25, 25);
}

void PluginUI::OnShowAboutTriggered(bool)
{
    const QString product = AppVars::companyName() + QLatin1Char(' ') + AppVars::applicationName();
    QMessageBox::about(
        this, product,
        QStringLiteral("<b>%1</b><br>%2")
            .arg(product, QCoreApplication::translate("PluginUI", "Version %1 (build %2)")
                              .arg(AppVars::applicationVersion(), AppVars::applicationBuildRev())));
}
