// Thumbnails of the file dialog: the icon provider that the dialog installs in
// its file-system model, the icon engine that draws a file's thumbnail (or its
// system icon until one exists), and the low-priority worker that loads the
// thumbnails stored in the files, visible files of the shown folder first.
#pragma once

#include "document/workthread/FileFormatWorkJobContext.h"
#include "pixels/base/Geometry.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QObject>
#include <QPixmap>

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QImage;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileFormatManager;
class QorvaFileDialog;
class ThumbnailLoader;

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
// whether it is loaded. The sizes are filled on the worker when the entry is
// first taken; afterwards the GUI thread changes them only while the worker
// waits in its blocking signal, or under the worker's mutex while queued.
struct DataContainer
{
    PIconPropertyes properties;
    QFileInfo file;
    // The file's absolute path and folder, kept beside it: the queue is
    // searched and sorted by them on every repaint of the view.
    QString path;
    QString folder;
    std::map<int, bool> sizes;
    // The size, if any, that stands for a picture larger than the dialog
    // loads: the format makes it by scaling the whole image down, which
    // costs far more than reading a stored thumbnail. 0 for none.
    int scaledSize = 0;
    bool visible = false;

    bool hasPixmap(int size) const;
    bool IsFull() const;
    // Stores the pixmap under the size within one pixel of its longest side
    // (one that fits no size is dropped) and marks the size that was asked
    // for done either way, so that a file whose thumbnail is not what it
    // declares is loaded at most once per size.
    void AddPixmap(const QPixmap& pixmap, int requested);
    // Whether the load chosen next at the thumbnail size ts is the costly
    // scaling of the whole image.
    bool ScalesImageNext(int ts) const;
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

// What one loader of the pool works with: a format manager of its own (the
// formats keep per-file state, so one manager is never shared by threads),
// the entry it took, that entry's path and the size it asked for. The fields
// but the manager change under the provider's worker mutex, or on the GUI
// thread while the loader waits in its blocking report.
struct ThumbnailJob
{
    std::unique_ptr<FileFormatManager> formats;
    PDataContainer current;
    QString jobPath;
    // Whether current was taken but its load not yet started.
    bool pending = false;
    int requestedSize = 0;
};

// The worker's mutex guards the queue, the job paths, the current folder and
// the visible flags. Thumbnails are loaded by a small pool: the provider's own
// worker and the loaders it starts beside it when first enabled, all taking
// entries from the one queue in its order. Each entry belongs to the loader
// that took it until its load ends; the GUI thread touches it only in that
// loader's report slot, which runs while the loader waits for it. Report
// codes: 0 the load was cancelled, 1 a thumbnail was loaded (data: the QImage).
class FileIconProvider : public QObject, public QFileIconProvider, public WorkJobContext
{
    Q_OBJECT

public:
    // The dialog may be null (tests): the thumbnail size is then 96 until a
    // list of visible paths says otherwise, and nothing is logged.
    explicit FileIconProvider(QorvaFileDialog* dialog, QObject* parent = nullptr);
    ~FileIconProvider() override;

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;

    void SetEnableJobContext(bool enable) override;
    // Stops the helper loaders, then the provider's own worker; the dialog
    // calls it before its parts go, since the loaders ask it for the size.
    // Nothing is loaded afterwards.
    void StopJobContext();
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

    // Makes the format managers the loaders read thumbnails with, one per
    // loader (tests swap in their own formats before the first enabling).
    using FormatsMaker = std::function<std::unique_ptr<FileFormatManager>()>;
    void SetFormatManagers(FormatsMaker make);
    // Queue inspection for tests: the absolute paths, front first.
    QStringList QueuedPaths() const;
    // Whether any loader of the pool is in a job.
    bool LoadsInProcessing() const;
    // How many loaders work at once: the provider's worker and its helpers.
    static int LoaderCount();
    int ThumbnailSize() const { return m_thumbnailSize.load(); }
    void SetThumbnailSize(int size) { m_thumbnailSize = size; }

    // Steps of the worker's choice, public for their tests.
    // The size to load next for the thumbnail size ts, or 0 for none.
    static int ChooseSize(const std::map<int, bool>& sizes, int ts);
    // The sizes of the stored thumbnails as keys: longest sides, capped.
    // Every stored side below the cap counts, in whatever order the format
    // lists them (a format may name its full image before its thumbnail).
    // scaledSize, when given, becomes the capped size when a stored side is
    // larger than the cap, else 0.
    static std::map<int, bool> SizesOf(const std::list<SizeT<int>>& stored, int* scaledSize = nullptr);
    // Whether a goes before b in the queue.
    static bool Greater(const PDataContainer& a, const PDataContainer& b, int ts, const QString& folder);

signals:
    void UpdateThumbnail(QString path);

public slots:
    void OnGetPaths(const QStringList& pathList);
    void OnChangePath(QString path);
    void SignalFromWorkThread(int tag, const void* userData);

private:
    friend class ThumbnailLoader;

    // The worker's mutex is held by the callers of these three.
    void ClearVisible();
    // Whether the entry of the path was full (its thumbnails are all there).
    bool MoveToBegin(const QString& path);
    bool TakeJob(ThumbnailJob& job);
    // On a loader's thread, without the mutex; the provider's own worker
    // reports through context and waits, a helper posts its report.
    void LoadJob(ThumbnailJob& job, WorkJobContext& context, ThumbnailLoader* helper);
    // On the GUI thread while the provider's worker waits for it.
    void Report(ThumbnailJob& job, int tag, const void* userData);
    // On the GUI thread: a loaded thumbnail (tag 1) or a cancelled load (tag
    // 0) of entry; job, when given, is the waiting loader's job.
    void Deliver(const PDataContainer& entry, const QString& path, int requested, int tag,
                 const QImage* image, ThumbnailJob* job);
    // Wakes every loader; called without the mutex held (a helper takes its
    // own mutex before the provider's).
    void WakeLoaders();
    void StartHelpers();

    std::list<PDataContainer> m_queue;
    QorvaFileDialog* m_dialog;
    FormatsMaker m_makeFormats;
    ThumbnailJob m_job;
    std::vector<std::unique_ptr<ThumbnailLoader>> m_helpers;
    // Set by StopJobContext: no helpers are started afterwards.
    bool m_stopped = false;
    QString m_currentFolder;
    // The extended log is appended to by every loader.
    std::mutex m_logMutex;
    std::atomic<int> m_pathsChanged{0};
    std::atomic<int> m_thumbnailSize{96};
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
