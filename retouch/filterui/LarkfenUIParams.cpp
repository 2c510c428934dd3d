// The retouching filter's parameter panel: building it, the two-way binding
// of the area-fill parameters and the display options, the control and
// express modes, the value interface of the main window, and saving and
// restoring the parameters and every tool's options.
#include "retouch/filterui/LarkfenUI.h"

#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/ViewportLink.h"
#include "gui/controls/PowerParam.h"
#include "gui/values/QorvaParam.h"
#include "pixels/identity/AppVars.h"
#include "pixels/settings/ISettings.h"
#include "style/core/StyleHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

const char* const kStyleSheet =
    "QGroupBox { font-weight: bold; border-color: #999; border-width: 1px; border-radius: 5px; "
    "border-style: solid; margin-top: 9px; padding-top: 3px;}QGroupBox::title { color: %1; "
    "subcontrol-origin: border; subcontrol-position: top left; top: -8px; left: 8px; background-color: "
    "none; margin-left: 0px; margin-right: 0px;}QGroupBox * { font-weight: normal; }";

// The widget's own signals are blocked for the length of the write and get their earlier state
// back on return. Callers use it when members go into widgets, so the change slots do not run.
template <class W, class F> void quietly(W* widget, F&& write)
{
    const QSignalBlocker quiet(widget);
    write(widget);
}

} // namespace

// Builds the panel on the first call and returns the same one afterwards. m_ui is usable only from
// then on, which is what the m_panel tests in the other methods stand for.
QWidget* LarkfenUI::MakePropertyUI() const
{
    if (m_panel) return m_panel;
    auto* self = const_cast<LarkfenUI*>(this);
    Ui_Larkfen& ui = m_ui;
    m_panel = new QWidget;
    ui.setupUi(m_panel);
    self->propertyPanel = m_panel;
    m_panel->setStyleSheet(
        QString::fromLatin1(kStyleSheet)
            .arg(AppVars::usingQorvaStyle ? QStringLiteral("black") : QStringLiteral("#33D")));
    ui.ns_PatchSize->setRange(1, 16, 0.0, 0.0);
    ui.ns_NumPoints->setRange(1, 50, 0.0, 0.0);
    ui.ns_SRegion->setRange(16, 250, 0.0, 0.0);
    connect(ui.chkCoarsening, &QCheckBox::toggled, self, &LarkfenUI::OnFilterValueChanged);
    connect(ui.ns_levinten, &QCheckBox::toggled, self, &LarkfenUI::OnFilterValueChanged);
    for (QorvaParam* param : {ui.ns_PatchSize, ui.ns_NumPoints, ui.ns_SRegion})
        connect(param, QOverload<int>::of(&QorvaParam::valueChanged), self, &LarkfenUI::OnFilterValueChanged);

    // Row and stored number differ here: rows 0, 1 and 2 hold 0, 2 and 1. Code that takes
    // currentIndex must not treat it as the item data.
    ui.comboEraseMode->clear();
    ui.comboEraseMode->addItem(QIcon(), QCoreApplication::translate("Larkfen", "erase all lines"), 0);
    ui.comboEraseMode->addItem(QIcon(), QCoreApplication::translate("Larkfen", "erase only selection area"),
                               2);
    ui.comboEraseMode->addItem(QIcon(), QCoreApplication::translate("Larkfen", "erase only exclusion area"),
                               1);
    // The title does not show on an embedded combo; MakeContextUI takes it as the label beside its
    // copy.
    ui.comboEraseMode->setWindowTitle(ui.labelEraseMode->text());

    // The three widgets that belong to no tool keep these values.
    ui.toolsPenScale->hide();
    ui.toolsSubtract->setChecked(false);
    ui.toolsExpansion->setRange(0, 20, 0.0, 0.0);
    ui.toolsExpansion->setIntValue(1);

    // The tool signals are connected after the combo is filled and the widgets are preset, so none
    // of that setup calls OnToolValueChanged.
    connect(ui.comboEraseMode, QOverload<int>::of(&QComboBox::currentIndexChanged), self,
            &LarkfenUI::OnToolValueChanged);
    connect(ui.toolsPenSize, &PowerParam::valueChanged, self, &LarkfenUI::OnToolValueChanged);
    for (QorvaParam* param : {ui.toolsHardness, ui.toolsPenScale, ui.toolsWandRange, ui.toolsExpansion,
                              ui.toolsZoneSize, ui.toolsSearchSize, ui.toolsPatchSize, ui.toolsSpotSize})
        connect(param, QOverload<int>::of(&QorvaParam::valueChanged), self, &LarkfenUI::OnToolValueChanged);
    for (QCheckBox* box : {ui.toolsUselast, ui.toolsFlipH, ui.toolsFlipV, ui.toolsProtectRed,
                           ui.toolsProtectBlue, ui.toolsContiguous, ui.toolsSubtract, ui.toolsProduceLine})
        connect(box, &QCheckBox::toggled, self, &LarkfenUI::OnToolValueChanged);
    // This button resets the filter values as well as the checked tool; its copy in the context
    // panel goes to ResetContextUI, which resets the tool alone.
    connect(ui.btnDefaults, &QPushButton::clicked, self, &LarkfenUI::OnSetDefaults);

    // Both display widgets are set before they are connected. OnOptionValueChanged reads the two
    // together, so a signal from the check box would overwrite m_penAlpha with whatever the slider
    // held at that point.
    ui.btnShowStroke->setChecked(m_strokeVisibleUi);
    ui.toolsPenAlpha->setRange(0, 100, 0.0, 1.0);
    ui.toolsPenAlpha->setRepeatTime(500);
    ui.toolsPenAlpha->setDoubleValue(m_penAlpha);
    connect(ui.btnShowStroke, &QCheckBox::toggled, self, &LarkfenUI::OnOptionValueChanged);
    connect(ui.toolsPenAlpha, QOverload<int>::of(&QorvaParam::valueChanged), self,
            &LarkfenUI::OnOptionValueChanged);

    ui.btnRun->setIconSize(QSize(24, 24));
    Style::setQorvaShape(ui.btnRun, "None");
    Style::setQorvaIcon(ui.btnRun, "tools/run");

    ui.widgetInnerCtrl->setVisible(m_modeControl == ModeHost);
    if (m_modeControl == ModeHost) self->connectHostMode(true);
    return m_panel;
}

// UniqueConnection lets the host mode be switched on twice without one click running OnCalcResult
// twice. Both callers make sure the panel exists, since m_ui is used here without a check.
void LarkfenUI::connectHostMode(bool on)
{
    if (on) {
        connect(m_ui.btnRun, &QToolButton::clicked, this, &LarkfenUI::OnCalcResult, Qt::UniqueConnection);
        connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &LarkfenUI::OnCalcResultAndExit,
                Qt::UniqueConnection);
        connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &LarkfenUI::OnExitCanceled,
                Qt::UniqueConnection);
    } else {
        disconnect(m_ui.btnRun, &QToolButton::clicked, this, &LarkfenUI::OnCalcResult);
        disconnect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &LarkfenUI::OnCalcResultAndExit);
        disconnect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &LarkfenUI::OnExitCanceled);
    }
}

void LarkfenUI::pushEngineOptions()
{
    setEngineOptions(m_core, m_line, m_spot, m_stamp);
}

// The blocking matters for the values still to come. If the defaults 3 and 5 were being shown and
// the patch size signalled first, OnFilterValueChanged would read the old number of points, say
// 20, from its widget and store it over the 5.
void LarkfenUI::FilterParamsToUi()
{
    if (!m_panel) return;
    quietly(m_ui.chkCoarsening, [this](QCheckBox* w) { w->setChecked(coarsening); });
    quietly(m_ui.ns_PatchSize, [this](QorvaParam* w) { w->setIntValue(m_core.PatchSize); });
    quietly(m_ui.ns_NumPoints, [this](QorvaParam* w) { w->setIntValue(m_core.NumPoints); });
    quietly(m_ui.ns_SRegion, [this](QorvaParam* w) { w->setIntValue(m_core.SRegion); });
    quietly(m_ui.ns_levinten, [this](QCheckBox* w) { w->setChecked(m_core.levinten); });
}

void LarkfenUI::OnFilterValueChanged()
{
    if (!m_panel) return;
    coarsening = m_ui.chkCoarsening->isChecked();
    m_core.PatchSize = m_ui.ns_PatchSize->intValue();
    m_core.NumPoints = m_ui.ns_NumPoints->intValue();
    m_core.SRegion = m_ui.ns_SRegion->intValue();
    m_core.levinten = m_ui.ns_levinten->isChecked();
    pushEngineOptions();
}

// Each flag selects what is sent. The exclusion display gets the visibility only, the selection
// display also the opacity, and a display that is not connected to the viewport is skipped.
// Without a viewport the members just keep their values.
void LarkfenUI::applyDisplayState(bool visibility, bool opacity)
{
    DataView::ViewportLink* link = viewport();
    if (!link) return;
    if (visibility && link->IsConnected(&exclusionDisplay()))
        link->SetVisible(&exclusionDisplay(), m_strokeVisibleUi, true);
    if (link->IsConnected(&selectionDisplay())) {
        if (visibility) link->SetVisible(&selectionDisplay(), m_strokeVisibleUi, true);
        if (opacity) link->SetOpacity(&selectionDisplay(), m_penAlpha, true);
    }
}

void LarkfenUI::OptionParamsToUi()
{
    if (m_panel) {
        quietly(m_ui.btnShowStroke, [this](QCheckBox* w) { w->setChecked(m_strokeVisibleUi); });
        quietly(m_ui.toolsPenAlpha, [this](QorvaParam* w) { w->setDoubleValue(m_penAlpha); });
    }
    // The blocked writes above do not reach OnOptionValueChanged, so the displays are updated
    // here, with or without a panel.
    applyDisplayState(true, true);
}

// Reads both values but sends only the one whose widget signalled. A direct call has no sender and
// returns at once.
void LarkfenUI::OnOptionValueChanged()
{
    QObject* from = sender();
    if (!qobject_cast<QWidget*>(from) || !m_panel) return;
    m_strokeVisibleUi = m_ui.btnShowStroke->isChecked();
    m_penAlpha = float(m_ui.toolsPenAlpha->doubleValue());
    if (from == m_ui.btnShowStroke) applyDisplayState(true, false);
    if (from == m_ui.toolsPenAlpha) applyDisplayState(false, true);
}

// Does nothing without a panel. Stroke visibility keeps its state, the pen opacity is reset in
// host mode only, and of the tools just the checked one gets its defaults.
void LarkfenUI::OnSetDefaults()
{
    if (!m_panel) return;
    coarsening = true;
    // RestoreParameters names the same numbers as its fallbacks; change both together.
    m_core = OptCore{3, 5, 100, false};
    FilterParamsToUi();
    pushEngineOptions();
    if (m_modeControl == ModeHost) m_penAlpha = 0.6f;
    OptionParamsToUi();
    const int current = checkedEntry();
    if (current >= 0)
        for (sToolParamValue& p : m_entries[std::size_t(current)].params)
            p.value = p.defaultValue;
    ToolParamsToUi();
}

void LarkfenUI::setModeControl(int mode)
{
    if (mode == m_modeControl) return;
    m_modeControl = mode;
    if (!m_panel) return;
    m_ui.widgetInnerCtrl->setVisible(mode == ModeHost);
    connectHostMode(mode == ModeHost);
}

// m_entries runs parallel to toolEntries(), so one index serves both. Entries without the
// hiddenInExpress mark are left as they are. If the checked tool has just been hidden, the first
// entry takes over.
void LarkfenUI::setModeExpress(bool express)
{
    m_expressMode = express;
    if (m_panel) m_ui.grpNewStyle->setVisible(!express);
    const std::vector<sToolPanelEntry>& table = toolEntries();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (table[i].hiddenInExpress) m_entries[i].action->setVisible(!express);
    const int current = checkedEntry();
    if (current >= 0 && !m_entries[std::size_t(current)].action->isVisible()) {
        QAction* first = m_entries.front().action;
        first->setChecked(true);
        // setChecked does not emit QAction::triggered, so the handler is called by hand.
        OnToolPaletteTriggered(first);
        return;
    }
    emit toolPaletteTriggered();
}

// The type must match exactly: an int 1 for a bool is refused with false, and so is an integer
// opacity. Float is taken beside double, so the float that getParamValue returns can be set again.
bool LarkfenUI::setParamValue(int selector, const QVariant& value)
{
    const int type = value.userType();
    switch (selector) {
    case ParamExpress:
        if (type != QMetaType::Bool) return false;
        setModeExpress(value.toBool());
        return true;
    case ParamStrokeVisible:
        if (type != QMetaType::Bool) return false;
        m_strokeVisibleUi = value.toBool();
        OptionParamsToUi();
        return true;
    case ParamPenAlpha:
        if (type != QMetaType::Double && type != QMetaType::Float) return false;
        m_penAlpha = value.toFloat();
        OptionParamsToUi();
        return true;
    default:
        return false;
    }
}

QVariant LarkfenUI::getParamValue(int selector) const
{
    switch (selector) {
    case ParamExpress:
        return QVariant(m_expressMode);
    case ParamStrokeVisible:
        return QVariant(m_strokeVisibleUi);
    case ParamPenAlpha:
        return QVariant(m_penAlpha);
    default:
        return QVariant();
    }
}

// --- Settings ------------------------------------------------------------------------

QString LarkfenUI::settingsGroupOf(const sToolPanelEntry& row)
{
    // The untranslated name: the same in every language, and what the
    // English texts always wrote.
    return row.isSeparator() || !row.name ? QString() : QString::fromUtf8(row.name);
}

// Writes the members and the tools' records, not the widgets, so a widget change must have reached
// p.value before it can be saved. Stroke visibility and the express mode are not written.
void LarkfenUI::SaveParameters(ISettings& s) const
{
    s.beginGroup(QStringLiteral("Filter"));
    s.remove(QString());
    s.setValue(QStringLiteral("Coarsening"), bool(coarsening));
    s.setValue(QStringLiteral("PatchSize"), m_core.PatchSize);
    s.setValue(QStringLiteral("NumPoints"), m_core.NumPoints);
    s.setValue(QStringLiteral("SRegion"), m_core.SRegion);
    s.setValue(QStringLiteral("levinten"), m_core.levinten);
    s.endGroup();

    s.beginGroup(QStringLiteral("Tools"));
    // Earlier translated groups go with the rest: the stable names replace them.
    s.remove(QString());
    s.setValue(QStringLiteral("PenAlpha"), QVariant(m_penAlpha));
    const std::vector<sToolPanelEntry>& table = toolEntries();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ToolEntry& entry = m_entries[i];
        // A separator has no name and nothing to save.
        const QString name = settingsGroupOf(table[i]);
        if (name.isEmpty()) continue;
        s.beginGroup(name);
        if (entry.action->isChecked()) s.setValue(QStringLiteral("isCurrent"), true);
        // The widget's object name is the key, so renaming a widget in the form loses its saved
        // values.
        for (const sToolParamValue& p : entry.params)
            s.setValue(p.widget->objectName(), p.value);
        s.endGroup();
    }
    s.endGroup();
}

// The base class and the defaults go first, then the saved values replace them. FilterParamsToUi
// writes quietly, so the engine needs its own pushEngineOptions call.
void LarkfenUI::RestoreParameters(ISettings& s)
{
    ThreadFilterUI::RestoreParameters(s);
    OnSetDefaults();
    s.beginGroup(QStringLiteral("Filter"));
    coarsening = s.value(QStringLiteral("Coarsening"), true).toBool();
    m_core.PatchSize = s.value(QStringLiteral("PatchSize"), 3).toInt();
    m_core.NumPoints = s.value(QStringLiteral("NumPoints"), 5).toInt();
    m_core.SRegion = s.value(QStringLiteral("SRegion"), 100).toInt();
    m_core.levinten = s.value(QStringLiteral("levinten"), false).toBool();
    s.endGroup();
    FilterParamsToUi();
    pushEngineOptions();

    s.beginGroup(QStringLiteral("Tools"));
    const float alpha = s.value(QStringLiteral("PenAlpha"), QVariant(m_penAlpha)).toFloat();
    // The slider goes down to 0, but a restored opacity is held between 0.2 and 1: a saved 0.05
    // becomes 0.2 and a saved 1.5 becomes 1. Text that is no number reads as 0 and also ends at
    // 0.2.
    m_penAlpha = std::max(0.2f, std::min(1.0f, alpha));
    if (m_panel) quietly(m_ui.toolsPenAlpha, [this](QorvaParam* w) { w->setDoubleValue(m_penAlpha); });
    QAction* current = nullptr;
    const std::vector<sToolPanelEntry>& table = toolEntries();
    // Has to be read while Tools is the open group; inside a tool's group it would list that
    // group's children instead.
    const QStringList groups = s.childGroups();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ToolEntry& entry = m_entries[i];
        QString name = settingsGroupOf(table[i]);
        if (name.isEmpty()) continue;
        // Settings written before the groups had stable names hold the tool
        // under its name in the language of that run; the next save moves it.
        const QString translated = entry.action->text();
        // The translated group is used only if the stable one is absent, so the stable one wins
        // when both exist.
        if (!groups.contains(name) && !translated.isEmpty() && groups.contains(translated)) name = translated;
        s.beginGroup(name);
        const bool isCurrent = s.value(QStringLiteral("isCurrent"), false).toBool();
        // Also unchecks tools without the mark. Should several groups carry it, the last one in
        // table order becomes current.
        entry.action->setChecked(isCurrent);
        if (isCurrent) current = entry.action;
        for (sToolParamValue& p : entry.params) {
            // Settings files give text back; the record keeps its own type, and
            // what does not convert reads as that type's zero.
            const QVariant v = s.value(p.widget->objectName(), p.defaultValue);
            // A saved "12" gives 12 and "abc" gives 0 for a number, while a missing key gives the
            // default.
            p.value =
                p.defaultValue.userType() == QMetaType::Bool ? QVariant(v.toBool()) : QVariant(v.toInt());
        }
        s.endGroup();
    }
    s.endGroup();
    // With no marked tool the first entry is chosen, so m_entries must not be empty.
    if (!current) current = m_entries.front().action;
    current->setChecked(true);
    // Called after the loop, when the records of the tools hold their restored values.
    OnToolPaletteTriggered(current);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
