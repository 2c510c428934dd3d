// The message capture's handler and its lists.
#include "pixels/testsupport/MessageCapture.h"

#include <atomic>

namespace Qorva {
namespace TestSupport {

namespace {
// The capture the handler fills. Atomic: a work thread may log while the
// test's thread starts or ends a capture.
std::atomic<MessageCapture*> g_current{nullptr};
} // namespace

MessageCapture::MessageCapture()
{
    m_outer = g_current.exchange(this);
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    g_current.store(m_outer);
}

void MessageCapture::handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    MessageCapture* capture = g_current.load();
    if (!capture) return;
    std::lock_guard<std::mutex> guard(capture->m_lock);
    capture->m_messages.push_back({type, text});
}

QStringList MessageCapture::ofType(QtMsgType type) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList texts;
    for (const Message& m : m_messages)
        if (m.type == type) texts << m.text;
    return texts;
}

QStringList MessageCapture::all() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList texts;
    for (const Message& m : m_messages)
        texts << m.text;
    return texts;
}

std::vector<std::string> MessageCapture::criticalStrings() const
{
    std::vector<std::string> texts;
    for (const QString& text : critical())
        texts.push_back(text.toStdString());
    return texts;
}

void MessageCapture::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.clear();
}

} // namespace TestSupport
} // namespace Qorva
