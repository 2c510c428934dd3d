#include "formats/core/ProgressHelper.h"

#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

ProgressHelper::ProgressHelper(DataStorage::ProgressData* progress, int steps) : m_progress(progress)
{
    if (!m_progress) return;
    m_progress->startIsolation();
    m_progress->setEstimate(steps);
}

ProgressHelper::~ProgressHelper()
{
    if (m_progress) m_progress->endIsolation();
}

void ProgressHelper::NextStep()
{
    if (!m_progress) return;
    if (m_progress->stop.load())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
    m_progress->incStep();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
