// The panel group: panel operations forwarded to its layout, tearing off,
// merging a dropped group, painting the header and its workspace block.
#include "gui/docking/DockPanelGroup.h"

#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/TabBar.h"
#include "style/core/Skin.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QStyle>

#include <algorithm>

namespace Qorva {
namespace GUI {

DockPanelGroup::DockPanelGroup(QWidget* parent) : BaseDock(parent, Qt::WindowFlags())
{
    hide();
    // Only matters while the group is a parentless window of its own.
    setWindowOpacity(0);
    setAutoFillBackground(true);
    m_layout = new DockPanelGroupLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->invalidate();
}

DockPanelGroup::~DockPanelGroup()
{
    if (auto* line = qobject_cast<LineDock*>(parentWidget())) line->removeWidget(this);
}

void DockPanelGroup::discardWhenEmpty()
{
    if (m_layout->count() != 0) return;
    if (auto* line = qobject_cast<LineDock*>(parentWidget())) line->removeWidget(this);
    deleteLater();
}

void DockPanelGroup::addDockPanel(DockPanel* panel)
{
    insertDockPanel(-1, panel);
}

void DockPanelGroup::insertDockPanel(int index, DockPanel* panel)
{
    if (!panel || panel->Group() == this) return;
    if (DockPanelGroup* old = panel->Group()) old->removeDockPanel(panel);
    m_layout->insertTab(index, panel);
}

DockPanel* DockPanelGroup::removeDockPanel(int index)
{
    DockPanel* panel = m_layout->removeTab(index);
    if (panel) discardWhenEmpty();
    return panel;
}

void DockPanelGroup::removeDockPanel(DockPanel* panel)
{
    const int index = m_layout->indexOf(panel);
    if (index >= 0) removeDockPanel(index);
}

void DockPanelGroup::showDockPanel(DockPanel* panel)
{
    m_layout->showTab(panel);
}

void DockPanelGroup::hideDockPanel(DockPanel* panel)
{
    m_layout->hideTab(panel);
}

void DockPanelGroup::addDockPanelGroup(DockPanelGroup* other)
{
    if (!other || other == this) return;
    if (m_layout->count() == 0) resize(other->size());
    while (other->count() > 0) {
        DockPanel* panel = other->m_layout->panelAt(0);
        // Moving the last one lets the other group discard itself.
        addDockPanel(panel);
    }
}

int DockPanelGroup::count() const
{
    return m_layout->count();
}

int DockPanelGroup::indexOf(DockPanel* panel) const
{
    return m_layout->indexOf(panel);
}

QWidget* DockPanelGroup::tabWidget(int index) const
{
    return m_layout->tabWidget(index);
}

QString DockPanelGroup::tabText(int index) const
{
    return m_layout->tabText(index);
}

void DockPanelGroup::setTabText(int index, const QString& text)
{
    m_layout->setTabText(index, text);
}

void DockPanelGroup::setTabWidget(int index, QWidget* widget)
{
    m_layout->setTabWidget(index, widget);
}

int DockPanelGroup::currentIndex() const
{
    return m_layout->currentIndex();
}

QWidget* DockPanelGroup::currentWidget() const
{
    return m_layout->currentWidget();
}

bool DockPanelGroup::isCurrentTab(const DockPanel* panel) const
{
    return m_layout->isCurrentTab(panel);
}

void DockPanelGroup::SetCurrentTab(int index)
{
    m_layout->currentTabChanged(index);
}

void DockPanelGroup::SetCurrentTab(DockPanel* panel)
{
    m_layout->SetCurrentTab(panel);
}

bool DockPanelGroup::isMinimized() const
{
    return m_layout->isMinimized();
}

void DockPanelGroup::setMinimized(bool minimized)
{
    m_layout->setMinimized(minimized);
}

bool DockPanelGroup::isPinned() const
{
    return m_layout->isPinned();
}

fDockArea DockPanelGroup::allowedAreas() const
{
    return m_layout->allowedAreas();
}

namespace {

// Hands a floating dock the press that tore its contents off: it follows the
// mouse, half see-through, until the button comes up.
void startFollowing(FloatingDock* floating, const QPoint& globalPos)
{
    SetMouseGrabberWidget(floating);
    floating->dragging = true;
    floating->lastGlobalPos = globalPos;
    floating->setWindowOpacity(0.75);
}

} // namespace

void DockPanelGroup::detach(const QPoint& globalPos, const QPoint& pressPos)
{
    auto* line = qobject_cast<LineDock*>(parentWidget());
    if (!line) return;
    QPoint origin = mapToGlobal(QPoint(0, 0));
    const QSize hint = sizeHint();
    if (hint.width() < width()) {
        // The cursor keeps its relative place across the narrower window.
        const double share = double(pressPos.x() - origin.x()) / width();
        origin.setX(static_cast<int>(pressPos.x() - hint.width() * share));
    }
    const int frame = style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    const QRect r = QRect(origin + (globalPos - pressPos), hint).adjusted(-frame, -frame, frame, frame);

    QWidget* host = line->parentWidget();
    line->removeWidget(this);
    auto* floating = new FloatingDock(host);
    floating->insertWidget(-1, this, /*show=*/true);
    floating->lineLayout()->invalidate();
    floating->lineLayout()->activate();
    startFollowing(floating, globalPos);
    floating->setGeometry(r);
    floating->raise();
    floating->show();
    // Showing may have sized the window from its contents again.
    floating->setGeometry(r);
}

void DockPanelGroup::startDrag(const QPoint& globalPos, const QPoint& pressPos, int index)
{
    QWidget* holder = parentWidget();
    if (!qobject_cast<BaseDock*>(holder)) return;
    const int frame = style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    const QRect r = QRect(mapToGlobal(QPoint(0, 0)) + (globalPos - pressPos), sizeHint())
                        .adjusted(-frame, -frame, frame, frame);
    // The topmost ancestor, past any floating window: the old one may go
    // away when this tab was its last.
    QWidget* top = holder;
    while (top->parentWidget())
        top = top->parentWidget();

    auto* group = new DockPanelGroup(nullptr);
    // May delete this group later when it was the last panel.
    DockPanel* panel = removeDockPanel(index);
    if (!panel) {
        delete group;
        return;
    }
    group->addDockPanel(panel);
    auto* floating = new FloatingDock(top);
    floating->insertWidget(-1, group, /*show=*/true);
    floating->lineLayout()->invalidate();
    floating->lineLayout()->activate();
    startFollowing(floating, globalPos);
    floating->raise();
    floating->show();
    floating->setGeometry(r);
}

fDockType DockPanelGroup::GetDockType() const
{
    return DockTypePanelGroup;
}

void DockPanelGroup::addItem(QObject* dropped, PDockOptions)
{
    auto* floating = qobject_cast<FloatingDock*>(dropped);
    if (!floating) return;
    QWidget* first = floating->removeWidget(0);
    if (auto* group = qobject_cast<DockPanelGroup*>(first)) {
        first->removeEventFilter(floating);
        addDockPanelGroup(group);
    }
}

void DockPanelGroup::saveState(QSettings& settings) const
{
    settings.beginWriteArray(QStringLiteral("DockPanelGroup"));
    settings.setValue(QStringLiteral("ActiveTab"), m_layout->currentIndex());
    settings.setValue(QStringLiteral("Minimized"), m_layout->isMinimized());
    for (int i = 0; i < m_layout->count(); ++i) {
        DockPanel* panel = m_layout->panelAt(i);
        if (!panel) continue;
        settings.setArrayIndex(i);
        panel->saveState(settings);
    }
    settings.endArray();
}

void DockPanelGroup::restoreState(QSettings& settings, std::vector<DockPanel*>& panels)
{
    const int n = settings.beginReadArray(QStringLiteral("DockPanelGroup"));
    const int active = settings.value(QStringLiteral("ActiveTab"), -1).toInt();
    const bool minimized = settings.value(QStringLiteral("Minimized"), false).toBool();
    setMinimized(minimized);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        settings.beginGroup(QStringLiteral("DockPanel"));
        const QString id = settings.value(QStringLiteral("IdString")).toString();
        const bool visible = settings.value(QStringLiteral("Visible"), false).toBool();
        const int width = settings.value(QStringLiteral("Width"), 0).toInt();
        const int height = settings.value(QStringLiteral("Height"), 0).toInt();
        const int savedWidth = settings.value(QStringLiteral("SavedWidth"), 0).toInt();
        const int savedHeight = settings.value(QStringLiteral("SavedHeight"), 0).toInt();
        settings.endGroup();
        auto found = std::find_if(panels.begin(), panels.end(),
                                  [&id](const DockPanel* p) { return p && p->IdString() == id; });
        if (found == panels.end()) continue;
        DockPanel* panel = *found;
        panels.erase(found);
        if (panel->widget() && width > 0 && height > 0) panel->widget()->resize(width, height);
        addDockPanel(panel);
        panel->setVisible(visible);
        if (savedWidth != 0 || savedHeight != 0) panel->setSizeHint(QSize(savedWidth, savedHeight));
    }
    settings.endArray();
    SetCurrentTab(active);
    // Selecting a tab expands the group; a group saved minimised stays so.
    setMinimized(minimized);
}

void DockPanelGroup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->setAccepted(m_layout->onMousePress(event->globalPos()));
}

void DockPanelGroup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_layout->onMouseRelease();
}

void DockPanelGroup::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->setAccepted(m_layout->onMouseDoubleClick(event->globalPos()));
}

void DockPanelGroup::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->setAccepted(m_layout->onMouseMove(event->globalPos()));
}

void DockPanelGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPen previous = painter.pen();
    const QPalette& pal = palette();
    const int W = width(), H = height();
    const int th = m_layout->tabBar()->sizeHint().height();

    painter.setPen(pal.color(QPalette::Active, QPalette::Light));
    painter.drawLine(0, H - 1, 0, 0);
    painter.drawLine(0, 0, W - 1, 0);

    QLinearGradient gradient(0, 0, 0, th - 2);
    const QColor window = pal.color(QPalette::Active, QPalette::Window);
    gradient.setColorAt(0, window.lighter(105));
    gradient.setColorAt(1, window.darker(110));
    painter.fillRect(QRect(QPoint(1, 1), QPoint(W - 2, th - 2)), gradient);

    const QColor dark = pal.color(QPalette::Dark);
    painter.setPen(Style::Skin::getColor(Style::Skin::TabLineHighlight, dark));
    painter.drawLine(1, th - 1, W - 1, th - 1);
    painter.setPen(Style::Skin::getColor(Style::Skin::TabLineShadow, dark));
    painter.drawLine(1, th, W - 1, th);

    painter.setPen(pal.color(QPalette::Active, QPalette::Dark));
    painter.drawLine(0, H - 1, W - 1, H - 1);
    painter.drawLine(W - 1, H - 1, W - 1, 0);

    if (m_layout->visibleCount() == 1) {
        QFont bold = painter.font();
        bold.setWeight(75);
        painter.setFont(bold);
        painter.setPen(pal.color(QPalette::WindowText));
        const QRect header = QRect(QPoint(1, 1), QPoint(W - 2, th - 2)).adjusted(10, 0, -10, 0);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, tabText(0));
    }
    painter.setPen(previous);
}

} // namespace GUI
} // namespace Qorva
