// A device that takes its first bytes and refuses the rest, as a full disk
// does, for the tests of writers that must report such a save as failed.
#pragma once

#include <QBuffer>

#include <algorithm>

namespace Qorva {
namespace TestSupport {

class FullDevice : public QBuffer
{
public:
    FullDevice(QByteArray* bytes, qint64 room) : QBuffer(bytes), m_room(room) {}

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 taken = std::max<qint64>(0, std::min(length, m_room - pos()));
        return taken ? QBuffer::writeData(data, taken) : -1;
    }

private:
    qint64 m_room;
};

} // namespace TestSupport
} // namespace Qorva
