// The process-wide registry of docks: finds the dock under a dragged floating
// dock, shows that dock's drop zone and performs the drop.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QSettings;

namespace Qorva {
namespace GUI {

class BaseDock;
class DockPanel;
class LineDock;
class QorvaMainWindow;
class ToolPalette;

// The dock whose zone is shown and the zone; copies share the pair.
class ActiveDock
{
public:
    ActiveDock() = default;
    ActiveDock(BaseDock* dock, PDockOptions options);

    bool isSet() const { return m_data != nullptr; }
    BaseDock* dock() const { return m_data ? m_data->first : nullptr; }
    PDockOptions options() const { return m_data ? m_data->second : PDockOptions(); }
    // Shows the zone on the dock's overlay.
    void update() const;
    // Hides the overlay, then forgets the dock.
    void reset();

private:
    std::shared_ptr<std::pair<BaseDock*, PDockOptions>> m_data;
};

// Later entries are more recently activated floating docks, which win a zone
// search among unrelated windows.
class DockList : public QObject
{
    Q_OBJECT

public:
    void addDock(BaseDock* dock);
    void removeDock(BaseDock* dock);
    bool findDock(BaseDock* dock) const { return m_docks.contains(dock); }
    // Moves the dock to the end unless it lives in the main window.
    void moveUp(BaseDock* dock);
    ActiveDock findDockPanel(const QPoint& globalPos, const LineDock* dragged, fDockType types,
                             fDockArea areas) const;

    const QList<BaseDock*>& docks() const { return m_docks; }

    // The workspace `name`: one element per top-level dock (main windows and
    // floating docks), replacing what was saved under that name before.
    void saveState(const QString& name, QSettings& settings) const;
    // Adds the saved lines and floating docks to those that exist, placing
    // only the candidates, which are taken from the lists as they are placed.
    void loadState(const QString& name, QorvaMainWindow* window, QSettings& settings,
                   std::vector<DockPanel*>& panels, std::vector<ToolPalette*>& palettes);
    const ActiveDock& activeDock() const { return m_active; }

public slots:
    // Drops the sender into the active dock, then hides the zone.
    void comeToMe();
    // Replaces the shown zone by the one under the sender's cursor.
    void updateDockZone(QPoint cusorPos, fDockType dockType, fDockArea areas);

private:
    QList<BaseDock*> m_docks;
    ActiveDock m_active;
};

} // namespace GUI
} // namespace Qorva
