// The progress reporting of a PSD read: a no-op engine by default, and one
// that reports the share of the file read so far and checks for cancellation
// after every decoded row.
#pragma once

#include <QtGlobal>

class QIODevice;

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
namespace Document {
namespace FileFormat {

// Called after every row a channel reader decodes; does nothing here.
class BaseProgressEngine
{
public:
    virtual ~BaseProgressEngine();
    virtual void Next();
};

// Opens a nested range on the progress object for its lifetime. Counts whole
// percent of the device position, so a load makes at most 100 updates.
class ProgressEngine : public BaseProgressEngine
{
public:
    ProgressEngine(QIODevice* device, DataStorage::ProgressData* progress);
    ~ProgressEngine() override;
    ProgressEngine(const ProgressEngine&) = delete;
    ProgressEngine& operator=(const ProgressEngine&) = delete;

    // Throws FileFormatError "Canceled by user" once the stop flag is set.
    void Next() override;

private:
    QIODevice* m_device;
    DataStorage::ProgressData* m_progress;
    quint64 m_size;
    quint64 m_last = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
