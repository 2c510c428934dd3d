// The GUI-thread side of a job context: creating, enabling, waiting for and
// stopping the worker.
#include "document/workthread/WorkJobContextBase.h"

#include "document/workthread/WorkThreadBase.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace Qorva {
namespace Document {
namespace Detail {

void waitStep()
{
    QThread::msleep(10);
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WorkJobContextBase::WorkJobContextBase() = default;

WorkJobContextBase::~WorkJobContextBase()
{
    if (m_worker && m_worker->loopRunning()) StopJobContext();
    delete m_worker;
}

void WorkJobContextBase::InitJobContext(const QObject* receiver, const char* slot, bool enable)
{
    if (!m_worker) {
        m_worker = createWorkThread(enable);
        m_worker->moveToThread(m_worker);
        if (!m_worker->connectReceiver(receiver, slot))
            qCritical("WorkJobContext::InitJobContext: cannot connect to the slot %s\n",
                      slot ? slot : "(null)");
    } else if (m_worker->isEnabled() != enable) {
        m_worker->SetEnable(enable);
    }
    if (!m_worker->isRunning()) m_worker->StartThread(QThread::LowPriority);
}

void WorkJobContextBase::lockAndStore(void (*store)(void*), void* closure)
{
    if (!m_worker || m_filling) return;
    std::lock_guard<std::mutex> locker(m_worker->mutex());
    m_filling = true;
    store(closure);
    m_filling = false;
    m_worker->wakeAll();
}

bool WorkJobContextBase::IsEnabledJobContext() const
{
    return m_worker && m_worker->isEnabled();
}

bool WorkJobContextBase::JobInProcessing() const
{
    // A worker whose loop has returned evaluates nothing; without this a wait
    // for a stopped worker would never end.
    if (!m_worker || m_worker->isWaiting() || !m_worker->loopRunning()) return false;
    // While DoFillJobData holds the mutex, a worker outside EvalJob is blocked
    // on it and does not count.
    if (m_filling) return m_worker->isProcessing();
    return true;
}

void WorkJobContextBase::WaitEndProcessing()
{
    if (!m_worker || QThread::currentThread() == m_worker || !JobInProcessing()) return;
    QPointer<WorkThreadBase> worker(m_worker);
    while (worker && JobInProcessing())
        waitStep();
}

void WorkJobContextBase::SetEnableJobContext(bool enable)
{
    if (!m_worker || m_worker->isEnabled() == enable) return;
    m_worker->SetEnable(enable);
    if (!enable) WaitEndProcessing();
}

void WorkJobContextBase::StopJobContext()
{
    if (!m_worker) return;
    m_worker->StopThread();
    // The loop's end first, processing events meanwhile; then the join of
    // the thread, whose own end still uses the thread object.
    QPointer<WorkThreadBase> worker(m_worker);
    while (worker && worker->loopRunning())
        waitStep();
    if (worker) worker->joinThread();
}

void WorkJobContextBase::SendSignalToGUI(int tag, const void* userData)
{
    if (m_worker) m_worker->SendSignalToGUI(tag, userData);
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
