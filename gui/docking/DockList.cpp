// The dock registry: zone search, zone display and drop.
#include "gui/docking/DockList.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/QorvaMainWindow.h"

#include <QSet>
#include <QSettings>
#include <QStringList>

namespace Qorva {
namespace GUI {

ActiveDock::ActiveDock(BaseDock* dock, PDockOptions options)
    : m_data(std::make_shared<std::pair<BaseDock*, PDockOptions>>(dock, std::move(options)))
{
}

void ActiveDock::update() const
{
    if (m_data && m_data->first && m_data->second) m_data->first->updateRect(m_data->second->rect);
}

void ActiveDock::reset()
{
    if (m_data && m_data->first) m_data->first->clearRect();
    m_data.reset();
}

void DockList::addDock(BaseDock* dock)
{
    m_docks.append(dock);
}

void DockList::removeDock(BaseDock* dock)
{
    // Called from the base destructor, while the overlay still exists.
    if (m_active.dock() == dock) m_active.reset();
    m_docks.removeOne(dock);
}

void DockList::moveUp(BaseDock* dock)
{
    QWidget* top = dock->window();
    if (qobject_cast<QorvaMainWindow*>(top)) return;
    const int index = m_docks.indexOf(dock);
    if (index < 0) return;
    m_docks.move(index, m_docks.size() - 1);
}

ActiveDock DockList::findDockPanel(const QPoint& globalPos, const LineDock* dragged, fDockType types,
                                   fDockArea areas) const
{
    ActiveDock result;
    for (BaseDock* dock : m_docks) {
        if (!dock->isAreaAllowed(areas) || (dock->GetDockType() & types) == 0) continue;
        QSet<const QWidget*> chain;
        for (const QWidget* w = dock; w; w = w->isWindow() ? nullptr : w->parentWidget())
            chain.insert(w);
        if (dragged && chain.contains(dragged)) continue;
        PDockOptions options = dock->GetDockOptions(globalPos, areas, dragged);
        if (!options) continue;
        if (result.isSet() && chain.contains(result.dock())) continue;
        result = ActiveDock(dock, options);
    }
    return result;
}

void DockList::saveState(const QString& name, QSettings& settings) const
{
    settings.remove(name);
    settings.beginWriteArray(name);
    int element = 0;
    for (BaseDock* dock : m_docks) {
        // A parentless group or line is a window too, but only these two
        // kinds have a block a workspace can restore.
        if (!dock->isWindow() || !(qobject_cast<QorvaMainWindow*>(dock) || qobject_cast<FloatingDock*>(dock)))
            continue;
        settings.setArrayIndex(element++);
        dock->saveState(settings);
    }
    settings.endArray();
    settings.sync();
}

void DockList::loadState(const QString& name, QorvaMainWindow* window, QSettings& settings,
                         std::vector<DockPanel*>& panels, std::vector<ToolPalette*>& palettes)
{
    const int n = settings.beginReadArray(name);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        const QStringList groups = settings.childGroups();
        if (groups.isEmpty()) continue;
        if (groups.first() == QLatin1String("FloatingDock")) {
            auto* floating = new FloatingDock(window);
            floating->restoreState(settings, panels, palettes);
            if (floating->count() == 0) delete floating;
        } else if (groups.first() == QLatin1String("QorvaMainWindow") && window) {
            window->restoreState(settings, panels, palettes);
        }
    }
    settings.endArray();
}

void DockList::updateDockZone(QPoint cusorPos, fDockType dockType, fDockArea areas)
{
    const LineDock* dragged = qobject_cast<const LineDock*>(sender());
    m_active.reset();
    m_active = findDockPanel(cusorPos, dragged, dockType, areas);
    m_active.update();
}

void DockList::comeToMe()
{
    if (m_active.isSet()) {
        // The drop may destroy docks, so the pair is taken first.
        ActiveDock active = m_active;
        active.dock()->addItem(sender(), active.options());
    }
    m_active.reset();
}

} // namespace GUI
} // namespace Qorva
