// The common base of every dock: the main window, line docks, floating docks
// and panel groups. It owns the drop-zone overlay and registers itself in the
// process-wide dock list for its whole life.
#pragma once

#include "gui/docking/DockList.h"
#include "gui/docking/DockTypes.h"

#include <QWidget>

#include <vector>

class QSettings;

namespace Qorva {
namespace GUI {

class DockPanel;
class LineDock;
class Overlay;

class BaseDock : public QWidget
{
    Q_OBJECT

public:
    BaseDock(QWidget* parent, Qt::WindowFlags flags);
    ~BaseDock() override;

    bool isAreaAllowed(fDockArea areas) const { return (m_allowedAreas & areas) != 0; }
    void setAlloweedArea(fDockArea areas) { m_allowedAreas = areas; }
    fDockArea allowedDockAreas() const { return m_allowedAreas; }

    // Hides the overlay and gives it a null geometry.
    void clearRect();
    // Moves the overlay over `zone` (dock coordinates); shows it only when
    // the zone is valid.
    void updateRect(const QRect& zone);
    Overlay* overlay() const { return m_overlay; }

    void restoreState(QSettings& settings, std::vector<DockPanel*>& panels);

    virtual fDockType GetDockType() const;
    // The whole dock when it is visible and holds the point; null otherwise.
    virtual PDockOptions GetDockOptions(const QPoint& globalPos, fDockArea areas,
                                        const LineDock* dragged) const;
    // Takes the dropped dock's contents at the place the options describe.
    virtual void addItem(QObject* dropped, PDockOptions options) = 0;
    virtual void saveState(QSettings& settings) const;

    static DockList sDockList;

protected:
    bool event(QEvent* event) override;

private:
    fDockArea m_allowedAreas = DockAreaAll;
    Overlay* m_overlay;
};

namespace Docking {
bool isGlobalMovable();
void setGlobalMovable(bool movable);
} // namespace Docking

// Makes `widget` receive the moves and the release of the mouse press under
// way: it grabs the mouse until the left button is released.
void SetMouseGrabberWidget(QWidget* widget);

} // namespace GUI
} // namespace Qorva
