// A test's record of what Qt's logging was given: the messages a scope
// writes, by level, for tests where a message is the behaviour.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

namespace Qorva {
namespace TestSupport {

// Installs its own message handler while it lives and keeps every message
// with its level; the destructor puts back the handler it replaced. The
// handler is process-wide, so one capture is active at a time (a nested one
// takes over until it ends). Work threads log too: `m_lock` guards
// `m_messages`.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The texts of one level, in the order they were written.
    QStringList critical() const { return ofType(QtCriticalMsg); }
    QStringList warnings() const { return ofType(QtWarningMsg); }
    // The texts of every level.
    QStringList all() const;
    // The critical texts as standard strings, for comparisons with literals.
    std::vector<std::string> criticalStrings() const;
    // Whether a critical text equals the given one.
    bool containsCritical(const QString& text) const { return critical().contains(text); }
    // Forgets what was captured so far.
    void clear();

private:
    struct Message
    {
        QtMsgType type;
        QString text;
    };

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QStringList ofType(QtMsgType type) const;

    mutable std::mutex m_lock;
    std::vector<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
    MessageCapture* m_outer = nullptr;
};

} // namespace TestSupport
} // namespace Qorva
