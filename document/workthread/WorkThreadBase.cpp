// The worker's loop and its flags.
#include "document/workthread/WorkThreadBase.h"

#include "document/workthread/WorkJobContextBase.h"
#include "pixels/core/QueuedPost.h"

#include <QMetaMethod>
#include <QMetaType>

#ifdef __linux__
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Qorva {
namespace Document {

// Qt maps the priorities below normal onto the one static priority of the
// default scheduling policy on Linux, which leaves a worker level with the
// GUI thread; on one core it would then take half of every frame. A nice
// value a step or two above the GUI thread's lets the GUI thread come first,
// and keeps the worker near the user's foreground work, as other systems
// place a low thread priority: the work a user waits for (a Run, whose pool
// workers take the nice value of the thread that starts them) still gets its
// share of a machine that other programs keep busy, where a value near idle
// would leave it a few percent of each core.
void lowerCurrentThread(QThread::Priority priority)
{
#ifdef __linux__
    const int step = priority == QThread::LowestPriority ? 4 : priority == QThread::LowPriority ? 2 : 0;
    if (step == 0) return;
    const id_t thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (nice == -1 && errno != 0) return;
    (void)setpriority(PRIO_PROCESS, thread, std::min(19, nice + step));
#else
    (void)priority;
#endif
}

namespace Detail {

WorkThreadBase::WorkThreadBase(WorkJobContextBase* context, bool enable)
    : m_context(context), m_enabled(enable)
{
    // The queued connection carries the pointer by value.
    static const int registered = qRegisterMetaType<const void*>("const void*");
    Q_UNUSED(registered);
}

WorkThreadBase::~WorkThreadBase()
{
    joinThread();
}

void WorkThreadBase::StartThread(QThread::Priority priority)
{
    m_stop = false;
    m_loopRunning.store(true, std::memory_order_release);
    start(priority);
}

void WorkThreadBase::joinThread()
{
    if (QThread::currentThread() == this) return;
    while (loopRunning())
        waitStep();
    wait();
}

void WorkThreadBase::setEnableLocked(bool enable)
{
    m_enabled = enable;
    m_condition.notify_all();
}

void WorkThreadBase::SetEnable(bool enable)
{
    // Under the mutex: a worker between its check of the flag and its wait
    // cannot miss the wake-up.
    std::lock_guard<std::mutex> locker(m_mutex);
    setEnableLocked(enable);
}

void WorkThreadBase::StopThread()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_stop = true;
    setEnableLocked(false);
}

void WorkThreadBase::SendSignalToGUI(int tag, const void* userData)
{
    // The receiver takes the tag and data from here, after its hand-shake:
    // the signal's own arguments are read from this thread's stack before
    // any code of the receiver runs, where the race detector sees no order.
    m_signalTag = tag;
    m_signalData = userData;
    m_toGui.fetch_add(1, std::memory_order_release);
    {
        QueuedPost post;
        emit SignalToGUI(tag, userData);
    }
    m_fromGui.load(std::memory_order_acquire);
}

bool WorkThreadBase::connectReceiver(const QObject* receiver, const char* slot)
{
    // A SLOT() or SIGNAL() text: a code digit, then the signature.
    if (!receiver || !slot || !*slot) return false;
    const QMetaObject* meta = receiver->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData());
    if (index < 0) return false;
    const QMetaMethod method = meta->method(index);
    // The method may take fewer arguments than the signal carries, as a
    // connection by name allows; they must be the signal's first ones.
    const int arguments = method.parameterCount();
    if (arguments > 2 || (arguments >= 1 && method.parameterType(0) != QMetaType::Int) ||
        (arguments == 2 && method.parameterType(1) != QMetaType::type("const void*")))
        return false;
    // One blocking hand-over per signal: the hand-shakes and the method run
    // in one queued call, so the worker waits for the GUI thread once, not
    // once for each of three connections.
    auto* target = const_cast<QObject*>(receiver);
    connect(
        this, &WorkThreadBase::SignalToGUI, receiver,
        [this, target, method, arguments] {
            m_toGui.load(std::memory_order_acquire);
            const int tag = m_signalTag;
            const void* userData = m_signalData;
            if (arguments == 2)
                method.invoke(target, Qt::DirectConnection, Q_ARG(int, tag), Q_ARG(const void*, userData));
            else if (arguments == 1)
                method.invoke(target, Qt::DirectConnection, Q_ARG(int, tag));
            else
                method.invoke(target, Qt::DirectConnection);
            m_fromGui.fetch_add(1, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    return true;
}

void WorkThreadBase::run()
{
    lowerCurrentThread(priority());
    loop();
    m_loopRunning.store(false, std::memory_order_release);
    QueuedPost::threadEnds();
}

void WorkThreadBase::loop()
{
    for (;;) {
        if (m_stop) return;
        m_processing = false;
        std::unique_lock<std::mutex> locker(m_mutex);
        if (m_enabled && m_context->PrepareJobData()) {
            m_processing = true;
            locker.unlock();
            // A job prepared while the context was being disabled is dropped.
            if (m_enabled) {
                m_context->progress().reset();
                m_context->EvalJob();
            }
            continue;
        }
        if (m_stop) return;
        m_waiting = true;
        m_condition.wait(locker);
        m_waiting = false;
    }
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
