// The worker thread of a document job context (filters, the workspace's
// thumbnails).
#pragma once

#include "document/workthread/WorkThreadBase.h"

namespace Qorva {
namespace Document {

class WorkJobContext;

// Created by its context's InitJobContext; everything it does is WorkThreadBase's.
class WorkThread : public Detail::WorkThreadBase
{
    Q_OBJECT

public:
    WorkThread(WorkJobContext* context, bool enable);
    ~WorkThread() override;
};

} // namespace Document
} // namespace Qorva
