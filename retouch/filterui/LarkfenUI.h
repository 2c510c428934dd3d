// The retouching filter with its widgets: the engine object of
// retouch/filter extended by the tool palette with its actions and cursors,
// the five canvas tools, the parameter panel with the shared tool-option
// widgets, the settings, the context panel at the mouse, the evaluation
// progress bar and the link to the image window. The main window creates
// this class; the workspace hosts it as the filter.
#pragma once

#include "DataView/ImageWindow/MoveTool.h"
#include "DataView/ImageWindow/ZoomTool.h"
#include "retouch/filter/Larkfen.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenForm.h"
#include "retouch/filterui/LineTool.h"
#include "retouch/filterui/PatchTool.h"
#include "retouch/filterui/PenTool.h"
#include "retouch/filterui/PointTool.h"
#include "retouch/filterui/ToolParamValue.h"

#include <QCursor>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;

namespace Qorva {
namespace GUI {
class ContextUiEvent;
}
namespace Document {
namespace Filters {

// GUI thread only, like the engine's GUI side.
class LarkfenUI : public Larkfen
{
    Q_OBJECT

public:
    // Value selectors of setParamValue and getParamValue.
    enum eParams
    {
        ParamExpress = 1,       // bool
        ParamStrokeVisible = 3, // bool
        ParamPenAlpha = 4       // opacity of the selection display
    };
    // 1: the panel's own Run and OK/Cancel row is shown and connected;
    // 2: the main window drives the filter and shows the display options.
    enum eModeControl
    {
        ModeHost = 1,
        ModeStandalone = 2
    };

    // One palette entry: the engine's row with its widget half.
    struct ToolEntry
    {
        DataView::AbstractTool* tool = nullptr;
        QAction* action = nullptr;
        std::vector<sToolParamValue> params;
        QCursor cursor;
    };

    // The clone source the pen tool picks, in layer coordinates.
    struct ClonePick
    {
        PointT<int> source{0, 0};
        bool sourceDefined = false;
        PointT<int> anchor{0, 0};
        bool anchorSet = false;
        bool restoreMode = false;
    };

    LarkfenUI();
    ~LarkfenUI() override;

    // --- Main window's names --------------------------------------------
    QWidget* MakePropertyUI() const override;
    QWidget* MakeToolPalette() const override;
    // The tools' options are grouped under the tools' untranslated names.
    void SaveParameters(ISettings& settings) const override;
    void RestoreParameters(ISettings& settings) override;
    static QString settingsGroupOf(const sToolPanelEntry& row);
    bool setParamValue(int selector, const QVariant& value);
    QVariant getParamValue(int selector) const;
    void setModeControl(int mode);
    int modeControl() const { return m_modeControl; }
    void setModeExpress(bool express);
    bool expressMode() const { return m_expressMode; }
    bool strokeVisible() const { return m_strokeVisibleUi; }
    float penAlpha() const { return m_penAlpha; }
    bool coarseningValue() const { return coarsening; }
    // The engines' options as the panel last set them; every job takes
    // them over when it starts.
    const OptCore& coreOptions() const { return m_core; }
    const OptLine& lineOptions() const { return m_line; }
    int spotOption() const { return m_spot; }
    int stampOption() const { return m_stamp; }

    void OnConnectWorkSpace() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Tools -------------------------------------------------------------
    const std::vector<ToolEntry>& entries() const { return m_entries; }
    // The action of a tool id; null for an unknown id.
    QAction* actionOf(int toolId) const;
    // Index of the first entry whose action is checked; -1 when none is.
    int checkedEntry() const;
    void ToolStateUpdate();
    void ToolParamsToUi();
    void ToolParamsFromUi();
    void FilterParamsToUi();
    void OptionParamsToUi();
    // The context panel, built when needed; null without an image window, a
    // current tool or options.
    QWidget* MakeContextUI() const;
    QWidget* contextPanel() const { return m_contextPanel; }
    EvalProgressBar* progressBar() const { return m_progressBar; }
    Ui_Larkfen& form() const { return m_ui; }

    PenTool& penTool() { return m_penTool; }
    LineTool& lineTool() { return m_lineTool; }
    PointTool& pointTool() { return m_pointTool; }
    PatchTool& patchTool() { return m_patchTool; }
    DataView::MoveTool& handTool() { return m_handTool; }
    DataView::ZoomTool& zoomTool() { return m_zoomTool; }

    // --- What the pen tool needs ----------------------------------------------
    ClonePick clonePick;
    // Hands the picked source and anchor to the clone engine, after the
    // running job, which must not see them change.
    void applyCloneAnchors();
    void setRestoreMode(bool on);
    // Empty when the restore image fits the document, else why not.
    QString restoreImageProblem() const;
    // The critical box of the brushes, titled with the filter's name, through
    // the workspace's message sink (a box on the GUI thread without one).
    void showCritical(const QString& text);

public slots:
    void Retranslate() override;
    void OnFilterValueChanged();
    void OnToolValueChanged();
    void OnOptionValueChanged();
    void OnSetDefaults();
    void OnToolPaletteTriggered(QAction* action);
    void my_LineTool_drawed_off();
    void my_PointSelected(QPoint pt, bool pressed);
    void ExecContextUI();
    void ResetContextUI();
    void AcceptContextUI(bool ok);

protected:
    void SignalFromWorkThread(int tag, const void* userData) override;
    void ImageWindowConnected(DataView::ImageWindow* window) override;
    void ImageWindowDisconnecting(DataView::ImageWindow* window) override;

private:
    void buildEntries();
    void retranslateEntries();
    Larkfen::ToolOptionValues optionValues() const;
    bool isOption(const ToolEntry& entry, const QWidget* widget) const;
    void showOptionsOf(const ToolEntry& entry);
    void applyDisplayState(bool visibility, bool opacity);
    void connectHostMode(bool on);
    DataView::ViewportLink* viewport() const;
    QWidget* viewportWidget() const;
    void pushEngineOptions();

    int m_modeControl = ModeHost;
    bool m_expressMode = false;
    bool m_strokeVisibleUi = true;
    float m_penAlpha = 0.6f;
    OptCore m_core{3, 5, 100, false};
    OptLine m_line{true, 4, 2};
    int m_spot = 30;
    int m_stamp = 16;

    PenTool m_penTool;
    LineTool m_lineTool;
    PointTool m_pointTool;
    PatchTool m_patchTool;
    // The image window's own view tools, as the palette's hand and zoom.
    DataView::MoveTool m_handTool;
    DataView::ZoomTool m_zoomTool;
    std::vector<ToolEntry> m_entries;

    // Built once, by the constructor; const accessors hand them out.
    mutable QWidget* m_panel = nullptr;
    mutable Ui_Larkfen m_ui;
    mutable QPointer<QWidget> m_palette;
    QPointer<EvalProgressBar> m_progressBar;

    // The context panel and its bookkeeping.
    mutable QPointer<QWidget> m_contextPanel;
    mutable std::vector<QWidget*> m_sourceWidgets;
    mutable std::vector<QWidget*> m_copies;
    mutable std::vector<QVariant> m_savedValues;
    mutable QPointer<GUI::ContextUiEvent> m_contextEvents;
    mutable QWidget* m_resetButton = nullptr;
    mutable std::vector<QMetaObject::Connection> m_contextConnections;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
