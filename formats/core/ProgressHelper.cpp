#include "formats/core/ProgressHelper.h"

#include "formats/stream/FileFormatError.h"
#include "pixels/core/MemoryBudget.h"
#include "pixels/core/ProgressData.h"

#include <QtGlobal>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

ProgressHelper::ProgressHelper(DataStorage::ProgressData* progress, int steps) : m_progress(progress)
{
    if (!m_progress) return;
    m_progress->startIsolation();
    m_progress->setEstimate(steps);
    // Up to 65,536 steps, a lock a step costs nothing worth saving.
    if (steps > 65536) m_stride = steps / 1024;
}

ProgressHelper::~ProgressHelper()
{
    if (!m_progress) return;
    if (m_pending) m_progress->addStep(m_pending);
    m_progress->endIsolation();
}

namespace {

// A background job's stop and CPU cap are polled at every step, also where
// the reader was handed no progress object (a preview read inside another).
bool stopAsked(const DataStorage::ProgressData* progress)
{
    return DataStorage::MemoryBudget::Stopped() || (progress && progress->stop.load());
}

} // namespace

void ProgressHelper::NextStep()
{
    if (stopAsked(m_progress))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
    if (!m_progress) return;
    if (++m_pending < m_stride) return;
    if (m_pending == 1)
        m_progress->incStep();
    else
        m_progress->addStep(m_pending);
    m_pending = 0;
}

void ProgressHelper::NextSteps(int steps)
{
    if (stopAsked(m_progress))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
    if (!m_progress) return;
    // A stride at a time: the progress object gets the calls NextStep would
    // give it, and the stop flag is looked at before each.
    while (steps > 0) {
        if (m_progress->stop.load())
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
        const int take = std::min(steps, m_stride - m_pending);
        steps -= take;
        m_pending += take;
        if (m_pending < m_stride) return;
        if (m_pending == 1)
            m_progress->incStep();
        else
            m_progress->addStep(m_pending);
        m_pending = 0;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
