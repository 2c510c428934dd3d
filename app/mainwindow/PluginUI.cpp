// The main window's construction, language switch, event handling and
// destruction.
#include "app/mainwindow/PluginUI.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "app/core/QorvaApplication.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/progressObject.h"
#include "app/mainwindow/HotKeys.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/MessageBoxSink.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/print/PrintMgr.h"
#include "formats/manager/FileFormatManager.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/ColumnScrollArea.h"
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/FlowLayout.h"
#include "pixels/identity/AppVars.h"
#include "pixels/settings/Settings.h"
#include "publish/menu/PublishMenu.h"
#include "retouch/filter/LarkfenToolTable.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/StyleManager.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTimer>

#include <functional>

using namespace Qorva;
using Qorva::Document::Filters::LarkfenUI;

namespace {

// The palette action of a tool: the first whose data is the tool id.
QAction* paletteAction(const GUI::ToolPalette* palette, int toolId)
{
    if (!palette) return nullptr;
    // An action without data converts to 0, so only a nonzero id tells a tool apart from the
    // palette's other actions.
    for (QAction* action : palette->actions())
        if (action->data().toInt() == toolId) return action;
    return nullptr;
}

// Changes one role in all colour groups, active, inactive and disabled. The palette is copied and
// set back because a widget hands out its own only as a constant reference, and setPalette is what
// makes the change take effect.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, role, colour);
    widget->setPalette(palette);
}

} // namespace

// The order of the steps matters. The action set comes first because the menu bar and the button
// bindings use it, the palette comes before the hot keys that look up its actions, and the workers
// come before setLang, which retranslates the progress bar.
PluginUI::PluginUI(QWidget* parent) : GUI::QorvaMainWindow(parent, Qt::WindowFlags())
{
    m_actionSet = new TLarkfenActionSet(this);

    // Both factories are set before setupUi, so that the form can call them while it builds its
    // widgets. They also record the views in m_imageWindow and m_navigator, and the constructor
    // uses m_navigator without a test further down.
    createImageWindow = [this](QWidget* holder) {
        m_imageWindow = new DataView::ImageWindowWidget(holder);
        return m_imageWindow;
    };
    createNavigator = [this](QWidget* holder) {
        m_navigator = new DataView::NavigatorWidget(holder);
        return m_navigator;
    };
    setupUi(this);
    setCentralWidget(centralWidget_);
    // This platform has no global menu bar: the set's bar goes into the window.
    setMenuBar(m_actionSet->menuBar());
    setAcceptDrops(true);
    GUI::fixWindowIcon(this);
    GUI::fixWindowFlags(this);

    QSettings& settings = MainWindowSupport::settings();
    // Gives the filter access to the same store through the interface its parameter functions
    // take; it holds a pointer to settings and no store of its own.
    Settings adapter(&settings);
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    // With no geometry stored, as on a first start, the window keeps the size the form gave it.
    if (!geometry.isEmpty()) restoreGeometry(geometry);

    buildTopBar();
    buildParameterArea();
    m_workspace.SetGenerateThumbnail(false);
    m_navigator->setVisibleCaption(true);
    applyColours();
    buildShareMenu();
    buildFilterAndPalette();
    // Needs the filter that buildFilterAndPalette has just created. It also runs before
    // connectWorkspace, which therefore reads the stroke visibility itself instead of waiting for
    // a signal.
    filter()->RestoreParameters(adapter);
    // The window gets to see the events of these two tool buttons before the buttons do. A tool
    // that is not in the palette, or has no widget there, is passed over.
    for (int toolId : {Document::Filters::ToolHand, Document::Filters::ToolZoom})
        if (QAction* action = paletteAction(m_toolPalette, toolId))
            if (QWidget* button = m_toolPalette->widgetForAction(action)) button->installEventFilter(this);
    buildModeButtons();
    // The stored mode is applied before the two buttons are connected; without a stored value the
    // window starts in express mode.
    SetExpressMode(settings.value(QStringLiteral("isExpress"), true).toBool());
    connect(btnExpress, &QToolButton::clicked, this, &PluginUI::my_btnExpress_clicked);
    connect(btnAdvanced, &QToolButton::clicked, this, &PluginUI::my_btnAdvanced_clicked);
    setButtonIcons();
    bindActions();

    // The state of a window without an image: opening and batch work are available, while sharing,
    // saving, printing, running and the stroke files are not.
    btnShare->setEnabled(false);
    btnBatch->setEnabled(true);
    m_actionSet->fileLoadAction()->setEnabled(true);
    m_actionSet->fileSaveAction()->setEnabled(false);
    m_actionSet->printAction()->setEnabled(false);
    m_actionSet->runAction()->setEnabled(false);
    btnOK->hide();
    btnStrokeLoad->setEnabled(false);
    btnStrokeSave->setEnabled(false);
    connect(btnUndo, &QToolButton::clicked, this, &PluginUI::doUndo);
    connect(btnRedo, &QToolButton::clicked, this, &PluginUI::doRedo);

    fillHotKeys();
    bindCommandKeys();
    buildWorkers();
    connectWorkspace();

    checkUndoRedo();
    // The window opens with the view hidden and the start area in its place.
    mainView->hide();
    mainStart->setFrameStyle(QFrame::Box | QFrame::Plain);

    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance())) {
        // The signal tells only of later changes, so the language already in use is applied by
        // hand. This stands last because setLang touches the tool palette, the hint panel and the
        // progress bar.
        setLang(app->currentLanguage());
        connect(app, &QorvaApplication::languageChanged, this, &PluginUI::setLang);
    }
}

// Takes things down in a fixed order: the threads stop, the settings are saved while the filter
// still exists, the window's hot keys leave the shared list, the workspace lets go of the views,
// and only then does the filter go.
PluginUI::~PluginUI()
{
    for (QThread* thread : {static_cast<QThread*>(m_loadThread), static_cast<QThread*>(m_saveThread)}) {
        if (!thread || !thread->isRunning()) continue;
        // Both threads are cancelled through the one progress object. The wait blocks until run()
        // has returned, so no worker is still using the window's members when they are destroyed.
        m_progress->setCanceled();
        thread->wait();
    }

    // The settings are written only under the program's own application object; under another one
    // the stored values stay as they are.
    if (qobject_cast<QorvaApplication*>(QCoreApplication::instance())) {
        QSettings& settings = MainWindowSupport::settings();
        settings.setValue(QStringLiteral("geometry"), saveGeometry());
        settings.setValue(QStringLiteral("isExpress"), m_express);
        settings.setValue(QStringLiteral("Topbar/isExpanded"), topRollup->isExpanded());
        Settings adapter(&settings);
        m_filter->SaveParameters(adapter);
    }

    // Removes exactly the records that fillHotKeys added. They point to this window's buttons and
    // actions and would dangle in the list after it.
    hotKeyList.erase(m_hotKeysBegin, std::next(m_hotKeysBegin, std::ptrdiff_t(m_hotKeyCount)));

    // The workspace is given null for the filter, the sink and both views while all of them still
    // exist. The sink is a member and the views are child widgets, so they are destroyed only
    // after this body has run.
    m_workspace.SetFilter(SmartPtr<Document::WorkSpaceFilter>());
    m_workspace.SetMessageSink(nullptr);
    m_workspace.SetNavigator(nullptr);
    m_workspace.SetImageWindow(nullptr);
    if (GPU::FastViewport* viewport = m_navigator->NavigatorFastViewport()) viewport->DisconnectAll();
    if (GPU::FastViewport* viewport = m_imageWindow->MasterFastViewport()) viewport->DisconnectAll();

    // The filter's panel belongs to whoever shows it; one never shown goes
    // here, after the filter whose tools still point into it.
    QPointer<QWidget> panel = m_filter->MakePropertyUI();
    // If the filter's destruction takes the panel with it, the QPointer turns null and the panel
    // is not deleted twice. A panel that has a parent is left for that parent to delete.
    m_filter.reset();
    if (panel && !panel->parent()) delete panel.data();
    // The form's own contents of the parameter area, taken out for the panel.
    if (!frameParams->parent()) delete frameParams;
}

// The cast is unchecked. It holds because buildFilterAndPalette puts a LarkfenUI into m_filter;
// anything else stored there would make it invalid. Before that call and after the reset in the
// destructor there is no filter to return.
LarkfenUI* PluginUI::filter() const
{
    return static_cast<LarkfenUI*>(m_filter.get());
}

void PluginUI::buildTopBar()
{
    Style::setQorvaShape(serviceTopPanel, "TopBar");
    addWidget(GUI::DockAreaTop, topRollup);
    QSettings& settings = MainWindowSupport::settings();
    const bool locked = settings.value(QStringLiteral("Topbar/LockPanel"), true).toBool();
    // A locked bar is expanded whatever was stored: with LockPanel true and isExpanded false the
    // result is true. Otherwise a bar rolled up earlier would stay shut, since rolling is disabled
    // below while the lock is on.
    const bool expanded = locked || settings.value(QStringLiteral("Topbar/isExpanded"), true).toBool();
    const QPixmap background(
        Style::StyleManager::realName(QStringLiteral("topbar/rollupbar_background.png")));
    topRollup->setArea(Qt::TopToolBarArea);
    topRollup->setBackgrounds(background, background);
    topRollup->setOuterControl(btnTopbarMini, btnTopbarMaxi);
    topRollup->setContentsWidget(serviceTopPanel);
    topRollup->setEnableRollup(!locked);
    topRollup->setExpanded(expanded);
}

void PluginUI::buildParameterArea()
{
    // The panel's rows stack where the column is narrow: the area decides
    // its bar from the column's whole width, or the bar's own width would
    // stack a row and the stacked row keep the bar.
    m_paramArea = new GUI::ColumnScrollArea(widgetScrollArea);
    widgetScrollArea->layout()->addWidget(m_paramArea);
    m_paramArea->setFrameShape(QFrame::NoFrame);
    m_paramArea->setWidget(frameParams);
    // The panel never needs scrolling by itself: the Tab key goes to its
    // controls, which the area brings into view.
    m_paramArea->setFocusPolicy(Qt::NoFocus);

    // Where the parameter area and the hint panel share a vertical layout, stretch 100 against 1
    // gives nearly all the spare height to the parameters, about 100 parts of 101.
    QSizePolicy holder(QSizePolicy::Preferred, QSizePolicy::Preferred);
    holder.setVerticalStretch(100);
    widgetScrollArea->setSizePolicy(holder);
    QSizePolicy area(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    area.setVerticalStretch(100);
    m_paramArea->setSizePolicy(area);
    // Starts from the panel's present policy, so that only the vertical stretch changes and the
    // form's other choices stay.
    QSizePolicy hints = PLtextInfo->sizePolicy();
    hints.setVerticalStretch(1);
    PLtextInfo->setSizePolicy(hints);
}

// Must run after buildParameterArea, whose scroll area it styles, and before the first showHint,
// which reads the panel's colours back from its palette.
void PluginUI::applyColours()
{
    const QColor grey(136, 136, 136);
    // The hint panel teaches the program: it takes the skin's hint colours,
    // which every skin keeps readable, where white on the frame's grey is not.
    setColour(PLtextInfo, QPalette::Base, Style::Skin::getColor(Style::Skin::HintBackground, grey));
    setColour(PLtextInfo, QPalette::Text, Style::Skin::getColor(Style::Skin::HintText, Qt::white));
    setColour(mainStart, QPalette::Window, grey);
    // A plain box frame is drawn in the WindowText colour, so this is also the colour of the start
    // area's border.
    setColour(mainStart, QPalette::WindowText, Qt::white);
    // Without this a plain child widget does not paint its Window colour and the parent shows
    // through.
    mainStart->setAutoFillBackground(true);
    for (QFrame* line : {line_2, lineHistory, lineMiddle_1, lineMiddle_2})
        setColour(line, QPalette::WindowText, QColor(112, 112, 112));
    for (QToolButton* button : {btnExpress, btnAdvanced}) {
        Style::setQorvaShape(button, "None");
        // The colour follows the check state at the moment of this call: white for the checked
        // button, light grey for the other.
        setColour(button, QPalette::ButtonText,
                  button->isChecked() ? QColor(Qt::white) : QColor(Qt::lightGray));
    }
    Style::setQorvaShape(m_paramArea->verticalScrollBar(), "ScrollMini");
    Style::setQorvaShape(PLtextInfo->verticalScrollBar(), "ScrollMini");
}

void PluginUI::buildFilterAndPalette()
{
    auto* larkfen = new LarkfenUI;
    // The mode is set before the palette, and later the panel, are made from the filter.
    larkfen->setModeControl(LarkfenUI::ModeStandalone);
    // From here on m_filter holds the filter; the local pointer only spares the casts in the lines
    // below.
    m_filter = larkfen;

    m_toolPalette = qobject_cast<GUI::ToolPalette*>(larkfen->MakeToolPalette());
    m_toolPalette->setMovable(false);
    updatePaletteStyle(m_toolPalette);
    insertToolPalette(GUI::DockAreaLeft, m_toolPalette, -1, -1);
}

void PluginUI::buildModeButtons()
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(btnExpress);
    group->addButton(btnAdvanced);
    // A widget should sit in one layout only, so both buttons leave the form's layout before they
    // enter the new one, which then takes the first place in the old.
    leftTopBtnLayout->removeWidget(btnExpress);
    leftTopBtnLayout->removeWidget(btnAdvanced);
    auto* flow = new GUI::FlowLayout(0, 1, 1);
    flow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flow->addWidget(btnExpress);
    flow->addWidget(btnAdvanced);
    leftTopBtnLayout->insertLayout(0, flow);
}

void PluginUI::setButtonIcons()
{
    // The first entry is a full Qt resource path, marked by its leading colon; the others are
    // names relative to the style's own images. A new button with an icon needs only a row here.
    const std::pair<QToolButton*, const char*> icons[] = {{btnLink, ":/png/Resources/click_me"},
                                                          {btnFileLoad, "topbar/open"},
                                                          {btnFileSave, "topbar/save"},
                                                          {btnPrint, "topbar/print"},
                                                          {btnShare, "topbar/share"},
                                                          {btnStrokeLoad, "topbar/load_outlines"},
                                                          {btnStrokeSave, "topbar/save_outlines"},
                                                          {btnShowStroke, "topbar/strokes"},
                                                          {btnUndo, "topbar/undo"},
                                                          {btnRedo, "topbar/redo"},
                                                          {btnBatch, "topbar/batch"},
                                                          {btnRun, "topbar/run"},
                                                          {btnOK, "topbar/ok"},
                                                          {btnHelp, "topbar/help"},
                                                          {btnInfo, "topbar/info"},
                                                          {btnOption, "topbar/settings"}};
    for (const auto& icon : icons)
        Style::setStyleIcon(icon.first, icon.second, "None");
}

// Ties the toolbar buttons to the shared actions in two ways: becomeDefaultFor is used where the
// button stands for the action itself, and the wrapper's connect where a slot of this window does
// the work. Slots given through SLOT are matched by name at run time, so renaming one brings no
// compile error.
void PluginUI::bindActions()
{
    TLarkfenActionSet& set = *m_actionSet;
    set.productWebPageAction()->becomeDefaultFor(btnLink);
    connect(set.showAboutAction(), &QAction::triggered, this, &PluginUI::OnShowAboutTriggered);
    connect(set.stopAction(), &QAction::triggered, this, &PluginUI::OnStopActionTriggered);
    // In no menu: its key, given while a job can be stopped, works from the window.
    addAction(set.stopAction());
    set.fileLoadAction()->connect(btnFileLoad, this, SLOT(my_btnFileLoad_clicked()));
    set.fileSaveAction()->connect(btnFileSave, this, SLOT(my_btnFileSave_clicked()));
    set.printAction()->connect(btnPrint, this, SLOT(my_btnPrint_clicked()));
    // The cast reaches the wrapper's own three-argument connect in place of QObject's. It is
    // unchecked, so the run action must really be a TActionWrapper.
    static_cast<TActionWrapper*>(set.runAction())->connect(btnRun, this, SLOT(run()));
    set.showAboutAction()->becomeDefaultFor(btnInfo);
    set.showHelpAction()->becomeDefaultFor(btnHelp);
    set.showOptionsAction()->connect(btnOption, this, SLOT(showOption()));
    connect(btnStrokeLoad, &QToolButton::clicked, this, &PluginUI::my_btnStrokeLoad_clicked);
    connect(btnStrokeSave, &QToolButton::clicked, this, &PluginUI::my_btnStrokeSave_clicked);
    connect(btnBatch, &QToolButton::clicked, this, &PluginUI::showBatch);
}

// Appends the window's records to the shared hotKeyList and remembers where they begin and how
// many they are, which is all the destructor has to find them by. Nothing else may be put between
// them.
void PluginUI::fillHotKeys()
{
    const TLarkfenActionSet& set = *m_actionSet;
    const std::size_t before = hotKeyList.size();
    hotKeyList.emplace_back(btnHelp, "Help", set.showHelpAction());
    hotKeyList.emplace_back(btnInfo, "About", set.showAboutAction());
    hotKeyList.emplace_back(btnRun, "Run", set.runAction());
    hotKeyList.emplace_back(btnFileLoad, "Open Image", set.fileLoadAction());
    hotKeyList.emplace_back(btnFileSave, "Save Image", set.fileSaveAction());
    hotKeyList.emplace_back(btnPrint, "Print Image", set.printAction());

    const auto windowKeys = [this](QObject* object, const char* name, QList<QKeySequence> keys,
                                   const char* member) {
        s_actionDef record;
        record.object = object;
        record.name = name;
        record.keys = keys;
        // The current and the default keys start out equal, and are kept apart so that one can
        // change without losing the other.
        record.defaultKeys = keys;
        // Without a member the record names no receiver. Undo and Redo use this, as their buttons
        // are already connected in the constructor.
        if (member) {
            record.receiver = this;
            record.member = member;
        }
        hotKeyList.push_back(record);
    };
    // Lists each key bare and with Ctrl: the input "+", "=" gives +, Ctrl++, = and Ctrl+=. On many
    // keyboards = is the + key without Shift, so zooming in works either way.
    const auto plusCtrl = [](std::initializer_list<const char*> keys) {
        QList<QKeySequence> list;
        for (const char* key : keys) {
            list << QKeySequence(QLatin1String(key));
            list << QKeySequence(QLatin1String("Ctrl+") + QLatin1String(key));
        }
        return list;
    };
    windowKeys(nullptr, "Zoom In", plusCtrl({"+", "="}), SLOT(zoomIn()));
    windowKeys(nullptr, "Zoom Out", plusCtrl({"-", "_"}), SLOT(zoomOut()));
    windowKeys(btnUndo, "Undo", {QKeySequence(Qt::CTRL + Qt::Key_Z)}, nullptr);
    windowKeys(btnRedo, "Redo", {QKeySequence(Qt::CTRL + Qt::Key_Y)}, nullptr);

    const struct
    {
        const char* name;
        int tool;
        Qt::Key key;
    } tools[] = {{"Selection", 1, Qt::Key_B},   {"Eraser", 3, Qt::Key_E},   {"LocalRun", 7, Qt::Key_L},
                 {"CloneStamp", 10, Qt::Key_S}, {"Varisel", 11, Qt::Key_H}, {"Zoom", 13, Qt::Key_Z},
                 {"SpotRemove", 9, Qt::Key_O}};
    for (const auto& tool : tools) {
        QAction* action = paletteAction(m_toolPalette, tool.tool);
        // A tool that the palette does not offer gets neither a shortcut nor a record.
        if (!action) continue;
        action->setShortcut(QKeySequence(tool.key));
        hotKeyList.emplace_back(action, tool.name, action);
    }

    windowKeys(nullptr, "Brush Size Decrement", {QKeySequence(Qt::Key_BracketLeft)}, SLOT(hotBrushDec()));
    windowKeys(nullptr, "Brush Size Increment", {QKeySequence(Qt::Key_BracketRight)}, SLOT(hotBrushInc()));

    // Counted from the list, not written as a constant, because tools may be skipped: 6 buttons, 4
    // window keys, 7 tools and 2 brush keys make 19, and one absent tool makes 18.
    m_hotKeyCount = hotKeyList.size() - before;
    // Taken after the last append by stepping back from the end, so that it points to this
    // window's first record even when the list held others before.
    m_hotKeysBegin = std::prev(hotKeyList.end(), std::ptrdiff_t(m_hotKeyCount));
    initApplicationHotkeys(this);
}

void PluginUI::bindCommandKeys()
{
    // Outside the hot-key list, whose records are the window's fixed table;
    // none of these keys is one of its keys.
    const auto windowKey = [this](const QKeySequence& key, const std::function<void()>& command) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, command);
        // Having the window as parent only settles who deletes the action; its shortcut works
        // because the action is also added to a widget.
        addAction(action);
    };
    const struct
    {
        QAbstractButton* button;
        QKeySequence key;
    } clicked[] = {{btnBatch, QKeySequence(Qt::CTRL + Qt::Key_B)},
                   {btnExpress, QKeySequence(Qt::CTRL + Qt::Key_1)},
                   {btnAdvanced, QKeySequence(Qt::CTRL + Qt::Key_2)},
                   {btnShowStroke, QKeySequence(Qt::CTRL + Qt::Key_H)},
                   {btnStrokeLoad, QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_O)},
                   {btnStrokeSave, QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S)}};
    for (const auto& entry : clicked) {
        // A click does nothing on a disabled or hidden button, as the mouse would.
        QAbstractButton* button = entry.button;
        // The pointer is captured by value, as the table it comes from is gone when this function
        // returns, long before a key is pressed.
        windowKey(entry.key, [button] {
            // click() itself ignores a disabled button but not a hidden one, hence the test. A
            // button inside a hidden parent counts as hidden too.
            if (button->isVisible()) button->click();
        });
        // Remembered so that showCommandKeys can write the key into the button's tip.
        m_commandKeys.emplace_back(button, entry.key);
    }
    const QKeySequence share(Qt::CTRL + Qt::SHIFT + Qt::Key_P);
    windowKey(share, [this] {
        // Tested when the key is pressed, not when it is bound, so the key does nothing while
        // there is no menu.
        if (m_publishMenu) m_publishMenu->popupByKeyboard();
    });
    m_commandKeys.emplace_back(btnShare, share);
    // The Preferences entry of the File menu carries its own key.
    m_commandKeys.emplace_back(btnOption, m_actionSet->preferencesMenuItem()->shortcut());

    // Alt reaches the menu bar through the platform; F10 is the other key
    // this desktop's programs give it.
    windowKey(QKeySequence(Qt::Key_F10), [this] {
        QMenuBar* bar = m_actionSet->menuBar();
        // Opens the first menu that is visible and enabled; when there is none, the key has no
        // effect.
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
    });
}

// Writes each command's key into its button's tip. It may run any number of times: an earlier
// suffix is cut off first, so "Batch (Ctrl+B)" becomes "Batch" and then "Batch (Ctrl+B)" again,
// not a tip with two keys.
void PluginUI::showCommandKeys()
{
    for (const auto& entry : m_commandKeys) {
        QAbstractButton* button = entry.first;
        // A command without a key, as Preferences may be, keeps its tip as it is.
        if (entry.second.isEmpty()) continue;
        QString tip = button->toolTip();
        const int at = tip.lastIndexOf(QLatin1String(" ("));
        if (at > 0) tip.truncate(at);
        // The mode buttons have no tip of their own: their words, in the
        // language of the moment, name them.
        if (button == btnExpress || button == btnAdvanced) tip = button->text().remove(QLatin1Char('&'));
        // Both values go in with one call of arg, so a percent sign and digit within the tip are
        // not taken for a placeholder.
        tip = QStringLiteral("%1 (%2)").arg(tip, entry.second.toString(QKeySequence::NativeText));
        button->setToolTip(tip);
        // A button takes the tip of its default action at each change of it.
        if (auto* tool = qobject_cast<QToolButton*>(button))
            if (QAction* action = tool->defaultAction()) action->setToolTip(tip);
    }
}

void PluginUI::buildWorkers()
{
    m_progress = new progressObject(this);
    m_progressBar = new Document::EvalProgressBar(m_progress, mainView);
    m_progressBar->setCursor(Qt::ArrowCursor);
    // A direct connection sets the cancel flag at once, within the emitting call, without waiting
    // for an event loop to deliver it.
    connect(m_progressBar, &Document::EvalProgressBar::Canceled, m_progress, &progressObject::setCanceled,
            Qt::DirectConnection);

    m_loadThread = new FileLoadThread(this);
    m_saveThread = new FileSaveThread(this);
    m_formatManager = new Document::FileFormat::FileFormatManager(this);
    m_formatManager->SetSilentMode(true);
    // A thread emits finished from within itself. The queued connection moves the handlers to the
    // GUI thread, where they may touch widgets.
    connect(m_loadThread, &QThread::finished, this, &PluginUI::loadFinishEvent, Qt::QueuedConnection);
    connect(m_saveThread, &QThread::finished, this, &PluginUI::saveFinishEvent, Qt::QueuedConnection);
}

void PluginUI::connectWorkspace()
{
    m_workspace.SetImageWindow(m_imageWindow);
    m_workspace.SetNavigator(m_navigator);
    // Without a sink the filter's reasons for a refused Run and the
    // commands' questions would only reach the log.
    m_messageSink = std::make_unique<MessageBoxSink>(this);
    // The workspace gets a bare pointer while m_messageSink keeps the ownership, so the destructor
    // has to set the sink to null before the member goes.
    m_workspace.SetMessageSink(m_messageSink.get());

    LarkfenUI* larkfen = filter();
    connect(larkfen, &Document::Filters::Larkfen::toolPaletteTriggered, this, &PluginUI::OnPanelResize);
    connect(larkfen, &Document::Filters::Larkfen::strokeVisibleChanged, btnShowStroke,
            &QToolButton::setChecked);
    // The signal reports changes only, and the parameters were restored before it was connected,
    // so the button takes its first state here. setChecked does not emit clicked, so showStroke
    // does not run.
    if (larkfen->getParamValue(LarkfenUI::ParamStrokeVisible).toBool()) btnShowStroke->setChecked(true);
    connect(btnShowStroke, &QToolButton::clicked, this, &PluginUI::showStroke);

    connect(&m_workspace, &Document::WorkSpace::WorkSpaceBusyChanged, this,
            &PluginUI::OnWorkSpaceBusyChanged);
    connect(&m_workspace, &Document::WorkSpace::WorkSpaceChanges, this, &PluginUI::OnWorkSpaceChanges);
}

void PluginUI::setLang(const QString& code)
{
    if (code.isEmpty()) return;
    // Comes first because it sets the form's own texts anew; the common button texts, the hint and
    // the title below have to replace them.
    retranslateUi(this);
    const std::pair<QToolButton*, GUI::CommonButton> common[] = {{btnLink, GUI::CommonHomePage},
                                                                 {btnFileLoad, GUI::CommonOpenImage},
                                                                 {btnFileSave, GUI::CommonSaveImage},
                                                                 {btnPrint, GUI::CommonPrint},
                                                                 {btnShare, GUI::CommonShare},
                                                                 {btnBatch, GUI::CommonBatchProcessing},
                                                                 {btnUndo, GUI::CommonUndo},
                                                                 {btnRedo, GUI::CommonRedo},
                                                                 {btnRun, GUI::CommonRun},
                                                                 {btnOK, GUI::CommonApply},
                                                                 {btnOption, GUI::CommonPreferences},
                                                                 {btnInfo, GUI::CommonAbout},
                                                                 {btnHelp, GUI::CommonHelp}};
    for (const auto& button : common)
        GUI::setCommonText(button.first, button.second);
    showHint(QCoreApplication::translate("PluginUI", "startTEXT"));
    makeWindowTitle();
    m_toolPalette->setWindowTitle(QCoreApplication::translate("PluginUI", "Tool Palette"));
    m_progressBar->retranslateUi();
    // Put off until control is back in the event loop, when the other receivers of the language
    // change have done their part. With the window as context, the call is dropped if the window
    // is gone by then.
    QTimer::singleShot(0, this, &PluginUI::initTooltipTools);
    // Later, once the palette has its tips in the new language.
    QTimer::singleShot(0, this, &PluginUI::showToolHint);
}

void PluginUI::showToolHint()
{
    // The welcome says to open a photograph: over one, the hint of the tool
    // in hand says what to do next, whichever way it was opened and in
    // whichever language.
    if (!m_workspace.CurrentDocument().get() || !m_workspace.Filter()) return;
    // Only a checked tool that has a status tip replaces the hint; if there is none, the panel
    // keeps what it shows.
    for (QAction* tool : m_toolPalette->actions())
        if (tool->isChecked() && !tool->statusTip().isEmpty()) {
            showHint(tool->statusTip());
            return;
        }
}

void PluginUI::showHint(const QString& html)
{
    // The text is set before keepReadable runs, as that works on the finished document and
    // compares it with the panel's own background and text colours.
    PLtextInfo->setHtml(MainWindowSupport::whiteHint(html));
    const QPalette& colours = PLtextInfo->palette();
    MainWindowSupport::keepReadable(PLtextInfo->document(), colours.color(QPalette::Base),
                                    colours.color(QPalette::Text));
}

bool PluginUI::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        // Handled also when empty, so that the panel keeps the last hint
        // when the pointer leaves a widget.
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        if (!tip.isEmpty()) showHint(tip);
        return true;
    }
    if (e->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent*>(e)->file();
        // An event without a file name is not handled here and goes on to the base class.
        if (!file.isEmpty()) {
            loadImage(file);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && !m_workspace.CurrentDocument().get()) {
        // Only the empty start area opens: the view, its frame or the navigator.
        const QPoint at = static_cast<QMouseEvent*>(e)->pos();
        // childAt gives the innermost widget under the pointer, often a label inside the start
        // area, so the walk goes up through the parents until it meets one of the three. A double
        // click elsewhere reaches the window and falls through to the base class.
        for (QWidget* child = childAt(at); child; child = child->parentWidget()) {
            if (child == mainView || child == mainStart || child == mainNavigator) {
                loadImage(QString());
                return true;
            }
            if (child == this) break;
        }
    }
    return GUI::QorvaMainWindow::event(e);
}

// The command keys come second, so that their tips are the last ones written to the buttons.
void PluginUI::initTooltipTools()
{
    initTooltipHotkeys();
    showCommandKeys();
}

void PluginUI::makeWindowTitle()
{
    setWindowTitle(MainWindowSupport::windowTitle(m_workspace));
}
