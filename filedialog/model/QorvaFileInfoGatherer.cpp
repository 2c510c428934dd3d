// The gatherer: GUI-thread requests are queued under the work thread's mutex;
// the work thread lists and reads, and reports through the job context's
// blocking signal, so that the GUI side may copy what it is handed.
#include "filedialog/model/QorvaFileInfoGatherer.h"

#include "document/workthread/WorkThreadBase.h"
#include "filedialog/model/DisplayPaths.h"
#include "formats/manager/FileFormatManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFileSystemWatcher>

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
    : QObject(parent),
      m_provider(&m_defaultProvider),
      m_watcher(new QFileSystemWatcher(this)),
      m_formats(new FileFormatManager(nullptr)),
      m_currentImageJob(std::make_shared<FileExtInfo>(QFileInfo())),
      m_userId(::getuid()),
      m_groupId(::getgid())
{
    // Listings cross to queued receivers and signal spies as QFileInfoList.
    qRegisterMetaType<QFileInfoList>("QFileInfoList");
    m_formats->SetSilentMode(true);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &QorvaFileInfoGatherer::OnDirectoryChanged);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true);
}

QorvaFileInfoGatherer::~QorvaFileInfoGatherer()
{
    // The worker reads the queues and the format registry until it has ended;
    // taking its mutex once more orders its last writes before the members go.
    StopJobContext();
    if (workThread()) {
        workThread()->wait();
        std::lock_guard<std::mutex> lock(workThread()->mutex());
    }
}

PFileExtInfo QorvaFileInfoGatherer::getInfo(const QFileInfo& info)
{
    auto ext = std::make_shared<FileExtInfo>(info);
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        ext->icon = m_provider->icon(ext->fileInfo);
        ext->kind = m_provider->type(ext->fileInfo);
    }
    ext->permissions = translatePermissions(ext->fileInfo);
    ext->displayName = GetDisplayName(ext->fileInfo);
    if (!ext->fileInfo.isDir() && isRegularFile(ext->absolutePath)) FillJobData(&ext, ImageJob);
    return ext;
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
        interrupt = !m_currentFolder.isNull() && !m_currentFolder.isEmpty() && m_currentFolder != directoryPath;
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
}

void QorvaFileInfoGatherer::DoFillJobData(const void* data, int kind)
{
    if (kind == ListJob)
        m_folderQueue.push_back(deepCopy(*static_cast<const QString*>(data)));
    else if (kind == ImageJob)
        m_imageQueue.push_back(*static_cast<const PFileExtInfo*>(data));
}

bool QorvaFileInfoGatherer::PrepareJobData()
{
    if (!m_folderQueue.empty()) {
        m_currentFolder = m_folderQueue.front();
        m_folderQueue.pop_front();
        // A null current folder marks an image job; the empty path lists the drives.
        if (m_currentFolder.isNull()) m_currentFolder = QLatin1String("");
        return true;
    }
    if (!m_imageQueue.empty()) {
        m_currentImageJob = m_imageQueue.front();
        m_imageQueue.pop_front();
        return true;
    }
    return false;
}

void QorvaFileInfoGatherer::EvalJob()
{
    // Only the work thread writes the current folder, so it reads it here without the mutex.
    const QString folder = m_currentFolder;
    if (folder.isNull())
        readImageInfo();
    else
        listFolder(folder);
}

void QorvaFileInfoGatherer::readImageInfo()
{
    PFileExtInfo job = std::move(m_currentImageJob);
    m_currentImageJob.reset();
    if (!job) return;
    const QString path = job->absolutePath;
    ImageInfoStruct info{};
    if (isRegularFile(path) && m_formats->GetImageInfo(path, info)) {
        job->setImageInfo(std::make_shared<const ImageInfoStruct>(info));
        SendSignalToGUI(2, &path);
    }
}

void QorvaFileInfoGatherer::listFolder(const QString& folder)
{
    QFileInfoList found;
    if (folder.isEmpty()) {
        found = QDir::drives();
    } else {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        int countdown = 20;
        while (it.hasNext()) {
            it.next();
            found.append(it.fileInfo());
            if (--countdown < 0 && it.hasNext()) {
                SendSignalToGUI(1, &found);
                countdown = 100;
            }
            if (progress().stop) {
                SendSignalToGUI(0, nullptr);
                break;
            }
        }
    }
    SendSignalToGUI(1, &found);
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    m_currentFolder = QString();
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
    case 2:
        emit UpdateFile(deepCopy(*static_cast<const QString*>(userData)));
        break;
    default:
        break;
    }
}

QFile::Permissions QorvaFileInfoGatherer::translatePermissions(const QFileInfo& fileInfo) const
{
    QFile::Permissions p = fileInfo.permissions();
    p &= ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const bool owner = fileInfo.ownerId() == m_userId;
    const bool group = fileInfo.groupId() == m_groupId;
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
