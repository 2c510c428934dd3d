// The file dialog's slow file-system work on its work thread: listing
// folders in batches, watching the listed folders, and reading the image
// properties of listed files through a format registry of its own.
#pragma once

#include "document/workthread/FileFormatWorkJobContext.h"
#include "filedialog/model/FileExtInfo.h"

#include <QFileIconProvider>
#include <QFileInfoList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

class QFileSystemWatcher;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileFormatManager;

// Jobs: kind 0 lists a folder (data: a QString path), kind 1 reads the image
// properties of a file (data: a PFileExtInfo). The work thread lists; up to
// eight reader threads, each with a format registry of its own, read the
// image properties in parallel, front of the queue first; while a listing is
// queued or running, only one of them reads. The work thread's mutex guards
// both queues, the current folder, the icon provider and the readers' state.
// Reports to the GUI thread: 0 the running listing was stopped, 1 a list of
// entries (a batch or the end of a listing), 3 a walk ended. The readers hand
// the paths they read over under the mutex and wake the GUI thread without
// waiting for it.
class QorvaFileInfoGatherer : public QObject, public WorkJobContext
{
    Q_OBJECT

public:
    enum JobKind
    {
        ListJob = 0,
        ImageJob = 1,
    };

    explicit QorvaFileInfoGatherer(QObject* parent = nullptr);
    ~QorvaFileInfoGatherer() override;

    // Ends the readers and the work thread: queued jobs are dropped. What
    // the model calls before it goes.
    void StopWork();

    // On the GUI thread: the information of a new node; a regular file gets an image job.
    PFileExtInfo getInfo(const QFileInfo& info);
    // Between the two, getInfo keeps its image jobs and the end queues them
    // all at once: a listing's thousands of entries take the mutex and wake
    // the readers once, not once per file.
    void BeginImageJobBatch();
    void EndImageJobBatch();
    void removePath(const QString& path);
    void setIconProvider(QFileIconProvider* provider);
    QFileIconProvider* iconProvider() const;
    // Links are never resolved: the setting is accepted and ignored.
    void setResolveSymlinks(bool) {}
    bool resolveSymlinks() const { return false; }
    // Moves the image job of path to the front of the queue.
    void MoveToBegin(const QString& path);
    // The folders being watched (for tests and the dialog's state).
    QStringList watchedDirectories() const;
    // How often the readers gave the heap's free memory back: once each time
    // the last of them finished with the image queue empty.
    int memoryReturns() const { return m_memoryReturns.load(); }
    // On the GUI thread: whether image jobs wait in the queue or are being
    // read, the heap's return after the last of them included (for
    // benchmarks and tests).
    bool readsPending() const;

    void SetEnableJobContext(bool enable) override;
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

    Q_INVOKABLE QFile::Permissions translatePermissions(const QFileInfo& fileInfo) const;
    // The same from a status read's mode bits, owner and group.
    QFile::Permissions translatePermissions(unsigned mode, unsigned owner, unsigned group) const;

signals:
    void newListOfFiles(const QString& directory, const QFileInfoList& listOfFiles);
    // After the last list of a complete walk of directory.
    void directoryLoaded(const QString& directory);
    void UpdateFile(const QString& path);
    // The same for a batch of entries whose properties were read, by their
    // shared information (same thread only).
    void ImageInfosRead(const std::vector<PFileExtInfo>& infos);
    void nameResolved(const QString& fileName, const QString& resolvedName);

public slots:
    void SignalFromWorkThread(int code, const void* userData);
    void list(const QString& directoryPath);
    void OnDirectoryChanged(const QString& path);

private slots:
    // Reports the entries the readers have read since the last time.
    void deliverReadFiles();

private:
    void readerLoop(FileFormatManager* formats);
    // Under the mutex: whether the readers may take image jobs now.
    bool readersMayRun() const;
    void stopReaders();
    // Adds what this user may do, from the owner, group and other bits.
    static QFile::Permissions withUserPermissions(QFile::Permissions p, bool owner, bool group);
    void listFolder(const QString& folder);

    QFileIconProvider m_defaultProvider;
    QFileIconProvider* m_provider;
    QFileSystemWatcher* m_watcher;
    std::unique_ptr<FileFormatManager> m_formats;
    std::deque<QString> m_folderQueue;
    std::deque<PFileExtInfo> m_imageQueue;
    QString m_currentFolder;
    PFileExtInfo m_currentImageJob;
    // The readers and their registries (the first is m_formats).
    std::vector<std::unique_ptr<FileFormatManager>> m_readerFormats;
    std::vector<std::thread> m_readers;
    std::condition_variable m_readerWake;
    std::condition_variable m_readerIdle;
    int m_readersBusy = 0;
    // Readers that may read while a listing is queued or running; set once.
    int m_readersBesideListing = 1;
    bool m_readersStop = false;
    std::atomic<int> m_memoryReturns{0};
    // Readers giving the heap back after the queue drained.
    int m_returningMemory = 0;
    std::vector<PFileExtInfo> m_readInfos;
    // The image jobs of the batch under way (GUI thread only).
    std::vector<PFileExtInfo> m_jobBatch;
    bool m_batching = false;
    bool m_deliveryPosted = false;
    unsigned m_userId;
    unsigned m_groupId;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
