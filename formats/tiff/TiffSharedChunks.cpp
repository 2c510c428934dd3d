// The decodes kept for the chunks of a page that name the same stored bytes.
#include "formats/tiff/TiffSharedChunks.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

void TiffSharedChunks::Prepare(TIFF* tiff, quint64 listed)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_kept.clear();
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
            ++groups;
        }
        i = end;
    }
}

quint64 TiffSharedChunks::Take(quint32 chunk, quint32 rows, quint64 keep, quint8* into, quint64 stride)
{
    if (!Shared(chunk)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_kept.find({m_group[chunk], rows, keep});
    if (found == m_kept.end()) return 0;
    const Kept& kept = found->second;
    if (rows == 1) {
        std::memcpy(into, kept.bytes.data(), size_t(kept.length));
        return kept.length;
    }
    for (quint32 r = 0; r < rows; ++r)
        std::memcpy(into + quint64(r) * stride, kept.bytes.data() + quint64(r) * keep, size_t(keep));
    return kept.length;
}

void TiffSharedChunks::Keep(quint32 chunk, quint32 rows, quint64 keep, const quint8* from, quint64 stride,
                            quint64 length)
{
    if (!Shared(chunk) || rows == 0) return;
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_decodes;
    Kept& kept = m_kept[{m_group[chunk], rows, keep}];
    // Two bands that read the same bytes at once decoded the same rows.
    if (!kept.bytes.empty() || kept.length != 0) return;
    if (rows == 1) {
        kept.length = std::min(length, keep);
        kept.bytes.assign(from, from + kept.length);
        return;
    }
    kept.length = quint64(rows) * keep;
    kept.bytes.resize(size_t(kept.length));
    for (quint32 r = 0; r < rows; ++r)
        std::memcpy(kept.bytes.data() + quint64(r) * keep, from + quint64(r) * stride, size_t(keep));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
