// The sample-layout loader template: the walk over a page's tiles or strips,
// contiguous or separate sample planes, direct colour or palette, into a
// plane at 1/N or into a full plane and a reduced preview in one pass. Only
// the translation units of explicit instances include it.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/TileRowWriter.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/core/RowBands.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffBandDecoder.h"
#include "formats/tiff/TiffDirectStrips.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayoutAccess.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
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

// Our own buffers stay within what one page may reasonably need.
inline size_t CheckedBytes(unsigned long long bytes)
{
    if (bytes > (1ull << 31)) throw std::bad_alloc();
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

// One call of the template: reads the page into `main` at 1/step and, when
// `preview` is given (step 1), into the preview reduced by `factor`.
template <typename T, class Layout, DataStorage::ChannelType Type> class PageLoader
{
    using Access = LoaderAccess<Layout>;
    using Raw = typename Access::Raw;

public:
    PageLoader(TiffFileStruct& file, DataStorage::ColorSpace space) : m_file(file), m_tiff(file.Handle())
    {
        quint32 width = 0, length = 0;
        if (!TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) ||
            !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length) ||
            !DeclaredSizeAllowed(width, length, std::numeric_limits<quint32>::max()) || !DataCanHold(file))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
        m_width = width;
        m_height = length;

        quint16 spp = 1, extraCount = 0, planar = PLANARCONFIG_CONTIG, bits = 1;
        quint16* extraKinds = nullptr;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
        if (!TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds)) extraCount = 0;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        m_spp = spp;
        m_alpha = extraCount != 0;
        m_associated = m_alpha && extraKinds && extraKinds[0] == EXTRASAMPLE_ASSOCALPHA;
        // Every plane carries Alpha; the interleaved buffers hold it only
        // when the page has an extra sample to fill it from.
        m_channels = DataStorage::ChannelSet::standardChannels(space, true);
        m_format = DataStorage::PixelFormat(DataStorage::ChannelSet::standardChannels(space, m_alpha), Type);
        m_slots = unsigned(m_format.count);
        m_palette = file.GetPhotometric() == PHOTOMETRIC_PALETTE;

        unsigned required = m_slots;
        if (m_palette) {
            quint16 *red = nullptr, *green = nullptr, *blue = nullptr;
            if (space != DataStorage::ColorSpaceRGB || bits > 24 ||
                !TIFFGetField(m_tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
                throw UnsupportedColorSpace();
            m_red = red;
            m_green = green;
            m_blue = blue;
            m_lastEntry = (1u << bits) - 1;
            required = m_alpha ? 2 : 1;
        }
        if (m_slots == 0 || m_spp < required) throw UnsupportedColorSpace();

        const bool separate = planar == PLANARCONFIG_SEPARATE;
        if (m_palette) {
            m_passes.push_back({separate ? PassKind::PaletteColours : PassKind::Palette, 0, 0});
            if (separate && m_alpha) m_passes.push_back({PassKind::PaletteAlpha, 1, 3});
        } else if (separate) {
            for (unsigned s = 0; s < m_slots; ++s)
                m_passes.push_back({PassKind::Plane, quint16(s), int(s)});
        } else {
            m_passes.push_back({PassKind::Direct, 0, 0});
        }
        m_separate = separate;
        m_tiled = TIFFIsTiled(m_tiff);

        // Two's-complement samples are shown with their range's middle as
        // mid-grey: the least value black, the largest full. A palette index
        // is taken as stored, and CIELab pages say by their photometric
        // which of their samples are signed.
        quint16 sampleFormat = SAMPLEFORMAT_UINT;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
        if (sampleFormat == SAMPLEFORMAT_INT && bits > 0 && !m_palette &&
            space != DataStorage::ColorSpaceLab) {
            m_signedBits = bits;
            m_rowBytes = CheckedBytes(m_tiled ? TIFFTileRowSize64(m_tiff) : TIFFScanlineSize64(m_tiff));
        }
    }

    quint32 Width() const { return m_width; }
    quint32 Height() const { return m_height; }

    void Load(DataStorage::PixelPlane& main, unsigned step, DataStorage::PixelPlane* preview, unsigned factor,
              DataStorage::ProgressData* progress)
    {
        m_step = std::max(1u, step);
        m_factor = preview ? std::max(1u, factor) : 1;
        m_mainWidth = CeilDiv(m_width, m_step);
        m_mainHeight = CeilDiv(m_height, m_step);
        m_previewWidth = CeilDiv(m_width, m_factor);
        m_previewHeight = CeilDiv(m_height, m_factor);

        {
            DataStorage::PixelPlane plane(m_channels, Type, SizeT<int>(int(m_mainWidth), int(m_mainHeight)));
            main.swap(plane);
        }
        if (preview) {
            DataStorage::PixelPlane plane(m_channels, Type,
                                          SizeT<int>(int(m_previewWidth), int(m_previewHeight)));
            preview->swap(plane);
        }
        m_format = main.pixelFormat(m_alpha ? 3 : 1);
        m_main = &main;
        m_preview = preview;

        const bool banded = m_tiled ? LoadTileBands(progress) : LoadStripBands(progress);
        if (banded) {
            // The banded loaders fill the alpha themselves.
            DivideOutAlpha(main, preview);
            return;
        }
        if (m_tiled)
            LoadTiles(progress);
        else
            LoadStrips(progress);

        if (!m_alpha) {
            const T full = FullValue<T>();
            FillAlpha(main, full);
            if (preview) FillAlpha(*preview, full);
        }
        DivideOutAlpha(main, preview);
    }

private:
    // Whether the strips or tiles stored in the file can decode to the page
    // the tags declare, for the codes whose best ratio is known: a header of a
    // few bytes must not make a plane of gigabytes.
    bool DataCanHold(TiffFileStruct& file) const
    {
        quint16 compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        quint64 ratio = 0;
        switch (compression) {
        case COMPRESSION_NONE:
            ratio = 1;
            break;
        case COMPRESSION_PACKBITS:
            ratio = 64; // 2 bytes repeat one byte 128 times
            break;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            ratio = DeflateMostRatio;
            break;
        case COMPRESSION_LZW:
            ratio = 2731; // a 12-bit code stands for at most 4096 bytes
            break;
        default:
            return true;
        }
        const bool tiled = TIFFIsTiled(m_tiff);
        const quint64 chunks = tiled ? TIFFNumberOfTiles(m_tiff) : TIFFNumberOfStrips(m_tiff);
        toff_t* counts = nullptr;
        toff_t* offsets = nullptr;
        if (!TIFFGetField(m_tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
            !TIFFGetField(m_tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) || !counts ||
            !offsets)
            return true;
        const quint64 size = quint64(std::max<qint64>(file.Size(), 0));
        quint64 stored = 0;
        for (quint64 i = 0; i < chunks; ++i) {
            // What a chunk past the end of the file holds is what is there.
            if (offsets[i] >= size) continue;
            stored += std::min<quint64>(counts[i], size - offsets[i]);
        }
        quint16 spp = 1, bits = 1;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        quint32 width = 0, length = 0;
        TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length);
        // Counted in whole rows of the first sample plane: the least any
        // layout of the page must decode.
        const quint64 needed = quint64(width) * length * bits / 8;
        return needed <= MostDecodedBytes(stored, ratio, 4096);
    }

    // Associated alpha: the stored colours were multiplied by alpha, and are
    // shown divided out, as the format's other readers show them. Pixels of
    // alpha 0 keep their (zero) colours.
    void DivideOutAlpha(DataStorage::PixelPlane& main, DataStorage::PixelPlane* preview) const
    {
        if (!m_associated) return;
        DivideOutAlpha(main);
        if (preview) DivideOutAlpha(*preview);
    }
    static void DivideOutAlpha(DataStorage::PixelPlane& plane)
    {
        const DataStorage::PixelFormat format = plane.pixelFormat(3);
        int alphaAt = -1;
        for (int i = 0; i < format.count; ++i)
            if (format.descriptors[i].channel == DataStorage::ChannelAlpha) alphaAt = i;
        if (alphaAt < 0) return;
        const double top = double(FullValue<T>());
        const int n = format.count, W = plane.width(), H = plane.height();
        const int band = std::min(H, 64);
        std::vector<T> rows(size_t(W) * size_t(std::max(band, 1)) * size_t(n) + 1, T(0));
        const unsigned stride = unsigned(size_t(W) * size_t(n) * sizeof(T));
        for (int y0 = 0; y0 < H; y0 += band) {
            const RectT<int> rect(0, y0, W, std::min(H, y0 + band));
            getData(plane, rect, rows.data(), stride, format);
            const size_t pixels = size_t(W) * size_t(rect.bottom - rect.top);
            for (size_t p = 0; p < pixels; ++p) {
                T* px = rows.data() + p * size_t(n);
                const double a = double(px[alphaAt]);
                if (a <= 0 || a >= top) continue;
                for (int c = 0; c < n; ++c) {
                    if (c == alphaAt) continue;
                    const double v = std::min(top, double(px[c]) * top / a);
                    px[c] = std::is_floating_point<T>::value ? T(v) : T(v + 0.5);
                }
            }
            setData(plane, rect, rows.data(), stride, format);
        }
    }

    static void FillAlpha(DataStorage::PixelPlane& plane, const T& full)
    {
        if (DataStorage::DataChannel* alpha = plane.channelWriteOnly(DataStorage::ChannelAlpha))
            alpha->fillRect(plane.bounds(), &full);
    }

    T PaletteEntry(const quint16* map, unsigned index) const
    {
        // An index past the map takes its last entry rather than reading beyond it.
        return MapEntry<T>(map[std::min(index, m_lastEntry)]);
    }

    template <unsigned Slots>
    void DirectRow(const Raw* raw, T* out, unsigned count, size_t first, size_t stride) const
    {
        const size_t step = stride * m_spp;
        size_t k = first * m_spp;
        for (unsigned i = 0; i < count; ++i, k += step, out += Slots)
            for (unsigned c = 0; c < Slots; ++c)
                out[c] = Access::template Value<T>(raw, k + c, c);
    }

    // Whole rows of pixels whose every sample fills a slot, for layouts whose
    // value does not depend on the slot: one run of samples in, one out, a
    // loop the compiler can vectorise.
    static void FlatRun(const Raw* __restrict raw, T* __restrict out, size_t first, size_t count)
    {
        if constexpr (LayoutDetail::HasRunFrom<Layout, T>::value) {
            Layout::RunFrom(raw, first, out, count);
        } else if constexpr (LayoutDetail::HasRun<Layout, T>::value) {
            Layout::Run(raw + first, out, count);
        } else {
            for (size_t n = 0; n < count; ++n)
                out[n] = Access::template Value<T>(raw, first + n, 0);
        }
    }

    // Converts `count` output pixels of one row of raw samples; output pixel
    // i comes from the raw row's pixel first + i * stride.
    void ConvertRow(const Pass& pass, const Raw* raw, T* out, unsigned count, size_t first,
                    size_t stride) const
    {
        if (m_signedBits) raw = OffsetSigned(raw);
        const unsigned C = m_slots;
        const size_t spp = m_spp;
        size_t p = first;
        switch (pass.kind) {
        case PassKind::Direct:
            if constexpr (!LayoutDetail::HasPositionValue<Layout>::value) {
                if (stride == 1 && spp == C) {
                    FlatRun(raw, out, first * spp, size_t(count) * C);
                    break;
                }
            }
            // The common slot counts get a loop the compiler can unroll.
            switch (C) {
            case 1:
                DirectRow<1>(raw, out, count, first, stride);
                break;
            case 2:
                DirectRow<2>(raw, out, count, first, stride);
                break;
            case 3:
                DirectRow<3>(raw, out, count, first, stride);
                break;
            case 4:
                DirectRow<4>(raw, out, count, first, stride);
                break;
            default:
                for (unsigned i = 0; i < count; ++i, p += stride, out += C)
                    for (unsigned c = 0; c < C; ++c)
                        out[c] = Access::template Value<T>(raw, p * spp + c, c);
                break;
            }
            break;
        case PassKind::Plane:
            out += pass.slot;
            for (unsigned i = 0; i < count; ++i, p += stride, out += C)
                *out = Access::template Value<T>(raw, p, unsigned(pass.slot));
            break;
        case PassKind::Palette:
            for (unsigned i = 0; i < count; ++i, p += stride, out += C) {
                const unsigned index = Access::Code(raw, p * spp);
                out[0] = PaletteEntry(m_red, index);
                out[1] = PaletteEntry(m_green, index);
                out[2] = PaletteEntry(m_blue, index);
                if (C > 3) out[3] = Access::template Value<T>(raw, p * spp + 1, 3);
            }
            break;
        case PassKind::PaletteColours:
            for (unsigned i = 0; i < count; ++i, p += stride, out += C) {
                const unsigned index = Access::Code(raw, p);
                out[0] = PaletteEntry(m_red, index);
                out[1] = PaletteEntry(m_green, index);
                out[2] = PaletteEntry(m_blue, index);
            }
            break;
        case PassKind::PaletteAlpha:
            for (unsigned i = 0; i < count; ++i, p += stride, out += C)
                out[3] = Access::template Value<T>(raw, p, 3);
            break;
        }
    }

    // A copy of the decoded row of signed samples with each sample's sign
    // bit flipped, which turns -2^(n-1) ... 2^(n-1) - 1 into the unsigned
    // 0 ... 2^n - 1 that the layouts scale. Samples of 16 bits and more come
    // in the host's order (24-bit ones least significant byte first, as the
    // layout reads them), narrower ones as a stream of bits, most
    // significant first. Each thread converts its rows in its own copy.
    const Raw* OffsetSigned(const Raw* raw) const
    {
        thread_local std::vector<Raw> copy;
        const size_t elements = (m_rowBytes + sizeof(Raw) - 1) / sizeof(Raw) + Access::spare + 1;
        if (copy.size() < elements) copy.assign(elements, Raw(0));
        quint8* bytes = reinterpret_cast<quint8*>(copy.data());
        std::memcpy(bytes, raw, m_rowBytes);
        const unsigned bits = m_signedBits;
        if (bits >= 16 && bits % 8 == 0) {
            const size_t width = bits / 8;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            const size_t top = width - 1;
#else
            const size_t top = bits == 24 ? 2 : 0;
#endif
            for (size_t at = top; at < m_rowBytes; at += width)
                bytes[at] ^= 0x80;
        } else {
            for (size_t bit = 0; bit < m_rowBytes * 8; bit += bits)
                bytes[bit >> 3] ^= quint8(0x80u >> (bit & 7));
        }
        return copy.data();
    }

    std::vector<Raw> RawBuffer(unsigned long long bytes) const
    {
        if (bytes == 0) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
        const size_t elements = CheckedBytes((bytes + sizeof(Raw) - 1) / sizeof(Raw) + Access::spare);
        return std::vector<Raw>(elements, Raw(0));
    }

    // Rows go to the plane a block at a time: one setData per block costs
    // far less than one per row. A block is flushed also when an exception
    // ends the load, so the plane keeps every row read.
    static constexpr unsigned BlockRows = 64;

    void LoadStrips(DataStorage::ProgressData* progress)
    {
        const quint64 lineBytes = TIFFScanlineSize64(m_tiff);
        std::vector<Raw> raw = RawBuffer(lineBytes);
        // Rows are converted where the decoded strip holds them when every
        // row starts aligned for the raw type and the strip buffer's spare
        // bytes cover what a converter reads past a row.
        const bool inStrip =
            lineBytes % sizeof(Raw) == 0 && Access::spare * sizeof(Raw) <= TiffFileStruct::StripRowSpare;
        const unsigned C = m_slots;
        const size_t rowElements = size_t(m_mainWidth) * C;
        const unsigned blockRows = std::min(BlockRows, m_mainHeight);
        std::vector<T> block(CheckedBytes(quint64(rowElements) * blockRows * sizeof(T)) / sizeof(T) + 1,
                             T(0));
        std::vector<T> previewRow;
        if (m_preview)
            previewRow.assign(CheckedBytes(quint64(m_previewWidth) * C * sizeof(T)) / sizeof(T) + 1, T(0));
        const unsigned rowStride = unsigned(rowElements * sizeof(T));

        ProgressHelper helper(progress, StepCount(quint64(m_passes.size()) * m_mainHeight));
        for (size_t passIndex = 0; passIndex < m_passes.size(); ++passIndex) {
            const Pass& pass = m_passes[passIndex];
            const bool lastPass = passIndex + 1 == m_passes.size();
            quint32 nextFileRow = 0;
            for (unsigned top = 0; top < m_mainHeight; top += blockRows) {
                const unsigned rows = std::min(blockRows, m_mainHeight - top);
                // Later passes add their samples to the rows of the earlier ones.
                if (passIndex > 0)
                    DataStorage::getData(*m_main, RectT<int>(0, int(top), int(m_mainWidth), int(top + rows)),
                                         block.data(), rowStride, m_format);
                unsigned done = 0;
                try {
                    for (unsigned r = 0; r < rows; ++r) {
                        const unsigned y = top + r;
                        // Scanlines come in file order: the rows between two
                        // sampled rows are read and dropped.
                        const quint32 fileRow = y * m_step;
                        const Raw* source = raw.data();
                        for (; nextFileRow <= fileRow; ++nextFileRow) {
                            const quint8* decoded = nullptr;
                            if (inStrip)
                                decoded = m_separate ? m_file.StripRow(nextFileRow, pass.plane)
                                                     : m_file.StripRow(nextFileRow);
                            if (decoded) {
                                source = reinterpret_cast<const Raw*>(decoded);
                                continue;
                            }
                            if (m_separate)
                                m_file.ReadScanline(raw.data(), nextFileRow, pass.plane);
                            else
                                m_file.ReadScanline(raw.data(), nextFileRow);
                            source = raw.data();
                        }
                        T* row = &block[r * rowElements];
                        ConvertRow(pass, source, row, m_mainWidth, 0, m_step);
                        done = r + 1;
                        if (m_preview && lastPass && y % m_factor == 0) {
                            PickPixels(previewRow.data(), row, m_previewWidth, m_factor, C);
                            const int py = int(y / m_factor);
                            DataStorage::setData(*m_preview, RectT<int>(0, py, int(m_previewWidth), py + 1),
                                                 previewRow.data(), m_previewWidth * C * sizeof(T), m_format);
                        }
                        helper.NextStep();
                    }
                } catch (...) {
                    if (done)
                        DataStorage::setData(*m_main,
                                             RectT<int>(0, int(top), int(m_mainWidth), int(top + done)),
                                             block.data(), rowStride, m_format);
                    throw;
                }
                DataStorage::setData(*m_main, RectT<int>(0, int(top), int(m_mainWidth), int(top + rows)),
                                     block.data(), rowStride, m_format);
            }
        }
    }

    // Largest strip a band holds per sample plane while it converts its rows.
    static constexpr quint64 BandStripLimit = quint64(4) << 20;
    // Largest row of tiles a band holds per sample plane.
    static constexpr quint64 BandTileRowLimit = quint64(16) << 20;

    // What a band works in: the decoded strips or tiles of each pass, so that
    // separate planes take turns without decoding anything twice, and the few
    // rows being converted, which go straight into the tiles of their tile
    // row and so stay in the cache. The bands that follow reuse it rather than
    // map and clear new memory.
    struct BandScratch
    {
        std::vector<std::vector<Raw>> raw;
        std::vector<T> batch, previewRow;
        // The band's own handle, for compressed strips and tiles.
        std::unique_ptr<TiffBandDecoder> decoder;
    };

    // Runs the bands and stores their rows: `makeConverter(scratch)` gives
    // each band the function that converts every pass of output row y into
    // the row of m_slots samples a pixel it is handed, decoding into the
    // scratch's raw buffers (one per pass) as it needs, and answers where the
    // row's samples are: that row, or a decoded row that already holds them
    // as the plane takes them, which then goes to the tiles without a copy.
    // Such a row must stay as it is until the next row that does not follow
    // it in memory. Every pass of a row is converted before the row is
    // stored, and an alpha the page lacks is filled per band, so that each
    // band touches only its own tiles.
    template <class MakeConverter>
    void StoreBands(const RowBands& bands, DataStorage::ProgressData* progress,
                    const MakeConverter& makeConverter)
    {
        const unsigned C = m_slots;
        const size_t rowElements = size_t(m_mainWidth) * C;
        const size_t previewElements =
            m_preview ? CheckedBytes(quint64(m_previewWidth) * C * sizeof(T)) / sizeof(T) : 0;
        const T full = FullValue<T>();
        DataStorage::DataChannel* const missingAlpha =
            m_alpha ? nullptr : m_main->channelWriteOnly(DataStorage::ChannelAlpha);
        std::mutex previewStore;
        ScratchPool<BandScratch> pool;
        // Bands are whole tile rows, and so are their blocks.
        const unsigned blockRows = unsigned(DataStorage::DataChannel::TileSide);
        // Rows go to the tiles a few at a time, which then fill down each
        // tile rather than across all of them; the batch stays small enough
        // for the cache.
        const unsigned batchRows = unsigned(std::max<size_t>(
            1, std::min<size_t>(16, (size_t(256) << 10) / std::max<size_t>(1, rowElements * sizeof(T)))));

        bands.run(progress, [&](int top, int bottom, const RowBands::RowsDone& rowsDone) {
            ScratchLease<BandScratch> lease(pool);
            std::unique_ptr<BandScratch>& scratch = lease.scratch;
            if (!scratch) {
                scratch = std::make_unique<BandScratch>();
                scratch->raw.resize(m_passes.size());
                scratch->batch.assign(rowElements * batchRows + 1, T(0));
            }
            T* const batch = scratch->batch.data();
            auto convert = makeConverter(*scratch);
            // The band's preview rows wait here, from preview row previewTop
            // on, and go to the preview's tiles together: block by block,
            // each of its few rows would open every tile of a preview row.
            // The preview's size bounds them.
            const unsigned previewTop = (unsigned(top) + m_factor - 1) / m_factor;
            const unsigned previewBandRows = (unsigned(bottom) + m_factor - 1) / m_factor - previewTop;
            std::vector<T>& previewRow = scratch->previewRow;
            if (previewRow.size() < previewElements * previewBandRows + 1)
                previewRow.assign(previewElements * previewBandRows + 1, T(0));
            unsigned previewRows = 0;
            auto storePreview = [&] {
                if (!previewRows) return;
                // Preview rows of several bands share its tiles.
                std::lock_guard<std::mutex> lock(previewStore);
                DataStorage::setData(
                    *m_preview,
                    RectT<int>(0, int(previewTop), int(m_previewWidth), int(previewTop + previewRows)),
                    previewRow.data(), m_previewWidth * C * sizeof(T), m_format);
                previewRows = 0;
            };

            try {
                for (unsigned blockTop = unsigned(top); blockTop < unsigned(bottom); blockTop += blockRows) {
                    const unsigned rows = std::min(blockRows, unsigned(bottom) - blockTop);
                    unsigned done = 0;
                    try {
                        DataStorage::TileRowWriter writer(*m_main, int(blockTop), int(rows), m_format);
                        // Rows wait, converted in the batch or as decoded, and go
                        // to the tiles together, also when a read fails, so that
                        // the plane keeps every row converted.
                        const T* run = batch;
                        unsigned pending = 0;
                        auto flush = [&] {
                            if (pending)
                                writer.setRows(int(done), int(pending), run, rowElements * sizeof(T));
                            done += pending;
                            pending = 0;
                            run = batch;
                        };
                        for (unsigned r = 0; r < rows; ++r) {
                            const unsigned y = blockTop + r;
                            T* const slot = run == batch ? batch + size_t(pending) * rowElements : batch;
                            const T* row;
                            try {
                                row = convert(y, slot);
                            } catch (...) {
                                flush();
                                throw;
                            }
                            if (pending &&
                                (row == slot ? run != batch : row != run + size_t(pending) * rowElements))
                                flush();
                            if (!pending) run = row == slot ? batch : row;
                            ++pending;
                            if (m_preview && y % m_factor == 0) {
                                PickPixels(previewRow.data() + size_t(previewRows) * previewElements, row,
                                           m_previewWidth, m_factor, C);
                                ++previewRows;
                            }
                            if (pending == batchRows || r + 1 == rows) flush();
                        }
                    } catch (...) {
                        if (done) FillMissingAlpha(missingAlpha, blockTop, done, full);
                        throw;
                    }
                    FillMissingAlpha(missingAlpha, blockTop, rows, full);
                    rowsDone(int(rows));
                }
            } catch (...) {
                // Also when a later block fails or the load is stopped: the
                // preview keeps the rows the plane has.
                storePreview();
                throw;
            }
            storePreview();
        });

        if (m_preview && !m_alpha) FillAlpha(*m_preview, full);
    }

    // Strips decode independently of each other, so a page of strips is
    // loaded in bands of whole tile rows on several threads: each band takes
    // its turn at the library (one handle serves one call at a time) to decode
    // a strip into its own buffer, then converts and stores the strip's rows
    // while the other bands decode theirs. Uncompressed strips a band reads
    // from the file itself, without waiting for that turn.
    // False, with nothing read, where the page suits the one-thread walk
    // better: one band, subsampled or odd-sized rows, or strips too big to
    // hold per band.
    bool LoadStripBands(DataStorage::ProgressData* progress)
    {
        const RowBands bands{int(m_mainHeight)};
        if (bands.count() < 2) return false;
        const quint64 lineBytes = TIFFScanlineSize64(m_tiff);
        const quint64 stripBytes = TIFFStripSize64(m_tiff);
        quint32 rowsPerStrip = 0;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        quint16 horizontal = 1, vertical = 1;
        if (!TIFFGetField(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical))
            horizontal = vertical = 1;
        if (horizontal != 1 || vertical != 1 || lineBytes == 0 || lineBytes % sizeof(Raw) != 0 ||
            rowsPerStrip == 0 || stripBytes < lineBytes || stripBytes > BandStripLimit)
            return false;
        // A strip holds its rows of one sample plane; the planes follow each other.
        const quint64 rowsInStrip = std::min<quint64>(rowsPerStrip, m_height);
        const quint32 stripsPerPlane = quint32((quint64(m_height) + rowsInStrip - 1) / rowsInStrip);
        const size_t stripElements = CheckedBytes(stripBytes / sizeof(Raw) + Access::spare + 1);
        std::mutex library;
        // Strips the library would only copy are read by each band itself,
        // compressed ones decoded by each band's own handle.
        const TiffDirectStrips direct(m_tiff, m_file.Device());
        const TiffBandDecoder::Plan plan = TiffBandDecoder::PlanFor(m_tiff, m_file.Device());

        // Rows whose samples are the plane's pixels as they stand go to the
        // tiles from the decoded strips. Two strips take turns, so that the
        // rows of one still wait for the tiles while the next is read.
        const bool asDecoded = DecodedRowsArePixels();

        StoreBands(bands, progress, [&](BandScratch& scratch) {
            std::vector<std::vector<Raw>>& strips = scratch.raw;
            if (asDecoded && strips.size() < 2) strips.resize(2);
            if (plan.Usable() && !scratch.decoder) scratch.decoder = std::make_unique<TiffBandDecoder>(plan);
            TiffBandDecoder* const decoder = scratch.decoder.get();
            std::vector<quint32> held(strips.size(), ~quint32(0));
            std::vector<quint64> decoded(strips.size(), 0);
            size_t turn = 0;
            auto fileRowOf = [&, held, decoded, decoder, turn](size_t passIndex,
                                                               quint32 fileRow) mutable -> const Raw* {
                const quint32 strip = quint32(fileRow / rowsInStrip) +
                                      (m_separate ? m_passes[passIndex].plane * stripsPerPlane : 0);
                if (asDecoded) {
                    if (held[turn] != strip) turn ^= 1;
                    passIndex = turn;
                }
                std::vector<Raw>& buffer = strips[passIndex];
                if (held[passIndex] != strip) {
                    if (buffer.size() < stripElements) buffer.assign(stripElements, Raw(0));
                    held[passIndex] = ~quint32(0);
                    quint64 length = direct.Read(strip, buffer.data(), stripBytes);
                    if (length == 0 && decoder) length = decoder->ReadStrip(strip, buffer.data(), stripBytes);
                    if (length == 0) {
                        std::lock_guard<std::mutex> lock(library);
                        length = m_file.ReadStrip(strip, buffer.data(), stripBytes);
                    }
                    decoded[passIndex] = length;
                    held[passIndex] = strip;
                }
                const quint64 offset = quint64(fileRow % rowsInStrip) * lineBytes;
                if (offset + lineBytes > decoded[passIndex])
                    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
                return buffer.data() + offset / sizeof(Raw);
            };
            return [this, fileRowOf, asDecoded](unsigned y, T* row) mutable -> const T* {
                if constexpr (std::is_same<Raw, T>::value) {
                    if (asDecoded) return fileRowOf(0, y);
                } else {
                    static_cast<void>(asDecoded); // rows of another type are always converted
                }
                for (size_t passIndex = 0; passIndex < m_passes.size(); ++passIndex)
                    ConvertRow(m_passes[passIndex], fileRowOf(passIndex, y * m_step), row, m_mainWidth, 0,
                               m_step);
                return row;
            };
        });
        return true;
    }

    // Tiles decode independently of each other too: a page of tiles read whole
    // (no subsampling) is loaded in bands of whole rows of tiles, each band
    // decoding its row of tiles into its own buffer, at its turn at the
    // library or straight from the file for uncompressed tiles, then
    // converting and storing it as the strip bands do. False, with nothing
    // read, where the page suits the one-thread walk better: one band, a
    // subsampled read, or a row of tiles too big to hold per band.
    bool LoadTileBands(DataStorage::ProgressData* progress)
    {
        if (m_step != 1) return false;
        quint32 tileWidth = 0, tileLength = 0;
        if (!TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
            !TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0 ||
            tileLength > m_height)
            return false;
        const quint64 tileBytes = TIFFTileSize64(m_tiff);
        const quint64 rowBytes = TIFFTileRowSize64(m_tiff);
        if (rowBytes == 0 || rowBytes % sizeof(Raw) != 0 || tileBytes % sizeof(Raw) != 0 ||
            tileBytes < rowBytes * tileLength)
            return false;
        const quint32 tilesAcross = quint32((quint64(m_width) + tileWidth - 1) / tileWidth);
        if (tileBytes * tilesAcross > BandTileRowLimit) return false;
        // Bands of whole tile rows of the plane and of the file.
        const quint64 side = quint64(DataStorage::DataChannel::TileSide);
        quint64 unit = side;
        while (unit % tileLength != 0 && unit <= m_height)
            unit += side;
        if (unit > m_height) return false;
        const RowBands bands{int(m_mainHeight), 0, int(unit)};
        if (bands.count() < 2) return false;

        const size_t tileElements = size_t(tileBytes / sizeof(Raw));
        const size_t rawRowElements = size_t(rowBytes / sizeof(Raw));
        // The library's tile numbers: the tiles across, then down, then the sample planes.
        const quint32 tilesPerPlane =
            quint32(tilesAcross * ((quint64(m_height) + tileLength - 1) / tileLength));
        const size_t rowOfTilesElements =
            CheckedBytes(tileBytes * tilesAcross / sizeof(Raw) + Access::spare + 1);
        std::mutex library;
        const TiffDirectStrips direct(m_tiff, m_file.Device());
        const TiffBandDecoder::Plan plan = TiffBandDecoder::PlanFor(m_tiff, m_file.Device());

        // File tiles of whole tile columns of the plane whose rows are its
        // pixels go to its tiles one file tile at a time.
        if constexpr (std::is_same<Raw, T>::value) {
            if (DecodedRowsArePixels() && (tileWidth % side == 0 || tilesAcross == 1) &&
                rowBytes >= quint64(tileWidth) * m_slots * sizeof(T)) {
                StoreTilePieces(
                    bands, unsigned(unit), progress, tileWidth, tileLength, tilesAcross,
                    [&](TiffBandDecoder* decoder, quint32 tile, quint32 tx, quint32 tileRow, Raw* into) {
                        if (direct.Read(tile, into, tileBytes) == tileBytes) return;
                        if (decoder && decoder->ReadTile(tile, into, tileBytes) != 0) return;
                        std::lock_guard<std::mutex> lock(library);
                        m_file.ReadTile(into, tx * tileWidth, tileRow * tileLength, 0);
                    },
                    plan, size_t(tileBytes / sizeof(Raw)) + Access::spare + 1,
                    size_t(rowBytes / sizeof(Raw)));
                return true;
            }
        }

        StoreBands(bands, progress, [&](BandScratch& scratch) {
            std::vector<std::vector<Raw>>& tiles = scratch.raw;
            if (plan.Usable() && !scratch.decoder) scratch.decoder = std::make_unique<TiffBandDecoder>(plan);
            TiffBandDecoder* const decoder = scratch.decoder.get();
            std::vector<quint32> held(m_passes.size(), ~quint32(0));
            auto tileRowOf = [&, held, decoder](size_t passIndex, quint32 tileRow) mutable -> const Raw* {
                std::vector<Raw>& buffer = tiles[passIndex];
                if (held[passIndex] != tileRow) {
                    if (buffer.size() < rowOfTilesElements) buffer.assign(rowOfTilesElements, Raw(0));
                    held[passIndex] = ~quint32(0);
                    const quint16 plane = m_passes[passIndex].plane;
                    for (quint32 tx = 0; tx < tilesAcross; ++tx) {
                        const quint32 tile =
                            (m_separate ? plane * tilesPerPlane : 0) + tileRow * tilesAcross + tx;
                        Raw* const into = buffer.data() + size_t(tx) * tileElements;
                        if (direct.Read(tile, into, tileBytes) == tileBytes) continue;
                        if (decoder && decoder->ReadTile(tile, into, tileBytes) != 0) continue;
                        std::lock_guard<std::mutex> lock(library);
                        m_file.ReadTile(into, tx * tileWidth, tileRow * tileLength, plane);
                    }
                    held[passIndex] = tileRow;
                }
                return buffer.data();
            };
            return [=](unsigned y, T* row) mutable {
                const unsigned C = m_slots;
                const quint32 tileRow = y / tileLength;
                const size_t inTile = size_t(y - tileRow * tileLength) * rawRowElements;
                for (size_t passIndex = 0; passIndex < m_passes.size(); ++passIndex) {
                    const Raw* const raw = tileRowOf(passIndex, tileRow);
                    for (quint32 tx = 0; tx < tilesAcross; ++tx) {
                        const unsigned left = tx * tileWidth;
                        ConvertRow(m_passes[passIndex], raw + size_t(tx) * tileElements + inTile,
                                   row + size_t(left) * C, std::min(tileWidth, m_mainWidth - left), 0, 1);
                    }
                }
                return static_cast<const T*>(row);
            };
        });
        return true;
    }

    // The bands of a page of contiguous tiles whose rows are the plane's
    // pixels and whose columns are whole tile columns of the plane: each
    // unit of a band (whole tile rows of the plane and of the file) opens the
    // tile-row writers of its rows, and each file tile, read into a buffer
    // that stays in the cache, goes straight to the tiles of its columns. An
    // alpha the page lacks and the preview's rows are stored per unit.
    // `read(decoder, tile, tx, tileRow, into)` reads the library's tile
    // `tile` (column tx, row tileRow) into `into` of `tileElements`.
    template <class ReadTile>
    void StoreTilePieces(const RowBands& bands, unsigned unit, DataStorage::ProgressData* progress,
                         quint32 tileWidth, quint32 tileLength, quint32 tilesAcross, const ReadTile& read,
                         const TiffBandDecoder::Plan& plan, size_t tileElements, size_t rawRowElements)
    {
        const unsigned C = m_slots;
        const unsigned side = unsigned(DataStorage::DataChannel::TileSide);
        const size_t previewElements = m_preview ? size_t(m_previewWidth) * C : 0;
        // The preview rows of a unit: the factor divides the tile side.
        const unsigned previewUnitRows = m_preview ? unit / m_factor + 1 : 0;
        const T full = FullValue<T>();
        DataStorage::DataChannel* const missingAlpha =
            m_alpha ? nullptr : m_main->channelWriteOnly(DataStorage::ChannelAlpha);
        std::mutex previewStore;
        struct Scratch
        {
            std::vector<Raw> tile;
            std::vector<T> previewRows;
            std::unique_ptr<TiffBandDecoder> decoder;
        };
        ScratchPool<Scratch> pool;

        bands.run(progress, [&](int top, int bottom, const RowBands::RowsDone& rowsDone) {
            ScratchLease<Scratch> lease(pool);
            std::unique_ptr<Scratch>& scratch = lease.scratch;
            if (!scratch) {
                scratch = std::make_unique<Scratch>();
                scratch->tile.assign(tileElements, Raw(0));
                scratch->previewRows.assign(previewElements * previewUnitRows + 1, T(0));
                if (plan.Usable()) scratch->decoder = std::make_unique<TiffBandDecoder>(plan);
            }
            Raw* const tile = scratch->tile.data();
            T* const previewRows = scratch->previewRows.data();

            for (unsigned unitTop = unsigned(top); unitTop < unsigned(bottom); unitTop += unit) {
                const unsigned unitBottom = std::min(unitTop + unit, unsigned(bottom));
                std::vector<std::unique_ptr<DataStorage::TileRowWriter>> writers;
                for (unsigned blockTop = unitTop; blockTop < unitBottom; blockTop += side)
                    writers.push_back(std::make_unique<DataStorage::TileRowWriter>(
                        *m_main, int(blockTop), int(std::min(side, unitBottom - blockTop)), m_format));
                const unsigned previewTop = (unitTop + m_factor - 1) / m_factor;
                // Rows of the unit whose every file tile is stored.
                unsigned done = unitTop;
                auto storeDone = [&] {
                    if (done == unitTop) return;
                    FillMissingAlpha(missingAlpha, unitTop, done - unitTop, full);
                    const unsigned previewBottom = (done + m_factor - 1) / m_factor;
                    if (!m_preview || previewBottom <= previewTop) return;
                    std::lock_guard<std::mutex> lock(previewStore);
                    DataStorage::setData(
                        *m_preview, RectT<int>(0, int(previewTop), int(m_previewWidth), int(previewBottom)),
                        previewRows, m_previewWidth * C * sizeof(T), m_format);
                };
                try {
                    for (unsigned rowTop = unitTop; rowTop < unitBottom; rowTop += tileLength) {
                        const quint32 tileRow = rowTop / tileLength;
                        const unsigned rows = std::min(tileLength, unitBottom - rowTop);
                        for (quint32 tx = 0; tx < tilesAcross; ++tx) {
                            read(scratch->decoder.get(), tileRow * tilesAcross + tx, tx, tileRow, tile);
                            const unsigned left = tx * tileWidth;
                            const unsigned width = std::min(tileWidth, m_mainWidth - left);
                            for (unsigned y = rowTop; y < rowTop + rows;) {
                                const unsigned block = (y - unitTop) / side;
                                const unsigned blockTop = unitTop + block * side;
                                const unsigned count = std::min(rowTop + rows, blockTop + side) - y;
                                writers[block]->setColumns(
                                    int(y - blockTop), int(count), int(left), int(width),
                                    tile + size_t(y - rowTop) * rawRowElements, rawRowElements * sizeof(Raw));
                                y += count;
                            }
                            if (!m_preview) continue;
                            for (unsigned y = (rowTop + m_factor - 1) / m_factor * m_factor;
                                 y < rowTop + rows; y += m_factor) {
                                const T* const from = tile + size_t(y - rowTop) * rawRowElements;
                                T* const out =
                                    previewRows + size_t(y / m_factor - previewTop) * previewElements;
                                const unsigned first = (left + m_factor - 1) / m_factor;
                                const unsigned last = (left + width + m_factor - 1) / m_factor;
                                PickPixels(out + size_t(first) * C,
                                           from + size_t(first * m_factor - left) * C, last - first, m_factor,
                                           C);
                            }
                        }
                        done = rowTop + rows;
                    }
                } catch (...) {
                    writers.clear();
                    storeDone();
                    throw;
                }
                writers.clear();
                storeDone();
                rowsDone(int(unitBottom - unitTop));
            }
        });

        if (m_preview && !m_alpha) FillAlpha(*m_preview, full);
    }

    // `count` pixels of C samples, every `step`th of `from`, packed into
    // `to`: the common sample counts as constants, so that a pixel is a move
    // or two rather than a call.
    static void PickPixels(T* to, const T* from, unsigned count, unsigned step, unsigned C)
    {
        auto pick = [&](auto samples) {
            constexpr unsigned N = decltype(samples)::value;
            for (unsigned i = 0; i < count; ++i, to += N, from += size_t(step) * N)
                std::memcpy(to, from, N * sizeof(T));
        };
        switch (C) {
        case 3:
            return pick(std::integral_constant<unsigned, 3>());
        case 4:
            return pick(std::integral_constant<unsigned, 4>());
        default:
            for (unsigned i = 0; i < count; ++i, to += C, from += size_t(step) * C)
                std::memcpy(to, from, C * sizeof(T));
        }
    }

    // Whether a decoded row of contiguous samples holds the plane's pixels as
    // they stand: whole samples of the plane's type taken unchanged, one a
    // slot, read at every pixel.
    bool DecodedRowsArePixels() const
    {
        constexpr bool whole = std::is_same<Raw, T>::value && (std::is_same<Layout, LoadArray8>::value ||
                                                               std::is_same<Layout, LoadArray16>::value);
        return whole && m_step == 1 && m_passes.size() == 1 && m_passes[0].kind == PassKind::Direct &&
               m_spp == m_slots && !m_signedBits;
    }

    void FillMissingAlpha(DataStorage::DataChannel* missingAlpha, unsigned top, unsigned rows,
                          const T& full) const
    {
        if (missingAlpha)
            missingAlpha->fillRect(RectT<int>(0, int(top), int(m_mainWidth), int(top + rows)), &full);
    }

    // The sampled output positions of the image span [origin, origin + extent)
    // at step `step`, clipped to `limit` output positions: [first, first + count).
    static void SampledSpan(quint64 origin, quint64 extent, unsigned step, unsigned limit, unsigned& first,
                            unsigned& count)
    {
        const quint64 begin = (origin + step - 1) / step;
        const quint64 end = std::min<quint64>((origin + extent - 1) / step + 1, limit);
        first = unsigned(begin);
        count = end > begin ? unsigned(end - begin) : 0;
    }

    void LoadTiles(DataStorage::ProgressData* progress)
    {
        quint32 tileWidth = 0, tileLength = 0;
        if (!TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
            !TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
        const quint64 tileBytes = TIFFTileSize64(m_tiff);
        const quint64 rowBytes = TIFFTileRowSize64(m_tiff);
        if (rowBytes == 0 || rowBytes % sizeof(Raw) != 0 || tileBytes < rowBytes * tileLength)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
        std::vector<Raw> raw = RawBuffer(tileBytes);
        const size_t rawRowElements = size_t(rowBytes / sizeof(Raw));

        const unsigned C = m_slots;
        // Ceilings: a tile side that the step does not divide still fits.
        const unsigned outWidth = std::min(CeilDiv(tileWidth, m_step), m_mainWidth);
        const unsigned outLength = std::min(CeilDiv(tileLength, m_step), m_mainHeight);
        std::vector<T> tile(CheckedBytes(quint64(outWidth) * outLength * C * sizeof(T)) / sizeof(T) + 1,
                            T(0));
        std::vector<T> previewTile;
        if (m_preview)
            previewTile.assign(CheckedBytes(quint64(std::min(CeilDiv(tileWidth, m_factor), m_previewWidth)) *
                                            std::min(CeilDiv(tileLength, m_factor), m_previewHeight) * C *
                                            sizeof(T)) /
                                       sizeof(T) +
                                   1,
                               T(0));

        // The tiles that hold the last sampled column and row end the walk.
        const quint64 lastColumn = quint64(m_mainWidth - 1) * m_step;
        const quint64 lastRow = quint64(m_mainHeight - 1) * m_step;
        const unsigned tilesAcross = unsigned(lastColumn / tileWidth + 1);
        const unsigned tilesDown = unsigned(lastRow / tileLength + 1);

        ProgressHelper helper(progress, StepCount(quint64(tilesAcross) * tilesDown));
        for (unsigned ty = 0; ty < tilesDown; ++ty) {
            const quint64 Y = quint64(ty) * tileLength;
            unsigned firstRow, rows;
            SampledSpan(Y, tileLength, m_step, m_mainHeight, firstRow, rows);
            for (unsigned tx = 0; tx < tilesAcross; ++tx) {
                const quint64 X = quint64(tx) * tileWidth;
                unsigned firstColumn, columns;
                SampledSpan(X, tileWidth, m_step, m_mainWidth, firstColumn, columns);
                if (rows && columns) {
                    for (const Pass& pass : m_passes) {
                        m_file.ReadTile(raw.data(), quint32(X), quint32(Y), pass.plane);
                        for (unsigned j = 0; j < rows; ++j) {
                            const quint64 tileRow = quint64(firstRow + j) * m_step - Y;
                            ConvertRow(pass, raw.data() + tileRow * rawRowElements,
                                       &tile[size_t(j) * columns * C], columns,
                                       size_t(quint64(firstColumn) * m_step - X), m_step);
                        }
                    }
                    DataStorage::setData(*m_main,
                                         RectT<int>(int(firstColumn), int(firstRow),
                                                    int(firstColumn + columns), int(firstRow + rows)),
                                         tile.data(), columns * C * sizeof(T), m_format);
                    if (m_preview) WritePreviewTile(previewTile, tile, X, Y, tileWidth, tileLength, columns);
                }
                helper.NextStep();
            }
        }
    }

    // The preview keeps the image pixels whose coordinates are multiples of
    // the factor, taken from the converted full tile (whose origin is X, Y).
    void WritePreviewTile(std::vector<T>& previewTile, const std::vector<T>& tile, quint64 X, quint64 Y,
                          quint32 tileWidth, quint32 tileLength, unsigned columns)
    {
        const unsigned C = m_slots;
        unsigned firstColumn, previewColumns, firstRow, previewRows;
        SampledSpan(X, tileWidth, m_factor, m_previewWidth, firstColumn, previewColumns);
        SampledSpan(Y, tileLength, m_factor, m_previewHeight, firstRow, previewRows);
        if (!previewColumns || !previewRows) return;
        for (unsigned j = 0; j < previewRows; ++j) {
            const size_t fullRow = size_t(quint64(firstRow + j) * m_factor - Y);
            for (unsigned i = 0; i < previewColumns; ++i) {
                const size_t fullColumn = size_t(quint64(firstColumn + i) * m_factor - X);
                std::memcpy(&previewTile[(size_t(j) * previewColumns + i) * C],
                            &tile[(fullRow * columns + fullColumn) * C], C * sizeof(T));
            }
        }
        DataStorage::setData(*m_preview,
                             RectT<int>(int(firstColumn), int(firstRow), int(firstColumn + previewColumns),
                                        int(firstRow + previewRows)),
                             previewTile.data(), previewColumns * C * sizeof(T), m_format);
    }

    TiffFileStruct& m_file;
    TIFF* m_tiff;
    quint32 m_width = 0, m_height = 0;
    unsigned m_spp = 1;
    bool m_alpha = false;
    bool m_associated = false;
    bool m_palette = false;
    bool m_separate = false;
    bool m_tiled = false;
    // The width of a page's signed samples, 0 when they are unsigned, and
    // the bytes of one decoded row of them.
    unsigned m_signedBits = 0;
    size_t m_rowBytes = 0;
    DataStorage::ChannelSet m_channels;
    DataStorage::PixelFormat m_format;
    unsigned m_slots = 0;
    const quint16* m_red = nullptr;
    const quint16* m_green = nullptr;
    const quint16* m_blue = nullptr;
    unsigned m_lastEntry = 0;
    std::vector<Pass> m_passes;
    unsigned m_step = 1, m_factor = 1;
    unsigned m_mainWidth = 0, m_mainHeight = 0, m_previewWidth = 0, m_previewHeight = 0;
    DataStorage::PixelPlane* m_main = nullptr;
    DataStorage::PixelPlane* m_preview = nullptr;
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

template <typename T, class Layout, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, PixelPlane& plane, unsigned step,
                                ProgressData* progress)
{
    TiffLoading::PageLoader<T, Layout, Type> loader(*this, space);
    loader.Load(plane, step, nullptr, 1, progress);
}

template <typename T, class Layout, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, PixelPlane& full, PixelPlane& preview,
                                unsigned minSide, ProgressData* progress)
{
    TiffLoading::PageLoader<T, Layout, Type> loader(*this, space);
    loader.Load(full, 1, &preview, TiffLoading::PreviewFactor(loader.Width(), loader.Height(), minSide),
                progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
