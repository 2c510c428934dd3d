// The file dialog's worker thread.
#include "document/workthread/FileFormatWorkThread.h"

#include "document/workthread/FileFormatWorkJobContext.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

WorkThread::WorkThread(WorkJobContext* context, bool enable) : Detail::WorkThreadBase(context, enable) {}

WorkThread::~WorkThread() = default;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
