// The worker on which the main window writes a document, so that encoding a
// large photograph never freezes the window.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/base/SmartPtr.h"

#include <QThread>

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

protected:
    void run() override;
};
