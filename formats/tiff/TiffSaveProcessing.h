// The TIFF image writer template: a plane's samples as the image data of the
// directory being built, in one strip, strips or tiles, contiguous or in
// separate sample planes. Only the translation units of explicit instances
// and the writer's tests include it.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/TiffProcessing.h"
#include "pixels/core/PixelFormat.h"

#include <tiffio.h>

#include <algorithm>
#include <new>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace TiffWriting {

inline FileFormatError WriteError()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

inline size_t CheckedElements(unsigned long long elements, size_t size)
{
    if (elements > (1ull << 31) / size) throw std::bad_alloc();
    return size_t(elements);
}

// The part of the plane that the tile at (tx, ty) covers. The tile's far
// edges are counted in 64 bits and end at the plane's: the last tile across
// a plane as wide as an int holds reaches past what an int holds.
inline RectT<int> TileRect(unsigned tx, unsigned ty, unsigned tw, unsigned th, unsigned width,
                           unsigned height)
{
    return RectT<int>(int(tx), int(ty), int(std::min<quint64>(quint64(tx) + tw, width)),
                      int(std::min<quint64>(quint64(ty) + th, height)));
}

} // namespace TiffWriting

template <typename T, class Layout>
void TiffFileStruct::SaveProcessing(const PixelPlane& plane, bool alpha, ImageDivision division,
                                    quint16 planar, unsigned rowsPerStrip, const SizeT<int>& tileSize,
                                    ProgressData* progress)
{
    using Access = WriterAccess<Layout>;
    const DataStorage::PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const unsigned n = unsigned(format.count);
    TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(n));
    TIFFSetField(m_tiff, TIFFTAG_PLANARCONFIG, planar);
    if (n == 0) return;

    const unsigned W = unsigned(plane.width());
    const unsigned H = unsigned(plane.height());
    const bool contiguous = planar == PLANARCONFIG_CONTIG;

    if (division == ImageDivisionWhole || division == ImageDivisionStrips) {
        // Left alone, the library would pick a strip size of its own for the
        // whole image, so one strip of all rows is asked for explicitly. The
        // JPEG codec takes only strips of whole 16-row MCU bands.
        quint16 compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        if (division == ImageDivisionStrips && compression == COMPRESSION_JPEG)
            rowsPerStrip = (std::max(rowsPerStrip, 1u) + 15) / 16 * 16;
        TIFFSetField(m_tiff, TIFFTAG_ROWSPERSTRIP,
                     division == ImageDivisionStrips ? quint32(rowsPerStrip) : quint32(std::max(H, 1u)));
        quint32 stripRows = 0;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &stripRows);
        stripRows = std::max(1u, std::min(stripRows, std::max(H, 1u)));
        const unsigned passes = contiguous ? 1 : n;
        const size_t outRow = contiguous ? size_t(W) * n : W;
        // Whole strips go to the library in one call when they are small
        // enough (its codecs are fastest so); otherwise row by row. Either
        // way the plane is read a block of rows at a time.
        const bool wholeStrips = quint64(W) * n * stripRows * sizeof(T) <= quint64(StripBufferLimit);
        const unsigned blockRows = wholeStrips ? stripRows : std::min(64u, std::max(H, 1u));
        std::vector<T> block(TiffWriting::CheckedElements(quint64(W) * n * blockRows + 1, sizeof(T)), T(0));
        std::vector<T> out(
            TiffWriting::CheckedElements(quint64(outRow) * (wholeStrips ? blockRows : 1) + 1, sizeof(T)),
            T(0));
        const unsigned stride = W * n * sizeof(T);
        const quint32 stripsPerPlane = (H + stripRows - 1) / stripRows;
        ProgressHelper helper(progress, TiffLoading::StepCount(quint64(passes) * H));
        for (unsigned s = 0; s < passes; ++s) {
            for (unsigned top = 0; top < H; top += blockRows) {
                const unsigned rows = std::min(blockRows, H - top);
                DataStorage::getData(plane, RectT<int>(0, int(top), int(W), int(top + rows)), block.data(),
                                     stride, format);
                for (unsigned r = 0; r < rows; ++r) {
                    const T* in = &block[size_t(r) * W * n];
                    T* converted = &out[wholeStrips ? size_t(r) * outRow : 0];
                    if (contiguous) {
                        for (size_t x = 0; x < W; ++x)
                            for (unsigned k = 0; k < n; ++k)
                                converted[x * n + k] = Access::Convert(in[x * n + k], k);
                    } else {
                        for (size_t x = 0; x < W; ++x)
                            converted[x] = Access::Convert(in[x * n + s], s);
                    }
                    if (!wholeStrips && TIFFWriteScanline(m_tiff, converted, top + r, quint16(s)) < 0)
                        throw TiffWriting::WriteError();
                    helper.NextStep();
                }
                if (wholeStrips &&
                    TIFFWriteEncodedStrip(m_tiff, s * stripsPerPlane + top / stripRows, out.data(),
                                          tmsize_t(size_t(rows) * outRow * sizeof(T))) < 0)
                    throw TiffWriting::WriteError();
            }
        }
    } else if (division == ImageDivisionTiles) {
        if (tileSize.width <= 0 || tileSize.height <= 0) throw TiffWriting::WriteError();
        const unsigned tw = unsigned(tileSize.width);
        const unsigned th = unsigned(tileSize.height);
        TIFFSetField(m_tiff, TIFFTAG_TILEWIDTH, quint32(tw));
        TIFFSetField(m_tiff, TIFFTAG_TILELENGTH, quint32(th));
        const size_t pixels = TiffWriting::CheckedElements(quint64(tw) * th * n, sizeof(T)) / n;
        std::vector<T> tile(pixels * n + 1, T(0));
        std::vector<T> out(pixels * n, T(0));
        const unsigned across = (W + tw - 1) / tw;
        const unsigned down = (H + th - 1) / th;
        ProgressHelper helper(progress, TiffLoading::StepCount(quint64(across) * down));
        for (unsigned ty = 0; ty < H; ty += th) {
            for (unsigned tx = 0; tx < W; tx += tw) {
                DataStorage::getData(plane, TiffWriting::TileRect(tx, ty, tw, th, W, H), tile.data(),
                                     unsigned(size_t(tw) * n * sizeof(T)), format);
                if (contiguous) {
                    for (size_t p = 0; p < pixels; ++p)
                        for (unsigned k = 0; k < n; ++k)
                            out[p * n + k] = Access::Convert(tile[p * n + k], k);
                    if (TIFFWriteTile(m_tiff, out.data(), tx, ty, 0, 0) < 0) throw TiffWriting::WriteError();
                } else {
                    for (unsigned s = 0; s < n; ++s) {
                        for (size_t p = 0; p < pixels; ++p)
                            out[p] = Access::Convert(tile[p * n + s], s);
                        if (TIFFWriteTile(m_tiff, out.data(), tx, ty, 0, quint16(s)) < 0)
                            throw TiffWriting::WriteError();
                    }
                }
                helper.NextStep();
            }
        }
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
