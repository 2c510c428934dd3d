// The retouching filter's widget half: construction with the tool table's
// actions and options, the palette, the tool switch and the derived tool
// state, retranslation, the context-menu hook, the link to the image window,
// the job creators of the point, patch and line tools, and the image window's
// side of the jobs (progress bar and the tool taken off while a job runs).
#include "retouch/filterui/LarkfenUI.h"

#include "color/planes/ContainerCopy.h"
#include "document/model/DocumentData.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/ViewportLink.h"
#include "document/workspace/MessageSink.h"
#include "document/workspace/WorkSpace.h"
#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/ContextUiEvent.h"
#include "gui/values/QorvaParam.h"
#include "pixels/core/PixelFormat.h"
#include "raster/qt/QImageHelpers.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/ToolCanvas.h"
#include "style/core/StyleHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>

#include <iterator>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

// Palette entry icons in the tool table's order; separators have none.
const char* const kIconPrefixes[] = {":/png/Resources/ns_selection",
                                     ":/png/Resources/ns_shield",
                                     "tools/erase",
                                     ":/png/Resources/ns_bucket",
                                     "tools/magic_wand",
                                     nullptr,
                                     ":/png/Resources/ns_linepen",
                                     ":/png/Resources/ns_locrun",
                                     ":/png/Resources/ns_patch",
                                     nullptr,
                                     ":/png/Resources/spot_stamp",
                                     "tools/clone_stamp",
                                     "tools/healing_stamp",
                                     nullptr,
                                     "tools/hand",
                                     "tools/zoom"};
// Pairs the icons with the tool table by row index. The check covers the count alone, so swapping
// two rows of the table still compiles and gives both tools the wrong icon unless this list is
// changed with it.
static_assert(std::size(kIconPrefixes) == kLarkfenToolTableSize,
              "one icon prefix for each row of the tool table, null for a separator");

// Builds the cursor from the picture's black pixels instead of showing the picture itself. Hot
// spot 15,15 is used in both constructions, so the clicked pixel stays the same whichever cursor
// is returned.
QCursor magicWandCursor()
{
    QCursor cursor = LoadResourceCursor("MagicWand_32x32.png", 15, 15);
    QPixmap image(QStringLiteral(":/cursors/Resources/MagicWand_32x32.png"));
    if (!image.isNull()) {
        // White wherever the image is not black, transparent where it is.
        QBitmap bitmap(image.size());
        // An all-color0 bitmap makes the cursor white wherever the mask is set; the mask alone
        // gives it its shape.
        bitmap.fill(Qt::color0);
        const QBitmap mask = image.createMaskFromColor(Qt::black, Qt::MaskOutColor);
        cursor = QCursor(bitmap, mask, 15, 15);
    }
    return cursor;
}

} // namespace

LarkfenUI::LarkfenUI()
{
    // The option widgets exist before the tool table refers to them.
    MakePropertyUI();
    // Needs m_ui filled, because the option records store the widget pointers as they are at this
    // moment. A record built earlier would keep null pointers.
    buildEntries();
    m_penTool.setData(this);
    connect(&m_lineTool, &LineTool::drawed_off, this, &LarkfenUI::my_LineTool_drawed_off);
    connect(&m_pointTool, &PointTool::pointSelected, this, &LarkfenUI::my_PointSelected);
    connect(&m_patchTool, &PatchTool::pointSelected, this, &LarkfenUI::my_PointSelected);
    // Runs after the entries and connections exist, so the defaults can reach the tools' records
    // as well as the panel.
    OnSetDefaults();
    m_ui.grpNewStyle->setVisible(!m_expressMode);
    const std::vector<sToolPanelEntry>& table = toolEntries();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (table[i].hiddenInExpress) m_entries[i].action->setVisible(!m_expressMode);
}

LarkfenUI::~LarkfenUI()
{
    // Both members are QPointers, which become null when their object is destroyed elsewhere. The
    // second test therefore still holds if deleting the first object also removed the panel.
    if (m_contextEvents) delete m_contextEvents.data();
    if (m_contextPanel) delete m_contextPanel.data();
    // The worker may not run against the tools and widgets that go first.
    StopJobContext();
}

// Joins each row of the engine's tool table with its widget half: action, canvas tool, option
// records and cursor. Entry i belongs to row i, and checkedEntry, retranslateEntries and
// OnToolPaletteTriggered rely on that, so separators get an entry too.
void LarkfenUI::buildEntries()
{
    const std::vector<sToolPanelEntry>& table = toolEntries();
    Ui_Larkfen& ui = m_ui;
    // Sized once before the loop, so the references taken to the entries inside it stay valid.
    m_entries.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const sToolPanelEntry& row = table[i];
        ToolEntry& entry = m_entries[i];
        if (row.isSeparator()) {
            entry.action = new QAction(this);
            entry.action->setSeparator(true);
        } else {
            // The text is left empty here; retranslateEntries fills it, now and after each
            // language change.
            entry.action =
                new QAction(Style::iconByPrefix(QString::fromLatin1(kIconPrefixes[i])), QString(), this);
        }
        // Several rows can share one canvas tool: the brushes use m_penTool, and the patch and
        // spot tools use m_patchTool. What differs between them is set when the entry is chosen. A
        // row with another tool kind keeps a null tool.
        switch (row.tool) {
        case ToolObjectPen:
            entry.tool = &m_penTool;
            break;
        case ToolObjectLine:
            entry.tool = &m_lineTool;
            break;
        case ToolObjectPoint:
            entry.tool = &m_pointTool;
            break;
        case ToolObjectPatch:
            entry.tool = &m_patchTool;
            break;
        case ToolObjectHand:
            entry.tool = &m_handTool;
            break;
        case ToolObjectZoom:
            entry.tool = &m_zoomTool;
            break;
        default:
            break;
        }
        // Each record holds one tool's own value for a widget that tools may share. The pen size
        // is 100 for the clone stamp and 50 for the selection brush, although both show
        // toolsPenSize. Where a last member is given, it is the container to show for a control
        // nested inside it.
        auto& p = entry.params;
        switch (row.toolId) {
        case ToolSelectionBrush:
            p = {{ui.toolsPenSize, 50, 1, 300, 100}, {ui.toolsProtectBlue, false}};
            break;
        case ToolExclusion:
            p = {{ui.toolsPenSize, 50, 1, 300, 100}, {ui.toolsProtectRed, true}};
            break;
        case ToolEraser:
            p = {{ui.toolsPenSize, 50, 1, 300, 100}, {ui.comboEraseMode, 0, 0, 0, 0, ui.toolsEraseMode}};
            break;
        case ToolSelectionBucket:
            entry.cursor = LoadResourceCursor("paint_bucket_32x32.png", 14, 12);
            break;
        case ToolMagicWand:
            entry.cursor = magicWandCursor();
            p = {{ui.toolsWandRange, 10, 0, 100}, {ui.toolsContiguous, true}};
            break;
        case ToolLinearRetouch:
            p = {{ui.toolsProduceLine, true}, {ui.toolsZoneSize, 4, 1, 12}, {ui.toolsSearchSize, 2, 1, 5}};
            break;
        case ToolLocalRun:
            entry.cursor = QCursor(Qt::CrossCursor);
            break;
        case ToolPatch:
            p = {{ui.toolsPatchSize, 16, 1, 100}};
            break;
        case ToolSpotRemover:
            p = {{ui.toolsSpotSize, 30, 7, 100}};
            break;
        case ToolCloneStamp:
            p = {{ui.toolsPenSize, 100, 1, 500, 100},
                 {ui.toolsHardness, 50, 0, 100},
                 {ui.toolsUselast, false},
                 {ui.toolsFlipH, false, 0, 0, 0, ui.widgetFlip},
                 {ui.toolsFlipV, false, 0, 0, 0, ui.widgetFlip}};
            break;
        case ToolVariselBrush:
            p = {{ui.toolsPenSize, 50, 1, 300, 100},
                 {ui.toolsUselast, false},
                 {ui.toolsFlipH, false, 0, 0, 0, ui.widgetFlip},
                 {ui.toolsFlipV, false, 0, 0, 0, ui.widgetFlip}};
            break;
        default:
            break;
        }
        entry.action->setCheckable(true);
        // The tool id travels in the action's data, where actionOf looks it up.
        entry.action->setData(QVariant(int(row.toolId)));
    }
    retranslateEntries();
    // Checking an action from code does not emit triggered, so no tool is switched here.
    // ImageWindowConnected later runs the switch for the checked entry. The table must not be
    // empty.
    m_entries.front().action->setChecked(true);
}

// Texts come from one of two sets of translation contexts: rows with ownTexts use LarkfenTools for
// both name and hint, the others use UndoRedo for the name and DocumentTools for the hint. The
// names in the table are the lookup keys, so changing one loses its translation.
void LarkfenUI::retranslateEntries()
{
    const std::vector<sToolPanelEntry>& table = toolEntries();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const sToolPanelEntry& row = table[i];
        if (row.isSeparator()) continue;
        QAction* action = m_entries[i].action;
        action->setText(QCoreApplication::translate(row.ownTexts ? "LarkfenTools" : "UndoRedo", row.name));
        action->setStatusTip(
            QCoreApplication::translate(row.ownTexts ? "LarkfenTools" : "DocumentTools", row.hint));
    }
}

// Creates the palette at the first call and returns the same one afterwards. The const_cast is
// needed because the override is const, yet the call stores the palette and connects it to this
// object.
QWidget* LarkfenUI::MakeToolPalette() const
{
    auto* self = const_cast<LarkfenUI*>(this);
    if (self->toolPalette) return qobject_cast<QWidget*>(self->toolPalette.data());
    // Has no parent, so its lifetime is up to whoever takes it. The actions belong to this object,
    // while the group below is a child of the palette and goes with it.
    auto* palette = new GUI::ToolPalette("LarkfenToolPalette", nullptr);
    self->toolPalette = palette;
    m_palette = palette;
    auto* group = new QActionGroup(palette);
    // Exclusive, so checking one tool unchecks the previous one and checkedEntry finds a single
    // current tool.
    group->setExclusive(true);
    for (const ToolEntry& entry : m_entries) {
        palette->addAction(entry.action);
        group->addAction(entry.action);
    }
    connect(palette, &GUI::ToolPalette::actionTriggered, self, &LarkfenUI::OnToolPaletteTriggered);
    return palette;
}

QAction* LarkfenUI::actionOf(int toolId) const
{
    // Separators are entries as well; without this test their id would give back a separator's
    // action.
    if (toolId == ToolSeparator) return nullptr;
    for (const ToolEntry& entry : m_entries)
        if (entry.action->data().toInt() == toolId) return entry.action;
    return nullptr;
}

// The index returned is good for both m_entries and the engine's tool table. Callers must test for
// -1 before using it.
int LarkfenUI::checkedEntry() const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].action->isChecked()) return int(i);
    return -1;
}

bool LarkfenUI::isOption(const ToolEntry& entry, const QWidget* widget) const
{
    // A control placed directly in the options group matches by widget. A nested one, such as
    // toolsFlipH inside widgetFlip, needs its container to match, or it would stay hidden with its
    // parent.
    for (const sToolParamValue& p : entry.params)
        if (p.widget == widget || p.shownWidget == widget) return true;
    return false;
}

void LarkfenUI::showOptionsOf(const ToolEntry& entry)
{
    // A tool without options leaves the group as the caller set it; OnToolPaletteTriggered has
    // hidden it just before.
    if (entry.params.empty()) return;
    // The children also include objects that are not widgets, such as a layout, hence the cast.
    for (QObject* child : m_ui.grpToolsOption->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) widget->setVisible(isOption(entry, widget));
    m_ui.grpToolsOption->show();
}

// Makes the action's entry the current tool. The order is: wait for the job, switch the engine,
// load the entry's ranges and values into the shared widgets, prepare the canvas tool and its
// cursor, then hand it to the window. It also works without a window, and ImageWindowConnected
// repeats it once there is one.
void LarkfenUI::OnToolPaletteTriggered(QAction* action)
{
    if (!action) return;
    DataView::ImageWindow* window = ImageWindow();
    // The wait lets the job's own signals through; the engine's switch then
    // finds the worker idle, and its palette signal waits for the end.
    WaitEndProcessing();
    if (!action->isChecked()) {
        {
            // Holds back this object's signals during the engine's switch, so listeners get the
            // one toolPaletteTriggered emitted at the end, when the widgets and the window are up
            // to date.
            const QSignalBlocker quiet(this);
            uncheckTool();
        }
        if (window) window->SetTool(nullptr);
        m_ui.grpToolsOption->hide();
        emit toolPaletteTriggered();
        return;
    }
    std::size_t index = 0;
    while (index < m_entries.size() && m_entries[index].action != action)
        ++index;
    // An action that is not in the palette's table changes nothing.
    if (index == m_entries.size()) return;
    const sToolPanelEntry& row = toolEntries()[index];
    ToolEntry& entry = m_entries[index];
    {
        const QSignalBlocker quiet(this);
        // When the engine refuses the switch, the options and the window's tool stay untouched and
        // no signal is emitted.
        if (!switchTool(row.toolId)) return;
    }
    m_ui.grpToolsOption->hide();
    if (!entry.params.empty()) {
        // Ranges first, so no value is clamped by the previous tool's range.
        for (const sToolParamValue& p : entry.params)
            p.setRange();
        // Blocked widgets do not report these values as user input, which would send them through
        // OnToolValueChanged while the other widgets still show the previous tool. As an example
        // of the ranges, a clone size of 400 fits the stamp's limit of 500 but not the 300 of the
        // other brushes.
        for (const sToolParamValue& p : entry.params) {
            const QSignalBlocker quiet(p.widget);
            p.setValue();
        }
        showOptionsOf(entry);
    }
    if (entry.tool == &m_penTool) {
        // One pen tool serves all brush rows, so both flags are set on each switch; otherwise the
        // clone stamp's settings would remain in the next brush.
        m_penTool.innerCircle = row.jobKind == JobCloneStampStroke;
        m_penTool.MakeCursor();
        m_penTool.sourceMode = row.jobKind == JobVariselStroke || row.jobKind == JobCloneStampStroke;
    }
    // Comes before ToolParamsToUi, because ToolStateUpdate asks the patch tool for its spot mode
    // when it works out the cursor size.
    if (entry.tool == &m_patchTool) m_patchTool.setCursor(row.jobKind == JobSpotRemover, -1);
    ToolParamsToUi();
    if (window) window->SetTool(entry.tool);
    emit toolPaletteTriggered();
}

// Matches the records by widget pointer. Values the current tool has no record for keep the
// defaults of ToolOptionValues, as all of them do when no tool is checked. The erase record holds
// the combo's index, which is turned into the mode stored as that item's user data.
Larkfen::ToolOptionValues LarkfenUI::optionValues() const
{
    // The records of the current tool hold what its widgets show.
    Larkfen::ToolOptionValues v;
    const int current = checkedEntry();
    if (current < 0) return v;
    for (const sToolParamValue& p : m_entries[std::size_t(current)].params) {
        const QWidget* w = p.widget;
        if (w == m_ui.toolsPenSize)
            v.penSize = p.value.toInt();
        else if (w == m_ui.toolsHardness)
            v.hardness = p.value.toInt();
        else if (w == m_ui.toolsProtectRed)
            v.protectRed = p.value.toBool() ? 1 : 0;
        else if (w == m_ui.toolsProtectBlue)
            v.protectBlue = p.value.toBool() ? 1 : 0;
        else if (w == m_ui.comboEraseMode)
            v.eraseMode = m_ui.comboEraseMode->itemData(p.value.toInt(), Qt::UserRole).toInt();
        else if (w == m_ui.toolsUselast)
            v.useLast = p.value.toBool() ? 1 : 0;
        else if (w == m_ui.toolsFlipH)
            v.flipH = p.value.toBool() ? 1 : 0;
        else if (w == m_ui.toolsFlipV)
            v.flipV = p.value.toBool() ? 1 : 0;
        else if (w == m_ui.toolsPenScale)
            v.penScale = p.value.toInt();
    }
    return v;
}

// Carries the current entry's records on to the engine and the canvas tool. It reads the records
// and not the widgets, so they must be up to date before the call.
void LarkfenUI::ToolStateUpdate()
{
    const int current = checkedEntry();
    if (current < 0) return;
    const ToolEntry& entry = m_entries[std::size_t(current)];
    if (entry.tool == &m_penTool) {
        const Larkfen::ToolOptionValues v = optionValues();
        Larkfen::ToolStateUpdate(v);
        m_penTool.setPenSize(v.penSize);
        // A negative hardness means the tool has none, and the pen keeps its last value. The
        // percentage becomes a fraction: 50 gives 0.5.
        if (v.hardness >= 0) {
            m_penTool.hardness = float(v.hardness) / 100.f;
            m_penTool.MakeCursor();
        }
    } else if (entry.tool == &m_pointTool) {
        m_pointTool.setCursor(entry.cursor);
    } else if (entry.tool == &m_patchTool) {
        // The patch option is a radius around the centre pixel, so 16 gives a cursor 33 wide; the
        // spot option is already the full size, so 30 stays 30. Zero means that no record matched
        // the mode, and the cursor is left alone.
        int size = 0;
        for (const sToolParamValue& p : entry.params) {
            if (p.widget == m_ui.toolsSpotSize && m_patchTool.spotMode()) size = p.value.toInt();
            if (p.widget == m_ui.toolsPatchSize && !m_patchTool.spotMode()) size = 2 * p.value.toInt() + 1;
        }
        if (size > 0) {
            m_patchTool.setCursorSize(size);
            m_patchTool.MakeCursor();
        }
    }
}

// Copies the records to the widgets; ToolParamsFromUi goes the other way. The widgets are blocked
// so that writing them does not come back as a change by the user.
void LarkfenUI::ToolParamsToUi()
{
    const int current = checkedEntry();
    if (current >= 0) {
        for (const sToolParamValue& p : m_entries[std::size_t(current)].params) {
            const QSignalBlocker quiet(p.widget);
            p.setValue();
        }
    }
    ToolStateUpdate();
}

void LarkfenUI::ToolParamsFromUi()
{
    const int current = checkedEntry();
    if (current < 0) return;
    for (sToolParamValue& p : m_entries[std::size_t(current)].params)
        p.getValue();
    ToolStateUpdate();
}

void LarkfenUI::OnToolValueChanged()
{
    // sender() is null when this is called directly and not through a signal, and the call then
    // does nothing.
    auto* widget = qobject_cast<QWidget*>(sender());
    const int current = checkedEntry();
    if (!widget || current < 0) return;
    // By name, so that the context panel's copies reach the same records.
    const QString name = widget->objectName();
    for (sToolParamValue& p : m_entries[std::size_t(current)].params) {
        if ((p.widget && p.widget->objectName() == name) ||
            (p.shownWidget && p.shownWidget->objectName() == name)) {
            // Reads from the widget that sent the signal, which may be a copy in the context panel
            // and not the record's own widget.
            p.getValue(widget);
            ToolStateUpdate();
            return;
        }
    }
}

void LarkfenUI::Retranslate()
{
    ThreadFilterUI::Retranslate();
    if (m_progressBar) m_progressBar->retranslateUi();
    // The lines below need the panel's widgets, so without a panel the work ends here.
    if (!m_panel) return;
    m_ui.retranslateUi(m_panel);
    retranslateEntries();
    const char* const items[] = {"erase all lines", "erase only selection area", "erase only exclusion area"};
    // The texts follow the order of the combo's items. The item data is not touched, so the erase
    // mode survives a change of language.
    for (int i = 0; i < 3 && i < m_ui.comboEraseMode->count(); ++i)
        m_ui.comboEraseMode->setItemText(i, QCoreApplication::translate("Larkfen", items[i]));
    // Taken from the label after retranslateUi, so the title is already in the new language.
    m_ui.comboEraseMode->setWindowTitle(m_ui.labelEraseMode->text());
}

// --- Image window ------------------------------------------------------------

DataView::ViewportLink* LarkfenUI::viewport() const
{
    // The window is asked for at each call and not kept, so the result is null as soon as no
    // window is connected.
    DataView::ImageWindow* window = ImageWindow();
    return window ? window->MasterViewport() : nullptr;
}

QWidget* LarkfenUI::viewportWidget() const
{
    ToolCanvas* canvas = canvasOf(viewport());
    return canvas ? canvas->CanvasWidget() : nullptr;
}

void LarkfenUI::ImageWindowConnected(DataView::ImageWindow* window)
{
    // The image window's type is not used as a widget directly, hence the cast. If it is no widget
    // the bar simply has no parent.
    m_progressBar = new EvalProgressBar(&progress(), dynamic_cast<QWidget*>(window));
    connect(m_progressBar, SIGNAL(Canceled()), this, SLOT(CancelEval()));
    if (DataView::ViewportLink* link = viewport()) {
        // A display without levels has nothing to show yet and is not connected.
        if (exclusionDisplay().levelCount() > 0)
            link->Connect(&exclusionDisplay(), PointT<double>(0, 0), 1, 1.0f, 1, nullptr);
        if (selectionDisplay().levelCount() > 0)
            link->Connect(&selectionDisplay(), PointT<double>(0, 0), 2, m_penAlpha, 1, nullptr);
        applyDisplayState(true, true);
    }
    const int current = checkedEntry();
    // Sends the checked tool through the normal switch, so the new window gets the tool, its
    // cursor and its options as if the user had clicked it.
    if (current >= 0) OnToolPaletteTriggered(m_entries[std::size_t(current)].action);
    if (QWidget* widget = viewportWidget()) widget->installEventFilter(this);
}

void LarkfenUI::ImageWindowDisconnecting(DataView::ImageWindow* window)
{
    // Closes the context panel first, keeping its values, while the window and its tool are still
    // in place.
    if (m_contextPanel) AcceptContextUI(true);
    if (QWidget* widget = viewportWidget()) widget->removeEventFilter(this);
    if (DataView::ViewportLink* link = viewport()) {
        // Tested one by one, since a display that had no levels when the window came was not
        // connected then.
        if (link->IsConnected(&exclusionDisplay())) link->Disconnect(&exclusionDisplay());
        if (link->IsConnected(&selectionDisplay())) link->Disconnect(&selectionDisplay());
    }
    // The canvas tools are members of this object, so the window must not keep a pointer to one
    // after the link ends.
    window->SetTool(nullptr);
    // Deleted from the event loop, not at once, so a signal of the bar that is still being handled
    // can finish.
    if (m_progressBar) m_progressBar->deleteLater();
    m_progressBar = nullptr;
}

bool LarkfenUI::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event go on to the canvas; returning true further down consumes it.
    if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
    DataView::ImageWindow* window = ImageWindow();
    const Document::WorkSpace* ws = WorkSpace();
    // No panel opens without an active tool, or while a transaction is open whose job could still
    // be using the options.
    if (!window || !window->Tool() || (ws && ws->InTransaction()) || transactionOpen()) return false;
    const int current = checkedEntry();
    if (current < 0 || m_entries[std::size_t(current)].params.empty()) return false;
    // Opens the panel from the event loop after this handler has returned, so the canvas is not
    // held inside its own event meanwhile.
    QTimer::singleShot(0, this, &LarkfenUI::ExecContextUI);
    return true;
}

// --- Jobs of the point, patch and line tools --------------------------------------

void LarkfenUI::my_PointSelected(QPoint pt, bool pressed)
{
    // Press and release both arrive here. The patch tool uses both: the press takes the preview,
    // the release adds the job. The bucket, wand, local run and spot tools act on the press alone.
    const eJobKind kind = jobKind;
    Larkfen::NodeInfo node;
    node.phase = PhasePoint;
    node.x = pt.x();
    node.y = pt.y();
    if (kind == JobPatchTool) {
        const int c = m_ui.toolsPatchSize->intValue();
        if (pressed) {
            m_stamp = c;
            pushEngineOptions();
            const Document::WorkSpace* ws = WorkSpace();
            if (!ws) return;
            const ActiveLayers& active = ws->GetActiveLayers();
            // With none or several active layers the id is 0, as no single layer can be named.
            const unsigned id = active.layerIds.size() == 1 ? active.layerIds.front() : 0;
            const PixelPlane* layer = ws->RasterLayerPlane(id).get();
            if (!layer) return;
            const int side = 2 * c + 1;
            PixelPlane patch(PixelFormat::qrgbaFormat(), SizeT<int>(side, side));
            // Outside the layer the preview stays transparent.
            const RectT<int> area(pt.x() - c, pt.y() - c, pt.x() + c + 1, pt.y() + c + 1);
            const RectT<int> inside = area & layer->bounds();
            if (!inside.isEmpty()) {
                // Alpha is set for the covered part alone before the colours are copied, which
                // keeps the rest of the square transparent.
                const unsigned char opaque = 255;
                if (DataChannel* alpha = patch.channelReadWrite(ChannelAlpha))
                    alpha->fillRect(RectT<int>(inside.left - area.left, inside.top - area.top,
                                               inside.right - area.left, inside.bottom - area.top),
                                    &opaque);
                ChannelSet channels = layer->channelSet(-1);
                copy(patch, *layer, channels, inside,
                     PointT<int>(inside.left - area.left, inside.top - area.top));
            }
            m_patchTool.setPixmap(&patch);
            return;
        }
        // The release ends the preview, then adds a job whose node holds the release point and
        // carries the press point as its data.
        m_patchTool.setPixmap(nullptr);
        const PointT<int>& from = m_patchTool.pressPoint();
        node.data = QVariant(QPoint(from.x, from.y));
        m_stamp = c;
        pushEngineOptions();
        AddPoint(node);
        return;
    }
    if (!pressed) return;
    unsigned char v = 0;
    const PointT<int> at(pt.x(), pt.y());
    // A point outside the stroke map keeps v at 0, so the map is never read beyond its bounds.
    if (strokeMap.bounds().contains(at.x, at.y)) v = strokeMap.getElementT<unsigned char>(at);
    // The bucket has nothing to fill on a pixel already selected, while the local run needs a
    // selected pixel to start from.
    if ((kind == JobSelectionBucket && v == StrokeSelected) || (kind == JobLocalRun && v != StrokeSelected))
        return;
    switch (kind) {
    case JobSelectionBucket:
        break;
    case JobMagicWand:
        // Four numbers in fixed order: range, contiguous, subtract, expansion. Range 10 with
        // contiguous checked, subtract off and expansion 0 gives "10;1;0;0".
        node.data = QStringLiteral("%1;%2;%3;%4")
                        .arg(m_ui.toolsWandRange->intValue())
                        .arg(m_ui.toolsContiguous->isChecked() ? 1 : 0)
                        .arg(m_ui.toolsSubtract->isChecked() ? 1 : 0)
                        .arg(m_ui.toolsExpansion->intValue());
        break;
    case JobLocalRun:
        // The local run uses the values shown.
        OnFilterValueChanged();
        break;
    case JobSpotRemover:
        // The size is stored and pushed before AddPoint below, so the new job starts with it.
        m_spot = m_ui.toolsSpotSize->intValue();
        pushEngineOptions();
        break;
    default:
        return;
    }
    AddPoint(node);
}

// Turns a finished line into one job. Fewer than two vertices make no line and are ignored.
// Options and polyline are set before AddPoint, and the node carries just the last vertex as its
// position.
void LarkfenUI::my_LineTool_drawed_off()
{
    const std::vector<PointT<int>>& vertices = m_lineTool.vertices();
    if (jobKind != JobLinearRetouch || vertices.size() < 2) return;
    m_line.gradient = m_ui.toolsProduceLine->isChecked();
    m_line.zone = m_ui.toolsZoneSize->intValue();
    m_line.radius = m_ui.toolsSearchSize->intValue();
    pushEngineOptions();
    // The job gets a copy taken now: the tool keeps drawing new lines.
    setPolyline(vertices);
    Larkfen::NodeInfo node;
    node.phase = PhasePoint;
    node.x = vertices.back().x;
    node.y = vertices.back().y;
    AddPoint(node);
}

// --- Jobs on the image window ------------------------------------------------------

void LarkfenUI::SignalFromWorkThread(int tag, const void* userData)
{
    // Brush jobs and the others are shown differently: a brush turns the stroke display on, the
    // others put the progress bar in the window. Either way the signal then goes on to the
    // engine's own handler.
    const auto code = static_cast<eSignalCode>(tag);
    const eJobKind kind = jobKind;
    const bool brush = isBrushKind(kind);
    DataView::ImageWindow* window = ImageWindow();
    if (brush) {
        // A stroke shows the marks it makes.
        if (!m_strokeVisibleUi && (code == SignalBegin || code == SignalRedraw)) {
            // Set before the controls are updated and the signal is sent, so the later redraws of
            // the same stroke skip this block.
            m_strokeVisibleUi = true;
            OptionParamsToUi();
            emit strokeVisibleChanged(true);
        }
    } else if (window && m_progressBar) {
        if (code == SignalBegin) {
            m_progressBar->setButtonRole(isShortKind(kind) ? EvalProgressBar::RoleNone
                                                           : EvalProgressBar::RoleCancel);
            window->SetProgressWidget(m_progressBar, 500);
        } else if (code == SignalCommit || code == SignalRollback) {
            // Commit and rollback both end a job, so the bar is taken off in either case.
            window->SetProgressWidget(nullptr, 0);
        }
    }
    Larkfen::SignalFromWorkThread(tag, userData);
}

// --- Clone source -------------------------------------------------------------------

void LarkfenUI::applyCloneAnchors()
{
    // Unchanged anchors return before the wait, so repeated calls with the same pick do not hold
    // up the GUI thread.
    if (sourceAnchor.x == clonePick.source.x && sourceAnchor.y == clonePick.source.y &&
        destinationAnchor.x == clonePick.anchor.x && destinationAnchor.y == clonePick.anchor.y)
        return;
    // The running stroke keeps the anchors it started with.
    WaitEndProcessing();
    sourceAnchor = clonePick.source;
    destinationAnchor = clonePick.anchor;
}

void LarkfenUI::setRestoreMode(bool on)
{
    // The pick's flag changes at once, but the engine's flag waits for the running job, which must
    // not switch its source halfway.
    clonePick.restoreMode = on;
    WaitEndProcessing();
    restore = on;
}

QString LarkfenUI::restoreImageProblem() const
{
    const Document::WorkSpace* ws = WorkSpace();
    const DocumentData* doc = ws ? ws->CurrentDocument().get() : nullptr;
    // Checked in the order size, colour mode, bit depth, and the first mismatch gives the text. A
    // missing document counts as invalid restore data.
    const PixelPlane& plane = originalPlane();
    if (!doc || plane.width() != doc->size().width || plane.height() != doc->size().height)
        return QCoreApplication::translate("Brushes", "Restore data not defined or not valid.");
    if (plane.channelSet(-1).colorSpace() != doc->channelSet().colorSpace())
        return QCoreApplication::translate("Brushes", "Restore data have different color mode.");
    if (plane.colorChannelType() != int(doc->channelType()))
        return QCoreApplication::translate("Brushes", "Restore data have different bit depth.");
    return QString();
}

void LarkfenUI::showCritical(const QString& text)
{
    // The class info entry FilterName is the translation key of the title, so renaming it also
    // loses the translated title.
    const QString title = QCoreApplication::translate(
        "LarkfenTools", Detail::classInfoValue(this, "FilterName").toUtf8().constData());
    const Document::WorkSpace* ws = WorkSpace();
    if (Document::MessageSink* sink = ws ? ws->GetMessageSink() : nullptr)
        sink->Critical(title, text);
    else
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

void LarkfenUI::OnConnectWorkSpace()
{
    // Coordinates picked in the previous workspace mean nothing in the new one, so the source has
    // to be picked again. The restore mode is kept.
    clonePick.sourceDefined = false;
    clonePick.anchorSet = false;
    Larkfen::OnConnectWorkSpace();
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
