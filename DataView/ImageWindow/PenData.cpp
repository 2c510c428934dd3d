// Pairing of tablet events with the mouse events that follow them.
#include "DataView/ImageWindow/PenData.h"

#include <cstdint>

namespace Qorva {
namespace DataView {

namespace {

// Times wrap at 32 bits; the difference is taken in the same arithmetic.
bool Before(unsigned long now, unsigned long start, unsigned long window)
{
    // A start of 0xFFFFFFF0 and a now of 0x10 are 0x20 apart; a now shortly before the start gives
    // a huge difference and fails.
    return std::uint32_t(now - start) < std::uint32_t(window);
}

} // namespace

int PenData::SlotIndex(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
        return 1;
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
        return 2;
    default:
        return 0;
    }
}

void PenData::Store(QEvent::Type type, unsigned long now, const TabletInfo& info)
{
    Slot& s = m_slots[SlotIndex(type)];
    s.time = now;
    s.state = Fresh;
    s.info = info;
}

// Returns the tablet data for a mouse event, or null if none matches. The pointer refers to a
// slot, which the next Store of that kind overwrites.
const TabletInfo* PenData::Lookup(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                                  unsigned long now)
{
    if (type == QEvent::MouseButtonDblClick) {
        const Slot& press = m_slots[1];
        // A double click reuses the press that an earlier lookup has already paired, hence Used
        // and not Fresh.
        return press.state == Used && Before(now, press.time, 60) ? &press.info : nullptr;
    }
    const int i = SlotIndex(type);
    Slot& s = m_slots[i];
    if (s.state == Fresh && Before(now, s.time, 150)) {
        s.state = Used;
        if (i == 1) m_penButtons = buttons;
        if (i == 2) m_penButtons &= ~Qt::MouseButtons(button);
        return &s.info;
    }
    // Without a fresh tablet release, a button that went down with the pen still counts as pen and
    // gets the later of the press and move data.
    if (type == QEvent::MouseButtonRelease && (m_penButtons & button)) {
        m_penButtons &= ~Qt::MouseButtons(button);
        const Slot& later = m_slots[1].time > m_slots[0].time ? m_slots[1] : m_slots[0];
        return &later.info;
    }
    return nullptr;
}

} // namespace DataView
} // namespace Qorva
