// The worker on which the main window writes a document, so that encoding a
// large photograph never freezes the window.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/base/SmartPtr.h"

#include <QThread>

#include <atomic>

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
} // namespace Document
} // namespace Qorva

// Makes exactly one call into the format manager per start; the same hand-over
// as FileLoadThread: filled before start(), read after the queued finished(),
// and while running only `result` is written. Holds one shared reference to
// the options of the save; `manager` and `progress` are borrowed.
class FileSaveThread : public QThread
{
public:
    explicit FileSaveThread(QObject* parent = nullptr);
    ~FileSaveThread() override;

    Qorva::Document::FileFormat::FileFormatManager* manager = nullptr;
    Qorva::SmartPtr<Qorva::Document::FileFormat::FileSaveOptionsBase> options;
    Qorva::DataStorage::ProgressData* progress = nullptr;
    bool result = false;

    // Called on the GUI thread after the queued finished(), before any field
    // is read: it pairs with the end of run(), so that everything the run
    // wrote is seen. The toolkit's own hand-over of the signal also orders
    // it, but through code the race detector does not see.
    void takeOverFinishedRun() const { m_runsEnded.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    std::atomic<unsigned> m_runsEnded{0};
};
