// The job context that filters and the workspace's thumbnail generator
// inherit: one unit of job data at a time is handed to a low-priority worker
// thread, which reports back through the blocking signal SignalToGUI.
#pragma once

#include "document/workthread/WorkJobContextBase.h"

namespace Qorva {
namespace Document {

class WorkThread;

// The owner defines what a job is: DoFillJobData stores a unit of job data
// (caller's thread, worker's mutex held), PrepareJobData takes it over
// (worker, mutex held), EvalJob evaluates it (worker, no mutex).
class WorkJobContext : public Detail::WorkJobContextBase
{
public:
    WorkJobContext();
    ~WorkJobContext() override;

    // Hands one unit of job data to the worker and wakes it. Nothing before
    // InitJobContext and nothing from inside DoFillJobData.
    void FillJobData(const void* data);
    virtual void DoFillJobData(const void* data) = 0;

protected:
    Detail::WorkThreadBase* createWorkThread(bool enable) override;
};

} // namespace Document
} // namespace Qorva
