// Thumbnails of the file dialog: the icon provider that the dialog installs in
// its file-system model, the icon engine that draws a file's thumbnail (or its
// system icon until one exists), and the low-priority loaders that read the
// thumbnails stored in the files, visible files of the shown folder first.
#pragma once

#include "document/workthread/FileFormatWorkJobContext.h"
#include "pixels/base/Geometry.h"
#include "pixels/core/MemoryBudget.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileFormatManager;
class QorvaFileDialog;

// The largest thumbnail side the dialog loads.
extern const int FileDialogMaxThumbnailSize;

// Shared by a file's queue entry and every icon engine made for it. The
// thumbnails are written and read on the GUI thread only.
struct IconPropertyes
{
    QIcon systemIcon;
    std::map<int, QPixmap> thumbnails;
};
using PIconPropertyes = std::shared_ptr<IconPropertyes>;

// One queue entry: a file and the thumbnail sizes it stores, each with
// whether it is loaded. The sizes are filled by a loader when the entry is
// first taken; the GUI thread changes them only after the loader has handed
// the entry back through the finished list, before it is queued again.
struct DataContainer
{
    PIconPropertyes properties;
    QFileInfo file;
    // The file's absolute path and folder, kept beside it: the queue is
    // searched and sorted by them on every repaint of the view.
    QString path;
    QString folder;
    std::map<int, bool> sizes;
    bool visible = false;
    // What its loads found it to cost: nothing yet, no room at once beside
    // the loads running then, or more CPU time than a first load may take.
    // Set by the loader that holds the entry.
    enum class Cost
    {
        Untried,
        Crowded,
        Costly
    };
    Cost cost = Cost::Untried;

    bool hasPixmap(int size) const;
    bool IsFull() const;
    // Stores the pixmap under the size within one pixel of its longest side
    // (one that fits no size is dropped) and marks the size that was asked
    // for done either way, so that a file whose thumbnail is not what it
    // declares is loaded at most once per size.
    void AddPixmap(const QPixmap& pixmap, int requested);
};
using PDataContainer = std::shared_ptr<DataContainer>;

// Draws the best thumbnail for the size asked over a checkerboard, or the
// system icon; small sizes always show the system icon.
class FileIconEngine : public QIconEngine
{
public:
    explicit FileIconEngine(PIconPropertyes properties);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    const PIconPropertyes& properties() const { return m_properties; }

private:
    PIconPropertyes m_properties;
};

// Thumbnails are loaded by a small pool: the job context's worker and a few
// helper threads beside it, all taking entries from the front of the one
// queue, so that the files the view shows still come first. The worker's
// mutex guards the queue, the current and the visible folder, the finished
// list and every loader's job (its entry, path and busy flag). An entry
// belongs to the loader that took it until the loader puts it on the finished
// list; the GUI thread takes the list over in SignalFromWorkThread. No loader
// waits for the GUI thread: a blocking report costs a round trip through the
// GUI's event loop per file, about as long as the load itself.
class FileIconProvider : public QObject, public QFileIconProvider, public WorkJobContext
{
    Q_OBJECT

public:
    using FormatsMaker = std::function<std::unique_ptr<FileFormatManager>()>;

    // The dialog may be null (tests): the thumbnail size is then 96 until a
    // list of visible paths says otherwise, and nothing is logged. loaders
    // counts the worker and its helpers; budgetBytes is what their decodes
    // may hold at once (a file whose decode passes it keeps its icon).
    explicit FileIconProvider(QorvaFileDialog* dialog, QObject* parent = nullptr,
                              int loaders = DefaultLoaderCount(),
                              std::uint64_t budgetBytes = DataStorage::MemoryBudget::backgroundShare());
    ~FileIconProvider() override;

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;

    // Disabling cancels the running loads and returns when every loader has
    // ended its job, with the cancelled entries queued again.
    void SetEnableJobContext(bool enable) override;
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

    // Makes the format managers the loaders read thumbnails with, one per
    // loader since a manager serves one thread (tests swap in their own
    // formats before the provider is first enabled).
    void SetFormatManagers(FormatsMaker make);
    // Queue inspection for tests: the absolute paths, front first.
    QStringList QueuedPaths() const;
    int ThumbnailSize() const { return m_thumbnailSize.load(); }
    // How often the loaders gave the heap's free memory back: once each time
    // the last of them handed back its load with the queue empty.
    int MemoryReturns() const { return m_memoryReturns.load(); }
    // Whether loads wait in the queue, run, or wait for the GUI thread, the
    // heap's return after the last of them included (for benchmarks).
    bool LoadsPending() const;
    void SetThumbnailSize(int size) { m_thumbnailSize = size; }
    // The budget every loader's decodes draw on: each weighs what it will
    // hold before it starts, and waits until that fits beside the others; a
    // file whose decode would pass the whole budget keeps its icon.
    DataStorage::MemoryBudget& ThumbnailBudget() { return m_budget; }
    // The CPU time one file's thumbnail may take (DefaultThumbnailCpuCap):
    // a load still running past it is stopped and the file keeps its icon.
    // Time the loader ran, not time it waited, so that a busy machine cuts
    // no valid thumbnail.
    void SetThumbnailCpuCap(std::chrono::milliseconds cap) { m_cpuCapMs = cap.count(); }
    static constexpr std::chrono::milliseconds DefaultThumbnailCpuCap{10000};
    // The CPU time a file's first load may take (DefaultThumbnailTrial): a
    // load still running past it gives way to the files not yet tried, and
    // runs again after them, within the whole cap, on one loader that the
    // folder's costly files share. A first load waits for no room in the
    // budget either: one that finds none goes after the files not yet tried.
    void SetThumbnailTrial(std::chrono::milliseconds trial) { m_trialMs = trial.count(); }
    static constexpr std::chrono::milliseconds DefaultThumbnailTrial{2000};
    // How many files kept their icon for passing the budget or the CPU cap.
    int FilesPastTheirCost() const { return m_filesPastCost.load(); }
    // One core is left to the GUI thread, which turns every thumbnail into a
    // pixmap and repaints its cell; beyond four the files mostly wait for it.
    static int DefaultLoaderCount();

    // Steps of the worker's choice, public for their tests.
    // The size to load next for the thumbnail size ts, or 0 for none.
    static int ChooseSize(const std::map<int, bool>& sizes, int ts);
    // The sizes of the stored thumbnails as keys: longest sides, capped. Every
    // stored side counts, in whatever order the format lists them.
    static std::map<int, bool> SizesOf(const std::list<SizeT<int>>& stored);
    // Whether a goes before b in the queue: entries of the shown folder, then
    // those not yet tried, then those that found no room, then the costly
    // ones; within each, those lacking the thumbnail size ts, then the
    // visible ones.
    static bool Greater(const PDataContainer& a, const PDataContainer& b, int ts, const QString& folder);
    // The place of an entry's group in that order, 0 first.
    static int Rank(const DataContainer& entry, int ts, const QString& folder);

signals:
    void UpdateThumbnail(QString path);
    // From a loader: the finished list stopped being empty.
    void LoadsFinished(QPrivateSignal);

public slots:
    void OnGetPaths(const QStringList& pathList);
    void OnChangePath(QString path);
    // Takes over every finished load at once: thumbnails become pixmaps and
    // are announced, cancelled loads and entries with sizes left go back to
    // the queue. Called through LoadsFinished; the arguments are not used.
    void SignalFromWorkThread(int tag, const void* userData);

private:
    struct Loader;

    // A load a loader ended, waiting for the GUI thread: the entry, its
    // path, the size asked for and, unless the load was cancelled, the
    // thumbnail.
    struct Finished
    {
        PDataContainer entry;
        QString path;
        int requested = 0;
        bool loaded = false;
        QImage image;
    };

    // The worker's mutex is held by the callers of these eight.
    void ClearVisible();
    // Stops the loader's running load, which then goes back to the queue.
    void Cancel(Loader& loader);
    // Whether the entry of the path was full (its thumbnails are all there).
    bool MoveToBegin(const QString& path);
    bool TakeJob(Loader& loader);
    // Ends the loader's job; an entry it took but never began goes back to
    // the front of the queue.
    void ReleaseJob(Loader& loader);
    // Stable, in the order of Greater.
    void SortQueue();
    void WakeLoaders();
    // Whether the view has yet to name the visible files of the folder shown.
    bool HoldsLoads() const;
    // On the loader's thread, without the mutex.
    void LoadJob(Loader& loader);
    void RunHelper(Loader& helper);
    void StartHelpers();
    void StopHelpers();

    std::list<PDataContainer> m_queue;
    QorvaFileDialog* m_dialog;
    FormatsMaker m_makeFormats;
    // The job context's worker is the first; the helpers' threads run only
    // between StartHelpers and StopHelpers.
    std::vector<std::unique_ptr<Loader>> m_loaders;
    const int m_loaderCount;
    bool m_helpersRunning = false;
    bool m_helpersStop = false;
    std::condition_variable m_helperWake;
    std::condition_variable m_helperIdle;
    QString m_currentFolder;
    // The folder of the last list of visible paths that named any. Until the
    // view has named the visible files of the folder shown, none is loaded:
    // the model asks for every icon before the first paint, and loads taken
    // in its order then would all go before the visible files.
    QString m_visibleFolder;
    std::vector<Finished> m_finished;
    // Whether a call of SignalFromWorkThread is posted and not yet begun.
    bool m_finishedPosted = false;
    // Every loader appends to the dialog's extended log.
    std::mutex m_logMutex;
    std::atomic<int> m_pathsChanged{0};
    std::atomic<int> m_thumbnailSize{96};
    std::atomic<int> m_memoryReturns{0};
    std::atomic<long long> m_cpuCapMs{DefaultThumbnailCpuCap.count()};
    std::atomic<long long> m_trialMs{DefaultThumbnailTrial.count()};
    std::atomic<int> m_filesPastCost{0};
    // Loaders giving the heap back after the queue drained.
    int m_returningMemory = 0;
    DataStorage::MemoryBudget m_budget;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
