// The file dialog's job context: a pointer and an int per fill.
#include "document/workthread/FileFormatWorkJobContext.h"

#include "document/workthread/FileFormatWorkThread.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext() = default;

void WorkJobContext::FillJobData(const void* data, int value)
{
    fillJobData([this, data, value] { DoFillJobData(data, value); });
}

Detail::WorkThreadBase* WorkJobContext::createWorkThread(bool enable)
{
    return new WorkThread(this, enable);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
