// The tool palette: building items from actions, its settings block, its
// painting through the style and the tear-off into a floating dock.
#include "gui/docking/ToolPalette.h"

#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPaletteItem.h"
#include "gui/docking/ToolPaletteLayout.h"

#include <QAction>
#include <QActionEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QStyle>
#include <QWidgetAction>

namespace Qorva {
namespace GUI {

// Keeps a row of actions, spacers and embedded widgets as a dockable palette. Actions live in two
// places, the widget's own action list and the items of `m_layout`; the add and insert methods
// write both, while removal reaches the layout through `actionEvent`. The view action carries
// title and check mark, and its trigger shows or hides the palette. Mouse events go to the layout
// first, and `detach` moves a palette out of its `LineDock` into a new floating window that takes
// over the drag. Painting fills a style option, asking the main window for the side when it is the
// line's parent.
ToolPalette::ToolPalette(const char* idString, QWidget* parent)
    : QWidget(parent), m_id(idString ? idString : ""), m_viewAction(new QAction(this))
{
    m_viewAction->setCheckable(true);
    m_viewAction->setChecked(true);
    const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    setContentsMargins(frame, frame, frame, frame);
    m_layout = new ToolPaletteLayout(this);
    connect(m_viewAction, &QAction::triggered, this, &ToolPalette::setVisible);
}

ToolPalette::~ToolPalette() = default;

// Null when the index has no palette item, which the insert methods take as "append" in the
// widget's action list.
QAction* ToolPalette::actionBefore(int index) const
{
    auto* item = dynamic_cast<ToolPaletteItem*>(m_layout->itemAt(index));
    return item ? item->action() : nullptr;
}

// Both lists have to be written here, since `actionEvent` does nothing for an added action. If the
// action is already present, `QWidget::addAction` removes it first, which drops its old layout
// item before the new one is made.
void ToolPalette::addAction(QAction* action)
{
    if (!action) return;
    QWidget::addAction(action);
    m_layout->insertAction(-1, action);
}

QAction* ToolPalette::addAction(const QString& text)
{
    auto* action = new QAction(text, this);
    addAction(action);
    return action;
}

QAction* ToolPalette::addAction(const QIcon& icon, const QString& text)
{
    auto* action = new QAction(icon, text, this);
    addAction(action);
    return action;
}

// `member` is a string made with `SLOT()` or `SIGNAL()`; it may take the checked state or no
// argument at all.
QAction* ToolPalette::addAction(const QString& text, const QObject* receiver, const char* member)
{
    QAction* action = addAction(text);
    QObject::connect(action, SIGNAL(triggered(bool)), receiver, member);
    return action;
}

QAction* ToolPalette::addAction(const QIcon& icon, const QString& text, const QObject* receiver,
                                const char* member)
{
    QAction* action = addAction(icon, text);
    QObject::connect(action, SIGNAL(triggered(bool)), receiver, member);
    return action;
}

void ToolPalette::insertAction(int index, QAction* action)
{
    if (!action) return;
    if (QAction* before = actionBefore(index))
        QWidget::insertAction(before, action);
    else
        QWidget::addAction(action);
    m_layout->insertAction(index, action);
}

void ToolPalette::insertAction(QAction* before, QAction* action)
{
    if (!action) return;
    // An unknown `before` gives a negative index. The widget list then gets null, so the action is
    // appended rather than placed before an action the layout doesn't hold.
    const int index = m_layout->indexOf(before);
    QWidget::insertAction(index >= 0 ? before : nullptr, action);
    m_layout->insertAction(index, action);
}

// The `QWidgetAction` takes ownership of the widget, so deleting the action deletes the widget as
// well.
QAction* ToolPalette::addWidget(QWidget* widget)
{
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    addAction(action);
    return action;
}

QAction* ToolPalette::insertWidget(int index, QWidget* widget)
{
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    insertAction(index, action);
    return action;
}

QAction* ToolPalette::insertWidget(QAction* before, QWidget* widget)
{
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    insertAction(before, action);
    return action;
}

QAction* ToolPalette::addSeparator()
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    addAction(action);
    return action;
}

QAction* ToolPalette::insertSeparator(int index)
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    insertAction(index, action);
    return action;
}

QAction* ToolPalette::insertSeparator(QAction* before)
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    insertAction(before, action);
    return action;
}

QAction* ToolPalette::addSpacer()
{
    // The reverse order of `addAction`: the layout creates the spacer's action, so the widget list
    // can take it only afterwards.
    QAction* action = m_layout->insertSpacer(-1);
    if (action) QWidget::addAction(action);
    return action;
}

QAction* ToolPalette::insertSpacer(int index)
{
    // Looked up before the insertion shifts the items. With A and B and index 1, this is B;
    // afterwards index 1 would be the spacer itself.
    QAction* before = actionBefore(index);
    QAction* action = m_layout->insertSpacer(index);
    if (action) QWidget::insertAction(before, action);
    return action;
}

QAction* ToolPalette::insertSpacer(QAction* before)
{
    const int index = m_layout->indexOf(before);
    QAction* action = m_layout->insertSpacer(index);
    if (action) QWidget::insertAction(index >= 0 ? before : nullptr, action);
    return action;
}

void ToolPalette::clear()
{
    m_layout->deleteAllItems();
}

QWidget* ToolPalette::widgetForAction(QAction* action) const
{
    const int index = m_layout->indexOf(action);
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

QAction* ToolPalette::actionAt(const QPoint& point) const
{
    QWidget* child = childAt(point);
    if (!child) return nullptr;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* item = dynamic_cast<ToolPaletteItem*>(m_layout->itemAt(i));
        // `childAt` returns the innermost child, for example the line edit inside an editable
        // combo box, so an item also matches when its widget is an ancestor of that child.
        if (item && item->widget() && (item->widget() == child || item->widget()->isAncestorOf(child)))
            return item->action();
    }
    return nullptr;
}

Qt::Orientation ToolPalette::orientation() const
{
    return m_layout->orientation();
}

void ToolPalette::setOrientation(Qt::Orientation orientation)
{
    m_layout->setOrientation(orientation);
}

QSize ToolPalette::iconSize() const
{
    return m_layout->iconSize();
}

void ToolPalette::setIconSize(QSize size)
{
    m_layout->setIconSize(size);
}

bool ToolPalette::isMovable() const
{
    return m_layout->isMovable();
}

void ToolPalette::setMovable(bool movable)
{
    m_layout->setMovable(movable);
}

void ToolPalette::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == m_toolButtonStyle) return;
    m_toolButtonStyle = style;
    // Lifts an explicit minimum, so that one set for the old style can't keep the palette larger
    // than the new style needs.
    setMinimumSize(0, 0);
    emit toolButtonStyleChanged(style);
}

void ToolPalette::setAllowedAreas(fDockArea areas)
{
    // Masked before the comparison, so a value that differs only in bits outside `DockAreaAll`
    // emits no signal.
    areas &= DockAreaAll;
    if (areas == m_allowedAreas) return;
    m_allowedAreas = areas;
    emit allowedAreasChanged(areas);
}

QString ToolPalette::IdString() const
{
    // Up to the first zero byte, as the identifier was given.
    return QString::fromLatin1(m_id.constData());
}

// The title is the view action's text, so a menu showing that action and the palette agree without
// being synchronized.
QString ToolPalette::windowTitle() const
{
    return m_viewAction->text();
}

void ToolPalette::setWindowTitle(const QString& title)
{
    m_viewAction->setText(title);
}

void ToolPalette::setVisible(bool visible)
{
    // `setChecked` emits `toggled` but not `triggered`, so this does not call back into
    // `setVisible` through the constructor's connection.
    m_viewAction->setChecked(visible);
    QWidget::setVisible(visible);
}

void ToolPalette::saveState(QSettings& settings)
{
    // No element is selected: the keys stand directly in the group, and
    // ending the array writes "size" = 0.
    settings.beginWriteArray(QStringLiteral("ToolPalette"));
    settings.setValue(QStringLiteral("IdString"), IdString());
    // The check mark rather than `isVisible()`, which would be false for a palette whose window is
    // merely hidden.
    settings.setValue(QStringLiteral("Visible"), m_viewAction->isChecked());
    settings.endArray();
}

// A palette without a saved "Visible" entry counts as visible.
void ToolPalette::restoreState(QSettings& settings)
{
    settings.beginReadArray(QStringLiteral("ToolPalette"));
    // Only the check mark: showing or hiding follows a trigger of the action.
    m_viewAction->setChecked(settings.value(QStringLiteral("Visible"), true).toBool());
    settings.endArray();
}

// Both points are global. Does nothing unless the palette sits directly in a `LineDock`.
void ToolPalette::detach(const QPoint& pos, const QPoint& pressPos)
{
    auto* line = qobject_cast<LineDock*>(parentWidget());
    if (!line) return;
    QRect r(line->mapToGlobal(this->pos()), size());
    r.translate(pos - pressPos);
    if (orientation() == Qt::Horizontal) {
        // Turned around the pointer, so the grabbed spot stays under it.
        const int left = pos.x() - (r.bottom() - pos.y());
        // A palette of 200x30 at (100, 100), pressed at (110, 110) and dragged to (150, 160), is
        // first moved to (140, 150). It then turns into 30x200 at (131, 150): the pointer was 10
        // pixels along the palette and is now 10 pixels down it.
        const int top = pos.y() - (pos.x() - r.left());
        r = QRect(left, top, r.height(), r.width());
    }
    const int frame = style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    // Grows outwards so the frame surrounds the palette instead of eating into it; a frame of 4
    // turns 30x200 into 38x208.
    r.adjust(-frame, -frame, frame, frame);

    // Read before the removal, after which `line` is not touched again.
    QWidget* host = line->parentWidget();
    line->removeWidget(this);
    setOrientation(Qt::Vertical);
    auto* floating = new FloatingDock(host);
    // Leaving the line hid the palette; it goes on being shown in the window.
    floating->insertWidget(-1, this, /*show=*/true);
    // Showing the palette showed the window while the palette was still
    // hidden, and the window took the limits of an empty line: measure again
    // before the geometry is applied.
    floating->lineLayout()->invalidate();
    floating->lineLayout()->activate();
    // The press went to the palette, not to the new window, so the window is handed the mouse and
    // its drag state by hand. The position is `pos`, not `pressPos`, because `r` already contains
    // the travel up to there.
    SetMouseGrabberWidget(floating);
    floating->dragging = true;
    floating->lastGlobalPos = pos;
    floating->setWindowOpacity(0.75);
    floating->raise();
    floating->show();
    // Last, so that no step of showing sizes the window again.
    floating->setGeometry(r);
}

void ToolPalette::initStyleOption(StyleOptionToolPalette* option) const
{
    if (!option) return;
    // Comes first because `initFrom` overwrites the state, which would lose the horizontal flag.
    option->initFrom(this);
    if (orientation() == Qt::Horizontal) option->state |= QStyle::State_Horizontal;
    option->movable = m_layout->isMovable();
    option->spacing = m_layout->spacing();
    // Set before the window is asked, so a palette whose line has some other parent, such as a
    // floating dock, reports no side.
    option->fDockArea = DockAreaNone;
    if (QWidget* line = parentWidget())
        if (auto* window = qobject_cast<QorvaMainWindow*>(line->parentWidget()))
            window->getStyleOptionInfo(option, this);
}

bool ToolPalette::event(QEvent* event)
{
    if (event->type() == QEvent::ShowToParent) {
        // Showing a palette has to bring back its parent, which may be hidden; otherwise the
        // palette would stay invisible inside it.
        if (QWidget* parent = parentWidget()) parent->setVisible(true);
    } else if (event->type() == QEvent::HideToParent) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void ToolPalette::mousePressEvent(QMouseEvent* event)
{
    // A press the layout declines stays unaccepted and so travels on to the parent widget; moves
    // work the same way.
    event->setAccepted(m_layout->onMousePress(event));
}

void ToolPalette::mouseMoveEvent(QMouseEvent* event)
{
    event->setAccepted(m_layout->onMouseMove(event));
}

void ToolPalette::mouseReleaseEvent(QMouseEvent* event)
{
    m_layout->onMouseRelease(event);
    // The release is passed on to the parent even after the layout has handled it.
    event->ignore();
}

void ToolPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    StyleOptionToolPalette option;
    initStyleOption(&option);
    style()->drawControl(static_cast<QStyle::ControlElement>(QStyle::CE_CustomBase + 1), &option, &painter,
                         this);
    if (!option.movable) return;
    const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    if (!handle.isValid()) return;
    // The same option is reused with its rectangle narrowed to the handle, so this must follow the
    // background, which needs the full rectangle.
    option.rect = handle;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}

void ToolPalette::actionEvent(QActionEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionChanged:
        // A changed text or icon can change the size of the item, so the cached measurements are
        // dropped.
        m_layout->invalidate();
        break;
    case QEvent::ActionRemoved: {
        const int index = m_layout->indexOf(event->action());
        // Also reached when an action is deleted, as it leaves its widgets first. `takeAt` only
        // unlinks the item, so it is deleted here.
        delete m_layout->takeAt(index);
        break;
    }
    default:
        break;
    }
}

namespace Docking {

// The new palette leaves its own line first, then takes the index of the old one: with the old
// palette at 2, the new one goes in at 2. When both share a line nothing is moved. The old palette
// is only hidden; it is neither removed from its line nor deleted.
void Replace(ToolPalette& newPalette, ToolPalette& oldPalette)
{
    auto* p = qobject_cast<LineDock*>(oldPalette.parentWidget());
    auto* q = qobject_cast<LineDock*>(newPalette.parentWidget());
    if (q && q != p) q->removeWidget(&newPalette);
    if (p && p != q) p->insertWidget(p->indexOf(&oldPalette), &newPalette, /*show=*/true);
    oldPalette.hide();
}

} // namespace Docking

} // namespace GUI
} // namespace Qorva
