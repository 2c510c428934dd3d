// The banded loads of the TIFF page loader: strips or rows of tiles decoded
// on several threads, each band in its own scratch, its rows stored straight
// into the tiles of its tile rows.
#pragma once

#include "color/planes/TileRowWriter.h"
#include "formats/tiff/TiffDirectStrips.h"
#include "formats/tiff/TiffPageLoader.h"
#include "formats/tiff/TiffSharedChunks.h"

#include <optional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffLoading {

template <typename T, class Layout, DataStorage::ChannelType Type>
template <class MakeConverter>
void PageLoader<T, Layout, Type>::StoreBands(const RowBands& bands, DataStorage::ProgressData* progress,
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
    // Bands are whole tile rows, and so are their blocks. A narrow page's
    // block takes as many tile rows as make up a row of 64 tiles, so that
    // its writer's looks at the tables and its alpha's fill are paid per
    // block of tiles, not per tile row: a one-column page costs what its
    // square does.
    const unsigned side = unsigned(DataStorage::DataChannel::TileSide);
    const unsigned across = unsigned(std::max(1, m_main->tilesAcross()));
    const unsigned blockRows = side * std::max(1u, (BlockTiles + across - 1) / across);
    // Rows go to the tiles a few at a time, which then fill down each
    // tile rather than across all of them; the batch stays small enough
    // for the cache. A narrow page's rows, a few bytes each, go a block at
    // a time within that size, so that a write costs no more than its rows.
    const unsigned batchRows = unsigned(std::max<size_t>(
        1, std::min<size_t>(blockRows > side ? blockRows : 16,
                            (size_t(256) << 10) / std::max<size_t>(1, rowElements * sizeof(T)))));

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
                    // Opened at the first rows to store: a block whose rows
                    // come at once and hold one pixel throughout (a page of
                    // one column of one value) fills its tiles instead,
                    // without a private copy of each.
                    std::optional<DataStorage::TileRowWriter> writer;
                    // Rows wait, converted in the batch or as decoded, and go
                    // to the tiles together, also when a read fails, so that
                    // the plane keeps every row converted.
                    const T* run = batch;
                    unsigned pending = 0;
                    auto flush = [&] {
                        const size_t stride = rowElements * sizeof(T);
                        if (pending && !writer &&
                            !(pending == rows &&
                              DataStorage::fillIfOneValue(
                                  *m_main,
                                  RectT<int>(0, int(blockTop), int(m_mainWidth), int(blockTop + rows)), run,
                                  stride, m_format)))
                            writer.emplace(*m_main, int(blockTop), int(rows), m_format);
                        if (pending && writer) writer->setRows(int(done), int(pending), run, stride);
                        done += pending;
                        pending = 0;
                        run = batch;
                    };
                    for (unsigned r = 0; r < rows; ++r) {
                        const unsigned y = blockTop + r;
                        T* const slot = run == batch ? batch + size_t(pending) * rowElements : batch;
                        const T* row;
                        unsigned following = 0;
                        try {
                            row = convert(y, slot, following);
                        } catch (...) {
                            flush();
                            throw;
                        }
                        if (pending &&
                            (row == slot ? run != batch : row != run + size_t(pending) * rowElements))
                            flush();
                        if (!pending) run = row == slot ? batch : row;
                        ++pending;
                        // Decoded rows that follow this one in memory join it
                        // at once: a page of one column would otherwise pay
                        // the steps above for each pixel.
                        const unsigned extra =
                            row == slot ? 0u : std::min({following, rows - r - 1, batchRows - pending});
                        if (m_preview)
                            for (unsigned k = (m_factor - y % m_factor) % m_factor; k <= extra;
                                 k += m_factor) {
                                PickPixels(previewRow.data() + size_t(previewRows) * previewElements,
                                           row + size_t(k) * rowElements, m_previewWidth, m_factor, C);
                                ++previewRows;
                            }
                        pending += extra;
                        r += extra;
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

template <typename T, class Layout, DataStorage::ChannelType Type>
bool PageLoader<T, Layout, Type>::LoadStripBands(DataStorage::ProgressData* progress)
{
    const RowBands bands{int(m_mainHeight)};
    if (bands.count() < 2) return false;
    const quint64 lineBytes = TIFFScanlineSize64(m_tiff);
    const quint64 stripBytes = TIFFStripSize64(m_tiff);
    quint32 rowsPerStrip = 0;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    quint16 horizontal = 1, vertical = 1;
    if (!TIFFGetField(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical)) horizontal = vertical = 1;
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

    // A strip taller than a band, which several bands read (a page of one
    // tall strip), is decoded once for them all: the first band to need it
    // decodes it while the others wait, and each band holds the strips whose
    // rows it still stores. Decoded by each band, it would cost the page once
    // a thread.
    struct SharedStrip
    {
        quint32 strip = ~quint32(0);
        quint64 length = 0;
        std::vector<Raw> raw;
    };
    const bool shareStrips = rowsInStrip > quint64(bands.bottom(0) - bands.top(0));
    std::mutex sharing;
    std::vector<std::shared_ptr<const SharedStrip>> recent(asDecoded ? 2 : m_passes.size());
    size_t nextRecent = 0;
    // Strips that name the bytes of one read before take what it gave for
    // as many rows: the last strip of a plane holds fewer, and may be read
    // first.
    TiffSharedChunks& stored = m_file.SharedChunks();
    auto decode = [&](TiffBandDecoder* decoder, quint32 strip, Raw* into) {
        auto* bytes = reinterpret_cast<quint8*>(into);
        const quint64 first = quint64(strip % stripsPerPlane) * rowsInStrip;
        const quint64 own =
            first < m_height ? std::min<quint64>(rowsInStrip, m_height - first) * lineBytes : 0;
        if (const quint64 kept = stored.Take(strip, 1, own, bytes, own)) return kept;
        quint64 length = direct.Read(strip, into, stripBytes);
        if (length == 0 && decoder) length = decoder->ReadStrip(strip, into, stripBytes);
        if (length == 0) {
            std::lock_guard<std::mutex> lock(library);
            return m_file.ReadStrip(strip, into, stripBytes);
        }
        stored.Keep(strip, 1, own, bytes, own, length);
        return length;
    };
    auto sharedStrip = [&](TiffBandDecoder* decoder, quint32 strip) {
        std::lock_guard<std::mutex> lock(sharing);
        for (const std::shared_ptr<const SharedStrip>& held : recent)
            if (held && held->strip == strip) return held;
        auto fresh = std::make_shared<SharedStrip>();
        fresh->raw.assign(stripElements, Raw(0));
        fresh->length = decode(decoder, strip, fresh->raw.data());
        fresh->strip = strip;
        std::shared_ptr<const SharedStrip> done = std::move(fresh);
        recent[nextRecent++ % recent.size()] = done;
        return done;
    };

    StoreBands(bands, progress, [&](BandScratch& scratch) {
        std::vector<std::vector<Raw>>& strips = scratch.raw;
        if (asDecoded && strips.size() < 2) strips.resize(2);
        if (plan.Usable() && !scratch.decoder) scratch.decoder = std::make_unique<TiffBandDecoder>(plan);
        TiffBandDecoder* const decoder = scratch.decoder.get();
        if (scratch.held.size() != strips.size()) {
            scratch.held.assign(strips.size(), ~quint32(0));
            scratch.decoded.assign(strips.size(), 0);
        }
        std::vector<quint32>& held = scratch.held;
        std::vector<quint64>& decoded = scratch.decoded;
        // The shared strips this band holds, one a buffer of its own.
        std::vector<std::shared_ptr<const SharedStrip>> shared(shareStrips ? strips.size() : 0);
        size_t turn = 0;
        auto fileRowOf = [&, decoder, shared, turn](size_t passIndex, quint32 fileRow,
                                                    unsigned& following) mutable -> const Raw* {
            const quint32 strip = quint32(fileRow / rowsInStrip) +
                                  (m_separate ? m_passes[passIndex].plane * stripsPerPlane : 0);
            auto holds = [&](size_t i) {
                return shareStrips ? (shared[i] ? shared[i]->strip : ~quint32(0)) : held[i];
            };
            if (asDecoded) {
                if (holds(turn) != strip) turn ^= 1;
                passIndex = turn;
            }
            const Raw* data;
            quint64 length;
            if (shareStrips) {
                if (holds(passIndex) != strip) {
                    shared[passIndex].reset();
                    shared[passIndex] = sharedStrip(decoder, strip);
                }
                data = shared[passIndex]->raw.data();
                length = shared[passIndex]->length;
            } else {
                std::vector<Raw>& buffer = strips[passIndex];
                if (held[passIndex] != strip) {
                    if (buffer.size() < stripElements) buffer.assign(stripElements, Raw(0));
                    held[passIndex] = ~quint32(0);
                    decoded[passIndex] = decode(decoder, strip, buffer.data());
                    held[passIndex] = strip;
                }
                data = buffer.data();
                length = decoded[passIndex];
            }
            const quint64 offset = quint64(fileRow % rowsInStrip) * lineBytes;
            if (offset + lineBytes > length)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            // The rows after it in the strip that the decoded bytes hold.
            const quint64 inStrip = rowsInStrip - 1 - fileRow % rowsInStrip;
            following = unsigned(std::min<quint64>(
                {inStrip, (length - offset - lineBytes) / lineBytes, std::numeric_limits<unsigned>::max()}));
            return data + offset / sizeof(Raw);
        };
        return [this, fileRowOf, asDecoded](unsigned y, T* row, unsigned& following) mutable -> const T* {
            following = 0;
            if constexpr (std::is_same<Raw, T>::value) {
                if (asDecoded) return fileRowOf(0, y, following);
            } else {
                static_cast<void>(asDecoded); // rows of another type are always converted
            }
            for (size_t passIndex = 0; passIndex < m_passes.size(); ++passIndex) {
                unsigned unused = 0;
                ConvertRow(m_passes[passIndex], fileRowOf(passIndex, y * m_step, unused), row, m_mainWidth, 0,
                           m_step);
            }
            return row;
        };
    });
    return true;
}

template <typename T, class Layout, DataStorage::ChannelType Type>
bool PageLoader<T, Layout, Type>::LoadTileBands(DataStorage::ProgressData* progress)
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
    // The bands decode whole tiles: a tile whose stored bytes cannot fill
    // it goes to the one-thread walk, which decodes of it no more than the
    // page covers.
    const DecodedBound coding = TileCoding(rowBytes);
    for (quint32 tile = 0, tiles = TIFFNumberOfTiles(m_tiff); tile < tiles; ++tile)
        if (MostTileBytes(tile, coding) < tileBytes) return false;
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
    const quint32 tilesPerPlane = quint32(tilesAcross * ((quint64(m_height) + tileLength - 1) / tileLength));
    const size_t rowOfTilesElements = CheckedBytes(tileBytes * tilesAcross / sizeof(Raw) + Access::spare + 1);
    std::mutex library;
    const TiffDirectStrips direct(m_tiff, m_file.Device());
    const TiffBandDecoder::Plan plan = TiffBandDecoder::PlanFor(m_tiff, m_file.Device());
    // Tiles that name the bytes of one read before take what it gave of the
    // page's own rows and columns of the tile, the only ones the bands look
    // at: what is kept of a tile reaching past the page is the page's part
    // of it, not the tile. The shared handle's reads keep and take for
    // themselves.
    TiffSharedChunks& stored = m_file.SharedChunks();
    const quint64 bitsPerColumn = rowBytes * 8 / tileWidth;
    auto readTile = [&](TiffBandDecoder* decoder, quint32 tile, quint32 tx, quint32 tileRow, quint16 plane,
                        Raw* into) {
        auto* bytes = reinterpret_cast<quint8*>(into);
        const quint64 columns = std::min<quint64>(tileWidth, m_width - quint64(tx) * tileWidth);
        const quint64 ownRow = (columns * bitsPerColumn + 7) / 8;
        const quint32 rows = quint32(std::min<quint64>(tileLength, m_height - quint64(tileRow) * tileLength));
        if (stored.Take(tile, rows, ownRow, bytes, rowBytes) != 0) return;
        quint64 length = direct.Read(tile, into, tileBytes);
        if (length != tileBytes) length = decoder ? decoder->ReadTile(tile, into, tileBytes) : 0;
        if (length == 0) {
            std::lock_guard<std::mutex> lock(library);
            m_file.ReadTile(into, tx * tileWidth, tileRow * tileLength, plane);
            return;
        }
        stored.Keep(tile, rows, ownRow, bytes, rowBytes, quint64(rows) * ownRow);
    };

    // File tiles of whole tile columns of the plane whose rows are its
    // pixels go to its tiles one file tile at a time.
    if constexpr (std::is_same<Raw, T>::value) {
        if (DecodedRowsArePixels() && (tileWidth % side == 0 || tilesAcross == 1) &&
            rowBytes >= quint64(tileWidth) * m_slots * sizeof(T)) {
            StoreTilePieces(
                bands, unsigned(unit), progress, tileWidth, tileLength, tilesAcross,
                [&](TiffBandDecoder* decoder, quint32 tile, quint32 tx, quint32 tileRow, Raw* into) {
                    readTile(decoder, tile, tx, tileRow, 0, into);
                },
                plan, size_t(tileBytes / sizeof(Raw)) + Access::spare + 1, size_t(rowBytes / sizeof(Raw)));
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
                    readTile(decoder, tile, tx, tileRow, plane, into);
                }
                held[passIndex] = tileRow;
            }
            return buffer.data();
        };
        return [=](unsigned y, T* row, unsigned& following) mutable {
            following = 0;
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

template <typename T, class Layout, DataStorage::ChannelType Type>
template <class ReadTile>
void PageLoader<T, Layout, Type>::StoreTilePieces(const RowBands& bands, unsigned unit,
                                                  DataStorage::ProgressData* progress, quint32 tileWidth,
                                                  quint32 tileLength, quint32 tilesAcross,
                                                  const ReadTile& read, const TiffBandDecoder::Plan& plan,
                                                  size_t tileElements, size_t rawRowElements)
{
    const unsigned C = m_slots;
    const unsigned side = unsigned(DataStorage::DataChannel::TileSide);
    // A narrow page's writer takes as many tile rows as make up a row of 64
    // tiles, and its units go together to fill such writers: the looks at
    // the tables, the alpha's fill and the preview's store are then paid per
    // block of tiles, not per tile row, and a one-column page costs what its
    // square does.
    const unsigned across = unsigned(std::max(1, m_main->tilesAcross()));
    const unsigned writerRows = side * std::max(1u, (BlockTiles + across - 1) / across);
    const unsigned step = unit * std::max(1u, (writerRows + unit - 1) / unit);
    const size_t previewElements = m_preview ? size_t(m_previewWidth) * C : 0;
    // The preview rows of a step of units: the factor divides the tile side.
    const unsigned previewUnitRows = m_preview ? step / m_factor + 1 : 0;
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

        for (unsigned unitTop = unsigned(top); unitTop < unsigned(bottom); unitTop += step) {
            const unsigned unitBottom = std::min(unitTop + step, unsigned(bottom));
            std::vector<std::unique_ptr<DataStorage::TileRowWriter>> writers;
            for (unsigned blockTop = unitTop; blockTop < unitBottom; blockTop += writerRows)
                writers.push_back(std::make_unique<DataStorage::TileRowWriter>(
                    *m_main, int(blockTop), int(std::min(writerRows, unitBottom - blockTop)), m_format));
            const unsigned previewTop = (unitTop + m_factor - 1) / m_factor;
            // Rows of the unit whose every file tile is stored.
            unsigned done = unitTop;
            auto storeDone = [&] {
                if (done == unitTop) return;
                FillMissingAlpha(missingAlpha, unitTop, done - unitTop, full);
                const unsigned previewBottom = (done + m_factor - 1) / m_factor;
                if (!m_preview || previewBottom <= previewTop) return;
                std::lock_guard<std::mutex> lock(previewStore);
                DataStorage::setData(*m_preview,
                                     RectT<int>(0, int(previewTop), int(m_previewWidth), int(previewBottom)),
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
                            const unsigned block = (y - unitTop) / writerRows;
                            const unsigned blockTop = unitTop + block * writerRows;
                            const unsigned count = std::min(rowTop + rows, blockTop + writerRows) - y;
                            writers[block]->setColumns(int(y - blockTop), int(count), int(left), int(width),
                                                       tile + size_t(y - rowTop) * rawRowElements,
                                                       rawRowElements * sizeof(Raw));
                            y += count;
                        }
                        if (!m_preview) continue;
                        for (unsigned y = (rowTop + m_factor - 1) / m_factor * m_factor; y < rowTop + rows;
                             y += m_factor) {
                            const T* const from = tile + size_t(y - rowTop) * rawRowElements;
                            T* const out = previewRows + size_t(y / m_factor - previewTop) * previewElements;
                            const unsigned first = (left + m_factor - 1) / m_factor;
                            const unsigned last = (left + width + m_factor - 1) / m_factor;
                            PickPixels(out + size_t(first) * C, from + size_t(first * m_factor - left) * C,
                                       last - first, m_factor, C);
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

} // namespace TiffLoading
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
