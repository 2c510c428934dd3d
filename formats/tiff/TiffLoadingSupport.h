// What the TIFF page loader's passes share: the kinds of pass over a page's
// samples, the full and palette values of each sample type, the limits on
// the loader's own buffers, the scratch pool of the banded loads and the
// preview factor.
#pragma once

#include "formats/stream/FileFormatError.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffLoading {

// What one pass over the page's samples fills.
enum class PassKind
{
    Direct,         // contiguous samples: every slot of the pixel
    Plane,          // one separate sample plane: its own slot
    Palette,        // contiguous palette samples: the colours and the alpha
    PaletteColours, // the index plane of a separate palette page
    PaletteAlpha,   // the alpha plane of a separate palette page
};

struct Pass
{
    PassKind kind;
    quint16 plane; // the sample plane the library reads
    int slot;      // the slot filled by a Plane pass
};

template <typename T> inline T FullValue();
template <> inline quint8 FullValue<quint8>()
{
    return 255;
}
template <> inline quint16 FullValue<quint16>()
{
    return 65535;
}
template <> inline float FullValue<float>()
{
    return 1.0f;
}

// A ColorMap entry in the plane's range: the high byte for 8-bit planes.
template <typename T> inline T MapEntry(quint16 entry);
template <> inline quint8 MapEntry<quint8>(quint16 entry)
{
    return quint8(entry >> 8);
}
template <> inline quint16 MapEntry<quint16>(quint16 entry)
{
    return entry;
}
template <> inline float MapEntry<float>(quint16 entry)
{
    return float(entry) / 65535.0f;
}

// Our own buffers stay within what one page may reasonably need; a page
// that needs more is too large to open, which is what the user is told.
inline size_t CheckedBytes(unsigned long long bytes)
{
    if (bytes > (1ull << 31))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    return size_t(bytes);
}

// A progress estimate; a page may need more steps than an int counts.
inline int StepCount(quint64 steps)
{
    return int(std::min<quint64>(steps, 0x7FFFFFFF));
}

inline unsigned CeilDiv(unsigned long long value, unsigned long long divisor)
{
    return unsigned((value + divisor - 1) / divisor);
}

inline FileFormatError UnsupportedColorSpace()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
}

// What the bands of one load work in, handed on from each band to the bands
// that follow, which then reuse it rather than map and clear new memory.
template <class Scratch> struct ScratchPool
{
    std::vector<std::unique_ptr<Scratch>> spare;
    std::mutex lock;
};

// A band's scratch from the pool, or null for the band to make; back in the
// pool when the band ends, also by an exception.
template <class Scratch> struct ScratchLease
{
    explicit ScratchLease(ScratchPool<Scratch>& pool) : pool(pool)
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.spare.empty()) return;
        scratch = std::move(pool.spare.back());
        pool.spare.pop_back();
    }
    ~ScratchLease()
    {
        if (!scratch) return;
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.spare.push_back(std::move(scratch));
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    ScratchPool<Scratch>& pool;
    std::unique_ptr<Scratch> scratch;
};

// The preview factor: the largest of 8, 4, 2 and 1 for which one side
// divided by it still reaches minSide.
inline unsigned PreviewFactor(quint32 width, quint32 height, unsigned minSide)
{
    unsigned factor = 8;
    for (int i = 0; i < 3 && width / factor < minSide && height / factor < minSide; ++i)
        factor /= 2;
    return factor;
}

} // namespace TiffLoading
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
