// The swap file: its folder, exclusive creation of a file without a name,
// chains of blocks and positioned block I/O.
#include "pixels/store/SwapFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int BlockSize = static_cast<int>(SwapBlockAllocator::BlockSize);

int createExclusive(const QByteArray& path)
{
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// An absolute path to an existing folder that the process may create files
// in, as its canonical path; empty otherwise. The root is never usable: a swap
// file there is either written as root or cannot be created at all.
QString usableFolder(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return QString();
    const QString canonical = QDir(path).canonicalPath();
    if (canonical.isEmpty() || canonical == QDir::rootPath()) return QString();
    const QByteArray name = QFile::encodeName(canonical);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::access(name.constData(), W_OK | X_OK) != 0)
        return QString();
    return canonical;
}

} // namespace

SwapFile::SwapFile(const QString& path) : m_path(path)
{
    QByteArray name = QFile::encodeName(path);
    if (path.isEmpty()) {
        errno = ENOENT;
        name = "(no writable folder)";
    } else {
        m_fd = createExclusive(name);
    }
    if (m_fd < 0 && errno == EEXIST) {
        // Someone else's file (a stale one, or one planted to catch our pixels)
        // holds the name: take a fresh unique one beside it, never theirs.
        QByteArray pattern = name;
        if (pattern.endsWith(".swap")) pattern.chop(5);
        pattern += "-XXXXXX.swap";
        std::vector<char> buffer(pattern.constData(), pattern.constData() + pattern.size() + 1);
        m_fd = ::mkostemps(buffer.data(), 5, O_CLOEXEC);
        if (m_fd >= 0) m_path = QFile::decodeName(buffer.data());
    }
    if (m_fd < 0) {
        m_openError = qt_error_string(errno);
        qCritical("Cannot create the swap file %s: %s; tiles cannot be evicted from memory\n",
                  name.constData(), m_openError.toLocal8Bit().constData());
        return;
    }
    // The name served only to create the file exclusively and privately. Without
    // it the open descriptor keeps the data, and no exit, abort, crash or kill
    // can leave the file behind to fill the folder.
    if (::unlink(QFile::encodeName(m_path).constData()) != 0) m_named.store(true);
}

SwapFile::~SwapFile()
{
    close();
}

void SwapFile::close()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    m_openError = QStringLiteral("the swap file was closed");
    removeName();
}

// Only a name this object still owns is removed: once unlinked, the same name
// may belong to somebody else's file.
void SwapFile::removeName()
{
    if (m_named.exchange(false)) ::unlink(QFile::encodeName(m_path).constData());
}

QString SwapFile::swapFolder()
{
    // An empty TMPDIR counts as unset, as everywhere else.
    const QString fromEnv = qEnvironmentVariable("TMPDIR");
    QString folder = usableFolder(fromEnv);
    if (!folder.isEmpty()) return folder;
    folder = usableFolder(QStringLiteral("/tmp"));
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (QDir::isAbsolutePath(cache) && QDir().mkpath(cache)) folder = usableFolder(cache);
    }
    if (!fromEnv.isEmpty())
        qWarning("TMPDIR \"%s\" is not a writable folder; the swap file goes to %s", qUtf8Printable(fromEnv),
                 folder.isEmpty() ? "no folder at all" : qUtf8Printable(folder));
    return folder;
}

QString SwapFile::defaultPath()
{
    const QString folder = swapFolder();
    if (folder.isEmpty()) return QString();
    const auto id = static_cast<unsigned long long>(pthread_self());
    return folder + QLatin1Char('/') + QStringLiteral("Qorva-") + QString::number(id, 16) +
           QStringLiteral(".swap");
}

namespace {

// The file outlives every static object that may still release tiles at exit:
// the object is never destroyed, only its file is closed.
struct SwapFileRemover
{
    ~SwapFileRemover() { SwapFile::instance().close(); }
};

} // namespace

SwapFile& SwapFile::instance()
{
    static SwapFile* file = new SwapFile(defaultPath());
    return *file;
}

// Created before main by the main thread, as the file name promises.
static SwapFile& s_earlySwapFile = SwapFile::instance();
static SwapFileRemover s_swapFileRemover;

int SwapFile::saveToSwap(const void* source, unsigned int size)
{
    if (size == 0) return 0;
    const int first = allocateBlocks(size);
    return saveToSwap(first, source, size) ? first : 0;
}

template <class Fn> bool SwapFile::walkChain(int first, unsigned int size, Fn&& transfer)
{
    const unsigned int count = SwapBlockAllocator::blocksFor(size);
    int local[16];
    std::vector<int> heap;
    int* blocks = local;
    if (count > 16) {
        heap.resize(count);
        blocks = heap.data();
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        int b = first;
        for (unsigned int i = 0; i < count; ++i) {
            blocks[i] = b;
            b = m_blocks.nextBlock(b);
        }
    }
    bool ok = true;
    for (unsigned int i = 0; i < count; ++i)
        ok = transfer(blocks[i], i * SwapBlockAllocator::BlockSize,
                      size - i * SwapBlockAllocator::BlockSize) &&
             ok;
    return ok;
}

bool SwapFile::saveToSwap(int first, const void* source, unsigned int size)
{
    const char* bytes = static_cast<const char*>(source);
    return walkChain(first, size, [&](int b, unsigned int offset, unsigned int rest) {
        return saveBlock(b, bytes + offset, rest);
    });
}

bool SwapFile::restoreFromSwap(int first, void* target, unsigned int size)
{
    char* bytes = static_cast<char*>(target);
    return walkChain(first, size, [&](int b, unsigned int offset, unsigned int rest) {
        return loadBlock(b, bytes + offset, rest);
    });
}

bool SwapFile::dropFromSwap(int first, unsigned int size)
{
    if (first == 0 && size == 0) return true;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_blocks.dropChain(first, size);
    return true;
}

int SwapFile::allocateBlocks(unsigned int size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.allocateBlocks(size);
}

int SwapFile::addBlock(int previous)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.addBlock(previous);
}

int SwapFile::allocBlock()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.allocBlock();
}

int SwapFile::reserveBlocks(unsigned int n)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.reserveBlocks(n);
}

int SwapFile::nextBlock(int b) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.nextBlock(b);
}

int SwapFile::chainLength(int first) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.chainLength(first);
}

int SwapFile::freeHead() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.freeHead();
}

std::size_t SwapFile::tableSize() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_blocks.size();
}

// Moves one block in as many system calls as it takes. A failure ends the
// program: pixels that cannot be written or read back are lost either way.
template <class Io>
bool SwapFile::transferBlock(int b, unsigned int size, const char* what, const char* shortText, Io&& io)
{
    const unsigned int want = size < SwapBlockAllocator::BlockSize ? size : SwapBlockAllocator::BlockSize;
    const off_t offset = static_cast<off_t>(b) * BlockSize;
    unsigned int done = 0;
    QString error = m_openError;
    if (b > 0 && m_fd >= 0) {
        while (done < want) {
            const ssize_t n = io(done, want - done, offset + done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? qt_error_string(errno) : QString::fromLatin1(shortText);
                break;
            }
            done += static_cast<unsigned int>(n);
        }
    } else if (b <= 0) {
        error = QStringLiteral("invalid block");
    }
    if (done < want) {
        // The process ends here: a name the file still has would outlive it.
        removeName();
        const QString text = QString::fromLatin1(what).arg(want).arg(static_cast<qint64>(offset)).arg(error);
        qFatal("%s", text.toLocal8Bit().constData());
        return false;
    }
    return true;
}

bool SwapFile::saveBlock(int b, const char* source, unsigned int size)
{
    const bool ok = transferBlock(
        b, size, "SwapFile::saveBlock, error saving %1 bytes at offset %2: error = %3\n", "nothing written",
        [&](unsigned int at, unsigned int n, off_t pos) { return ::pwrite(m_fd, source + at, n, pos); });
    if (ok) m_blocksWritten.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

bool SwapFile::loadBlock(int b, char* target, unsigned int size)
{
    const bool ok = transferBlock(
        b, size, "SwapFile::loadBlock, error loading %1 bytes at offset %2: error = %3\n", "end of file",
        [&](unsigned int at, unsigned int n, off_t pos) { return ::pread(m_fd, target + at, n, pos); });
    if (ok) m_blocksRead.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

} // namespace DataStorage
} // namespace Qorva
