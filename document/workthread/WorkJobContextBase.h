// What every job context shares, whatever its job data looks like: the worker
// thread created on demand, the progress of the running job, enabling and
// disabling, waiting for the running job and stopping the worker.
#pragma once

#include "pixels/core/ProgressData.h"

#include <QPointer>

#include <atomic>

namespace Qorva {
namespace Document {
namespace Detail {

class WorkThreadBase;

// Owns the worker. Everything but SendSignalToGUI and the job operations is
// called on the GUI thread. The owner must call StopJobContext before its own
// part is destroyed: the worker calls PrepareJobData and EvalJob until then.
class WorkJobContextBase
{
public:
    WorkJobContextBase();
    virtual ~WorkJobContextBase();
    WorkJobContextBase(const WorkJobContextBase&) = delete;
    WorkJobContextBase& operator=(const WorkJobContextBase&) = delete;

    // Switches job evaluation on or off; disabling waits for the running job.
    virtual void SetEnableJobContext(bool enable);
    // On the worker, with the worker's mutex held: takes the stored job data
    // over and answers whether there is a job to evaluate now.
    virtual bool PrepareJobData() = 0;
    // On the worker, without the mutex: evaluates the prepared job.
    virtual void EvalJob() = 0;

    // Creates and starts the worker on first use; the connection of its
    // signal to receiver's slot (a "(int,const void*)" slot) is made only
    // then. Later calls update the enabled flag and restart a stopped worker.
    void InitJobContext(const QObject* receiver, const char* slot, bool enable);
    bool IsEnabledJobContext() const;
    bool JobInProcessing() const;
    // Returns when no job is being evaluated; processes the GUI thread's
    // events meanwhile, since the worker may wait for a slot to be delivered.
    void WaitEndProcessing();
    // Stops the worker and returns when its thread has ended: what the jobs
    // wrote is then the caller's to read, and the context may be destroyed.
    void StopJobContext();
    // From EvalJob: returns when the receiver's slot has returned.
    void SendSignalToGUI(int tag, const void* userData);

    DataStorage::ProgressData& progress() { return m_progress; }
    const DataStorage::ProgressData& progress() const { return m_progress; }
    WorkThreadBase* workThread() const { return m_worker; }

protected:
    // The worker of the concrete pair.
    virtual WorkThreadBase* createWorkThread(bool enable) = 0;
    // Stores one unit of job data through store (the concrete context's
    // DoFillJobData) under the worker's mutex and wakes the worker. Nothing
    // without a worker or when called from inside store.
    template <class Store> void fillJobData(Store&& store);

private:
    void lockAndStore(void (*store)(void*), void* closure);

    WorkThreadBase* m_worker = nullptr;
    // True only while the concrete DoFillJobData runs inside a fill.
    std::atomic<bool> m_filling{false};
    DataStorage::ProgressData m_progress;
};

template <class Store> void WorkJobContextBase::fillJobData(Store&& store)
{
    lockAndStore([](void* closure) { (*static_cast<Store*>(closure))(); }, &store);
}

// Sleeps 10 ms and processes pending events except user input: a GUI-thread
// wait for a worker that may be blocked in a signal only the event loop delivers.
void waitStep();

} // namespace Detail
} // namespace Document
} // namespace Qorva
