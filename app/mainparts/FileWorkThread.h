// The base of the workers on which the main window reads and writes
// documents, so that a large photograph never freezes the window.
#pragma once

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

// Makes exactly one call into the format manager per start. The GUI thread
// fills the fields before start() and reads them after the queued finished();
// while the thread runs only the call's own fields and `result` are written,
// and nobody else touches any field. `manager` and `progress` are borrowed.
class FileWorkThread : public QThread
{
public:
    Qorva::Document::FileFormat::FileFormatManager* manager = nullptr;
    // Null when nobody follows the work or can cancel it.
    Qorva::DataStorage::ProgressData* progress = nullptr;
    bool result = false;

    // Called on the GUI thread after the queued finished(), before any field
    // is read: it pairs with the end of run(), so that everything the run
    // wrote is seen. The toolkit's own hand-over of the signal also orders
    // it, but through code the race detector does not see.
    void takeOverFinishedRun() const { m_runsEnded.load(std::memory_order_acquire); }

protected:
    explicit FileWorkThread(QObject* parent);

    // The one call into the manager, on the worker thread; its answer
    // becomes `result`.
    virtual bool work() = 0;

private:
    void run() final;

    std::atomic<unsigned> m_runsEnded{0};
};
