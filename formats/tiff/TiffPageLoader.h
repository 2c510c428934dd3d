// The sample-layout loader template: one page's tags, its passes over
// contiguous or separate sample planes, direct colour or palette, and the
// conversion of decoded rows into the plane's samples. The walks that feed
// it rows are in TiffPageWalk.h (one thread) and TiffPageBands.h (bands on
// several threads). Only the translation units of explicit instances
// include it, through TiffProcessing.h.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/PixelBatch.h"
#include "formats/core/RowBands.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffBandDecoder.h"
#include "formats/tiff/TiffDensestCoding.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/TiffLoadingSupport.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffLoading {

// One call of the template: reads the page into `main` at 1/step and, when
// `preview` is given (step 1), into the preview reduced by `factor`.
template <typename T, class Layout, DataStorage::ChannelType Type> class PageLoader
{
    using Access = LoaderAccess<Layout>;
    using Raw = typename Access::Raw;

public:
    PageLoader(TiffFileStruct& file, DataStorage::ColorSpace space) : m_file(file), m_tiff(file.Handle())
    {
        // Missing or empty sizes, and strips or tiles too short for them, are
        // bad tags; sizes the tags may hold whose area a plane cannot take
        // make a picture too large to open.
        quint32 width = 0, length = 0;
        if (!TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) ||
            !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length) || width == 0 || length == 0)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
        if (!DeclaredSizeAllowed(width, length, std::numeric_limits<quint32>::max()))
            throw FileFormatError::Translated(
                QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
        if (!DataCanHold(file))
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
        // Planes carry Alpha unless the file says otherwise; the interleaved
        // buffers hold it only when the page has an extra sample to fill it
        // from.
        m_channels = DataStorage::ChannelSet::standardChannels(space, m_alpha || file.FillsMissingAlpha());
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

        // The page is weighed against what the file's pages read so far have
        // left, before anything of it is decoded.
        if (!PictureSidesAllowed(m_width, m_height) ||
            !file.Spend(TiffFileStruct::PageSamples(m_width, m_height, m_spp, separate, m_channels.count)))
            throw FileFormatError::Translated(
                QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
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
    // the tags declare, in the densest form of their compression: a header
    // of a few bytes must not make a plane of gigabytes. Each chunk is
    // weighed by its own bytes, up to what one chunk decodes to, so that
    // chunks naming one stored chunk each count what it decodes to, and no
    // other page's bytes count for this one.
    bool DataCanHold(TiffFileStruct& file) const
    {
        quint16 compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        const bool tiled = TIFFIsTiled(m_tiff);
        const quint64 chunks = tiled ? TIFFNumberOfTiles(m_tiff) : TIFFNumberOfStrips(m_tiff);
        toff_t* counts = nullptr;
        toff_t* offsets = nullptr;
        if (!TIFFGetField(m_tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
            !TIFFGetField(m_tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) || !counts ||
            !offsets)
            return true;
        const quint64 size = quint64(std::max<qint64>(file.Size(), 0));
        quint16 bits = 1, spp = 1, planar = PLANARCONFIG_CONTIG;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planar);
        quint32 width = 0, length = 0;
        TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length);
        // Counted as the library decodes the page: every sample of a
        // contiguous row, every plane of separate ones, subsampled rows as
        // they are stored. Uncompressed bytes are read as they stand, and a
        // cut file still opens with the rows it holds: they need hold no
        // more than the first sample plane.
        const bool separate = planar == PLANARCONFIG_SEPARATE;
        const quint64 needed = compression == COMPRESSION_NONE
                                   ? quint64(width) * length * bits / 8
                                   : quint64(TIFFVStripSize64(m_tiff, length)) * (separate ? spp : 1);
        const DecodedBound bound =
            DensestCoding(compression, bits, separate ? 1 : spp, quint64(TIFFScanlineSize64(m_tiff)));
        const quint64 chunkBytes = tiled ? TIFFTileSize64(m_tiff) : TIFFStripSize64(m_tiff);
        // The chunks a page needs past those its directory lists are in the
        // file nowhere, though the library gives them offset and count 0 as
        // a sparse file gives the chunks it leaves out.
        const quint64 listed = file.ListedChunks();
        return needed <= MostPageBytes(
                             chunks, [&](quint64 i) { return i < listed ? quint64(offsets[i]) : size; },
                             [&](quint64 i) { return quint64(counts[i]); }, size, chunkBytes, bound);
    }

    // The most bytes that tile `tile` can decode to: what its stored bytes
    // (none past the end of the file) stand for at most in the densest form
    // of the page's compression. The codings of flat areas, which no bytes
    // bound, are held to what the library lets their own decoders allocate.
    quint64 MostTileBytes(quint32 tile, const DecodedBound& bound) const
    {
        if (bound.ratio == NoByteBound) return quint64(TiffFileStruct::MaxLibraryAllocation);
        const quint64 size = quint64(std::max<qint64>(m_file.Size(), 0));
        const quint64 offset = TIFFGetStrileOffset(m_tiff, tile),
                      count = TIFFGetStrileByteCount(m_tiff, tile);
        // A chunk the directory does not list holds nothing.
        if (offset == 0 && count == 0 && !m_file.ChunkLeftOut(tile)) return 0;
        return MostChunkBytes(offset, count, size, ~quint64(0), bound);
    }

    // The densest form of the page's tiles, one tile row of rowBytes bytes.
    DecodedBound TileCoding(quint64 rowBytes) const
    {
        quint16 compression = COMPRESSION_NONE, bits = 1;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        return DensestCoding(compression, bits, quint16(m_separate ? 1 : m_spp), rowBytes);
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
        // Batches of bounded bytes: a page may be as wide as its sides allow,
        // and a tile row of its rows would cost up to the plane again, with
        // a row stride past what 32 bits hold.
        const PixelBatch batch = PixelBatch::Within(W, H, size_t(n) * sizeof(T), PixelBatchBytes, 64);
        std::vector<T> rows(batch.Pixels() * size_t(n) + 1, T(0));
        // Sides of up to the most an int holds: each batch ends at the
        // page's edge rather than past it.
        for (int y0 = 0, y1 = 0; y0 < H; y0 = y1) {
            y1 = y0 + std::min(batch.rows, H - y0);
            for (int x0 = 0, x1 = 0; x0 < W; x0 = x1) {
                x1 = x0 + std::min(batch.columns, W - x0);
                const RectT<int> rect(x0, y0, x1, y1);
                const unsigned stride = unsigned(size_t(rect.width()) * size_t(n) * sizeof(T));
                getData(plane, rect, rows.data(), stride, format);
                const size_t pixels = size_t(rect.width()) * size_t(rect.height());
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
    // The tiles a banded load's block of rows spans at least, where the
    // page's rows are narrower than that many tiles.
    static constexpr unsigned BlockTiles = 64;

    void LoadStrips(DataStorage::ProgressData* progress);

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
        // The strip each raw buffer holds (~0: none) and its decoded bytes,
        // kept for the bands that follow: a strip taller than a band is
        // decoded once a scratch rather than once a band, which for a page
        // of one column of one strip is many times more bands than its
        // square has.
        std::vector<quint32> held;
        std::vector<quint64> decoded;
    };

    // Runs the bands and stores their rows: `makeConverter(scratch)` gives
    // each band the function that converts every pass of output row y into
    // the row of m_slots samples a pixel it is handed, decoding into the
    // scratch's raw buffers (one per pass) as it needs, and answers where the
    // row's samples are: that row, or a decoded row that already holds them
    // as the plane takes them, which then goes to the tiles without a copy.
    // Such a row must stay as it is until the next row that does not follow
    // it in memory; the function, called (y, row, following), sets following
    // to how many of the rows after y follow a decoded row so in memory, as
    // the plane takes them, which are then stored without a call each (0 for
    // a converted row). Every pass of a row is converted before the row is
    // stored, and an alpha the page lacks is filled per band, so that each
    // band touches only its own tiles.
    template <class MakeConverter>
    void StoreBands(const RowBands& bands, DataStorage::ProgressData* progress,
                    const MakeConverter& makeConverter);

    // Strips decode independently of each other, so a page of strips is
    // loaded in bands of whole tile rows on several threads: each band takes
    // its turn at the library (one handle serves one call at a time) to decode
    // a strip into its own buffer, then converts and stores the strip's rows
    // while the other bands decode theirs. Uncompressed strips a band reads
    // from the file itself, without waiting for that turn.
    // False, with nothing read, where the page suits the one-thread walk
    // better: one band, subsampled or odd-sized rows, or strips too big to
    // hold per band.
    bool LoadStripBands(DataStorage::ProgressData* progress);

    // Tiles decode independently of each other too: a page of tiles read whole
    // (no subsampling) is loaded in bands of whole rows of tiles, each band
    // decoding its row of tiles into its own buffer, at its turn at the
    // library or straight from the file for uncompressed tiles, then
    // converting and storing it as the strip bands do. False, with nothing
    // read, where the page suits the one-thread walk better: one band, a
    // subsampled read, or a row of tiles too big to hold per band.
    bool LoadTileBands(DataStorage::ProgressData* progress);

    // The bands of a page of contiguous tiles whose rows are the plane's
    // pixels and whose columns are whole tile columns of the plane: each
    // unit of a band (whole tile rows of the plane and of the file), or as
    // many units as make up a row of BlockTiles tiles of a narrow page,
    // opens the tile-row writers of its rows, and each file tile, read into
    // a buffer that stays in the cache, goes straight to the tiles of its
    // columns. An alpha the page lacks and the preview's rows are stored per
    // such step of units.
    // `read(decoder, tile, tx, tileRow, into)` reads the library's tile
    // `tile` (column tx, row tileRow) into `into` of `tileElements`.
    template <class ReadTile>
    void StoreTilePieces(const RowBands& bands, unsigned unit, DataStorage::ProgressData* progress,
                         quint32 tileWidth, quint32 tileLength, quint32 tilesAcross, const ReadTile& read,
                         const TiffBandDecoder::Plan& plan, size_t tileElements, size_t rawRowElements);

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
                            unsigned& count);

    void LoadTiles(DataStorage::ProgressData* progress);

    // The preview keeps the image pixels whose coordinates are multiples of
    // the factor, taken from the converted full tile (whose origin is X, Y).
    void WritePreviewTile(std::vector<T>& previewTile, const std::vector<T>& tile, quint64 X, quint64 Y,
                          quint32 tileWidth, quint32 tileLength, unsigned columns);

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

} // namespace TiffLoading
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
