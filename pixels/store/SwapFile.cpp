// The swap file: exclusive creation, chains of blocks and positioned block I/O.
#include "pixels/store/SwapFile.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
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

} // namespace

SwapFile::SwapFile(const QString& path) : m_path(path)
{
    QByteArray name = QFile::encodeName(path);
    m_fd = createExclusive(name);
    if (m_fd < 0 && errno == EEXIST) {
        // Someone else's file (a stale one, or one planted to catch our pixels)
        // holds the name: take a fresh unique one beside it, never theirs.
        QByteArray pattern = name;
        if (pattern.endsWith(".swap"))
            pattern.chop(5);
        pattern += "-XXXXXX.swap";
        std::vector<char> buffer(pattern.constData(), pattern.constData() + pattern.size() + 1);
        m_fd = ::mkostemps(buffer.data(), 5, O_CLOEXEC);
        if (m_fd >= 0)
            m_path = QFile::decodeName(buffer.data());
    }
    if (m_fd < 0) {
        m_openError = qt_error_string(errno);
        qCritical("Cannot create the swap file %s: %s; tiles cannot be evicted from memory\n",
                  name.constData(), m_openError.toLocal8Bit().constData());
    }
}

SwapFile::~SwapFile()
{
    close();
}

void SwapFile::close()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_openError = QStringLiteral("the swap file was closed");
    QFile::remove(m_path);
}

QString SwapFile::defaultPath()
{
    const auto id = static_cast<unsigned long long>(pthread_self());
    return QDir::tempPath() + QLatin1Char('/') + QStringLiteral("Qorva-") + QString::number(id, 16) +
           QStringLiteral(".swap");
}

namespace {

// The file outlives every static object that may still release tiles at exit:
// the object is never destroyed, only its file is closed and removed.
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
    if (size == 0)
        return 0;
    const int first = allocateBlocks(size);
    return saveToSwap(first, source, size) ? first : 0;
}

template <class Fn>
bool SwapFile::walkChain(int first, unsigned int size, Fn&& transfer)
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
        ok = transfer(blocks[i], i * SwapBlockAllocator::BlockSize, size - i * SwapBlockAllocator::BlockSize) && ok;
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
    if (first == 0 && size == 0)
        return true;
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
            if (n < 0 && errno == EINTR)
                continue;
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
        const QString text = QString::fromLatin1(what).arg(want).arg(static_cast<qint64>(offset)).arg(error);
        qFatal("%s", text.toLocal8Bit().constData());
        return false;
    }
    return true;
}

bool SwapFile::saveBlock(int b, const char* source, unsigned int size)
{
    const bool ok = transferBlock(b, size, "SwapFile::saveBlock, error saving %1 bytes at offset %2: error = %3\n",
                                  "nothing written", [&](unsigned int at, unsigned int n, off_t pos) {
                                      return ::pwrite(m_fd, source + at, n, pos);
                                  });
    if (ok)
        m_blocksWritten.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

bool SwapFile::loadBlock(int b, char* target, unsigned int size)
{
    const bool ok = transferBlock(b, size, "SwapFile::loadBlock, error loading %1 bytes at offset %2: error = %3\n",
                                  "end of file", [&](unsigned int at, unsigned int n, off_t pos) {
                                      return ::pread(m_fd, target + at, n, pos);
                                  });
    if (ok)
        m_blocksRead.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

} // namespace DataStorage
} // namespace Qorva
