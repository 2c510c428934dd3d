// The document job context's worker thread.
#include "document/workthread/WorkThread.h"

#include "document/workthread/WorkJobContext.h"

namespace Qorva {
namespace Document {

WorkThread::WorkThread(WorkJobContext* context, bool enable) : Detail::WorkThreadBase(context, enable) {}

WorkThread::~WorkThread() = default;

} // namespace Document
} // namespace Qorva
