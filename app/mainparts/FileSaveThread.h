// The worker on which the main window writes a document.
#pragma once

#include "app/mainparts/FileWorkThread.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/base/SmartPtr.h"

// While the thread runs it writes only `result`. Holds one shared reference
// to the options of the save.
class FileSaveThread : public FileWorkThread
{
public:
    explicit FileSaveThread(QObject* parent = nullptr);
    ~FileSaveThread() override;

    Qorva::SmartPtr<Qorva::Document::FileFormat::FileSaveOptionsBase> options;

protected:
    bool work() override;
};
