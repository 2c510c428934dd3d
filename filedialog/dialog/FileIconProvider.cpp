#include "filedialog/dialog/FileIconProvider.h"

#include "document/workthread/WorkThreadBase.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "formats/manager/FileFormatManager.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

const int FileDialogMaxThumbnailSize = 256;

namespace {

// Loads the worker may finish ahead of the GUI thread taking them.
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

FileIconProvider::FileIconProvider(QorvaFileDialog* dialog, QObject* parent)
    : QObject(parent), m_dialog(dialog), m_formats(new FileFormatManager(nullptr))
{
    m_formats->SetSilentMode(true);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
}

FileIconProvider::~FileIconProvider()
{
    // The worker calls PrepareJobData and EvalJob until it has stopped; taking
    // its mutex once more orders its last writes before the members go. A
    // running load gives up rather than holding the dialog's closing.
    progress().stop = true;
    StopJobContext();
    if (workThread()) {
        workThread()->wait();
        std::lock_guard<std::mutex> lock(workThread()->mutex());
    }
}

void FileIconProvider::SetFormatManager(std::unique_ptr<FileFormatManager> manager)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_formats = std::move(manager);
    m_formats->SetSilentMode(true);
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    auto properties = std::make_shared<IconPropertyes>();
    properties->systemIcon = QFileIconProvider::icon(info);
    // Only regular files: opening a pipe or a device would block the worker.
    if (info.isFile()) {
        PDataContainer entry = std::make_shared<DataContainer>();
        entry->properties = properties;
        entry->path = deepCopy(info.absoluteFilePath());
        entry->file = QFileInfo(entry->path);
        entry->folder = entry->file.absolutePath();
        // Qt's provider interface is const; queueing the file is the one
        // change this call makes, and it goes under the worker's mutex.
        const_cast<FileIconProvider*>(this)->FillJobData(&entry, 0);
    }
    return QIcon(new FileIconEngine(properties));
}

void FileIconProvider::DoFillJobData(const void* data, int)
{
    m_queue.push_back(*static_cast<const PDataContainer*>(data));
}

void FileIconProvider::SetEnableJobContext(bool enable)
{
    progress().stop = !enable;
    WorkJobContext::SetEnableJobContext(enable);
    if (enable || !workThread()) return;
    // The worker has ended its job. An entry it took just as it was disabled
    // and the loads it finished, a cancelled one among them, are taken now,
    // so that the queue is whole for the next showing.
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        if (m_currentPending && m_current) m_queue.push_front(m_current);
        m_current.reset();
        m_currentPending = false;
    }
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
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    workThread()->wakeAll();
}

void FileIconProvider::OnChangePath(QString path)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_currentFolder = deepCopy(path);
    if (!m_jobPath.isEmpty() && QFileInfo(m_jobPath).absolutePath() != m_currentFolder)
        progress().stop = true;
}

bool FileIconProvider::Greater(const PDataContainer& a, const PDataContainer& b, int ts,
                               const QString& folder)
{
    const bool aHere = a->folder == folder;
    const bool bHere = b->folder == folder;
    if (aHere != bHere) return aHere;
    const bool aHas = a->hasPixmap(ts);
    const bool bHas = b->hasPixmap(ts);
    if (aHas != bHas) return !aHas;
    return a->visible && !b->visible;
}

bool FileIconProvider::PrepareJobData()
{
    if (m_currentPending && m_current) {
        // Prepared while the context was being disabled, never evaluated.
        m_queue.push_front(m_current);
    }
    m_current.reset();
    m_currentPending = false;
    // A worker far ahead of the GUI thread would pile up images, and would
    // load files the view may scroll away from before it shows them.
    if (m_finished.size() >= MaxFinishedLoads) return false;
    if (!m_currentFolder.isEmpty() && m_visibleFolder != m_currentFolder) return false;
    if (m_pathsChanged.exchange(0) > 0 && m_queue.size() > 1) {
        const int ts = m_thumbnailSize.load();
        const QString folder = m_currentFolder;
        // std::list::sort is a stable merge sort.
        m_queue.sort(
            [&](const PDataContainer& a, const PDataContainer& b) { return Greater(a, b, ts, folder); });
    }
    m_jobPath.clear();
    if (m_queue.empty()) return false;
    m_current = m_queue.front();
    m_queue.pop_front();
    m_jobPath = deepCopy(m_current->path);
    m_currentPending = true;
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

void FileIconProvider::GetSizes(DataContainer& entry) const
{
    entry.sizes = SizesOf(m_formats->GetThumbnailSizes(entry.path));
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
    Finished done;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        done.entry = m_current;
        done.path = m_jobPath;
        m_currentPending = false;
    }
    if (!done.entry) return;
    if (m_dialog) m_dialog->SaveExtendedLog(done.path);
    // The stored sizes are read without the mutex: the GUI thread takes it on
    // every icon and must never wait for a file to open.
    if (done.entry->sizes.empty()) GetSizes(*done.entry);
    done.requested = ChooseSize(done.entry->sizes, m_thumbnailSize.load());
    bool report = false;
    if (done.requested > 0) {
        // A failure without cancellation (an unreadable file) drops the entry.
        done.loaded = m_formats->LoadThumbnail(done.path, done.image, static_cast<unsigned>(done.requested),
                                               &progress());
        // A cancelled load goes back to the queue: its image, if any, is partial.
        if (!done.loaded) done.image = QImage();
        report = done.loaded || progress().stop;
    }
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        m_current.reset();
        m_jobPath.clear();
        if (report) {
            m_finished.push_back(std::move(done));
            post = !m_finishedPosted;
            m_finishedPosted = true;
        }
    }
    // Queued: the worker goes on with the next file while the GUI thread is
    // busy, and the GUI thread takes every load finished by then in one call.
    if (post)
        QMetaObject::invokeMethod(
            this, [this] { SignalFromWorkThread(1, nullptr); }, Qt::QueuedConnection);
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
    // The entries are no one else's now: off the queue and handed back by the
    // worker, so their sizes change without the mutex.
    QStringList updated;
    for (Finished& done : finished) {
        if (!done.loaded) continue;
        done.entry->AddPixmap(QPixmap::fromImage(done.image), done.requested);
        updated.append(done.path);
    }
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        for (const Finished& done : finished)
            if (!done.loaded || !done.entry->IsFull()) m_queue.push_back(done.entry);
        // Also wakes a worker that stopped for a full finished list.
        workThread()->wakeAll();
    }
    // The model repaints the items, which may ask for icons: not under the mutex.
    for (const QString& path : updated)
        emit UpdateThumbnail(path);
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
