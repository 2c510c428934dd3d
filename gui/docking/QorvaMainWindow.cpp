// The docking main window: forwarding to its layout, style-change and hover
// events, the new-line drop zones and the drop of a floating dock.
#include "gui/docking/QorvaMainWindow.h"

#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/HoverRouting.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPalette.h"
#include "pixels/settings/ApplicationServices.h"

#include <QHoverEvent>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>
#include <climits>

namespace Qorva {
namespace GUI {

QorvaMainWindow::QorvaMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : BaseDock(parent, flags | Qt::Window), m_layout(new MainDockLayout(this))
{
    // As event filter the layout sees mouse presses before the window's own handlers and can claim
    // those on a splitter. The hover attribute makes Qt send hover events, which the split cursor
    // depends on.
    installEventFilter(m_layout);
    setAttribute(Qt::WA_Hover);
}

QorvaMainWindow::~QorvaMainWindow()
{
    removeEventFilter(m_layout);
}

void QorvaMainWindow::setMenuBar(QMenuBar* bar)
{
    m_layout->setMenuBar(bar);
}

// The replaced widget is deleted, so a caller must not go on using it. Passing the current one
// again changes nothing, and null only empties the slot.
void QorvaMainWindow::setCentralWidget(QWidget* widget)
{
    QWidget* current = m_layout->centralWidget();
    // Taking the parent away below makes Qt send ChildRemoved, on which the layout's event filter
    // deletes the central item; the layout's own setter ignores null widgets.
    if (current && current != widget) {
        current->hide();
        current->deleteLater();
        // The slot is emptied now rather than when the widget dies, so that
        // a null widget leaves the central slot empty at once.
        current->setParent(nullptr);
    }
    m_layout->setCentralWidget(widget);
}

QWidget* QorvaMainWindow::centralWidget() const
{
    return m_layout->centralWidget();
}

void QorvaMainWindow::setStatusBar(QStatusBar* bar)
{
    m_layout->setStatusBar(bar);
}

QStatusBar* QorvaMainWindow::statusBar() const
{
    return m_layout->statusBar();
}

DockSideOptions& QorvaMainWindow::leftSideOptions()
{
    return m_layout->sideOptions(DockAreaLeft);
}

DockSideOptions& QorvaMainWindow::rightSideOptions()
{
    return m_layout->sideOptions(DockAreaRight);
}

DockSideOptions& QorvaMainWindow::topSideOptions()
{
    return m_layout->sideOptions(DockAreaTop);
}

DockSideOptions& QorvaMainWindow::bottomSideOptions()
{
    return m_layout->sideOptions(DockAreaBottom);
}

void QorvaMainWindow::insertToolPalette(eDockArea side, ToolPalette* palette, int line, int pos)
{
    insertWidget(side, palette, line, pos);
}

void QorvaMainWindow::addToolPalette(eDockArea side, ToolPalette* palette)
{
    addWidget(side, palette);
}

void QorvaMainWindow::addToolPaletteInNewLine(eDockArea side, ToolPalette* palette)
{
    addWidgetInNewLine(side, palette);
}

void QorvaMainWindow::removeToolPalette(ToolPalette* palette)
{
    removeWidget(palette);
}

void QorvaMainWindow::getStyleOptionInfo(StyleOptionToolPalette* option, const ToolPalette* palette) const
{
    if (!option || !palette) return;
    // The dock layout knows its lines; a palette stands inside one of them.
    fDockArea area = m_layout->widgetArea(palette);
    if (area == DockAreaNone) area = m_layout->widgetArea(palette->parentWidget());
    option->fDockArea = area;
}

void QorvaMainWindow::insertWidget(eDockArea side, QWidget* widget, int line, int pos)
{
    m_layout->insertWidget(side, widget, line, pos);
}

// Line -1 and position -1 put a palette or group into the innermost line of the side, or into a
// new line if there is none.
void QorvaMainWindow::addWidget(eDockArea side, QWidget* widget)
{
    m_layout->insertWidget(side, widget, -1, -1);
}

void QorvaMainWindow::addWidgetInNewLine(eDockArea side, QWidget* widget)
{
    m_layout->addWidgetInNewLine(side, widget);
}

// The layout takes the widget out only if it stands in one of its lines, but the widget is hidden
// in either case. It is not deleted here, so it can be inserted again.
void QorvaMainWindow::removeWidget(QWidget* widget)
{
    m_layout->removeWidget(widget);
    if (widget) widget->hide();
}

fDockType QorvaMainWindow::GetDockType() const
{
    return DockTypeTakesBoth;
}

// Looks for a drop zone in two steps: first the bands around the existing lines, where the result
// carries a ring index, then 50-pixel strips along the edges of the free space, with index -1. An
// empty pointer means that there is no zone. The order left, right, top, bottom decides at corners
// where bands overlap.
PDockOptions QorvaMainWindow::GetDockOptions(const QPoint& globalPos, fDockArea areas,
                                             const LineDock* dragged) const
{
    const QPoint p = mapFromGlobal(globalPos);
    QRect zone;
    int line = -1;
    if ((areas & DockAreaLeft) && m_layout->inLeftDock(p, zone, line))
        return PDockOptions(new Options(zone, DockAreaLeft, line));
    if ((areas & DockAreaRight) && m_layout->inRightDock(p, zone, line))
        return PDockOptions(new Options(zone, DockAreaRight, line));
    if ((areas & DockAreaTop) && m_layout->inTopDock(p, zone, line))
        return PDockOptions(new Options(zone, DockAreaTop, line));
    if ((areas & DockAreaBottom) && m_layout->inBottomDock(p, zone, line))
        return PDockOptions(new Options(zone, DockAreaBottom, line));

    const QRect free = m_layout->getFreeSpace();
    if (!free.contains(p)) return PDockOptions();
    // A side that is not allowed gets INT_MAX and so cannot win. With free space from x 100 to 699
    // and the pointer at 120, left is 20 away and right 579.
    const int distance[4] = {
        (areas & DockAreaLeft) ? p.x() - free.left() : INT_MAX,
        (areas & DockAreaRight) ? free.right() - p.x() : INT_MAX,
        (areas & DockAreaTop) ? p.y() - free.top() : INT_MAX,
        (areas & DockAreaBottom) ? free.bottom() - p.y() : INT_MAX,
    };
    const int nearest = *std::min_element(distance, distance + 4);
    if (nearest == INT_MAX) return PDockOptions();
    const QSize c = m_layout->centralMinimumSize();
    auto box = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    const eDockArea sides[4] = {DockAreaLeft, DockAreaRight, DockAreaTop, DockAreaBottom};
    for (int s = 0; s < 4; ++s) {
        // Sides at equal distance are tried in turn, so in a corner the second one still gets a
        // chance if the first has no room.
        if (distance[s] != nearest) continue;
        const bool across = s < 2;
        QRect strip;
        switch (s) {
        case 0:
            strip = box(free.left(), free.top(), free.left() + 49, free.bottom());
            break;
        case 1:
            strip = box(free.right() - 50, free.top(), free.right() - 1, free.bottom());
            break;
        case 2:
            strip = box(free.left(), free.top(), free.right(), free.top() + 49);
            break;
        default:
            strip = box(free.left(), free.bottom() - 50, free.right(), free.bottom() - 1);
            break;
        }
        // The nearest side may still be too far off: a point 60 pixels from each edge lies in no
        // strip, so the middle of a large free space offers nothing.
        if (!strip.contains(p)) continue;
        // Without a dragged dock nothing has to fit beside the central widget.
        const QSize d =
            dragged ? dragged->minSizeOriented(across ? Qt::Vertical : Qt::Horizontal) : QSize(0, 0);
        // Across its side the dock adds to the central minimum; along it the larger of the two
        // counts. A central 300 x 200 and a left dock of 150 x 100 need 450 x 200, which fits a
        // free space of 500 x 400.
        const bool fits =
            across
                ? c.width() + d.width() <= free.width() && std::max(c.height(), d.height()) <= free.height()
                : c.height() + d.height() <= free.height() && std::max(c.width(), d.width()) <= free.width();
        if (fits) return PDockOptions(new Options(strip, sides[s], -1));
    }
    return PDockOptions();
}

// Docks the contents, not the dropped dock itself: its widgets move to a new line, which goes in
// at the ring index found by GetDockOptions. Options of another kind, or a dropped object that is
// no LineDock, change nothing.
void QorvaMainWindow::addItem(QObject* dropped, PDockOptions options)
{
    auto* place = dynamic_cast<Options*>(options.get());
    auto* source = qobject_cast<LineDock*>(dropped);
    if (!place || !source) return;
    auto* line = new LineDock(place->area);
    while (source->count() > 0) {
        QWidget* widget = source->removeWidget(0);
        if (!widget) continue;
        // The emptied floating window must not go on catching presses.
        widget->removeEventFilter(source);
        line->addWidget(widget);
    }
    m_layout->insertLineDock(place->line, static_cast<eDockArea>(int(place->area)), line);
    line->show();
}

// Writes one array element per line dock, ring by ring as itemAt delivers them. The order matters,
// since restoreState appends the lines one after another. Plain widgets are not among the layout's
// items and so are not saved.
void QorvaMainWindow::saveState(QSettings& settings) const
{
    settings.beginWriteArray(QStringLiteral("QorvaMainWindow"));
    int element = 0;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* dock = qobject_cast<BaseDock*>(m_layout->itemAt(i)->widget());
        if (!dock) continue;
        settings.setArrayIndex(element++);
        settings.setValue(QStringLiteral("Area"), int(m_layout->widgetArea(dock)));
        dock->saveState(settings);
    }
    settings.endArray();
}

// Each line is filled while it is still a top-level window and then added with index -1, so the
// saved order rebuilds the rings. In an empty layout, top, bottom and then left give ring 0 with
// top and bottom and ring 1 with left.
void QorvaMainWindow::restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                                   std::vector<ToolPalette*>& palettes)
{
    const int n = settings.beginReadArray(QStringLiteral("QorvaMainWindow"));
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        const int area = settings.value(QStringLiteral("Area"), 0).toInt();
        const QStringList groups = settings.childGroups();
        if (groups.isEmpty() || groups.first() != QLatin1String("LineDock")) continue;
        // Flags 15 as a top-level line; inserting it into the window clears them.
        auto* line = new LineDock(fDockArea(area), nullptr, Qt::WindowFlags(Qt::SplashScreen));
        line->restoreState(settings, panels, palettes);
        if (line->count() == 0) {
            delete line;
            continue;
        }
        // Read before the insertion, because reparenting hides a widget and the layout may show it
        // again; the restored state is put back afterwards.
        const bool visible = !line->isHidden();
        m_layout->insertLineDock(-1, static_cast<eDockArea>(area), line);
        line->setVisible(visible);
    }
    settings.endArray();
}

// The window's own settings object goes first, then the application's. The result is null when
// neither exists, so callers have to test it.
QSettings* QorvaMainWindow::settings() const
{
    if (m_settings) return m_settings;
    auto* services = Qorva::ApplicationServices::instance();
    return services ? &services->applicationSettings() : nullptr;
}

void QorvaMainWindow::saveSettings()
{
    if (QSettings* s = settings()) s->setValue(QStringLiteral("geometry"), saveGeometry());
}

void QorvaMainWindow::loadSettings()
{
    // The present geometry is the default, so without a stored value the window stays as it is.
    if (QSettings* s = settings())
        restoreGeometry(s->value(QStringLiteral("geometry"), saveGeometry()).toByteArray());
}

void QorvaMainWindow::saveWorkSpace(const QString& name)
{
    QSettings* s = settings();
    if (!s || name.isEmpty()) return;
    // Saving, loading, listing and deleting must use the same group, and each beginGroup needs its
    // endGroup, or later keys would land below this prefix.
    s->beginGroup(QStringLiteral("WorkSpace/Docking"));
    sDockList.saveState(name, *s);
    s->endGroup();
}

void QorvaMainWindow::loadWorkSpace(const QString& name, DockPanel** panels, int panelCount,
                                    ToolPalette** palettes, int paletteCount)
{
    std::vector<DockPanel*> panelList;
    std::vector<ToolPalette*> paletteList;
    if (panels && panelCount > 0) panelList.assign(panels, panels + panelCount);
    if (palettes && paletteCount > 0) paletteList.assign(palettes, palettes + paletteCount);
    QSettings* s = settings();
    if (!s || name.isEmpty() || (panelList.empty() && paletteList.empty())) return;
    s->beginGroup(QStringLiteral("WorkSpace/Docking"));
    sDockList.loadState(name, this, *s, panelList, paletteList);
    s->endGroup();
}

QStringList QorvaMainWindow::listWorkSpaces() const
{
    QSettings* s = settings();
    if (!s) return QStringList();
    s->beginGroup(QStringLiteral("WorkSpace/Docking"));
    const QStringList names = s->childGroups();
    s->endGroup();
    return names;
}

void QorvaMainWindow::deleteWorkSpace(const QString& name)
{
    QSettings* s = settings();
    // The check for an empty name matters: QSettings::remove with an empty string removes
    // everything in the current group, here all the workspaces.
    if (!s || name.isEmpty()) return;
    s->beginGroup(QStringLiteral("WorkSpace/Docking"));
    s->remove(name);
    s->endGroup();
}

// A panel that already has a group brings the whole group along, with its other panels. A new
// group starts without a parent and gets one when the caller inserts it.
DockPanelGroup* QorvaMainWindow::groupFor(DockPanel* panel) const
{
    if (!panel) return nullptr;
    if (DockPanelGroup* group = panel->Group()) return group;
    auto* group = new DockPanelGroup(nullptr);
    group->addDockPanel(panel);
    return group;
}

void QorvaMainWindow::insertDockPanelGroup(eDockArea side, DockPanelGroup* group, int line, int pos)
{
    insertWidget(side, group, line, pos);
}

void QorvaMainWindow::addDockPanelGroup(eDockArea side, DockPanelGroup* group)
{
    addWidget(side, group);
}

void QorvaMainWindow::addDockPanelGroupInNewLine(eDockArea side, DockPanelGroup* group)
{
    addWidgetInNewLine(side, group);
}

void QorvaMainWindow::removeDockPanelGroup(DockPanelGroup* group)
{
    removeWidget(group);
}

void QorvaMainWindow::insertDockPanel(int pos, eDockArea side, DockPanel* panel)
{
    if (DockPanelGroup* group = groupFor(panel)) m_layout->insertWidget(side, group, -1, pos);
}

void QorvaMainWindow::addDockPanel(eDockArea side, DockPanel* panel)
{
    insertDockPanel(-1, side, panel);
}

void QorvaMainWindow::addDockPanelInNewLine(eDockArea side, DockPanel* panel)
{
    if (DockPanelGroup* group = groupFor(panel)) m_layout->addWidgetInNewLine(side, group);
}

void QorvaMainWindow::removeDockPanel(DockPanel* panel)
{
    if (panel && panel->Group()) panel->Group()->removeDockPanel(panel);
}

void QorvaMainWindow::HoverEnterEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &MainDockLayout::onHoverEnter, event);
}

void QorvaMainWindow::HoverLeaveEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &MainDockLayout::onHoverLeave, event);
}

void QorvaMainWindow::HoverMoveEvent(QHoverEvent* event)
{
    Docking::ForwardHover(*this, *m_layout, &MainDockLayout::onHoverMove, event);
}

bool QorvaMainWindow::event(QEvent* event)
{
    // Style and tool bar changes end here and do not reach BaseDock; other events go on to it
    // unless RouteHover takes them.
    switch (event->type()) {
    case QEvent::StyleChange:
        if (auto* services = Qorva::ApplicationServices::instance()) services->announceStyleChange();
        return event->isAccepted();
    case QEvent::ToolBarChange:
        updateGeometry();
        return event->isAccepted();
    default:
        if (Docking::RouteHover(*this, event)) return event->isAccepted();
        return BaseDock::event(event);
    }
}

} // namespace GUI
} // namespace Qorva
