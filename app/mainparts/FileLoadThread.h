// The worker on which the main window opens a document, so that reading a
// large photograph never freezes the window.
#pragma once

#include "document/model/DocumentData.h"

#include <QString>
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
// while the thread runs it writes only `result` and `snapshots`, and nobody
// else touches any field. Owns its path and the document versions it still
// holds; `manager` and `progress` are borrowed.
class FileLoadThread : public QThread
{
public:
    explicit FileLoadThread(QObject* parent = nullptr);
    ~FileLoadThread() override;

    QString path;
    Qorva::Document::FileFormat::FileFormatManager* manager = nullptr;
    Qorva::Document::snapshots_t snapshots;
    // Null when nobody follows the load or can cancel it.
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
