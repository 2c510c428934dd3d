// The pen data of the last tablet move, press and release, kept by the image
// window so that the mouse event the platform synthesises from a tablet event
// can be given the pressure and tilt that came with it.
#pragma once

#include "document/viewapi/ViewTypes.h"

#include <QEvent>

namespace Qorva {
namespace DataView {

// GUI thread only; owned by one image window.
class PenData
{
public:
    enum eState
    {
        Empty = 0,
        Fresh = 1,
        Used = 2
    };

    struct Slot
    {
        unsigned long time = 0;
        int state = Empty;
        TabletInfo info;
    };

    // Move and mouse move 0; press, mouse press and double click 1; release 2.
    static int SlotIndex(QEvent::Type type);

    // A tablet event of the given type at time now.
    void Store(QEvent::Type type, unsigned long now, const TabletInfo& info);
    // The pen data for a mouse event, or null: a fresh slot within 150 ms is
    // used; a double click reuses the press within 60 ms; a late release of a
    // pen button takes the later of the last press and move.
    const TabletInfo* Lookup(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                             unsigned long now);

    const Slot& slot(int i) const { return m_slots[i]; }
    Qt::MouseButtons penButtons() const { return m_penButtons; }

private:
    Slot m_slots[3];
    Qt::MouseButtons m_penButtons;
};

} // namespace DataView
} // namespace Qorva
