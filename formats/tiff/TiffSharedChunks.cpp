// The decodes kept for the chunks of a page that name the same stored bytes.
#include "formats/tiff/TiffSharedChunks.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

void TiffSharedChunks::Prepare(TIFF* tiff, quint64 listed)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_kept.clear();
    m_order.clear();
    m_members.clear();
    m_unread.clear();
    m_keptBytes = 0;
    m_group.clear();
    m_decodes = 0;
    if (!tiff) return;
    const quint64 chunks =
        std::min<quint64>(listed, TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff));
    // The listed chunks in the order of their stored bytes: runs of equal
    // offset and count are the shared ones. The table is as long as the
    // directory's own arrays, which the file holds.
    std::vector<std::pair<std::pair<quint64, quint64>, quint32>> order;
    order.reserve(size_t(chunks));
    for (quint32 chunk = 0; chunk < chunks; ++chunk) {
        const quint64 count = TIFFGetStrileByteCount(tiff, chunk);
        if (count != 0) order.push_back({{TIFFGetStrileOffset(tiff, chunk), count}, chunk});
    }
    std::sort(order.begin(), order.end());
    m_group.assign(size_t(chunks), -1);
    qint64 groups = 0;
    for (size_t i = 0; i < order.size();) {
        size_t end = i + 1;
        while (end < order.size() && order[end].first == order[i].first)
            ++end;
        if (end - i > 1) {
            for (size_t k = i; k < end; ++k)
                m_group[order[k].second] = groups;
            m_members.push_back(quint32(std::min<size_t>(end - i, std::numeric_limits<quint32>::max())));
            ++groups;
        }
        i = end;
    }
    m_unread = m_members;
}

quint64 TiffSharedChunks::KeptBytes()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_keptBytes;
}

void TiffSharedChunks::Read(qint64 group)
{
    quint32& unread = m_unread[size_t(group)];
    if (unread > 1) {
        --unread;
        return;
    }
    // Every chunk naming the stream has read it: the page's read is past
    // them, and a later read of the page (a second pass, another scale)
    // keeps the stream anew for its own round.
    unread = m_members[size_t(group)];
    auto it = m_kept.lower_bound(Key{group, 0, 0});
    while (it != m_kept.end() && std::get<0>(it->first) == group)
        Forget(it++);
}

void TiffSharedChunks::Forget(std::map<Key, Kept>::iterator kept)
{
    m_keptBytes -= kept->second.bytes.size();
    m_order.erase(kept->second.age);
    m_kept.erase(kept);
}

quint64 TiffSharedChunks::Take(quint32 chunk, quint32 rows, quint64 keep, quint8* into, quint64 stride)
{
    if (!Shared(chunk)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    const qint64 group = m_group[chunk];
    // A copy of the same rows at least as wide serves: the page's part of a
    // tile at its right edge is the first columns of the same decode.
    const auto found = m_kept.lower_bound({group, rows, keep});
    if (found == m_kept.end() || std::get<0>(found->first) != group || std::get<1>(found->first) != rows)
        return 0;
    const Kept& kept = found->second;
    const quint64 width = std::get<2>(found->first);
    quint64 length = 0;
    if (rows == 1) {
        length = std::min(kept.length, keep);
        std::memcpy(into, kept.bytes.data(), size_t(length));
    } else {
        length = quint64(rows) * keep;
        for (quint32 r = 0; r < rows; ++r)
            std::memcpy(into + quint64(r) * stride, kept.bytes.data() + quint64(r) * width, size_t(keep));
    }
    Read(group);
    return length;
}

void TiffSharedChunks::Keep(quint32 chunk, quint32 rows, quint64 keep, const quint8* from, quint64 stride,
                            quint64 length)
{
    if (!Shared(chunk) || rows == 0) return;
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_decodes;
    const qint64 group = m_group[chunk];
    const Key key{group, rows, keep};
    // Two bands that read the same bytes at once decoded the same rows.
    if (m_kept.count(key) == 0) {
        const quint64 bytes = rows == 1 ? std::min(length, keep) : quint64(rows) * keep;
        // The oldest copies make room; the newest is kept whatever its size,
        // so that chunks all naming one stream still decode it once.
        while (!m_order.empty() && m_keptBytes + bytes > KeptLimit)
            Forget(m_kept.find(m_order.front()));
        Kept& kept = m_kept[key];
        kept.length = bytes;
        if (rows == 1) {
            kept.bytes.assign(from, from + bytes);
        } else {
            kept.bytes.resize(size_t(bytes));
            for (quint32 r = 0; r < rows; ++r)
                std::memcpy(kept.bytes.data() + quint64(r) * keep, from + quint64(r) * stride, size_t(keep));
        }
        m_keptBytes += bytes;
        kept.age = m_order.insert(m_order.end(), key);
    }
    Read(group);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
