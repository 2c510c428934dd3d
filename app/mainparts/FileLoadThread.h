// The worker on which the main window opens a document.
#pragma once

#include "app/mainparts/FileWorkThread.h"
#include "document/model/DocumentData.h"

#include <QString>

// While the thread runs it writes only `result` and `snapshots`. Owns its
// path and the document versions it still holds.
class FileLoadThread : public FileWorkThread
{
public:
    explicit FileLoadThread(QObject* parent = nullptr);
    ~FileLoadThread() override;

    QString path;
    Qorva::Document::snapshots_t snapshots;

protected:
    bool work() override;
};
