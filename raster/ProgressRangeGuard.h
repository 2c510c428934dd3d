// Opens a nested progress range for the lifetime of one raster operation and
// closes it on every way out, exceptions included. A null progress object
// makes it do nothing.
#pragma once

#include "pixels/ProgressData.h"

namespace Qorva {
namespace DataStorage {

class ProgressIsolation
{
public:
    explicit ProgressIsolation(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~ProgressIsolation()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    ProgressIsolation(const ProgressIsolation&) = delete;
    ProgressIsolation& operator=(const ProgressIsolation&) = delete;

private:
    ProgressData* m_progress;
};

} // namespace DataStorage
} // namespace Qorva
