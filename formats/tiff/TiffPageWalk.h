// The one-thread walk of the TIFF page loader: strips scanline by
// scanline, tiles one by one, at 1/step and with a reduced preview. It reads
// the pages the banded loads leave: subsampled reads, one band, or strips
// and tiles too big to hold per band.
#pragma once

#include "formats/core/ProgressHelper.h"
#include "formats/tiff/TiffPageLoader.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffLoading {

template <typename T, class Layout, DataStorage::ChannelType Type>
void PageLoader<T, Layout, Type>::LoadStrips(DataStorage::ProgressData* progress)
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
    std::vector<T> block(CheckedBytes(quint64(rowElements) * blockRows * sizeof(T)) / sizeof(T) + 1, T(0));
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
                    DataStorage::setData(*m_main, RectT<int>(0, int(top), int(m_mainWidth), int(top + done)),
                                         block.data(), rowStride, m_format);
                throw;
            }
            DataStorage::setData(*m_main, RectT<int>(0, int(top), int(m_mainWidth), int(top + rows)),
                                 block.data(), rowStride, m_format);
        }
    }
}

template <typename T, class Layout, DataStorage::ChannelType Type>
void PageLoader<T, Layout, Type>::SampledSpan(quint64 origin, quint64 extent, unsigned step, unsigned limit,
                                              unsigned& first, unsigned& count)
{
    const quint64 begin = (origin + step - 1) / step;
    const quint64 end = std::min<quint64>((origin + extent - 1) / step + 1, limit);
    first = unsigned(begin);
    count = end > begin ? unsigned(end - begin) : 0;
}

template <typename T, class Layout, DataStorage::ChannelType Type>
void PageLoader<T, Layout, Type>::LoadTiles(DataStorage::ProgressData* progress)
{
    quint32 tileWidth = 0, tileLength = 0;
    if (!TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
        !TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
    const quint64 tileBytes = TIFFTileSize64(m_tiff);
    const quint64 rowBytes = TIFFTileRowSize64(m_tiff);
    if (rowBytes == 0 || rowBytes % sizeof(Raw) != 0 || tileBytes < rowBytes * tileLength)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
    // A tile may reach far past a small page (one tile of 256 x 256 for a
    // picture of 16 x 16), and its sides are the file's word: only the tile
    // rows the page covers are decoded, and no more of them than the tile's
    // bytes can fill, or than the page's own part of them, which the page's
    // check already weighed.
    const DecodedBound coding = TileCoding(rowBytes);
    std::vector<Raw> raw;
    // The elements from one row of the read tile to the next in raw.
    size_t rawRowElements = size_t(rowBytes / sizeof(Raw));
    auto readTile = [&](quint64 X, quint64 Y, quint16 plane) {
        const quint64 rows = std::min<quint64>(tileLength, m_height - Y);
        const quint64 bytes = rows * rowBytes;
        const quint64 columns = std::min<quint64>(tileWidth, m_width - X);
        const quint64 ownRow = (columns * (rowBytes * 8 / tileWidth) + 7) / 8;
        const quint64 ownPart = rows * ownRow;
        const quint32 tile = TIFFComputeTile(m_tiff, quint32(X), quint32(Y), 0, plane);
        if (bytes > ownPart && bytes > MostTileBytes(tile, coding))
            throw FileFormatError::Translated(
                QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
        // Of a tile reaching far past the page's right edge (a page of one
        // column in a tile of thousands), only the page's own columns of
        // each row are kept, the rows decoded one at a time.
        if (ownRow < rowBytes && bytes > BandTileRowLimit) {
            const quint64 stride = (ownRow + sizeof(Raw) - 1) / sizeof(Raw) * sizeof(Raw);
            if (raw.size() < rows * stride / sizeof(Raw) + Access::spare) raw = RawBuffer(rows * stride);
            if (m_file.ReadTileColumns(quint32(X), quint32(Y), plane, quint32(rows), ownRow,
                                       reinterpret_cast<quint8*>(raw.data()), stride)) {
                rawRowElements = size_t(stride / sizeof(Raw));
                return;
            }
        }
        rawRowElements = size_t(rowBytes / sizeof(Raw));
        if (raw.size() < bytes / sizeof(Raw) + Access::spare) raw = RawBuffer(bytes);
        m_file.ReadTile(raw.data(), quint32(X), quint32(Y), plane, bytes);
    };

    const unsigned C = m_slots;
    // Ceilings: a tile side that the step does not divide still fits.
    const unsigned outWidth = std::min(CeilDiv(tileWidth, m_step), m_mainWidth);
    const unsigned outLength = std::min(CeilDiv(tileLength, m_step), m_mainHeight);
    std::vector<T> tile(CheckedBytes(quint64(outWidth) * outLength * C * sizeof(T)) / sizeof(T) + 1, T(0));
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
                    readTile(X, Y, pass.plane);
                    for (unsigned j = 0; j < rows; ++j) {
                        const quint64 tileRow = quint64(firstRow + j) * m_step - Y;
                        ConvertRow(pass, raw.data() + tileRow * rawRowElements,
                                   &tile[size_t(j) * columns * C], columns,
                                   size_t(quint64(firstColumn) * m_step - X), m_step);
                    }
                }
                DataStorage::setData(*m_main,
                                     RectT<int>(int(firstColumn), int(firstRow), int(firstColumn + columns),
                                                int(firstRow + rows)),
                                     tile.data(), columns * C * sizeof(T), m_format);
                if (m_preview) WritePreviewTile(previewTile, tile, X, Y, tileWidth, tileLength, columns);
            }
            helper.NextStep();
        }
    }
}

template <typename T, class Layout, DataStorage::ChannelType Type>
void PageLoader<T, Layout, Type>::WritePreviewTile(std::vector<T>& previewTile, const std::vector<T>& tile,
                                                   quint64 X, quint64 Y, quint32 tileWidth,
                                                   quint32 tileLength, unsigned columns)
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

} // namespace TiffLoading
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
