// The document job context: one pointer of job data per fill.
#include "document/workthread/WorkJobContext.h"

#include "document/workthread/WorkThread.h"

namespace Qorva {
namespace Document {

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext() = default;

void WorkJobContext::FillJobData(const void* data)
{
    fillJobData([this, data] { DoFillJobData(data); });
}

Detail::WorkThreadBase* WorkJobContext::createWorkThread(bool enable)
{
    return new WorkThread(this, enable);
}

} // namespace Document
} // namespace Qorva
