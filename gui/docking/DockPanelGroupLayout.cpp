// The panel group's layout: tabs for the shown panels, header placement,
// size limits and the header and tab gestures.
#include "gui/docking/DockPanelGroupLayout.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/TabBar.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolButton>

#include <algorithm>

namespace Qorva {
namespace GUI {

namespace {

int capped(long long value)
{
    return static_cast<int>(std::min<long long>(value, DockMaxSize));
}

QToolButton* headerButton(DockPanelGroup* group, const char* icon)
{
    auto* button = new QToolButton(group);
    button->setAutoRaise(true);
    Style::setStyleIcon(button, icon, "None");
    button->setVisible(true);
    return button;
}

} // namespace

DockPanelGroupLayout::DockPanelGroupLayout(DockPanelGroup* group) : QLayout(group), m_group(group)
{
    setSpacing(4);

    m_closeButton = headerButton(group, "Docking/close");
    m_closeButton->setEnabled(false);
    connect(m_closeButton, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonCloseClick);

    m_minimizeButton = new QToolButton(group);
    m_minimizeButton->setCheckable(true);
    m_minimizeButton->setChecked(true);
    m_minimizeButton->setAutoRaise(true);
    Style::setStyleIcon(m_minimizeButton, "Docking/expander", "None");
    m_minimizeButton->setVisible(true);
    connect(m_minimizeButton, &QToolButton::toggled, this, &DockPanelGroupLayout::buttonMinimizeClick);

    m_menuButton = headerButton(group, "Docking/menu_c");
    m_menuButton->setEnabled(false);
    connect(m_menuButton, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonMenuClick);

    m_tabBar = new TabBar(group);
    m_tabBar->setDrawBase(true);
    m_tabBar->setExpanding(false);
    m_tabBar->installEventFilter(this);
    m_tabBar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setElideMode(Qt::ElideRight);
    m_tabBar->setVisible(true);
    QFont bold = m_tabBar->font();
    bold.setWeight(75);
    m_tabBar->setFont(bold);
    connect(m_tabBar, &QTabBar::currentChanged, this, &DockPanelGroupLayout::currentTabChanged);
    connect(m_tabBar, &QTabBar::tabMoved, this, &DockPanelGroupLayout::tabMoved);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &DockPanelGroupLayout::onCloseTab);
}

DockPanelGroupLayout::~DockPanelGroupLayout()
{
    for (DockPanelItem* item : m_items)
        if (item->dockPanel()->m_group == m_group) item->dockPanel()->m_group = nullptr;
    qDeleteAll(m_items);
    m_items.clear();
    m_visible.clear();
}

void DockPanelGroupLayout::addItem(QLayoutItem* item)
{
    auto* panelItem = dynamic_cast<DockPanelItem*>(item);
    if (!panelItem) {
        // Only panels stand in a group.
        delete item;
        return;
    }
    if (QWidget* widget = panelItem->widget()) widget->setParent(m_group);
    m_items.append(panelItem);
}

QLayoutItem* DockPanelGroupLayout::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.at(index);
}

DockPanelItem* DockPanelGroupLayout::takeItem(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    DockPanelItem* item = m_items.at(index);
    DockPanel* panel = item->dockPanel();
    if (m_visible.contains(item)) hideTab(panel);
    m_items.removeAt(index);
    panel->m_group = nullptr;
    if (QWidget* widget = panel->widget()) widget->setParent(nullptr);
    invalidate();
    return item;
}

QLayoutItem* DockPanelGroupLayout::takeAt(int index)
{
    return takeItem(index);
}

DockPanel* DockPanelGroupLayout::removeTab(int index)
{
    DockPanelItem* item = takeItem(index);
    if (!item) return nullptr;
    DockPanel* panel = item->dockPanel();
    delete item;
    return panel;
}

void DockPanelGroupLayout::removeTab(DockPanel* panel)
{
    const int index = indexOf(panel);
    if (index >= 0) removeTab(index);
}

DockPanel* DockPanelGroupLayout::panelAt(int index) const
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.at(index)->dockPanel();
}

int DockPanelGroupLayout::indexOf(const DockPanel* panel) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->dockPanel() == panel) return i;
    return -1;
}

int DockPanelGroupLayout::indexOf(QWidget* widget) const
{
    if (!widget) return -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->dockPanel()->widget() == widget) return i;
    return -1;
}

int DockPanelGroupLayout::visibleIndexOf(const DockPanel* panel) const
{
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_visible.at(i)->dockPanel() == panel) return i;
    return -1;
}

QWidget* DockPanelGroupLayout::currentWidget() const
{
    if (m_current < 0 || m_current >= m_visible.size()) return nullptr;
    return m_visible.at(m_current)->dockPanel()->widget();
}

bool DockPanelGroupLayout::isCurrentTab(const DockPanel* panel) const
{
    return m_current >= 0 && m_current < m_visible.size() && m_visible.at(m_current)->dockPanel() == panel;
}

QWidget* DockPanelGroupLayout::tabWidget(int index) const
{
    DockPanel* panel = panelAt(index);
    return panel ? panel->widget() : nullptr;
}

QString DockPanelGroupLayout::tabText(int index) const
{
    if (index < 0 || index >= m_tabBar->count()) return QString();
    return m_tabBar->tabText(index);
}

void DockPanelGroupLayout::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= m_tabBar->count()) return;
    m_tabBar->setTabText(index, text);
    // The group paints a single panel's title itself.
    m_group->update();
}

bool DockPanelGroupLayout::isMinimized() const
{
    if (m_minimizeButton->isHidden()) return false;
    return !m_minimizeButton->isChecked();
}

bool DockPanelGroupLayout::isPinned() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const DockPanelItem* item) { return item->dockPanel()->isPinned(); });
}

fDockArea DockPanelGroupLayout::allowedAreas() const
{
    fDockArea areas = DockAreaAll;
    for (const DockPanelItem* item : m_items)
        areas &= item->dockPanel()->allowedAreas();
    return areas;
}

int DockPanelGroupLayout::insertTab(int index, DockPanel* panel)
{
    if (!panel) return -1;
    if (QWidget* widget = panel->widget()) {
        widget->hide();
        widget->setParent(m_group);
    }
    const int at = (index < 0 || index >= m_items.size()) ? m_items.size() : index;
    m_items.insert(at, new DockPanelItem(panel));
    panel->m_group = m_group;
    if (panel->isVisible()) showTab(panel);
    invalidate();
    return at;
}

void DockPanelGroupLayout::updateTabBarState()
{
    const int shown = m_visible.size();
    m_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents, shown == 1);
    m_tabBar->setVisible(shown > 1);
}

void DockPanelGroupLayout::showTab(DockPanel* panel)
{
    if (!panel || !panel->widget()) return;
    const int index = indexOf(panel);
    if (index < 0) return;
    QList<DockPanelItem*> shown;
    int i = 0;
    for (DockPanelItem* item : m_items) {
        if (m_visible.contains(item)) {
            shown.append(item);
            ++i;
        } else if (item->dockPanel() == panel) {
            panel->m_visible = true;
            panel->m_toggleAction->setChecked(true);
            shown.append(item);
            {
                // The tab bar must not report the insertion as a tab change
                // before the visible list knows the new tab.
                const QSignalBlocker blocker(m_tabBar);
                m_tabBar->insertTab(i, panel->icon(), panel->windowTitle());
                m_tabBar->setTabUsesCloseButton(i, panel->isCloseButtonVisible());
            }
            if (m_current == -1 || m_current >= i) ++m_current;
            ++i;
        }
    }
    m_visible = shown;
    if (m_current >= 0) {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(m_current);
    }
    m_tabBar->onCurrentChanged(m_current);
    updateTabBarState();
    // A group minimised while it had no current panel collapses now that it
    // has one.
    if (isMinimized()) m_group->setMaximumSize(maximumSize());
    m_group->setVisible(!m_visible.isEmpty());
    invalidate();
    if (auto* line = qobject_cast<LineDock*>(m_group->parentWidget())) line->show();
}

void DockPanelGroupLayout::hideTab(DockPanel* panel)
{
    hideTab(visibleIndexOf(panel));
}

void DockPanelGroupLayout::hideTab(int d)
{
    if (d < 0 || d >= m_visible.size()) return;
    const bool wasCurrent = d == m_current;
    if (wasCurrent) {
        if (QWidget* widget = m_visible.at(d)->dockPanel()->widget()) widget->hide();
        m_current = -1;
    } else if (d < m_current) {
        --m_current;
    }
    m_visible.removeAt(d);
    {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->removeTab(d);
        if (m_current >= 0) m_tabBar->setCurrentIndex(m_current);
    }
    // The tab to the right of the current one that went (the new last one
    // when it was the last) becomes current.
    if (wasCurrent && !m_visible.isEmpty()) currentTabChanged(std::min(d, int(m_visible.size()) - 1));
    m_tabBar->onCurrentChanged(m_current);
    updateTabBarState();
    if (m_visible.isEmpty()) m_group->hide();
    invalidate();
}

void DockPanelGroupLayout::currentTabChanged(int visibleIndex)
{
    if (m_visible.isEmpty() || visibleIndex < 0 || visibleIndex >= m_visible.size()) return;
    QWidget* widget = m_visible.at(visibleIndex)->dockPanel()->widget();
    QWidget* old = currentWidget();
    if (!widget || widget == old) return;
    if (old) {
        old->clearFocus();
        old->hide();
    }
    m_current = visibleIndex;
    {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(visibleIndex);
    }
    // With its signals blocked the tab bar did not measure its bold tab anew.
    m_tabBar->onCurrentChanged(visibleIndex);
    m_minimizeButton->setChecked(true);
    invalidate();
    emit currentChanged(visibleIndex);
}

void DockPanelGroupLayout::SetCurrentTab(DockPanel* panel)
{
    if (indexOf(panel) < 0) return;
    if (visibleIndexOf(panel) < 0) showTab(panel);
    currentTabChanged(visibleIndexOf(panel));
}

void DockPanelGroupLayout::tabMoved(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_visible.size() || to >= m_visible.size()) return;
    const int source = m_items.indexOf(m_visible.at(from));
    const int target = m_items.indexOf(m_visible.at(to));
    m_items.move(source, target);
    QList<DockPanelItem*> shown;
    for (DockPanelItem* item : m_items)
        if (m_visible.contains(item)) shown.append(item);
    m_visible = shown;
    if (m_current == to) m_current = from;
}

void DockPanelGroupLayout::setTabWidget(int index, QWidget* widget)
{
    DockPanel* panel = panelAt(index);
    if (!panel) return;
    QWidget* old = panel->m_widget;
    if (old) {
        old->hide();
        old->setParent(nullptr);
    }
    panel->m_widget = widget;
    if (widget) widget->setParent(m_group);
    if (widget != old) showTab(panel);
}

void DockPanelGroupLayout::setMinimized(bool minimized)
{
    if (m_minimizeButton->isHidden() || isMinimized() == minimized) return;
    m_minimizeButton->setChecked(!minimized);
}

void DockPanelGroupLayout::buttonCloseClick()
{
    if (m_current == 0 && !m_visible.isEmpty()) m_visible.at(0)->dockPanel()->hide();
}

void DockPanelGroupLayout::onCloseTab(int visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= m_visible.size()) return;
    m_visible.at(visibleIndex)->dockPanel()->hide();
}

void DockPanelGroupLayout::buttonMinimizeClick(bool)
{
    if (m_current < 0) return;
    m_group->setMaximumSize(maximumSize());
    invalidate();
}

void DockPanelGroupLayout::buttonMenuClick()
{
    if (m_current < 0 || m_current >= m_visible.size()) return;
    QMenu* menu = m_visible.at(m_current)->dockPanel()->menu();
    if (!menu) return;
    const QPoint corner = m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()));
    QRect r(corner, menu->sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        if (r.right() > available.right()) r.translate(available.right() - r.right(), 0);
        if (r.bottom() > available.bottom()) r.translate(0, available.bottom() - r.bottom());
    }
    menu->setGeometry(r);
    menu->show();
}

QSize DockPanelGroupLayout::headerSize(bool minimum) const
{
    int w = 23, h = minimum ? m_tabBar->sizeHint().height() : 0;
    for (QToolButton* button : {m_closeButton, m_minimizeButton, m_menuButton}) {
        if (button->isHidden()) continue;
        const QSize s = minimum ? button->minimumSize() : button->sizeHint();
        w += s.width() + 3;
        h = std::max(h, s.height());
    }
    const QSize tabs = minimum ? m_tabBar->minimumSize() : m_tabBar->sizeHint();
    w += tabs.width();
    h = std::max(h, tabs.height());
    return QSize(w, h);
}

QSize DockPanelGroupLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    long long w = 0, h = 0;
    const QSize header = headerSize(/*minimum=*/false);
    w = header.width();
    h = header.height();
    if (!isMinimized() && m_current >= 0) {
        const QSize item = m_visible.at(m_current)->sizeHint();
        w = std::max<long long>(w, item.width());
        h += item.height();
    }
    return QSize(capped(w + m.left() + m.right()), capped(h + m.top() + m.bottom()));
}

QSize DockPanelGroupLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    const QSize header = headerSize(/*minimum=*/true);
    long long w = header.width(), h = header.height();
    if (!isMinimized() && m_current >= 0) {
        const QSize item = m_visible.at(m_current)->minimumSize();
        w = std::max<long long>(w, item.width());
        h += item.height();
    }
    return QSize(capped(w + m.left() + m.right()), capped(h + m.top() + m.bottom()));
}

QSize DockPanelGroupLayout::maximumSize() const
{
    const QMargins m = contentsMargins();
    const QSize header = headerSize(/*minimum=*/false);
    long long w = capped(header.width()), h = capped(header.height());
    if (m_current >= 0) {
        const QSize item = m_visible.at(m_current)->maximumSize();
        w = std::max<long long>(w, item.width());
        if (!isMinimized()) h += item.height();
    }
    return QSize(capped(capped(w) + m.left() + m.right()), capped(capped(h) + m.top() + m.bottom()));
}

Qt::Orientations DockPanelGroupLayout::expandingDirections() const
{
    QWidget* widget = currentWidget();
    if (!widget) return {};
    Qt::Orientations directions;
    if (widget->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) directions |= Qt::Vertical;
    if (widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) directions |= Qt::Horizontal;
    return directions;
}

void DockPanelGroupLayout::setGeometry(const QRect& rect)
{
    if (rect.left() > rect.right() || rect.top() > rect.bottom()) {
        m_resizeType = {};
        return;
    }
    QLayout::setGeometry(rect);
    const QMargins m = contentsMargins();
    const int top = rect.top() + m.top();
    int R = rect.right() - 3 - m.right();
    int H = m_tabBar->sizeHint().height();

    int shown = 0;
    bool minimizing = false;
    for (DockPanelItem* item : m_visible) {
        ++shown;
        minimizing = minimizing || item->dockPanel()->isMinimizingEnabled();
    }
    const bool closable = shown == 1 && m_visible.at(0)->dockPanel()->isCloseButtonVisible();
    m_closeButton->setVisible(closable);
    m_closeButton->setEnabled(closable);
    m_minimizeButton->setVisible(minimizing);
    if (m_current >= 0) {
        DockPanel* current = m_visible.at(m_current)->dockPanel();
        m_menuButton->setVisible(current->isMenuButtonVisible());
        m_menuButton->setEnabled(current->menu() != nullptr);
    }

    for (QToolButton* button : {m_closeButton, m_minimizeButton, m_menuButton}) {
        if (button->isHidden()) continue;
        const QSize s = button->sizeHint();
        H = std::max(H, s.height());
        button->setGeometry(QRect(R - s.width() + 1, top + (H - s.height()) / 2, s.width(), s.height()));
        R = R - s.width() - 3;
    }

    const int L = rect.left() + m.left();
    const QSize tabs = m_tabBar->sizeHint();
    m_tabBar->setGeometry(QRect(L, top, std::min(tabs.width(), R - L - 19), tabs.height()));
    H = std::max(H, tabs.height());

    if (m_current >= 0) {
        DockPanelItem* item = m_visible.at(m_current);
        DockPanel* panel = item->dockPanel();
        QWidget* widget = panel->widget();
        if (isMinimized()) {
            if (widget) widget->hide();
        } else if (widget && widget->isHidden()) {
            // Shown now, placed by the pass this causes.
            widget->show();
            invalidate();
        } else if (widget && m_group->testAttribute(Qt::WA_Resized)) {
            const QSize limit = item->maximumSize();
            const int width = std::min(rect.right() + 1 - m.right() - L, limit.width());
            const int contentTop = top + H;
            int height = std::min(rect.bottom() + 1 - m.bottom() - contentTop, limit.height());
            if (height <= 0) height = item->sizeHint().height();
            if (m_resizeType != 0) {
                const QSize hint = panel->sizeHint();
                panel->setSizeHint(QSize((m_resizeType & ResizedWidthByMouse) ? width : hint.width(),
                                         (m_resizeType & ResizedHeightByMouse) ? height : hint.height()));
            }
            item->setGeometry(QRect(L, contentTop, width, height));
        }
    }
    m_resizeType = {};
}

QRect DockPanelGroupLayout::headerBand() const
{
    return QRect(m_tabBar->geometry().topLeft(), QSize(m_group->width(), m_tabBar->sizeHint().height()));
}

bool DockPanelGroupLayout::onMousePress(const QPoint& globalPos)
{
    if (!Docking::isGlobalMovable()) return false;
    if (!headerBand().contains(m_group->mapFromGlobal(globalPos))) return false;
    m_pressPoint.reset(new QPoint(globalPos));
    return true;
}

bool DockPanelGroupLayout::onMouseDoubleClick(const QPoint& globalPos)
{
    if (!headerBand().contains(m_group->mapFromGlobal(globalPos))) return false;
    m_minimizeButton->click();
    return true;
}

bool DockPanelGroupLayout::onMouseMove(const QPoint& globalPos)
{
    if (!m_pressPoint) return false;
    if ((globalPos - *m_pressPoint).manhattanLength() <= 25) return false;
    const QPoint press = *m_pressPoint;
    m_pressPoint.reset();
    m_group->detach(globalPos, press);
    return true;
}

void DockPanelGroupLayout::onMouseRelease()
{
    m_pressPoint.reset();
}

bool DockPanelGroupLayout::eventFilter(QObject* watched, QEvent* event)
{
    auto* tabs = qobject_cast<TabBar*>(watched);
    if (!tabs) return QLayout::eventFilter(watched, event);
    const QRect global(tabs->mapToGlobal(QPoint(0, 0)), tabs->size());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Docking::isGlobalMovable() &&
            global.contains(mouse->globalPos()))
            m_pressPoint.reset(new QPoint(mouse->globalPos()));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) m_pressPoint.reset();
        break;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && global.contains(mouse->globalPos()))
            m_minimizeButton->click();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressPoint) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect band = global.adjusted(-25, -15, 25, 15);
        if (band.contains(mouse->globalPos())) break;
        // The tab bar ends its own drag before the tab leaves it.
        tabs->removeEventFilter(this);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tabs, &release);
        tabs->installEventFilter(this);
        const int index = m_current >= 0 ? m_items.indexOf(m_visible.at(m_current)) : -1;
        const QPoint press = *m_pressPoint;
        m_pressPoint.reset();
        if (index >= 0) m_group->startDrag(mouse->globalPos(), press, index);
        return true;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const int tab = tabs->tabAt(static_cast<QHoverEvent*>(event)->pos());
        if (tab >= 0 && tab < m_visible.size())
            if (QWidget* widget = m_visible.at(tab)->dockPanel()->widget())
                if (!widget->statusTip().isEmpty()) {
                    QStatusTipEvent tip(widget->statusTip());
                    QCoreApplication::sendEvent(m_group, &tip);
                }
        break;
    }
    case QEvent::HoverLeave: {
        const int tab = tabs->tabAt(tabs->mapFromGlobal(QCursor::pos()));
        if (tab >= 0 && tab < m_visible.size())
            if (QWidget* widget = m_visible.at(tab)->dockPanel()->widget())
                if (!widget->statusTip().isEmpty()) {
                    QStatusTipEvent tip{QString()};
                    QCoreApplication::sendEvent(m_group, &tip);
                }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace GUI
} // namespace Qorva
