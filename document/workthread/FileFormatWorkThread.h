// The worker thread of the file dialog's job context.
#pragma once

#include "document/workthread/WorkThreadBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class WorkJobContext;

// Created by its context's InitJobContext; everything it does is WorkThreadBase's.
class WorkThread : public Detail::WorkThreadBase
{
    Q_OBJECT

public:
    WorkThread(WorkJobContext* context, bool enable);
    ~WorkThread() override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
