// Progress of a PSD read in whole percent of the file position.
#include "formats/psd/PsdProgressEngine.h"

#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Turns the device position into whole-percent steps on a shared progress object: construction
// opens a nested range of 100, Next adds what was gained since the last step, and destruction
// closes the range.
BaseProgressEngine::~BaseProgressEngine() = default;

void BaseProgressEngine::Next() {}

ProgressEngine::ProgressEngine(QIODevice* device, DataStorage::ProgressData* progress)
    : m_device(device), m_progress(progress), m_size(device ? quint64(qMax<qint64>(device->size(), 0)) : 0)
{
    m_progress->startIsolation();
    m_progress->setEstimate(100);
}

ProgressEngine::~ProgressEngine()
{
    m_progress->endIsolation();
}

void ProgressEngine::Next()
{
    // Tested before the size, so a load without a known size can still be cancelled.
    if (m_progress->stop.load(std::memory_order_relaxed))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
    if (m_size == 0 || !m_device) return;
    const quint64 percentage = quint64(qMax<qint64>(m_device->pos(), 0)) * 100 / m_size;
    // Only a rise counts, so seeking back adds nothing: byte 50 of 200 after m_last 10 adds 15.
    if (percentage > m_last) {
        m_progress->addStep(int(percentage - m_last));
        m_last = percentage;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
