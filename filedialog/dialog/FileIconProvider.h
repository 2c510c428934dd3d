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
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <atomic>
#include <list>
#include <map>
#include <memory>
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
// whether it is loaded. The sizes are filled on the worker when the entry is
// first taken; the GUI thread changes them only after the worker has handed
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

// The worker's mutex guards the queue, the job path, the current and the
// visible folder and the finished list. The current entry belongs to the worker from
// PrepareJobData until EvalJob puts it on the finished list; the GUI thread
// takes the list over in SignalFromWorkThread. The worker does not wait for
// the GUI thread: a blocking report costs a round trip through the GUI's event
// loop per file, about as long as the load itself.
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
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

    // The format manager the worker reads thumbnails with (tests swap in
    // their own formats before the first job).
    void SetFormatManager(std::unique_ptr<FileFormatManager> manager);
    // Queue inspection for tests: the absolute paths, front first.
    QStringList QueuedPaths() const;
    int ThumbnailSize() const { return m_thumbnailSize.load(); }
    void SetThumbnailSize(int size) { m_thumbnailSize = size; }

    // Steps of the worker's choice, public for their tests.
    // The size to load next for the thumbnail size ts, or 0 for none.
    static int ChooseSize(const std::map<int, bool>& sizes, int ts);
    // The sizes of the stored thumbnails as keys: longest sides, capped. Every
    // stored side counts, in whatever order the format lists them.
    static std::map<int, bool> SizesOf(const std::list<SizeT<int>>& stored);
    // Whether a goes before b in the queue.
    static bool Greater(const PDataContainer& a, const PDataContainer& b, int ts, const QString& folder);

signals:
    void UpdateThumbnail(QString path);

public slots:
    void OnGetPaths(const QStringList& pathList);
    void OnChangePath(QString path);
    // Takes over every finished load at once: thumbnails become pixmaps and
    // are announced, cancelled loads and entries with sizes left go back to
    // the queue. Posted by the worker when the list stops being empty; the
    // arguments are not used.
    void SignalFromWorkThread(int tag, const void* userData);

private:
    // A load the worker ended, waiting for the GUI thread: the entry, its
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

    // The worker's mutex is held by the callers of these two.
    void ClearVisible();
    // Whether the entry of the path was full (its thumbnails are all there).
    bool MoveToBegin(const QString& path);
    void GetSizes(DataContainer& entry) const;

    std::list<PDataContainer> m_queue;
    QorvaFileDialog* m_dialog;
    std::unique_ptr<FileFormatManager> m_formats;
    QString m_jobPath;
    QString m_currentFolder;
    // The folder of the last list of visible paths that named any. Until the
    // view has named the visible files of the folder shown, none is loaded:
    // the model asks for every icon before the first paint, and loads taken
    // in its order then would all go before the visible files.
    QString m_visibleFolder;
    PDataContainer m_current;
    // Whether m_current was prepared but its job not yet evaluated.
    bool m_currentPending = false;
    std::vector<Finished> m_finished;
    // Whether a call of SignalFromWorkThread is posted and not yet begun.
    bool m_finishedPosted = false;
    std::atomic<int> m_pathsChanged{0};
    std::atomic<int> m_thumbnailSize{96};
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
