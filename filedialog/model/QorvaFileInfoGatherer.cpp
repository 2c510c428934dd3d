// The gatherer: GUI-thread requests are queued under the work thread's mutex;
// the work thread lists and reads, and reports through the job context's
// blocking signal, so that the GUI side may copy what it is handed.
#include "filedialog/model/QorvaFileInfoGatherer.h"

#include "document/workthread/WorkThreadBase.h"
#include "filedialog/model/DisplayPaths.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/FreeMemory.h"
#include "pixels/core/QueuedPost.h"
#include "pixels/core/UsableCores.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMetaMethod>

#include <algorithm>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

QString deepCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

// Only regular files are opened for their properties: a named pipe or a
// device would block the single worker in its open for ever.
bool isRegularFile(const QString& path)
{
    struct stat st;
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QorvaFileInfoGatherer::QorvaFileInfoGatherer(QObject* parent)
    : QObject(parent), m_provider(&m_defaultProvider), m_watcher(new QFileSystemWatcher(this)),
      m_formats(new FileFormatManager(nullptr)),
      m_currentImageJob(std::make_shared<FileExtInfo>(QFileInfo())), m_userId(::getuid()),
      m_groupId(::getgid())
{
    // Listings cross to queued receivers and signal spies as QFileInfoList.
    qRegisterMetaType<QFileInfoList>("QFileInfoList");
    m_formats->SetSilentMode(true);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &QorvaFileInfoGatherer::OnDirectoryChanged);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true);
    // Reading a file's properties is short and mostly waits for the file
    // system: readers beside the work thread, one per spare core, up to
    // eight. Only one reads while a listing runs, so most of a large
    // folder's properties are read after its walk, by all of them: their
    // number sets how long the folder waits for its last properties.
    const int cores = DataStorage::usableCores();
    const int readers = std::max(1, std::min(8, cores - 1));
    // Beside a walk only where a core is left over from it and the GUI
    // thread: on one or two cores that reader would take the walk's time.
    m_readersBesideListing = cores > 2 ? 1 : 0;
    for (int i = 1; i < readers; ++i) {
        m_readerFormats.emplace_back(new FileFormatManager(nullptr));
        m_readerFormats.back()->SetSilentMode(true);
    }
    m_readers.emplace_back([this] { readerLoop(m_formats.get()); });
    for (const auto& formats : m_readerFormats)
        m_readers.emplace_back([this, f = formats.get()] { readerLoop(f); });
}

QorvaFileInfoGatherer::~QorvaFileInfoGatherer()
{
    StopWork();
    // The worker reads the queues and the format registry until it has ended;
    // taking its mutex once more orders its last writes before the members go.
    if (workThread()) {
        workThread()->wait();
        std::lock_guard<std::mutex> lock(workThread()->mutex());
    }
}

void QorvaFileInfoGatherer::StopWork()
{
    // The readers post to this object: they end before it does.
    stopReaders();
    if (auto* worker = workThread()) {
        // The job context's own stop polls in steps of 10 ms, which closing
        // a dialog would wait out every time. The worker may be held in a
        // blocking report to this thread, so reports are served while it ends.
        progress().stop = true;
        worker->StopThread();
        while (!worker->wait(1))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    StopJobContext();
}

PFileExtInfo QorvaFileInfoGatherer::getInfo(const QFileInfo& info)
{
    auto ext = std::make_shared<FileExtInfo>(info);
    // The provider is replaced on this thread only: it needs no lock here,
    // and readers are not held up while it draws an icon.
    ext->icon = m_provider->icon(ext->fileInfo);
    ext->kind = m_provider->type(ext->fileInfo);
    // A listed entry's status was read by the walk on the work thread and
    // travels in its file information; other entries are read here, once.
    // Only the owner, group and other bits are asked: the user's own are
    // derived from them, not from three access checks.
    const QFileInfo& file = ext->fileInfo;
    QFile::Permissions bits;
    for (const QFile::Permission bit :
         {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner, QFile::ReadGroup, QFile::WriteGroup,
          QFile::ExeGroup, QFile::ReadOther, QFile::WriteOther, QFile::ExeOther})
        if (file.permission(bit)) bits |= bit;
    ext->permissions =
        bits ? withUserPermissions(bits, file.ownerId() == m_userId, file.groupId() == m_groupId)
             : QFile::Permissions();
    ext->displayName = GetDisplayName(file);
    if (file.isFile()) {
        if (m_batching)
            m_jobBatch.push_back(ext);
        else
            FillJobData(&ext, ImageJob);
    }
    return ext;
}

void QorvaFileInfoGatherer::BeginImageJobBatch()
{
    m_batching = true;
}

void QorvaFileInfoGatherer::EndImageJobBatch()
{
    m_batching = false;
    if (m_jobBatch.empty() || !workThread()) return;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        for (PFileExtInfo& job : m_jobBatch)
            m_imageQueue.push_back(std::move(job));
        if (readersMayRun()) m_readerWake.notify_all();
    }
    m_jobBatch.clear();
}

bool QorvaFileInfoGatherer::readsPending() const
{
    if (!m_jobBatch.empty()) return true;
    if (!workThread()) return false;
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    return !m_imageQueue.empty() || m_readersBusy > 0 || m_returningMemory > 0;
}

void QorvaFileInfoGatherer::removePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    if (m_watcher->directories().contains(path)) m_watcher->removePath(path);
}

void QorvaFileInfoGatherer::setIconProvider(QFileIconProvider* provider)
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_provider = provider ? provider : &m_defaultProvider;
}

QFileIconProvider* QorvaFileInfoGatherer::iconProvider() const
{
    return m_provider;
}

QStringList QorvaFileInfoGatherer::watchedDirectories() const
{
    return m_watcher->directories();
}

void QorvaFileInfoGatherer::list(const QString& directoryPath)
{
    if (directoryPath.isEmpty()) return;
    bool interrupt = false;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        const QString copy = deepCopy(directoryPath);
        if (QFileInfo(copy).isDir() && !m_watcher->directories().contains(copy)) m_watcher->addPath(copy);
        interrupt =
            !m_currentFolder.isNull() && !m_currentFolder.isEmpty() && m_currentFolder != directoryPath;
    }
    if (interrupt) progress().stop = true;
    FillJobData(&directoryPath, ListJob);
}

void QorvaFileInfoGatherer::OnDirectoryChanged(const QString& path)
{
    FillJobData(&path, ListJob);
}

void QorvaFileInfoGatherer::MoveToBegin(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        for (auto it = m_imageQueue.begin(); it != m_imageQueue.end(); ++it) {
            if (it->use_count() == 1) {
                // Nobody shows this entry any more: its job is of no use.
                m_imageQueue.erase(it);
                break;
            }
            if ((*it)->absolutePath == path) {
                PFileExtInfo job = std::move(*it);
                m_imageQueue.erase(it);
                m_imageQueue.push_front(std::move(job));
                break;
            }
        }
    }
    SetEnableJobContext(true);
}

void QorvaFileInfoGatherer::SetEnableJobContext(bool enable)
{
    progress().stop = !enable;
    WorkJobContext::SetEnableJobContext(enable);
    if (!workThread()) return;
    std::unique_lock<std::mutex> lock(workThread()->mutex());
    if (enable) {
        m_readerWake.notify_all();
    } else {
        // Disabling waits for the running reads as it does for the work thread's job.
        m_readerIdle.wait(lock, [this] { return m_readersBusy == 0; });
    }
}

void QorvaFileInfoGatherer::stopReaders()
{
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        m_readersStop = true;
        m_readerWake.notify_all();
    }
    for (std::thread& reader : m_readers)
        reader.join();
    m_readers.clear();
}

bool QorvaFileInfoGatherer::readersMayRun() const
{
    // Listings go first: while one is queued or running, a single reader
    // reads beside it, so that a large folder's properties do not all wait
    // for its walk, and the walk and the GUI thread keep the other cores.
    if (!workThread()->isEnabled() || m_imageQueue.empty()) return false;
    return (m_folderQueue.empty() && m_currentFolder.isNull()) || m_readersBusy < m_readersBesideListing;
}

void QorvaFileInfoGatherer::readerLoop(FileFormatManager* formats)
{
    // A few jobs per turn of the mutex, which the GUI thread takes for every
    // new entry: fewer hand-overs, and less waiting for a reader that holds it.
    constexpr size_t JobsPerTurn = 8;
    std::vector<PFileExtInfo> jobs;
    std::vector<PFileExtInfo> read;
    std::unique_lock<std::mutex> lock(workThread()->mutex());
    for (;;) {
        if (!read.empty()) {
            m_readInfos.insert(m_readInfos.end(), std::make_move_iterator(read.begin()),
                               std::make_move_iterator(read.end()));
            read.clear();
            // One wake-up for however many paths gather before the GUI thread takes them.
            if (!m_deliveryPosted) {
                m_deliveryPosted = true;
                QueuedPost queued;
                QMetaObject::invokeMethod(this, "deliverReadFiles", Qt::QueuedConnection);
            }
        }
        if (!jobs.empty()) {
            --m_readersBusy;
            jobs.clear();
            if (m_readersBusy == 0) m_readerIdle.notify_all();
            // The last reader of a drained queue gives back what the reads
            // freed, once for the batch: a large file's metadata leaves
            // hundreds of megabytes free in the readers' heaps, which the C
            // library keeps resident for them for as long as the dialog lives.
            if (m_readersBusy == 0 && m_imageQueue.empty()) {
                ++m_returningMemory;
                lock.unlock();
                DataStorage::returnFreeMemory();
                ++m_memoryReturns;
                lock.lock();
                --m_returningMemory;
            }
        }
        m_readerWake.wait(lock, [this] { return m_readersStop || readersMayRun(); });
        if (m_readersStop) return;
        while (jobs.size() < JobsPerTurn && !m_imageQueue.empty()) {
            jobs.push_back(std::move(m_imageQueue.front()));
            m_imageQueue.pop_front();
        }
        ++m_readersBusy;
        lock.unlock();
        for (const PFileExtInfo& job : jobs) {
            const QString& path = job->absolutePath;
            ImageInfoStruct info{};
            if (isRegularFile(path) && formats->GetImageInfo(path, info)) {
                job->setImageInfo(std::make_shared<const ImageInfoStruct>(info));
                read.push_back(job);
            }
        }
        lock.lock();
    }
}

void QorvaFileInfoGatherer::deliverReadFiles()
{
    std::vector<PFileExtInfo> infos;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        infos.swap(m_readInfos);
        m_deliveryPosted = false;
    }
    // The model takes the whole batch by its entries; path listeners get
    // the paths as well.
    if (isSignalConnected(QMetaMethod::fromSignal(&QorvaFileInfoGatherer::UpdateFile)))
        for (const PFileExtInfo& info : infos)
            emit UpdateFile(info->absolutePath);
    emit ImageInfosRead(infos);
}

void QorvaFileInfoGatherer::DoFillJobData(const void* data, int kind)
{
    if (kind == ListJob)
        m_folderQueue.push_back(deepCopy(*static_cast<const QString*>(data)));
    else if (kind == ImageJob) {
        m_imageQueue.push_back(*static_cast<const PFileExtInfo*>(data));
        if (readersMayRun()) m_readerWake.notify_one();
    }
}

bool QorvaFileInfoGatherer::PrepareJobData()
{
    // The image queue is the readers'.
    if (m_folderQueue.empty()) {
        // A listing taken while the context was being disabled was never
        // run: it no longer holds the readers back.
        if (!m_currentFolder.isNull()) {
            m_currentFolder = QString();
            m_readerWake.notify_all();
        }
        return false;
    }
    m_currentFolder = m_folderQueue.front();
    m_folderQueue.pop_front();
    // The empty path lists the drives.
    if (m_currentFolder.isNull()) m_currentFolder = QLatin1String("");
    return true;
}

void QorvaFileInfoGatherer::EvalJob()
{
    // Only the work thread writes the current folder, so it reads it here without the mutex.
    const QString folder = m_currentFolder;
    if (!folder.isNull()) listFolder(folder);
}

void QorvaFileInfoGatherer::listFolder(const QString& folder)
{
    QFileInfoList found;
    bool stopped = false;
    if (folder.isEmpty()) {
        found = QDir::drives();
    } else {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        int countdown = 20;
        while (it.hasNext()) {
            it.next();
            // One status read here fills the entry's permissions, owner and
            // kind, so that the GUI thread builds its node without one.
            const QFileInfo entry = it.fileInfo();
            entry.permission(QFile::ReadOwner);
            found.append(entry);
            if (--countdown < 0 && it.hasNext()) {
                SendSignalToGUI(1, &found);
                countdown = 100;
            }
            if (progress().stop) {
                SendSignalToGUI(0, nullptr);
                stopped = true;
                break;
            }
        }
    }
    SendSignalToGUI(1, &found);
    // A finished walk says so, so that its last names need not wait for the
    // next round of sorting.
    if (!stopped) SendSignalToGUI(3, nullptr);
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_currentFolder = QString();
    m_readerWake.notify_all();
}

void QorvaFileInfoGatherer::SignalFromWorkThread(int code, const void* userData)
{
    switch (code) {
    case 0: {
        // The worker waits in its signal, so the current folder holds still.
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        m_folderQueue.push_back(deepCopy(m_currentFolder));
        break;
    }
    case 1: {
        // The worker only appends to its list after this slot returns; the
        // entries themselves it never touches again.
        const QFileInfoList copy = *static_cast<const QFileInfoList*>(userData);
        emit newListOfFiles(deepCopy(m_currentFolder), copy);
        break;
    }
    case 3:
        emit directoryLoaded(deepCopy(m_currentFolder));
        break;
    default:
        break;
    }
}

QFile::Permissions QorvaFileInfoGatherer::translatePermissions(const QFileInfo& fileInfo) const
{
    QFile::Permissions p = fileInfo.permissions();
    p &= ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    return withUserPermissions(p, fileInfo.ownerId() == m_userId, fileInfo.groupId() == m_groupId);
}

QFile::Permissions QorvaFileInfoGatherer::translatePermissions(unsigned mode, unsigned owner,
                                                               unsigned group) const
{
    QFile::Permissions p;
    if (mode & S_IRUSR) p |= QFile::ReadOwner;
    if (mode & S_IWUSR) p |= QFile::WriteOwner;
    if (mode & S_IXUSR) p |= QFile::ExeOwner;
    if (mode & S_IRGRP) p |= QFile::ReadGroup;
    if (mode & S_IWGRP) p |= QFile::WriteGroup;
    if (mode & S_IXGRP) p |= QFile::ExeGroup;
    if (mode & S_IROTH) p |= QFile::ReadOther;
    if (mode & S_IWOTH) p |= QFile::WriteOther;
    if (mode & S_IXOTH) p |= QFile::ExeOther;
    return withUserPermissions(p, owner == m_userId, group == m_groupId);
}

QFile::Permissions QorvaFileInfoGatherer::withUserPermissions(QFile::Permissions p, bool owner, bool group)
{
    if ((p & QFile::ReadOther) || (owner && (p & QFile::ReadOwner)) || (group && (p & QFile::ReadGroup)))
        p |= QFile::ReadUser;
    if ((p & QFile::WriteOther) || (owner && (p & QFile::WriteOwner)) || (group && (p & QFile::WriteGroup)))
        p |= QFile::WriteUser;
    if ((p & QFile::ExeOther) || (owner && (p & QFile::ExeOwner)) || (group && (p & QFile::ExeGroup)))
        p |= QFile::ExeUser;
    return p;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
