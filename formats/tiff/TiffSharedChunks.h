// Strips and tiles of one page that name the same stored bytes: the first
// read of those bytes is kept for the others, so that a page whose chunks
// all point at one stream costs that stream's decode once, not once a chunk.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

typedef struct tiff TIFF;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns, for the directory it was prepared for, which chunks share their
// stored bytes (the same offset and byte count) with another chunk, and
// what a read of each such stream gave, for the rows and columns that read
// kept. Within one directory every chunk decodes with the same tags, so the
// same bytes give the same rows. Only shared chunks are ever kept, each
// copy no larger than what the page takes of the chunk that read it first,
// so a page of distinct chunks costs nothing here. What is kept of a
// stream goes once every chunk naming it has read it (a later read of the
// page keeps it again), and the copies kept
// at once hold at most KeptLimit bytes, or the one last kept where that
// alone is more: the oldest go first, and a chunk whose copy went decodes
// its stream again, as a page of distinct chunks does. `m_lock` guards
// `m_kept`, `m_order`, `m_unread` and `m_keptBytes`; the chunk tables are
// written by Prepare alone, before any band of the page starts, and
// `m_group` read without it.
class TiffSharedChunks
{
public:
    // Which chunks of the current directory of `tiff`, of which `listed` are
    // listed, name the same stored bytes as another; forgets what was kept.
    // A chunk a sparse file leaves out (offset 0, count 0) shares nothing:
    // it reads as zeros anyway.
    void Prepare(TIFF* tiff, quint64 listed);
    bool Shared(quint32 chunk) const { return chunk < m_group.size() && m_group[chunk] >= 0; }
    // What a read of the same stored bytes kept for the same extent (the
    // chunk's first `rows` rows, `keep` bytes of each; with one row, its
    // first `keep` bytes), or for the same rows and more bytes of each, put
    // at into + r * stride; the length that read decoded of the extent, or
    // 0 where none is kept.
    quint64 Take(quint32 chunk, quint32 rows, quint64 keep, quint8* into, quint64 stride);
    // Keeps what a read of the chunk gave for that extent, `length` bytes
    // of it where one row, where other chunks name its bytes.
    void Keep(quint32 chunk, quint32 rows, quint64 keep, const quint8* from, quint64 stride, quint64 length);
    // How many reads of shared bytes were kept since the last Prepare: each
    // is one decode of a stream that other chunks name.
    quint64 Decodes() const { return m_decodes.load(); }
    // What the kept copies hold now.
    quint64 KeptBytes();
    static constexpr quint64 KeptLimit = quint64(32) << 20;

private:
    using Key = std::tuple<qint64, quint32, quint64>;
    struct Kept
    {
        std::vector<quint8> bytes;
        quint64 length = 0;
        std::list<Key>::iterator age;
    };
    // Counts one read of the stream; its copies go after the last chunk
    // naming it has read it.
    void Read(qint64 group);
    void Forget(std::map<Key, Kept>::iterator kept);
    // For each chunk, the index of the stored bytes it shares, or -1.
    std::vector<qint64> m_group;
    std::mutex m_lock;
    std::map<Key, Kept> m_kept;
    // The kept copies, oldest first.
    std::list<Key> m_order;
    // For each shared stream, how many chunks name it, and how many of them
    // are yet to read it in the current round.
    std::vector<quint32> m_members;
    std::vector<quint32> m_unread;
    quint64 m_keptBytes = 0;
    std::atomic<quint64> m_decodes{0};
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
