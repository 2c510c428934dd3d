// The file dialog's job context (file information and icons): the document
// job context whose job data carries an extra int with each pointer.
#pragma once

#include "document/workthread/WorkJobContextBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class WorkThread;

// As Qorva::Document::WorkJobContext, with (data, value) units of job data.
class WorkJobContext : public Detail::WorkJobContextBase
{
public:
    WorkJobContext();
    ~WorkJobContext() override;

    // Hands one unit of job data and the int to the worker and wakes it.
    // Nothing before InitJobContext and nothing from inside DoFillJobData.
    void FillJobData(const void* data, int value);
    virtual void DoFillJobData(const void* data, int value) = 0;

protected:
    Detail::WorkThreadBase* createWorkThread(bool enable) override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
