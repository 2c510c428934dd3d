// The worker thread of a job context: sleeps until job data is filled,
// prepares it under its mutex, evaluates it without the mutex, and reports to
// the GUI thread through a signal that blocks until the GUI side handled it.
#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Qorva {
namespace Document {

// Gives the calling thread the nice value on Linux that a thread of this
// priority below normal has here (every worker thread of a job context
// calls it as it starts); does nothing for Normal and above, and elsewhere.
void lowerCurrentThread(QThread::Priority priority);

namespace Detail {

class WorkJobContextBase;

// Lives in its own thread (moved to itself). `m_mutex` guards the context's
// stored job data and orders the changes of the flags against the wait on
// `m_condition`; the flags are atomic so that the GUI thread may read them
// without it. A standard mutex rather than a QMutex, so that the race
// detector sees the hand-over of the job data.
class WorkThreadBase : public QThread
{
    Q_OBJECT

public:
    WorkThreadBase(WorkJobContextBase* context, bool enable);
    // Joins the thread; the owner stopped it first.
    ~WorkThreadBase() override;

    // Clears the stop flag and starts the thread.
    void StartThread(QThread::Priority priority);
    // True from StartThread until the loop has returned. The loop's last
    // act: once this reads false, the worker touches its context no more and
    // everything it wrote there is seen by the reader.
    bool loopRunning() const { return m_loopRunning.load(std::memory_order_acquire); }
    // Waits for the loop's end (sleeping and processing events, the worker
    // may wait for a slot), then joins the thread: QThread's own end also
    // touches the thread object, which must outlive it.
    void joinThread();
    // Sets the enabled flag and wakes the worker, under the mutex.
    void SetEnable(bool enable);
    // Sets stop and disables, under the mutex; the loop returns after the running job.
    void StopThread();
    // Emits SignalToGUI; returns when the receiver's slot has returned.
    void SendSignalToGUI(int tag, const void* userData);

    bool isEnabled() const { return m_enabled.load(); }
    bool isWaiting() const { return m_waiting.load(); }
    bool isProcessing() const { return m_processing.load(); }
    std::mutex& mutex() { return m_mutex; }
    // Called with the mutex held. The worker counts as busy from the wake
    // on: a wait for the end of its work that starts right after new data
    // was stored must not see it still waiting.
    void wakeAll()
    {
        m_waiting = false;
        m_condition.notify_all();
    }

    // Connects SignalToGUI to the receiver's slot, blocking and queued; false
    // when the receiver has no such slot taking (int, const void*) or the
    // first of them. Two hand-shakes around the slot tell the race detector
    // what the blocking connection guarantees: what the worker wrote before
    // the signal is seen by the slot, and what the slot wrote is seen by the
    // worker afterwards.
    bool connectReceiver(const QObject* receiver, const char* slot);

signals:
    void SignalToGUI(int tag, const void* userData);

protected:
    void run() override;

private:
    // The enabled flag and the wake-up; the caller holds the mutex.
    void setEnableLocked(bool enable);
    void loop();

    WorkJobContextBase* m_context;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_processing{false};
    std::mutex m_mutex;
    std::condition_variable m_condition;
    // Hand-shakes of the signal (see connectReceiver).
    std::atomic<unsigned> m_toGui{0};
    // The running signal's arguments: written by the worker before the
    // hand-shake to the GUI thread, read by the receiver after it.
    int m_signalTag = 0;
    const void* m_signalData = nullptr;
    std::atomic<unsigned> m_fromGui{0};
    std::atomic<bool> m_loopRunning{false};
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
