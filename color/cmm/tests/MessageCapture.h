// Collects the critical messages written while an object of this class lives,
// for tests in which a message is the behaviour.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Qorva {
namespace CMM {
namespace Test {

class MessageCapture
{
public:
    MessageCapture() { s_current = this, m_previous = qInstallMessageHandler(&Handler); }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    const QStringList& critical() const { return m_critical; }
    bool contains(const QString& text) const { return m_critical.contains(text); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_current && type == QtCriticalMsg)
            s_current->m_critical << message;
    }

    inline static MessageCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_critical;
};

} // namespace Test
} // namespace CMM
} // namespace Qorva
