// The rules the main window applies to its load and save threads, kept in
// one place so that every caller reads a finished thread alike: when a load
// or save counts as done, which loaded snapshot is shown and whether it must
// be flattened, and how a closing window stops and waits for both threads.
#pragma once

#include <QString>

class FileLoadThread;
class FileSaveThread;

namespace Qorva {
namespace Document {
class SnapshotInfo;
class snapshots_t;
} // namespace Document
} // namespace Qorva

// Done: `result` true and the stop flag of its progress (when it has one)
// clear. A cancel and a failure both give false; only the stop flag tells
// them apart, and only a failure is reported to the user.
bool loadSucceeded(const FileLoadThread& thread);
bool saveSucceeded(const FileSaveThread& thread);
// Whether the user stopped it: the stop flag of its progress is set.
bool loadCanceled(const FileLoadThread& thread);
bool saveCanceled(const FileSaveThread& thread);

// What the window does with the snapshot a successful load chose.
enum class eLoadedDocument
{
    // No snapshot, or one without a document: the file counts as damaged.
    Damaged,
    // Exactly one raster layer: shown as loaded.
    AsLoaded,
    // A single layer of another kind: rasterised first.
    Rasterize,
    // Anything else: merged into one raster layer first.
    Merge,
};

// The snapshot a load shows: the one at the active index, the last one when
// the index is negative or past the end; null for an empty list.
const Qorva::Document::SnapshotInfo* activeSnapshot(const Qorva::Document::snapshots_t& snapshots);
// Walks the active snapshot's layers with a fresh EnumerateLayers.
eLoadedDocument loadedDocumentTreatment(const Qorva::Document::snapshots_t& snapshots);

// "Damaged file!" in the context "FileFormat": what a load that reports
// success without a single snapshot shows.
QString damagedFileText();

// The closing window's protocol: for the load thread, then the save thread,
// when it is running, sets the stop flag of its progress and waits for it
// without a time limit. Either pointer may be null.
void stopFileThreads(FileLoadThread* load, FileSaveThread* save);
