// The line dock: drop positions, merging a dropped line, removal, input
// routing and its block of the workspace settings.
#include "gui/docking/LineDock.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/HoverRouting.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/LineDockLayoutItem.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/ToolPalette.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace Qorva {
namespace GUI {

LineDock::LineDock(fDockArea side, QWidget* parent, Qt::WindowFlags flags) : BaseDock(parent, flags)
{
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    setAlloweedArea(side);
    m_layout = new LineDockLayout(side, this);
}

fDockType LineDock::GetDockType() const
{
    return m_layout->myDockType();
}

PDockOptions LineDock::GetDockOptions(const QPoint& globalPos, fDockArea, const LineDock*) const
{
    const QPoint p = mapFromGlobal(globalPos);
    if (!rect().contains(p)) return PDockOptions();
    const bool horizontal = m_layout->orientation() == Qt::Horizontal;
    // Strips along the axis, across the whole item.
    auto strip = [horizontal](const QRect& g, int from, int to) {
        return horizontal ? QRect(QPoint(from, g.top()), QPoint(to, g.bottom()))
                          : QRect(QPoint(g.left(), from), QPoint(g.right(), to));
    };
    bool found = false;
    QRect zone;
    int position = -1;
    QRect trailing;
    bool haveTrailing = false;
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        if (!widget || widget->isHidden()) continue;
        const QRect g = widget->geometry();
        const int t = horizontal ? g.left() : g.top();
        const int e = horizontal ? g.right() : g.bottom();
        const QRect leading = strip(g, t, t + 11);
        const QRect tested = haveTrailing ? (leading | trailing) : leading;
        if (tested.contains(p)) {
            found = true;
            zone = tested;
            position = i;
        }
        trailing = strip(g, e - 9, e + 2);
        haveTrailing = true;
    }
    if (haveTrailing && trailing.contains(p)) {
        found = true;
        zone = trailing;
        position = -1;
    }
    if (!found) return PDockOptions();
    return PDockOptions(new Options(zone, m_layout->myDockArea(), position));
}

void LineDock::addItem(QObject* dropped, PDockOptions options)
{
    auto* source = qobject_cast<LineDock*>(dropped);
    auto* place = dynamic_cast<Options*>(options.get());
    if (!source || source == this || !place) return;
    int position = place->position;
    while (source->m_layout->count() > 0) {
        QLayoutItem* item = source->m_layout->takeAt(0);
        QWidget* widget = item->widget();
        delete item;
        if (!widget) continue;
        widget->removeEventFilter(source);
        const int index = insertWidget(position, widget, /*show=*/true);
        position = index + 1;
    }
    source->deleteLater();
}

void LineDock::saveState(QSettings& settings) const
{
    saveLineState(settings, QStringLiteral("LineDock"), QByteArray());
}

void LineDock::saveLineState(QSettings& settings, const QString& arrayName, const QByteArray& geometry) const
{
    settings.beginWriteArray(arrayName);
    const QSize preferred = m_layout->preferredLineSize();
    settings.setValue(QStringLiteral("SavedWidth"), preferred.width());
    settings.setValue(QStringLiteral("SavedHeight"), preferred.height());
    if (!geometry.isNull()) settings.setValue(QStringLiteral("Geometry"), geometry);
    // Panel groups and tool palettes write array entries of their own; the
    // plain widgets' indices stay gaps.
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        if (auto* group = qobject_cast<DockPanelGroup*>(widget)) {
            settings.setArrayIndex(i);
            group->saveState(settings);
        } else if (auto* palette = qobject_cast<ToolPalette*>(widget)) {
            settings.setArrayIndex(i);
            palette->saveState(settings);
        }
    }
    settings.endArray();
}

void LineDock::restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                            std::vector<ToolPalette*>& palettes)
{
    restoreLineState(settings, QStringLiteral("LineDock"), panels, palettes, /*floating=*/false);
}

void LineDock::restoreLineState(QSettings& settings, const QString& arrayName,
                                std::vector<DockPanel*>& panels, std::vector<ToolPalette*>& palettes,
                                bool floating)
{
    const int n = settings.beginReadArray(arrayName);
    const int width = settings.value(QStringLiteral("SavedWidth"), 0).toInt();
    const int height = settings.value(QStringLiteral("SavedHeight"), 0).toInt();
    if (width != 0 || height != 0) setSizeHint(QSize(width, height));
    if (floating && settings.contains(QStringLiteral("Geometry")))
        restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
    if (!floating) setUpdatesEnabled(false);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        const QStringList groups = settings.childGroups();
        if (groups.isEmpty()) continue;
        if (groups.first() == QLatin1String("DockPanelGroup")) {
            auto* group = new DockPanelGroup(parentWidget());
            group->restoreState(settings, panels);
            if (group->count() > 0)
                addWidget(group);
            else
                group->deleteLater();
            continue;
        }
        if (groups.first() != QLatin1String("ToolPalette")) continue;
        settings.beginGroup(QStringLiteral("ToolPalette"));
        const QString id = settings.value(QStringLiteral("IdString")).toString();
        settings.endGroup();
        auto found = std::find_if(palettes.begin(), palettes.end(),
                                  [&id](const ToolPalette* p) { return p && p->IdString() == id; });
        if (found == palettes.end()) continue;
        ToolPalette* palette = *found;
        palette->restoreState(settings);
        if (auto* holder = qobject_cast<LineDock*>(palette->parentWidget())) holder->removeWidget(palette);
        addWidget(palette);
        palettes.erase(found);
    }
    settings.endArray();
    setVisible(m_layout->visibleCount() > 0);
    if (!floating) setUpdatesEnabled(true);
}

void LineDock::addWidget(QWidget* widget)
{
    if (!widget) return;
    m_layout->insertWidget(-1, widget, !widget->isHidden());
}

int LineDock::insertWidget(int index, QWidget* widget, bool show)
{
    m_layout->insertWidget(index, widget, show);
    return m_layout->indexOf(widget);
}

QWidget* LineDock::removeWidget(int index)
{
    QLayoutItem* item = m_layout->takeAt(index);
    if (!item) return nullptr;
    QWidget* widget = item->widget();
    delete item;
    if (m_layout->count() == 0) {
        if (auto* window = qobject_cast<QorvaMainWindow*>(parentWidget())) {
            window->dockLayout()->removeLineDock(this);
            hide();
            deleteLater();
        }
    }
    return widget;
}

void LineDock::removeWidget(QWidget* widget)
{
    const int index = m_layout->indexOf(widget);
    if (index >= 0) removeWidget(index);
}

void LineDock::HoverEnterEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &LineDockLayout::onHoverEnter, event);
}

void LineDock::HoverLeaveEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &LineDockLayout::onHoverLeave, event);
}

void LineDock::HoverMoveEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &LineDockLayout::onHoverMove, event);
}

int LineDock::indexOf(QWidget* widget) const
{
    return m_layout->indexOf(widget);
}

int LineDock::count() const
{
    return m_layout->count();
}

Qt::Orientation LineDock::orientation() const
{
    return m_layout->orientation();
}

QSize LineDock::minSizeOriented(Qt::Orientation orientation) const
{
    return m_layout->minSizeOriented(orientation);
}

fDockArea LineDock::allowedAreas() const
{
    return m_layout->allowedAreas();
}

void LineDock::setSizeHint(const QSize& size)
{
    m_layout->setSizeHint(size);
}

void LineDock::setDockSideOptions(DockSideOptions& options)
{
    m_layout->setDockSideOptions(options);
}

bool LineDock::event(QEvent* event)
{
    if (Docking::RouteHover(*this, event)) return event->isAccepted();
    return BaseDock::event(event);
}

void LineDock::mousePressEvent(QMouseEvent* event)
{
    bool consumed = false;
    if (event->button() == Qt::LeftButton) {
        consumed = m_layout->onMousePress(event->globalPos());
        if (consumed) window()->activateWindow();
    }
    event->setAccepted(consumed);
}

void LineDock::mouseReleaseEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton && m_layout->onMouseRelease());
}

void LineDock::mouseMoveEvent(QMouseEvent* event)
{
    event->setAccepted(m_layout->onMouseMove(event->globalPos()));
}

} // namespace GUI
} // namespace Qorva
