// One batch job on a thread of its own: every image file of a source folder
// (and optionally of its sub-folders) is loaded, handed to the per-image job
// of a subclass and written into a target folder in the chosen format, while
// short texts and a progress object tell the batch progress dialog how far
// it is. The originals are never written.
#pragma once

#include "pixels/core/ProgressData.h"

#include <QDir>
#include <QFileInfoList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Qorva {

namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
} // namespace Document

// One folder of a batch: the folder and its image files in processing order.
struct s_scanNode
{
    QDir dir;
    QFileInfoList files;
};

// The starter fills sourceDir, targetDir, subdirScan and saveMode on the GUI
// thread before start and reads errorText after finished(); run() alone
// touches them meanwhile. A failed image's text names its file. `progress` carries its own mutex: the
// progress dialog polls it and sets its stop flag from the GUI thread.
class BatchThread : public QThread
{
    Q_OBJECT

public:
    // Device and inode of a file or folder.
    using FileId = std::pair<std::uint64_t, std::uint64_t>;

    explicit BatchThread(QObject* parent = nullptr);
    // Joins the thread first.
    ~BatchThread() override;

    // Waits for the thread's end; errorText, result and everything run()
    // used are then the caller's. QThread::wait alone ends on a lock the race
    // detector cannot see: run()'s last act is a store that this reads.
    void join();

    QString sourceDir;
    QString targetDir;
    bool subdirScan = false;
    // 0 each file's own format (TIFF where it cannot be saved), 1 to 3 JPEG
    // at quality 100, 80 and 60, 4 TIFF, 5 PNG.
    int saveMode = 0;
    DataStorage::ProgressData progress;
    QString errorText;
    // One line for each file that opened with recoverable damage: its path
    // and the format's warning. The batch goes on past such files.
    QStringList warnings;
    bool result = false;
    // After the batch: the image files of the scan that were written, and
    // those that were not, in processing order, as the scan found them.
    QStringList processedFiles;
    QStringList unprocessedFiles;
    // For a failure at a file that could not be opened or saved, what was
    // wrong with it in plain words; empty for any other failure.
    QString errorDetail;

    // Why the files of a folder after one that failed were left: that file
    // could not be read, processed by the job, or saved.
    enum eSkipCause
    {
        SkippedAfterUnreadable,
        SkippedAfterJobFailure,
        SkippedAfterSaveFailure
    };
    // The files of one folder left because an earlier file of it failed, in
    // processing order, with that file and how it failed.
    struct sSkippedFiles
    {
        QString failedFile;
        eSkipCause cause;
        QStringList files;
    };
    // After the batch: one entry for each folder that stopped short.
    std::vector<sSkippedFiles> skippedFiles;

    // What the starter shows after the batch: the error, if any, with its
    // plain-words reason, the files that opened damaged and, after an error,
    // which files were processed and which were not; empty when all went
    // well.
    QString reportText() const;
    // Why the files of reportText's "not processed" were left where an
    // earlier file of their folder failed: one line for each such folder,
    // naming that file, what went wrong with it and the files left after it.
    // Empty when no folder stopped short.
    QString skippedText() const;

    // The name patterns ("*.jpg") of the load extensions of a manager's list.
    static QStringList namePatterns(const QStringList& supportedExtensions);
    // The image files of one folder: files and links to files, not hidden,
    // matching a pattern without regard to case, sorted by name likewise.
    static QFileInfoList imageFiles(const QDir& dir, const QStringList& patterns);
    // The folders of a batch in processing order; with sub-folders depth
    // first, the last name of a folder's sub-folders first. Hidden and linked
    // folders are not entered. Adds the ids of every folder and file to ids.
    static std::vector<s_scanNode> scanFolders(const QString& source, bool subdirs,
                                               const QStringList& patterns, std::set<FileId>* ids = nullptr);
    // "Time remain: ..." for the given number of seconds.
    static QString remainingTimeText(std::int64_t seconds);
    // The seconds still to go when elapsed ms went into done of total bytes,
    // rounded half away from zero; -1 when no bytes are done yet.
    static std::int64_t remainingSeconds(std::int64_t elapsedMs, std::int64_t total, std::int64_t done);
    // The extension, with its dot, that a file is saved with in a mode;
    // canSave tells whether the manager writes an extension.
    template <class CanSave>
    static QString targetExtension(int mode, const QString& fileName, CanSave canSave);
    // The ids a save to path would replace: the entry itself and, when it is
    // a link, what it points to. Empty when nothing stands there.
    static std::vector<FileId> idsAt(const QString& path);
    static bool fileId(const QString& path, FileId& out);

signals:
    // 1 the status line, 2 the remaining time, 3 the path of the file in hand.
    void setLabelText(int num, const QString& text);

public slots:
    void setCancel();
    // While paused (the progress dialog asks whether to cancel) the batch
    // waits before its next stage, so that nothing more is written while the
    // user thinks; a stage under way ends first. Any thread may call it.
    void setPaused(bool paused);

protected:
    void run() override;
    // The per-image job, on the batch thread, with progress weighted for this
    // image; leaves its result in plane. On failure it may write error,
    // which becomes errorText with the file's path.
    virtual bool makeImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData& progress,
                           QString& error) = 0;

private:
    // Emits setLabelText inside the race detector's scope for a queued call;
    // a receiver connected directly (a test's cancel point) runs inside it,
    // unchecked.
    void postLabelText(int num, const QString& text);
    void waitWhilePaused();
    void runBatch();
    // The batch proper, between the opening and the closing of its range.
    void processNodes(Document::FileFormat::FileFormatManager& manager, const std::vector<s_scanNode>& nodes,
                      const std::set<FileId>& sourceIds, std::int64_t totalSize, int totalCount,
                      bool inPlace);

    // m_pauseLock guards m_paused; m_resumed wakes the batch thread.
    std::mutex m_pauseLock;
    std::condition_variable m_resumed;
    bool m_paused = false;
    std::atomic<bool> m_ended{false};
};

template <class CanSave>
QString BatchThread::targetExtension(int mode, const QString& fileName, CanSave canSave)
{
    switch (mode) {
    case 1:
    case 2:
    case 3:
        return QStringLiteral(".jpg");
    case 4:
        return QStringLiteral(".tif");
    case 5:
        return QStringLiteral(".png");
    default: {
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        const QString candidate = dot < 0 ? QString() : fileName.mid(dot + 1);
        if (!candidate.isEmpty() && canSave(candidate)) return QLatin1Char('.') + candidate;
        return QStringLiteral(".tif");
    }
    }
}

} // namespace Qorva
