// The shared vocabulary of the docking system: the side and dock-kind flags,
// the drop-zone descriptor that a dock hands to the registry, and the per-side
// limits that every line of one side of the main window shares.
#pragma once

#include <QFlags>
#include <QRect>

#include <boost/shared_ptr.hpp>

namespace Qorva {
namespace GUI {

enum eDockArea
{
    DockAreaNone = 0,
    DockAreaLeft = 1,
    DockAreaRight = 2,
    DockAreaTop = 4,
    DockAreaBottom = 8,
    DockAreaAll = 15
};
Q_DECLARE_FLAGS(fDockArea, eDockArea)

// What a dock is or takes; a dragged dock announces its own kind and only
// docks sharing a bit with it are asked for a zone.
enum eDockType
{
    DockTypeNone = 0,
    DockTypePanelGroup = 1,
    DockTypeTakesPanelGroups = 2,
    DockTypeTakesToolPalettes = 4,
    DockTypeTakesBoth = 6
};
Q_DECLARE_FLAGS(fDockType, eDockType)

enum eResizeByMouseType
{
    ResizedWidthByMouse = 1,
    ResizedHeightByMouse = 2
};
Q_DECLARE_FLAGS(fResizeByMouseType, eResizeByMouseType)

// The unbounded size of the docking layouts; every sum is capped at it.
constexpr int DockMaxSize = 16777215;

// The drop zone a dock offers, in that dock's coordinates. Docks return
// subclasses carrying what their own drop needs.
class DockOptions
{
public:
    DockOptions() = default;
    explicit DockOptions(const QRect& zone) : rect(zone) {}
    virtual ~DockOptions() = default;

    QRect rect;
};

// Null means the dock offers no drop at that point.
typedef boost::shared_ptr<DockOptions> PDockOptions;

struct DockSideData
{
    DockSideData() = default;
    DockSideData(int maximumValue, int minimumValue, bool scrollBarAlwaysVisible)
        : maximum(maximumValue), minimum(minimumValue), sbAllwaysVisible(scrollBarAlwaysVisible)
    {
    }

    int maximum = 0;
    int minimum = 0;
    bool sbAllwaysVisible = false;
};

// A handle on one side's limits. Copies share the data, so a change made
// through the main window reaches every line that was given that side's
// options.
class DockSideOptions
{
public:
    DockSideOptions() : m_data(new DockSideData) {}
    DockSideOptions(int maximum, int minimum, bool scrollBarAlwaysVisible)
        : m_data(new DockSideData(maximum, minimum, scrollBarAlwaysVisible))
    {
    }

    int maximum() const { return m_data->maximum; }
    int minimum() const { return m_data->minimum; }
    bool SBAllwaysVisible() const { return m_data->sbAllwaysVisible; }
    void setMaximum(int value) { m_data->maximum = value; }
    void setMinimum(int value) { m_data->minimum = value; }
    void setSBAllwaysVisible(bool value) { m_data->sbAllwaysVisible = value; }

private:
    boost::shared_ptr<DockSideData> m_data;
};

} // namespace GUI
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::GUI::fDockArea)
Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::GUI::fDockType)
Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::GUI::fResizeByMouseType)
