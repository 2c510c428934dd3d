#include "filedialog/dialog/FileIconProvider.h"

#include "document/workthread/WorkThreadBase.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/ThumbnailLoader.h"
#include "formats/manager/FileFormatManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

const int FileDialogMaxThumbnailSize = 256;

namespace {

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

bool DataContainer::ScalesImageNext(int ts) const
{
    return scaledSize != 0 && FileIconProvider::ChooseSize(sizes, ts) == scaledSize;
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
    : QObject(parent), m_dialog(dialog),
      m_makeFormats([] { return std::make_unique<FileFormatManager>(nullptr); })
{
    m_job.formats = m_makeFormats();
    m_job.formats->SetSilentMode(true);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
}

FileIconProvider::~FileIconProvider()
{
    // The helpers take entries under this worker's mutex: they go first.
    StopJobContext();
    m_helpers.clear();
    // The worker calls PrepareJobData and EvalJob until it has stopped; taking
    // its mutex once more orders its last writes before the members go.
    if (workThread()) {
        workThread()->wait();
        std::lock_guard<std::mutex> lock(workThread()->mutex());
    }
}

int FileIconProvider::LoaderCount()
{
    // One core is left to the GUI thread, which turns every thumbnail into a
    // pixmap and repaints its cell; beyond four the loads mostly wait for it.
    return std::max(1, std::min(QThread::idealThreadCount() - 1, 4));
}

void FileIconProvider::SetFormatManagers(FormatsMaker make)
{
    // Managers change only while no loader reads with one; the helpers are
    // made again, with the new managers, when the provider is next enabled.
    const bool enabled = IsEnabledJobContext();
    if (enabled) SetEnableJobContext(false);
    m_helpers.clear();
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        m_makeFormats = std::move(make);
        m_job.formats = m_makeFormats();
        m_job.formats->SetSilentMode(true);
    }
    if (enabled) SetEnableJobContext(true);
}

void FileIconProvider::StopJobContext()
{
    m_stopped = true;
    for (const auto& helper : m_helpers)
        helper->StopJobContext();
    WorkJobContext::StopJobContext();
}

void FileIconProvider::StartHelpers()
{
    if (m_stopped) return;
    for (int i = 1; i < LoaderCount(); ++i) {
        auto loader = std::make_unique<ThumbnailLoader>(*this);
        // Made here, used only on the loader's worker.
        loader->job().formats = m_makeFormats();
        loader->job().formats->SetSilentMode(true);
        m_helpers.push_back(std::move(loader));
    }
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
        auto* self = const_cast<FileIconProvider*>(this);
        self->FillJobData(&entry, 0);
        for (const auto& helper : m_helpers)
            helper->Wake();
    }
    return QIcon(new FileIconEngine(properties));
}

void FileIconProvider::DoFillJobData(const void* data, int)
{
    m_queue.push_back(*static_cast<const PDataContainer*>(data));
}

void FileIconProvider::SetEnableJobContext(bool enable)
{
    if (enable && m_helpers.empty()) StartHelpers();
    // Every loader stops taking entries before any is waited for, so that an
    // entry given back by one is not taken up by another still enabled.
    progress().stop = !enable;
    for (const auto& helper : m_helpers)
        helper->progress().stop = !enable;
    if (enable) {
        WorkJobContext::SetEnableJobContext(true);
        for (const auto& helper : m_helpers)
            helper->SetEnableJobContext(true);
        return;
    }
    if (workThread()) workThread()->SetEnable(false);
    for (const auto& helper : m_helpers)
        if (helper->workThread()) helper->workThread()->SetEnable(false);
    WaitEndProcessing();
    for (const auto& helper : m_helpers)
        helper->WaitEndProcessing();
    // The helpers' last reports, a cancelled load among them, are handled
    // now, so that the queue is complete when this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // An entry taken just as its loader was disabled was never loaded: it
    // goes back to the queue for the next showing.
    if (!workThread()) return;
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    auto giveBack = [this](ThumbnailJob& job) {
        if (job.pending && job.current) m_queue.push_front(job.current);
        job.pending = false;
        job.current.reset();
        job.jobPath.clear();
    };
    giveBack(m_job);
    for (const auto& helper : m_helpers)
        giveBack(helper->job());
}

void FileIconProvider::WakeLoaders()
{
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        workThread()->wakeAll();
    }
    for (const auto& helper : m_helpers)
        helper->Wake();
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
    WakeLoaders();
}

void FileIconProvider::OnChangePath(QString path)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_currentFolder = deepCopy(path);
    auto cancelElsewhere = [this](const ThumbnailJob& job, WorkJobContext& context) {
        if (!job.jobPath.isEmpty() && QFileInfo(job.jobPath).absolutePath() != m_currentFolder)
            context.progress().stop = true;
    };
    cancelElsewhere(m_job, *this);
    for (const auto& helper : m_helpers)
        cancelElsewhere(helper->job(), *helper);
}

bool FileIconProvider::Greater(const PDataContainer& a, const PDataContainer& b, int ts,
                               const QString& folder)
{
    const bool aHere = a->folder == folder;
    const bool bHere = b->folder == folder;
    if (aHere != bHere) return aHere;
    // A thumbnail read from the file goes before one scaled from a whole
    // image, wherever either is shown: a few costly decodes of the cells
    // being repainted must not hold back the other files' first thumbnails.
    const bool aScales = a->ScalesImageNext(ts);
    const bool bScales = b->ScalesImageNext(ts);
    if (aScales != bScales) return !aScales;
    const bool aHas = a->hasPixmap(ts);
    const bool bHas = b->hasPixmap(ts);
    if (aHas != bHas) return !aHas;
    return a->visible && !b->visible;
}

bool FileIconProvider::PrepareJobData()
{
    return TakeJob(m_job);
}

bool FileIconProvider::TakeJob(ThumbnailJob& job)
{
    if (job.pending && job.current) {
        // Taken while the loader was being disabled, never loaded.
        m_queue.push_front(job.current);
    }
    job.current.reset();
    job.pending = false;
    if (m_pathsChanged.exchange(0) > 0 && m_queue.size() > 1) {
        const int ts = m_thumbnailSize.load();
        const QString folder = m_currentFolder;
        // std::list::sort is a stable merge sort.
        m_queue.sort(
            [&](const PDataContainer& a, const PDataContainer& b) { return Greater(a, b, ts, folder); });
    }
    job.jobPath.clear();
    // An entry whose icon is gone would be loaded for nobody.
    while (!m_queue.empty() && m_queue.front()->properties.use_count() == 1)
        m_queue.pop_front();
    if (m_queue.empty()) return false;
    job.current = m_queue.front();
    m_queue.pop_front();
    job.jobPath = deepCopy(job.current->path);
    job.pending = true;
    return true;
}

std::map<int, bool> FileIconProvider::SizesOf(const std::list<SizeT<int>>& stored, int* scaledSize)
{
    std::map<int, bool> sizes;
    int scaled = 0;
    for (const SizeT<int>& size : stored) {
        const int s = std::max(size.width, size.height);
        if (s >= FileDialogMaxThumbnailSize) {
            sizes[FileDialogMaxThumbnailSize] = false;
            if (s > FileDialogMaxThumbnailSize) scaled = FileDialogMaxThumbnailSize;
        } else if (s > 0) {
            sizes[s] = false;
        }
    }
    if (scaledSize) *scaledSize = scaled;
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
    LoadJob(m_job, *this, nullptr);
}

void FileIconProvider::LoadJob(ThumbnailJob& job, WorkJobContext& context, ThumbnailLoader* helper)
{
    PDataContainer entry;
    QString path;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        entry = job.current;
        path = job.jobPath;
        job.pending = false;
    }
    if (!entry) return;
    if (m_dialog) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_dialog->SaveExtendedLog(path);
    }
    // The stored sizes are read without the mutex: the GUI thread takes it on
    // every icon and must never wait for a file to open.
    if (entry->sizes.empty())
        entry->sizes = SizesOf(job.formats->GetThumbnailSizes(path), &entry->scaledSize);
    const int size = ChooseSize(entry->sizes, m_thumbnailSize.load());
    if (size > 0) {
        job.requestedSize = size;
        QImage image;
        int tag = -1;
        if (job.formats->LoadThumbnail(path, image, static_cast<unsigned>(size), &context.progress()))
            tag = 1;
        else if (context.progress().stop)
            tag = 0;
        if (tag >= 0 && helper)
            helper->Post(tag, std::move(image));
        else if (tag >= 0)
            context.SendSignalToGUI(tag, tag == 1 ? &image : nullptr);
    }
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    job.current.reset();
}

void FileIconProvider::SignalFromWorkThread(int tag, const void* userData)
{
    Report(m_job, tag, userData);
}

void FileIconProvider::Report(ThumbnailJob& job, int tag, const void* userData)
{
    Deliver(job.current, job.jobPath, job.requestedSize, tag, static_cast<const QImage*>(userData), &job);
}

void FileIconProvider::Deliver(const PDataContainer& entry, const QString& path, int requested, int tag,
                               const QImage* image, ThumbnailJob* job)
{
    std::unique_lock<std::mutex> lock(workThread()->mutex());
    bool requeued = false;
    QString updated;
    if (tag == 0 && entry) {
        m_queue.push_back(entry);
        requeued = true;
    } else if (tag == 1 && entry && image) {
        entry->AddPixmap(QPixmap::fromImage(*image), requested);
        updated = path;
        if (!entry->IsFull()) {
            m_queue.push_back(entry);
            requeued = true;
        }
    }
    if (job) job->jobPath.clear();
    lock.unlock();
    // Not under the mutex: a helper takes its own mutex before this one, and
    // the model repaints the item, which may ask for icons.
    if (requeued) WakeLoaders();
    if (!updated.isEmpty()) emit UpdateThumbnail(updated);
}

QStringList FileIconProvider::QueuedPaths() const
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    QStringList paths;
    for (const auto& entry : m_queue)
        paths.append(entry->path);
    return paths;
}

bool FileIconProvider::LoadsInProcessing() const
{
    if (JobInProcessing()) return true;
    return std::any_of(
        m_helpers.begin(), m_helpers.end(),
        [](const std::unique_ptr<ThumbnailLoader>& helper) { return helper->JobInProcessing(); });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
