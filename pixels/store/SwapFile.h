// The process's scratch file for tile data evicted from memory: byte strings
// stored as chains of 4096-byte blocks, reused when freed. The file loses its
// name as soon as it is open, so nothing of it outlives the process, however
// the process ends.
#pragma once

#include "pixels/store/SwapBlockAllocator.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Qorva {
namespace DataStorage {

// Owns the file descriptor and the block table. `m_mutex` guards the table;
// block transfers use positioned reads and writes, so they need no shared file
// position and run outside the mutex on blocks the caller owns.
class SwapFile
{
public:
    // Creates the file at path exclusively (never through a planted file or
    // link), readable and writable by the user only, and removes its name at
    // once: the open descriptor keeps the data. When the name is taken, a
    // unique name with the same prefix in the same folder is used instead.
    // A failure (an empty path included) is reported at critical level; every
    // transfer then fails at fatal level instead of writing pixels nowhere.
    explicit SwapFile(const QString& path);
    // Closes the file, which frees its space.
    ~SwapFile();
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    // The process-wide swap file in the temporary folder, created before main.
    static SwapFile& instance();
    // swapFolder() + "/Qorva-" + the calling thread's id in hex + ".swap";
    // empty when there is no usable folder.
    static QString defaultPath();
    // TMPDIR when it names an existing writable folder, otherwise /tmp,
    // otherwise the user's cache folder; never a relative path or the root.
    // A TMPDIR that is set but unusable is reported with the folder chosen
    // instead. Empty when no folder is usable.
    static QString swapFolder();

    // Writes a new chain; its first block, or 0 for size 0 or a failed write.
    int saveToSwap(const void* source, unsigned int size);
    // Overwrites the chain starting at first, which was made for the same size.
    bool saveToSwap(int first, const void* source, unsigned int size);
    bool restoreFromSwap(int first, void* target, unsigned int size);
    bool dropFromSwap(int first, unsigned int size);

    int allocateBlocks(unsigned int size);
    int addBlock(int previous);
    int allocBlock();
    int reserveBlocks(unsigned int n);
    int nextBlock(int b) const;
    int chainLength(int first) const;
    int freeHead() const;
    std::size_t tableSize() const;

    // One block transfer of min(size, 4096) bytes at b x 4096; a short transfer
    // ends the program with a fatal message.
    bool saveBlock(int b, const char* source, unsigned int size);
    bool loadBlock(int b, char* target, unsigned int size);

    bool isOpen() const { return m_fd >= 0; }
    // The name the file was created under; nothing is found there once the
    // constructor has returned.
    const QString& path() const { return m_path; }
    // Closes the file; later transfers fail. Used at program exit.
    void close();

    // Blocks transferred since the file was created (for tests and statistics).
    std::uint64_t blocksWritten() const { return m_blocksWritten.load(std::memory_order_relaxed); }
    std::uint64_t blocksRead() const { return m_blocksRead.load(std::memory_order_relaxed); }

private:
    // Block numbers of the chain from first, enough for size bytes, read under the mutex.
    template <class Fn> bool walkChain(int first, unsigned int size, Fn&& transfer);
    // One block through io(offsetInBlock, count, fileOffset); what is the fatal message's pattern.
    template <class Io>
    bool transferBlock(int b, unsigned int size, const char* what, const char* shortText, Io&& io);
    // Removes the file's name if it still has one.
    void removeName();

    mutable std::mutex m_mutex;
    SwapBlockAllocator m_blocks;
    int m_fd = -1;
    QString m_path;
    QString m_openError;
    // Set only where the name could not be removed at creation: then close()
    // and the fatal path remove it.
    std::atomic<bool> m_named{false};
    std::atomic<std::uint64_t> m_blocksWritten{0};
    std::atomic<std::uint64_t> m_blocksRead{0};
};

} // namespace DataStorage
} // namespace Qorva
