/*
 * Judges finished load and save threads from their result and stop flag, picks the snapshot to
 * show and decides how it must be prepared.
 */
#include "app/mainparts/FileThreads.h"

#include "app/mainparts/EnumerateLayers.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "pixels/core/ProgressData.h"

#include <QCoreApplication>

namespace {

bool stopped(const Qorva::DataStorage::ProgressData* progress)
{
    return progress && progress->stop;
}

void stopAndWait(QThread* thread, Qorva::DataStorage::ProgressData* progress)
{
    // A thread that is not running keeps its stop flag untouched, so a finished load is not turned
    // into a canceled one.
    if (!thread || !thread->isRunning()) return;
    if (progress) progress->stop = true;
    thread->wait();
}

} // namespace

bool loadSucceeded(const FileLoadThread& thread)
{
    // A stop that arrives after the work has already succeeded still counts as a cancel.
    return thread.result && !stopped(thread.progress);
}

bool saveSucceeded(const FileSaveThread& thread)
{
    return thread.result && !stopped(thread.progress);
}

bool loadCanceled(const FileLoadThread& thread)
{
    return stopped(thread.progress);
}

bool saveCanceled(const FileSaveThread& thread)
{
    return stopped(thread.progress);
}

const Qorva::Document::SnapshotInfo* activeSnapshot(const Qorva::Document::snapshots_t& snapshots)
{
    const auto& list = snapshots.snapshots;
    if (list.isEmpty()) return nullptr;
    const int index = snapshots.activeIndex;
    // With three snapshots, index -1 or 5 gives the third. The pointer leads into the caller's
    // list and is valid only while that list is unchanged.
    return index < 0 || index >= list.size() ? &list.last() : &list.at(index);
}

eLoadedDocument loadedDocumentTreatment(const Qorva::Document::snapshots_t& snapshots)
{
    const Qorva::Document::SnapshotInfo* chosen = activeSnapshot(snapshots);
    if (!chosen || !chosen->document || !chosen->document->root()) return eLoadedDocument::Damaged;
    EnumerateLayers counter;
    chosen->document->root()->Accept(&counter);
    // One raster layer inside a group counts 1 and 0, so AsLoaded; one text layer 1 and 1, so
    // Rasterize; two layers, or groups alone, give Merge.
    if (counter.layerCount == 1)
        return counter.otherCount == 0 ? eLoadedDocument::AsLoaded : eLoadedDocument::Rasterize;
    return eLoadedDocument::Merge;
}

QString damagedFileText()
{
    return QCoreApplication::translate("FileFormat", "Damaged file!");
}

void stopFileThreads(FileLoadThread* load, FileSaveThread* save)
{
    if (load) stopAndWait(load, load->progress);
    if (save) stopAndWait(save, save->progress);
}
