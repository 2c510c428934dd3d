#include "filedialog/dialog/FileIconProvider.h"

#include "color/bridge/cManagerCMM_XForm.h"
#include "document/workthread/WorkThreadBase.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/FreeMemory.h"
#include "pixels/core/QueuedPost.h"
#include "pixels/core/UsableCores.h"
#include "pixels/store/MonotoneCache.h"
#include "pixels/store/TileDataAllocator.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

const int FileDialogMaxThumbnailSize = 256;

namespace {

// Loads the loaders may finish ahead of the GUI thread taking them.
constexpr std::size_t MaxFinishedLoads = 16;

// A copy that shares no data with the original: paths cross to the worker.
QString deepCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

const QBrush& checkerBrush()
{
    static const QBrush brush = [] {
        QImage tile(4, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                tile.setPixel(x, y, ((x < 2) == (y < 2)) ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0xFF, 0xFF, 0xFF));
        return QBrush(tile);
    }();
    return brush;
}

// Centred in rect, truncating toward zero as integer division does.
QPoint centred(const QRect& rect, const QSize& size)
{
    return QPoint(rect.left() + (rect.width() - size.width()) / 2,
                  rect.top() + (rect.height() - size.height()) / 2);
}

} // namespace

bool DataContainer::hasPixmap(int size) const
{
    auto it = sizes.find(size);
    return it != sizes.end() && it->second;
}

bool DataContainer::IsFull() const
{
    if (sizes.empty()) return false;
    return std::all_of(sizes.begin(), sizes.end(),
                       [](const std::pair<const int, bool>& s) { return s.second; });
}

void DataContainer::AddPixmap(const QPixmap& pixmap, int requested)
{
    const int s = std::max(pixmap.width(), pixmap.height());
    int key = 0;
    if (sizes.count(s))
        key = s;
    else if (sizes.count(s + 1))
        key = s + 1;
    else if (sizes.count(s - 1))
        key = s - 1;
    // The size asked for is done whatever came back: a file whose stored
    // thumbnail is not the size it declares must not be loaded again and again.
    auto asked = sizes.find(requested);
    if (asked != sizes.end()) asked->second = true;
    if (key == 0) return;
    properties->thumbnails[key] = pixmap;
    sizes[key] = true;
}

FileIconEngine::FileIconEngine(PIconPropertyes properties) : m_properties(std::move(properties)) {}

QIconEngine* FileIconEngine::clone() const
{
    return new FileIconEngine(m_properties);
}

QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return m_properties->systemIcon.pixmap(size, mode, state);
}

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const int side = std::min(rect.width(), rect.height());
    if (side < 96) {
        painter->drawPixmap(rect, m_properties->systemIcon.pixmap(rect.size(), mode, state));
        return;
    }
    QPixmap chosen;
    for (const auto& entry : m_properties->thumbnails) {
        if (entry.second.isNull()) continue;
        chosen = entry.second;
        if (entry.first > side) {
            chosen = entry.second.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            break;
        }
        if (entry.first == side) break;
    }
    if (chosen.isNull()) {
        const QPixmap icon = m_properties->systemIcon.pixmap(rect.size(), mode, state);
        if (!icon.isNull()) painter->drawPixmap(centred(rect, icon.size()), icon);
    } else {
        const QPoint at = centred(rect, chosen.size());
        painter->fillRect(QRect(at, chosen.size()), checkerBrush());
        painter->drawPixmap(at, chosen);
    }
    painter->save();
    painter->setPen(QPen(Qt::lightGray));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

// What one loader works with: a format manager of its own, the progress its
// loads report to and are cancelled through, the entry it took and that
// entry's path. The job context's worker uses the context's progress.
struct FileIconProvider::Loader
{
    std::unique_ptr<FileFormatManager> formats;
    DataStorage::ProgressData ownProgress;
    DataStorage::ProgressData* progress = &ownProgress;
    PDataContainer current;
    QString jobPath;
    // Whether current was taken but its load not yet begun.
    bool pending = false;
    // Whether the job was cancelled since it was taken: set with the stop
    // flag, under the mutex, and read in place of it when the load fails.
    // The worker's stop flag is the job context's, which every enabling (a
    // repaint of the view) clears: a load that gave up for a folder left
    // must still go back to the queue after the next folder's view painted.
    bool cancelled = false;
    // A helper's thread, and whether it is between a take and the hand-back.
    std::thread thread;
    bool busy = false;
};

FileIconProvider::FileIconProvider(QorvaFileDialog* dialog, QObject* parent, int loaders,
                                   std::uint64_t budgetBytes)
    : QObject(parent), m_dialog(dialog),
      m_makeFormats([] { return std::make_unique<FileFormatManager>(nullptr); }),
      m_loaderCount(std::max(1, loaders)), m_budget(budgetBytes)
{
    for (int i = 0; i < m_loaderCount; ++i)
        m_loaders.push_back(std::make_unique<Loader>());
    m_loaders.front()->progress = &progress();
    m_loaders.front()->formats = m_makeFormats();
    m_loaders.front()->formats->SetSilentMode(true);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
    // A signal without arguments rather than an invoked functor: the call's
    // event is then made and read inside Qt Core, whose hand-over between
    // threads the loaders tell the race detector of (QueuedPost), and the
    // connection's functor is made here, on this thread.
    connect(
        this, &FileIconProvider::LoadsFinished, this, [this] { SignalFromWorkThread(1, nullptr); },
        Qt::QueuedConnection);
}

FileIconProvider::~FileIconProvider()
{
    // The worker calls PrepareJobData and EvalJob until it has stopped; taking
    // its mutex once more orders its last writes before the members go. A
    // running load gives up rather than holding the dialog's closing.
    StopHelpers();
    progress().stop = true;
    StopJobContext();
    if (workThread()) {
        workThread()->wait();
        std::lock_guard<std::mutex> lock(workThread()->mutex());
    }
}

int FileIconProvider::DefaultLoaderCount()
{
    return std::max(1, std::min(DataStorage::usableCores() - 1, 4));
}

void FileIconProvider::SetFormatManagers(FormatsMaker make)
{
    // The helpers make theirs when they start, at the next enabling.
    StopHelpers();
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_makeFormats = std::move(make);
    m_loaders.front()->formats = m_makeFormats();
    m_loaders.front()->formats->SetSilentMode(true);
}

void FileIconProvider::StartHelpers()
{
    if (m_helpersRunning || m_loaderCount < 2) return;
    m_helpersRunning = true;
    for (int i = 1; i < m_loaderCount; ++i) {
        Loader& helper = *m_loaders[i];
        helper.thread = std::thread([this, &helper] { RunHelper(helper); });
    }
}

void FileIconProvider::StopHelpers()
{
    if (!m_helpersRunning) return;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        m_helpersStop = true;
        for (std::size_t i = 1; i < m_loaders.size(); ++i)
            Cancel(*m_loaders[i]);
        m_helperWake.notify_all();
    }
    for (std::size_t i = 1; i < m_loaders.size(); ++i)
        m_loaders[i]->thread.join();
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_helpersStop = false;
    m_helpersRunning = false;
}

void FileIconProvider::RunHelper(Loader& helper)
{
    // Made on this thread and gone with it: the manager's formats are used
    // by this thread alone. The maker changes only while no helper runs.
    helper.formats = m_makeFormats();
    helper.formats->SetSilentMode(true);
    std::unique_lock<std::mutex> lock(workThread()->mutex());
    while (!m_helpersStop) {
        if (!workThread()->isEnabled() || !TakeJob(helper)) {
            m_helperWake.wait(lock);
            continue;
        }
        // Under the mutex, where every cancellation is set: none set after
        // the take is lost.
        helper.progress->reset();
        helper.busy = true;
        lock.unlock();
        LoadJob(helper);
        lock.lock();
        helper.busy = false;
        m_helperIdle.notify_all();
    }
    lock.unlock();
    helper.formats.reset();
}

bool FileIconProvider::HoldsLoads() const
{
    return !m_currentFolder.isEmpty() && m_visibleFolder != m_currentFolder;
}

void FileIconProvider::WakeLoaders()
{
    workThread()->wakeAll();
    m_helperWake.notify_all();
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    auto properties = std::make_shared<IconPropertyes>();
    properties->systemIcon = QFileIconProvider::icon(info);
    // Only regular files: opening a pipe or a device would block a loader.
    if (info.isFile()) {
        PDataContainer entry = std::make_shared<DataContainer>();
        entry->properties = properties;
        entry->path = deepCopy(info.absoluteFilePath());
        entry->file = QFileInfo(entry->path);
        entry->folder = entry->file.absolutePath();
        // Qt's provider interface is const; queueing the file is the one
        // change this call makes, and it goes under the worker's mutex.
        // Stored here rather than through FillJobData, which wakes the
        // worker every time: the model asks for every icon of a folder
        // before its first paint, while no loader may take any, and each
        // wake-up would contend for the mutex with the next icon.
        auto* self = const_cast<FileIconProvider*>(this);
        std::lock_guard<std::mutex> lock(self->workThread()->mutex());
        self->m_queue.push_back(std::move(entry));
        if (!self->HoldsLoads()) self->WakeLoaders();
    }
    return QIcon(new FileIconEngine(properties));
}

void FileIconProvider::DoFillJobData(const void* data, int)
{
    m_queue.push_back(*static_cast<const PDataContainer*>(data));
    // The job context wakes its worker; the helpers are woken here.
    m_helperWake.notify_all();
}

void FileIconProvider::SetEnableJobContext(bool enable)
{
    progress().stop = !enable;
    if (enable) {
        StartHelpers();
        WorkJobContext::SetEnableJobContext(true);
        if (!workThread()) return;
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        WakeLoaders();
        return;
    }
    WorkJobContext::SetEnableJobContext(false);
    if (!workThread()) return;
    {
        // Disabled now, so no helper takes another entry; the running loads
        // give up and the helpers, which never wait for this thread, end them.
        std::unique_lock<std::mutex> lock(workThread()->mutex());
        for (const auto& loader : m_loaders)
            Cancel(*loader);
        m_helperIdle.wait(lock, [this] {
            return std::none_of(m_loaders.begin(), m_loaders.end(),
                                [](const std::unique_ptr<Loader>& loader) { return loader->busy; });
        });
        // An entry the worker took just as it was disabled was never loaded.
        ReleaseJob(*m_loaders.front());
    }
    // The loads finished meanwhile, the cancelled ones among them, are taken
    // now, so that the queue is whole for the next showing.
    SignalFromWorkThread(0, nullptr);
}

void FileIconProvider::ClearVisible()
{
    for (auto& entry : m_queue)
        entry->visible = false;
}

bool FileIconProvider::MoveToBegin(const QString& path)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        PDataContainer entry = *it;
        if (entry->properties.use_count() == 1) {
            // Its icon is gone: nobody would see the thumbnail.
            m_queue.erase(it);
            return false;
        }
        if (entry->path == path) {
            m_queue.erase(it);
            entry->visible = true;
            if (entry->IsFull()) return true;
            m_queue.push_front(entry);
            return false;
        }
    }
    return false;
}

void FileIconProvider::OnGetPaths(const QStringList& pathList)
{
    QStringList full;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        ClearVisible();
        if (!pathList.isEmpty()) m_visibleFolder = QFileInfo(pathList.front()).absolutePath();
        if (m_dialog) m_thumbnailSize = m_dialog->ThumbnailSize();
        for (const QString& path : pathList)
            if (MoveToBegin(path)) full.append(path);
    }
    // Announced outside the mutex: the receivers repaint, which asks for
    // icons, which queues files under the same mutex.
    for (const QString& path : full)
        emit UpdateThumbnail(path);
    m_pathsChanged = 1;
    SetEnableJobContext(true);
}

void FileIconProvider::OnChangePath(QString path)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_currentFolder = deepCopy(path);
    for (const auto& loader : m_loaders)
        if (!loader->jobPath.isEmpty() && QFileInfo(loader->jobPath).absolutePath() != m_currentFolder)
            Cancel(*loader);
    // The view may have named the folder's visible files before the change
    // arrived, and the loaders that found the loads held then wait: the view
    // paints again only when a thumbnail comes.
    if (!HoldsLoads()) WakeLoaders();
}

void FileIconProvider::Cancel(Loader& loader)
{
    loader.cancelled = true;
    loader.progress->stop = true;
}

int FileIconProvider::Rank(const DataContainer& entry, int ts, const QString& folder)
{
    return (entry.folder == folder ? 0 : 12) + int(entry.cost) * 4 + (entry.hasPixmap(ts) ? 2 : 0) +
           (entry.visible ? 0 : 1);
}

bool FileIconProvider::Greater(const PDataContainer& a, const PDataContainer& b, int ts,
                               const QString& folder)
{
    return Rank(*a, ts, folder) < Rank(*b, ts, folder);
}

void FileIconProvider::SortQueue()
{
    // The stable sort by Greater as a pass over the queue that deals each
    // entry into the list of its rank: the queue is sorted again after every
    // repaint of the view, under the mutex every loader waits for, and a
    // merge sort of a large folder compares its folder paths many times over.
    const int ts = m_thumbnailSize.load();
    std::list<PDataContainer> ranks[24];
    while (!m_queue.empty()) {
        const int rank = Rank(*m_queue.front(), ts, m_currentFolder);
        ranks[rank].splice(ranks[rank].end(), m_queue, m_queue.begin());
    }
    for (auto& rank : ranks)
        m_queue.splice(m_queue.end(), rank);
}

bool FileIconProvider::PrepareJobData()
{
    return TakeJob(*m_loaders.front());
}

void FileIconProvider::ReleaseJob(Loader& loader)
{
    // Taken while the context was being disabled, never loaded: back to the front.
    if (loader.pending && loader.current) m_queue.push_front(loader.current);
    loader.current.reset();
    loader.pending = false;
    loader.jobPath.clear();
}

bool FileIconProvider::TakeJob(Loader& loader)
{
    ReleaseJob(loader);
    // Loaders far ahead of the GUI thread would pile up images, and would
    // load files the view may scroll away from before it shows them.
    if (m_finished.size() >= MaxFinishedLoads) return false;
    if (HoldsLoads()) return false;
    if (m_pathsChanged.exchange(0) > 0 && m_queue.size() > 1) SortQueue();
    if (m_queue.empty()) return false;
    // The folder's costly files share one loader, so that the others stay
    // free for the files a user scrolls to; they are last in the queue.
    if (m_queue.front()->cost == DataContainer::Cost::Costly &&
        std::any_of(m_loaders.begin(), m_loaders.end(), [](const std::unique_ptr<Loader>& other) {
            return other->current && other->current->cost == DataContainer::Cost::Costly;
        }))
        return false;
    loader.current = m_queue.front();
    m_queue.pop_front();
    loader.jobPath = deepCopy(loader.current->path);
    loader.pending = true;
    loader.cancelled = false;
    return true;
}

std::map<int, bool> FileIconProvider::SizesOf(const std::list<SizeT<int>>& stored)
{
    // Every stored side counts, whatever the order: a JPEG names its full
    // image before its EXIF thumbnail, and stopping at the first side of the
    // cap would lose the thumbnail and scale every file's whole image down.
    std::map<int, bool> sizes;
    for (const SizeT<int>& size : stored) {
        const int s = std::max(size.width, size.height);
        if (s > 0) sizes[std::min(s, FileDialogMaxThumbnailSize)] = false;
    }
    return sizes;
}

int FileIconProvider::ChooseSize(const std::map<int, bool>& sizes, int ts)
{
    auto atLeast = sizes.lower_bound(ts);
    if (atLeast != sizes.end() && !atLeast->second) return atLeast->first;
    for (const auto& size : sizes)
        if (!size.second) return size.first;
    return 0;
}

void FileIconProvider::EvalJob()
{
    LoadJob(*m_loaders.front());
}

void FileIconProvider::LoadJob(Loader& loader)
{
    Finished done;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        done.entry = loader.current;
        done.path = loader.jobPath;
        loader.pending = false;
    }
    if (!done.entry) return;
    if (m_dialog) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_dialog->SaveExtendedLog(done.path);
    }
    // The job's reads and decodes run within the loaders' memory budget and
    // the CPU time one thumbnail may take: a file whose decode would pass
    // the one, or that is still decoding past the other, keeps its icon. A
    // wait for the budget ends with the load.
    bool pastItsCost = false;
    bool crowded = false;
    bool gaveWay = false;
    {
        // A first load runs within the trial's share of the cap, and takes
        // only room that is free at once: a file of unknown cost never holds
        // back the files after it for longer than that.
        const bool trial = done.entry->cost != DataContainer::Cost::Costly;
        const long long cap = m_cpuCapMs.load();
        const long long limit = trial ? std::min(cap, m_trialMs.load()) : cap;
        DataStorage::MemoryBudget::Scope budget(m_budget, &loader.progress->stop,
                                                std::chrono::milliseconds(limit));
        budget.SetFirstGrantWaits(done.entry->cost != DataContainer::Cost::Untried);
        // The stored sizes are read without the mutex: the GUI thread takes
        // it on every icon and must never wait for a file to open.
        if (done.entry->sizes.empty())
            done.entry->sizes = SizesOf(loader.formats->GetThumbnailSizes(done.path));
        done.requested = ChooseSize(done.entry->sizes, m_thumbnailSize.load());
        if (done.requested > 0 && !budget.timedOut()) {
            done.loaded = loader.formats->LoadThumbnail(
                done.path, done.image, static_cast<unsigned>(done.requested), loader.progress);
            // A cancelled load goes back to the queue: its image, if any, is
            // partial. A failure without cancellation (an unreadable file) drops
            // the entry.
            if (!done.loaded) done.image = QImage();
        }
        gaveWay = !done.loaded && trial && limit < cap && budget.timedOut() && !budget.refused();
        pastItsCost = !done.loaded && !gaveWay && (budget.timedOut() || budget.refused());
        // Older loads took the room it needed as it went: it goes back to
        // the queue, to run once they have ended.
        crowded = !done.loaded && !pastItsCost && !gaveWay && budget.crowded();
    }
    if (gaveWay || crowded) {
        // Its stop flag, raised by the trial's cap, is no cancellation.
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        if (gaveWay)
            done.entry->cost = DataContainer::Cost::Costly;
        else if (done.entry->cost == DataContainer::Cost::Untried)
            done.entry->cost = DataContainer::Cost::Crowded;
        if (gaveWay && !loader.cancelled) loader.progress->stop = false;
    }
    if (pastItsCost) {
        // Its stop flag, raised by the cap, is no cancellation: trying the
        // file again would cost as much.
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        if (!loader.cancelled) loader.progress->stop = false;
        ++m_filesPastCost;
    }
    bool post = false;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        const bool report =
            done.requested > 0 && (done.loaded || crowded || gaveWay ||
                                   (!pastItsCost && (loader.cancelled || loader.progress->stop)));
        // A costly load's end frees the loader the others wait for.
        if (done.entry->cost == DataContainer::Cost::Costly) WakeLoaders();
        loader.current.reset();
        loader.jobPath.clear();
        if (report) {
            m_finished.push_back(std::move(done));
            post = !m_finishedPosted;
            m_finishedPosted = true;
        }
        drained =
            m_queue.empty() && std::none_of(m_loaders.begin(), m_loaders.end(),
                                            [](const std::unique_ptr<Loader>& l) { return l->current; });
        if (drained) ++m_returningMemory;
    }
    // The last load of a drained queue gives back what the loads freed, once
    // for the batch: decoding a large file leaves hundreds of megabytes free
    // in the loaders' heaps, which the C library keeps resident for them.
    // The flat tiles the decodes left in the shared cache go first: each
    // keeps its whole chunk of tile memory, a megabyte or more, resident
    // though no picture uses it any more. So do the colour transforms made
    // for the files' embedded profiles: the cache keys them by the profile
    // object, which no later load shares, and one built from a profile's
    // lookup tables holds megabytes; the cache itself lets its unused
    // entries go only beyond fifty of them. The tile memory the store keeps
    // for the next image goes too: up to 512 MiB that the large decodes
    // left, which no next image of the dialog's needs.
    if (drained) {
        DataStorage::MonotoneCache::dropUnused();
        DataStorage::TileDataAllocator::returnReserve();
        if (DataStorage::cManagerCMM_XForm* transforms = DataStorage::ManagerCMM_XForm())
            transforms->Cleanup();
        DataStorage::returnFreeMemory();
        ++m_memoryReturns;
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        --m_returningMemory;
    }
    // Queued: the loader goes on with the next file while the GUI thread is
    // busy, and the GUI thread takes every load finished by then in one call.
    if (post) {
        QueuedPost queued;
        emit LoadsFinished(QPrivateSignal());
    }
}

void FileIconProvider::SignalFromWorkThread(int, const void*)
{
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        finished.swap(m_finished);
        m_finishedPosted = false;
    }
    if (finished.empty()) return;
    // The entries are no one else's now: off the queue and handed back by
    // their loaders, so their sizes change without the mutex.
    QStringList updated;
    for (Finished& done : finished) {
        if (!done.loaded) continue;
        // The pixmap keeps a copy made here, and the loader's image is let go
        // at once: its memory goes back to the loader's heap, where the next
        // load decodes while that memory is still in the cache. A pixmap
        // sharing the image would keep every thumbnail in the loader's heap,
        // and every load would decode into memory never touched before.
        done.entry->AddPixmap(QPixmap::fromImage(done.image.copy()), done.requested);
        done.image = QImage();
        updated.append(done.path);
    }
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        for (const Finished& done : finished)
            if (!done.loaded || !done.entry->IsFull()) {
                m_queue.push_back(done.entry);
                // Behind the files that rank before it: a file that gave way
                // goes after those not yet tried, not only to the end.
                if (!done.loaded) m_pathsChanged = 1;
            }
        // Also wakes loaders that stopped for a full finished list.
        WakeLoaders();
    }
    // The model repaints the items, which may ask for icons: not under the mutex.
    for (const QString& path : updated)
        emit UpdateThumbnail(path);
}

bool FileIconProvider::LoadsPending() const
{
    if (!workThread()) return false;
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    return !m_queue.empty() || !m_finished.empty() || m_finishedPosted || m_returningMemory > 0 ||
           std::any_of(m_loaders.begin(), m_loaders.end(),
                       [](const std::unique_ptr<Loader>& l) { return l->current || l->pending; });
}

QStringList FileIconProvider::QueuedPaths() const
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    QStringList paths;
    for (const auto& entry : m_queue)
        paths.append(entry->path);
    return paths;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
