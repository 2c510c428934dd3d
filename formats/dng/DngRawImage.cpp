// The raw plane of a DNG file, full size and reduced for previews: the
// strips or tiles of the raw directory decoded by the current row codec,
// each sample less its row and column black offsets placed in the channel
// that the colour functor names.
#include "formats/dng/DngFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/core/RowBands.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QtGlobal>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <climits>
#include <exception>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

FileFormatError readError()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

// Adds a floored difference into a 16-bit sample; sums saturate.
inline void addFloored(unsigned short& sample, int difference)
{
    if (difference <= 0) return;
    const int sum = int(sample) + difference;
    sample = sum >= 65535 ? 65535 : static_cast<unsigned short>(sum);
}

inline void storeFloored(unsigned short& sample, int difference)
{
    sample = difference <= 0 ? 0 : difference >= 65535 ? 65535 : static_cast<unsigned short>(difference);
}

// The mean of a sum of floored differences, within 16 bits.
inline unsigned short meanOf(uint32_t sum, uint32_t count)
{
    return count == 0 ? 0
                      : static_cast<unsigned short>(std::min<uint32_t>((sum + count / 2) / count, 65535u));
}

// The samples of each colour of one reduced cell, to be averaged.
template <int N> struct CellSums
{
    uint32_t sum[N] = {};
    uint32_t count[N] = {};
    void add(unsigned at, int difference)
    {
        if (at >= unsigned(N)) return;
        sum[at] += uint32_t(std::max(difference, 0));
        ++count[at];
    }
    template <class Pixel> void into(Pixel& p) const
    {
        for (int n = 0; n < N; ++n)
            p.v[n] = meanOf(sum[n], count[n]);
    }
};

// One tile row of the pixel store.
constexpr int kBandRows = 64;

int progressSteps(long long steps)
{
    return int(std::min<long long>(steps, INT_MAX));
}

template <int N> DataStorage::PixelFormat colourFormat(const PixelPlane& plane)
{
    const DataStorage::PixelFormat format = plane.pixelFormat(DataStorage::ChannelFilterColor);
    // The buffers hold N samples a pixel: a channel set of another size is
    // a caller's mistake, never the file's.
    if (plane.channelSet(DataStorage::ChannelFilterColor).count != N)
        throw std::logic_error("DNG reader: channel set does not match the pixel size");
    return format;
}

// The strips end before the image does: the rows from row on stay black,
// which the load names as damage, or refuses when no row was read.
void noteShortStrips(CameraSensor& sensor, long long row)
{
    sensor.rawDataEnded = true;
    sensor.rawRowsRead = row;
}

// The decoded tiles of the raw image in file order. Lossless JPEG tiles are
// independent streams, so on a seekable device batches of them are read into
// memory on this thread and decoded on all cores, the next batch while the
// caller places the tiles of this one; a tile that does not decode from its
// bytes in memory (its data reaching past the next tile's start, say) is
// decoded again from the device, so every tile ends as the one-at-a-time read
// would end it. Other compressions go through the file's own cursor.
//
// A tile may reach far past a small sensor (one tile of 256 x 256 for 16 x
// 16 photosites), and its sides are the file's word: of each tile only the
// rows the sensor covers are decoded, and no more of them than the tile's
// stored bytes can fill, or than the sensor's own part of them, which the
// check of the data present weighed; a tile that needs more makes the
// picture too large to open.
template <class T> class TileFeed
{
public:
    explicit TileFeed(DngFileStruct& file)
        : m_file(file), m_rowSamples(quint64(file.tileWidth) * quint64(std::max(file.samplesPerPixel, 1))),
          m_across(std::max<quint64>((quint64(std::max(file.sensorWidth, 0)) + file.tileWidth - 1) /
                                         std::max<quint64>(file.tileWidth, 1),
                                     1))
    {
        QIODevice* device = file.Device();
        const quint64 mostRows = std::min<quint64>(file.tileLength, quint64(std::max(file.sensorHeight, 1)));
        const std::size_t tileBytes = std::size_t(mostRows * m_rowSamples) * sizeof(T) * 2;
        m_batch = std::min<std::size_t>(std::size_t(std::thread::hardware_concurrency()) * kTilesPerThread,
                                        kBatchBytes / std::max<std::size_t>(tileBytes, 1));
        m_next = std::size_t(std::max(file.segmentIndex, 0));
        m_parallel = file.compression == 7 && device && !device->isSequential() && m_batch > 1 &&
                     std::thread::hardware_concurrency() > 1 && file.segmentOffsets.size() > m_next + 1 &&
                     file.rowsInSegment == file.rowsPerSegment;
        if (!m_parallel) return;
        m_fileSize = device->size();
        m_byteOrder = file.ByteOrder();
        m_starts.assign(file.segmentOffsets.begin(), file.segmentOffsets.end());
        std::sort(m_starts.begin(), m_starts.end());
        m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
    }

    TileFeed(const TileFeed&) = delete;
    TileFeed& operator=(const TileFeed&) = delete;

    ~TileFeed()
    {
        // The caller stopped early (an error, a cancel): the batch ahead is
        // finished and dropped.
        if (m_ahead.joinable()) m_ahead.join();
    }

    // The next tile's rows that the sensor covers, Rows() of them; null when
    // the data or the tiles end.
    const T* Next()
    {
        if (!m_parallel) return ReadOwn();
        const std::size_t index = m_next++;
        if (index >= m_file.segmentOffsets.size()) return nullptr;
        if (index >= m_current.first + m_current.done.size()) Advance(index);
        const std::size_t at = index - m_current.first;
        if (m_current.done[at]) {
            m_file.segmentIndex = int32_t(index + 1);
            m_rows = PartOf(index).rows;
            return m_current.decoded[at].data();
        }
        m_file.segmentIndex = int32_t(index);
        m_file.rowsInSegment = m_file.rowsPerSegment;
        return ReadOwn();
    }

    // The rows of the tile Next gave last.
    long long Rows() const { return m_rows; }

private:
    struct Batch
    {
        std::size_t first = 0;
        std::vector<QByteArray> bytes;
        std::vector<std::vector<T>> decoded;
        // The samples each tile is decoded to.
        std::vector<unsigned> samples;
        std::vector<unsigned char> done;
    };

    // Small batches keep the first wait short and the pipeline busy.
    static constexpr std::size_t kTilesPerThread = 4;
    // What one batch may hold in decoded samples and bytes read ahead; two
    // batches are alive at a time.
    static constexpr std::size_t kBatchBytes = std::size_t(48) << 20;

    const T* ReadOwn()
    {
        const std::size_t index = std::size_t(std::max(m_file.segmentIndex, 0));
        if (index >= m_file.segmentOffsets.size()) return nullptr;
        const Part part = PartOf(index);
        if (part.rows == 0) return nullptr;
        if (!part.fits) throw RawTooLarge();
        if (m_own.size() < part.samples) m_own.resize(part.samples);
        m_rows = part.rows;
        return m_file.ReadScanline(m_own.data(), part.samples) ? m_own.data() : nullptr;
    }

    // Makes the batch starting at first current, and starts decoding the one
    // after it.
    void Advance(std::size_t first)
    {
        if (m_ahead.joinable()) {
            m_ahead.join();
            if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
        }
        if (m_aheadBatch.done.empty() || m_aheadBatch.first != first) {
            Fill(m_aheadBatch, first);
            Decode(m_aheadBatch);
        }
        std::swap(m_current, m_aheadBatch);
        const std::size_t next = m_current.first + m_current.done.size();
        m_aheadBatch.done.clear();
        if (next >= m_file.segmentOffsets.size()) return;
        Fill(m_aheadBatch, next);
        try {
            m_ahead = std::thread([this] {
                try {
                    Decode(m_aheadBatch);
                } catch (...) {
                    m_failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: the next batch is decoded when it is due.
            m_aheadBatch.done.clear();
        }
    }

    // Reads the bytes of tiles [first, first + batch) into memory, on the
    // thread that owns the device.
    void Fill(Batch& batch, std::size_t first)
    {
        const std::size_t end = std::min(first + m_batch, m_file.segmentOffsets.size());
        const std::size_t n = end - first;
        batch.first = first;
        batch.bytes.resize(n);
        batch.decoded.resize(n);
        batch.samples.assign(n, 0);
        batch.done.assign(n, 0);
        QIODevice* device = m_file.Device();
        for (std::size_t i = 0; i < n; ++i) {
            const qint64 start = qint64(m_file.segmentOffsets[first + i]);
            const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), quint64(start));
            qint64 stop =
                after == m_starts.end() ? m_fileSize : qint64(std::min<quint64>(*after, quint64(m_fileSize)));
            // A tile that its bytes cannot fill is left to the device, whose
            // read refuses it in its turn.
            const Part part = PartOf(first + i);
            batch.bytes[i].clear();
            // A tile left out is read as zeros by the device's cursor.
            if (!part.fits || part.rows == 0 || m_file.SegmentLeftOut(first + i)) continue;
            batch.samples[i] = part.samples;
            // A tile's bytes hardly exceed four a sample (a 16-bit code and
            // 16 difference bits) plus its tables; a longer one is left to
            // the device.
            stop = std::min(stop, start + qint64(part.samples) * 4 + 65536);
            if (start >= m_fileSize || stop <= start || !device->seek(start)) continue;
            batch.bytes[i].resize(int(stop - start));
            const qint64 got = device->read(batch.bytes[i].data(), stop - start);
            batch.bytes[i].truncate(int(std::max<qint64>(got, 0)));
        }
    }

    // Decodes the tiles of a filled batch on all cores, each from its bytes.
    void Decode(Batch& batch) const
    {
        const bool oldVersion = m_file.dngVersion != 0 && m_file.dngVersion <= 0x0100FFFFu;
        const quint16 byteOrder = m_byteOrder;
        const qint64 tileSamples = qint64(m_rowSamples) * qint64(m_file.tileLength);
        // The bands deal out work in units of one store tile's rows; here each
        // unit is one raw tile.
        constexpr int unit = DataStorage::DataChannel::TileSide;
        RowBands bands(int(batch.done.size()) * unit);
        bands.run(nullptr, [&](int top, int bottom, const RowBands::RowsDone&) {
            for (int i = top / unit; i < (bottom + unit - 1) / unit; ++i) {
                QByteArray& bytes = batch.bytes[std::size_t(i)];
                if (bytes.isEmpty()) continue;
                std::vector<T>& samples = batch.decoded[std::size_t(i)];
                const unsigned count = batch.samples[std::size_t(i)];
                samples.resize(count);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                BaseReadWrite stream(&buffer, byteOrder);
                stream.SetCodec(boost::make_shared<Codecs::TileJpegCodec>(&stream, oldVersion, tileSamples));
                const qint32 got = stream.ReadDecoded(samples.data(), count);
                batch.done[std::size_t(i)] = got >= 0 && quint32(got) == count ? 1 : 0;
            }
        });
    }

    // The rows of a tile that the sensor covers, their samples, and whether
    // the tile's stored bytes or the sensor's own part of them can fill them.
    struct Part
    {
        unsigned rows = 0;
        unsigned samples = 0;
        bool fits = false;
    };

    Part PartOf(std::size_t index) const
    {
        Part part;
        const quint64 height = quint64(std::max(m_file.sensorHeight, 0));
        const quint64 width = quint64(std::max(m_file.sensorWidth, 0));
        const quint64 row = quint64(index / m_across) * m_file.tileLength;
        const quint64 column = quint64(index % m_across) * m_file.tileWidth;
        if (row >= height) return part;
        // The tile holds at most the samples the geometry check let through.
        const quint64 rows = std::min<quint64>(m_file.tileLength, height - row);
        const quint64 samples = rows * m_rowSamples;
        const quint64 columns = column < width ? std::min<quint64>(m_file.tileWidth, width - column) : 0;
        const quint64 own = rows * columns * quint64(std::max(m_file.samplesPerPixel, 1));
        // A lossy frame is held to the declared tile alone, and its decoder
        // may keep the whole of it (a progressive frame's coefficients)
        // however few rows are asked for: it is weighed whole.
        const quint64 weighed =
            m_file.compression == 34892 ? quint64(m_file.tileLength) * m_rowSamples : samples;
        part.rows = unsigned(rows);
        part.samples = unsigned(samples);
        part.fits = weighed <= own || double(weighed) <= m_file.MostSegmentSamples(index);
        return part;
    }

    DngFileStruct& m_file;
    // The samples of one tile row, and the tiles across the sensor.
    const quint64 m_rowSamples;
    const quint64 m_across;
    std::vector<T> m_own;
    long long m_rows = 0;
    bool m_parallel = false;
    qint64 m_fileSize = 0;
    quint16 m_byteOrder = 0;
    std::vector<quint64> m_starts;
    std::size_t m_batch = 1;
    std::size_t m_next = 0;
    Batch m_current;
    Batch m_aheadBatch;
    std::thread m_ahead;
    std::exception_ptr m_failure;
};

} // namespace

template <class F>
std::vector<int> DngFileStruct::BlackSiteExcess(const F& colour, int n, int& rows, int& columns)
{
    rows = columns = 1;
    if (blackSites.empty() || blackSiteRows == 0 || blackSiteColumns == 0) return {};
    const int R = int(blackSiteRows), C = int(blackSiteColumns), spp = std::max(samplesPerPixel, 1);
    if (std::size_t(R) * std::size_t(C) * std::size_t(spp) > blackSites.size()) return {};
    // Every colour functor repeats within 24 rows and 12 columns.
    rows = std::lcm(R, 24);
    columns = std::lcm(C, 12);
    auto site = [&](int y, int x, int s) {
        return int(blackSites[(std::size_t(y % R) * std::size_t(C) + std::size_t(x % C)) * std::size_t(spp) +
                              std::size_t(s)]);
    };
    std::vector<int> lowest(std::size_t(n), INT_MAX);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            for (int s = 0; s < spp; ++s) {
                const unsigned c = colour(unsigned(y), unsigned(x), static_cast<unsigned char>(s));
                if (c < unsigned(n)) lowest[c] = std::min(lowest[c], site(y, x, s));
            }
    if (blackLevels.size() < std::size_t(n)) blackLevels.resize(std::size_t(n), 0);
    for (int c = 0; c < n; ++c)
        blackLevels[std::size_t(c)] =
            lowest[std::size_t(c)] == INT_MAX ? 0 : static_cast<unsigned short>(lowest[std::size_t(c)]);
    std::vector<int> excess(std::size_t(rows) * std::size_t(columns) * std::size_t(spp), 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            for (int s = 0; s < spp; ++s) {
                const unsigned c = colour(unsigned(y), unsigned(x), static_cast<unsigned char>(s));
                if (c < unsigned(n))
                    excess[(std::size_t(y) * std::size_t(columns) + std::size_t(x)) * std::size_t(spp) +
                           std::size_t(s)] = site(y, x, s) - lowest[c];
            }
    return excess;
}

template <class T, int N, class F>
void DngFileStruct::ReadImage(PixelPlane& plane, DataStorage::ChannelSet channels, ProgressData* progress)
{
    const std::vector<unsigned char> table = CfaTable();
    const F colour{table.data()};
    const int width = activeWidth;
    const int height = activeHeight;
    {
        PixelPlane raw(channels, DataStorage::ChannelTypeUInt16, SizeT<int>(width, height));
        plane.swap(raw);
    }
    const DataStorage::PixelFormat format = colourFormat<N>(plane);
    rawRowsRead = height;
    rawDataEnded = false;
    const int spp = samplesPerPixel;
    const int swap = blackRepeatSingle ? 1 : 0;
    using Pixel = PIXEL<N, unsigned short>;
    int siteRows = 1, siteColumns = 1;
    const std::vector<int> excess = BlackSiteExcess(colour, N, siteRows, siteColumns);

    // Places the sensor pixel (y, x) whose samples start at v.
    auto place = [&](Pixel& p, const T* v, int y, int x) {
        for (int c = 0; c < N; ++c)
            p.v[c] = 0;
        const int offsets = int(blackLevelDeltaV[y]) + int(blackLevelDeltaH[x]);
        const int* site = excess.empty()
                              ? nullptr
                              : excess.data() + (std::size_t(y % siteRows) * std::size_t(siteColumns) +
                                                 std::size_t(x % siteColumns)) *
                                                    std::size_t(spp);
        for (int s = 0; s < spp; ++s) {
            const unsigned c = colour(unsigned(y), unsigned(x), static_cast<unsigned char>(s));
            if (c < unsigned(N)) addFloored(p.v[c], int(v[s]) - offsets - (site ? site[s] : 0));
        }
    };

    const bool tiled = tileWidth != 0 && tileLength != 0;
    if (!tiled) {
        ProgressHelper helper(progress, height);
        const unsigned count = unsigned(sensorWidth) * unsigned(spp);
        std::vector<T> line(count, T(0));
        // Rows are gathered into bands of one tile row: the store is tiled,
        // so each tile is entered once instead of once per row.
        std::vector<Pixel> band(std::size_t(width) * std::size_t(kBandRows));
        int bandTop = 0;
        auto flush = [&](int bottom) {
            if (bottom > bandTop)
                DataStorage::setData(plane, RectT<int>(0, bandTop, width, bottom), band.data(),
                                     unsigned(width * sizeof(Pixel)), format);
            bandTop = bottom;
        };
        for (int i = 0; i < cropTop; ++i)
            if (!ReadScanline(line.data(), count)) {
                noteShortStrips(*this, 0);
                return;
            }
        for (int y = 0; y < height; ++y) {
            if (!ReadScanline(line.data(), count)) {
                flush(y);
                noteShortStrips(*this, y);
                return;
            }
            Pixel* row = band.data() + std::size_t(y - bandTop) * std::size_t(width);
            const T* samples = line.data() + std::size_t(cropLeft) * std::size_t(spp);
            for (int x = 0; x < width; ++x) {
                int at = x ^ swap;
                // The last pixel of an odd row has no partner.
                if (at >= width) at = x;
                place(row[at], samples + std::size_t(x) * std::size_t(spp), y, x);
            }
            if (y + 1 - bandTop == kBandRows || y + 1 == height) flush(y + 1);
            helper.NextStep();
        }
        return;
    }

    const long long tw = tileWidth, th = tileLength;
    ProgressHelper helper(progress, progressSteps((sensorWidth / tw + 1) * (sensorHeight / th + 1)));
    TileFeed<T> feed(*this);
    // What one tile places: at most the active area's part of it.
    std::vector<Pixel> block(std::size_t(std::min<long long>(tw, width) * std::min<long long>(th, height)));
    for (long long tileY = 0; tileY < sensorHeight; tileY += th) {
        if (tileY + th <= cropTop) {
            for (long long tileX = 0; tileX < sensorWidth; tileX += tw) {
                if (!feed.Next()) throw readError();
                helper.NextStep();
            }
            continue;
        }
        const long long outY0 = std::max(tileY - cropTop, 0LL);
        const long long skipRows = std::max(cropTop - tileY, 0LL);
        const long long outY1 = std::min<long long>(outY0 + th - skipRows, height);
        for (long long tileX = 0; tileX < sensorWidth; tileX += tw) {
            const T* tile = feed.Next();
            if (!tile) throw readError();
            if (tileX + tw > cropLeft && outY1 > outY0) {
                const long long outX0 = std::max(tileX - cropLeft, 0LL);
                const long long skipCols = std::max(cropLeft - tileX, 0LL);
                const long long outX1 = std::min<long long>(outX0 + tw - skipCols, width);
                const long long bw = outX1 - outX0;
                const long long pixels = bw * (outY1 - outY0);
                if (bw > 0) {
                    for (long long r = 0; r < outY1 - outY0; ++r)
                        for (long long c = 0; c < bw; ++c) {
                            long long at = (r * bw + c) ^ swap;
                            if (at >= pixels) at = r * bw + c;
                            const T* v = tile + ((skipRows + r) * tw + skipCols + c) * spp;
                            place(block[std::size_t(at)], v, int(outY0 + r), int(outX0 + c));
                        }
                    DataStorage::setData(plane, RectT<int>(int(outX0), int(outY0), int(outX1), int(outY1)),
                                         block.data(), unsigned(bw * sizeof(Pixel)), format);
                }
            }
            helper.NextStep();
        }
    }
}

template <class T, int N, class F, int K>
void DngFileStruct::ReadReducedImage(PixelPlane& plane, DataStorage::ChannelSet channels,
                                     ProgressData* progress)
{
    const std::vector<unsigned char> table = CfaTable();
    const F colour{table.data()};
    long long w = activeWidth, h = activeHeight, W = sensorWidth, tw = tileWidth, th = tileLength;
    long long left = cropLeft;
    const long long top = cropTop;
    int spp = samplesPerPixel;
    if (exrLayout) {
        // The widened layout's columns are photosites' sample pairs again.
        w /= 2;
        W /= 2;
        tw /= 2;
        left /= 2;
        spp = 2;
    }
    const long long outW = tw != 0 ? (w % tw) / K + (w / tw) * (tw / K) : w / K;
    const long long outH = (th % 2 == 1) ? (h % th) / 2 + (h / th) * (th / 2) : h / 2;
    {
        PixelPlane reduced(channels, DataStorage::ChannelTypeUInt16, SizeT<int>(int(outW), int(outH)));
        plane.swap(reduced);
    }
    const DataStorage::PixelFormat format = colourFormat<N>(plane);
    rawRowsRead = outH;
    rawDataEnded = false;
    using Pixel = PIXEL<N, unsigned short>;
    int siteRows = 1, siteColumns = 1;
    const std::vector<int> excess = BlackSiteExcess(colour, N, siteRows, siteColumns);
    // The site's excess over its colour's black level.
    auto ex = [&](long long y, long long x, int s) {
        if (excess.empty()) return 0;
        const long long r = ((y % siteRows) + siteRows) % siteRows,
                        c = ((x % siteColumns) + siteColumns) % siteColumns;
        return excess[std::size_t((r * siteColumns + c) * spp + s)];
    };
    auto dV = [&](long long y) { return int(blackLevelDeltaV[y]); };
    auto dH = [&](long long x) { return int(blackLevelDeltaH[x]); };
    auto position = [&](long long y, long long x, int s) {
        return colour(unsigned(y), unsigned(x), static_cast<unsigned char>(s));
    };

    // Cells K columns apart have the same colours where the layout repeats
    // every K columns (two for the 8 x 2 form, four for the staggered one);
    // without column offsets such rows take a loop without per-sample tests.
    constexpr bool repeatsEveryCell = (std::is_same<F, SensorColor>::value && K % 2 == 0) ||
                                      (std::is_same<F, SensorColor2>::value && K % 4 == 0);
    const bool uniformColumns = repeatsEveryCell && blackLevelDeltaH.empty() && excess.empty();

    const bool tiled = tw != 0 && th != 0;
    if (!tiled) {
        ProgressHelper helper(progress, progressSteps(outH));
        const unsigned count = unsigned(W * spp);
        std::vector<T> line(count, T(0));
        // Rows are gathered into bands of one store tile row, as the full
        // read does, so each tile is entered once a band, not once a row.
        std::vector<Pixel> band(std::size_t(std::max(outW, 1LL)) * std::size_t(kBandRows));
        long long bandTop = 0;
        auto flush = [&](long long bottom) {
            if (bottom > bandTop && outW > 0)
                DataStorage::setData(plane, RectT<int>(0, int(bandTop), int(outW), int(bottom)), band.data(),
                                     unsigned(outW * sizeof(Pixel)), format);
            bandTop = bottom;
        };
        // Sample s of active column x in the row just read; columns past the
        // row read as 0.
        auto v = [&](long long x, int s) -> int {
            const long long column = left + x;
            return column < W ? int(line[std::size_t(column * spp + s)]) : 0;
        };
        // A cell's samples of one colour are averaged, not summed: a Bayer
        // cell has two greens and one red and blue, so sums would give green
        // twice the scale of the others and tint every thumbnail, and linear
        // data four times its own, past the white level. Averages keep every
        // channel at the sensor's scale and use every sample, as the tiles'
        // cells below do.
        std::vector<uint32_t> sums(std::size_t(std::max(outW, 1LL)) * N);
        std::vector<uint32_t> counts(sums.size());
        auto addSample = [&](long long c, unsigned at, int difference) {
            const std::size_t i = std::size_t(c) * N + at;
            sums[i] += uint32_t(std::max(difference, 0));
            ++counts[i];
        };
        // One sample a pixel in such a layout: the cells of a row add their
        // two samples alike, as far as the row holds both of a cell's columns.
        const bool uniformRows = uniformColumns && spp == 1;
        const long long inside = W - left >= 2 ? std::min(outW, (W - left - 2) / K + 1) : 0;
        // Adds sensor row y, just read, into those cells of an output row;
        // gives the count of cells done.
        auto addUniformRow = [&](long long y) {
            const unsigned a0 = position(y, 0, 0), a1 = position(y, 1, 0);
            const int rb = dV(y);
            const T* from = line.data() + left;
            for (long long c = 0; c < inside; ++c) {
                const T* cell = from + K * c;
                if (a0 < unsigned(N)) addSample(c, a0, int(cell[0]) - rb);
                if (a1 < unsigned(N)) addSample(c, a1, int(cell[1]) - rb);
            }
            return inside;
        };
        // Adds sensor row y, just read, into the cells from c on.
        auto addRow = [&](long long y, long long c) {
            for (; c < outW; ++c) {
                const long long x = K * c;
                for (int s = 0; s < spp; ++s)
                    for (int k = 0; k < 2; ++k) {
                        const unsigned at = position(y, x + k, s);
                        if (at < unsigned(N))
                            addSample(c, at, v(x + k, s) - dV(y) - dH(x + k) - ex(y, x + k, s));
                    }
            }
        };
        auto averageInto = [&](Pixel* row) {
            for (long long c = 0; c < outW; ++c)
                for (int n = 0; n < N; ++n) {
                    const std::size_t i = std::size_t(c) * N + std::size_t(n);
                    row[c].v[n] = meanOf(sums[i], counts[i]);
                }
        };
        for (long long i = 0; i < top; ++i)
            if (!ReadScanline(line.data(), count)) {
                noteShortStrips(*this, 0);
                return;
            }
        for (long long r = 0; r < outH; ++r) {
            const long long y = 2 * r;
            if (!ReadScanline(line.data(), count)) {
                flush(r);
                noteShortStrips(*this, y);
                return;
            }
            Pixel* row = band.data() + std::size_t(r - bandTop) * std::size_t(outW);
            if (cfaLayout == 2) {
                for (long long c = 0; c < outW; ++c) {
                    const long long x = K * c;
                    Pixel& p = row[c];
                    for (int n = 0; n < N; ++n)
                        p.v[n] = 0;
                    for (int s = 0; s < spp; ++s)
                        for (int k = 0; k < 4; ++k) {
                            const unsigned at = position(y, x + k, s);
                            if (at < unsigned(N))
                                storeFloored(p.v[at], v(x + k, s) - dV(y) - dH(x + k) - ex(y, x + k, s));
                        }
                }
                if (!ReadScanline(line.data(), count)) {
                    // This row needed only the line just read.
                    flush(r + 1);
                    noteShortStrips(*this, y + 1);
                    return;
                }
            } else {
                std::fill(sums.begin(), sums.end(), 0u);
                std::fill(counts.begin(), counts.end(), 0u);
                addRow(y, uniformRows ? addUniformRow(y) : 0);
                if (!ReadScanline(line.data(), count)) {
                    flush(r);
                    noteShortStrips(*this, y + 1);
                    return;
                }
                addRow(y + 1, uniformRows ? addUniformRow(y + 1) : 0);
                averageInto(row);
            }
            if (r + 1 - bandTop == kBandRows || r + 1 == outH) flush(r + 1);
            helper.NextStep();
        }
        return;
    }

    ProgressHelper helper(progress, progressSteps((W / tw + 1) * (sensorHeight / th + 1)));
    TileFeed<T> feed(*this);
    // What one tile places: at most the reduced plane's part of it.
    std::vector<Pixel> block(std::size_t(std::max(std::min(tw / K, outW) * std::min(th / 2, outH), 1LL)));
    // A tile's cells are averaged as a strip's are, every sample of every
    // pixel included, so the two layouts give one thumbnail.
    const bool uniformCells = uniformColumns && spp == 1;
    long long oy = (th - top) / 2 - th / 2;
    for (long long tileY = 0; tileY < sensorHeight; tileY += th, oy += th / 2) {
        const long long skipRows = oy < 0 ? top - tileY : 0;
        const long long ay = tileY - top + skipRows;
        if (top >= tileY + th) {
            for (long long tileX = 0; tileX < W; tileX += tw) {
                if (!feed.Next()) throw readError();
                helper.NextStep();
            }
            continue;
        }
        long long ox = -(left / K);
        for (long long tileX = 0; tileX < W; tileX += tw, ox += tw / K) {
            const long long skipCols = ox < 0 ? left - tileX : 0;
            const long long ax = tileX - left + skipCols;
            const T* tile = feed.Next();
            if (!tile) throw readError();
            const long long held = feed.Rows();
            if (tileX + tw > left) {
                const long long top0 = std::max(oy, 0LL), bottom = std::min(oy + th / 2, outH);
                const long long left0 = std::max(ox, 0LL), right = std::min(ox + tw / K, outW);
                const long long bw = right - left0;
                if (bw > 0 && bottom > top0) {
                    // Sample s of tile row tr and tile column tc, when the
                    // tile holds them: a pair reaching past it, or past the
                    // rows decoded of it, is not read.
                    auto add = [&](CellSums<N>& cell, unsigned at, long long tr, long long tc, int s,
                                   int offsets) {
                        if (tr < 0 || tc < 0 || tr >= held || tc >= tw) return;
                        cell.add(at, int(tile[std::size_t((tr * tw + tc) * spp + s)]) - offsets);
                    };
                    for (long long i = 0; i < bottom - top0; ++i) {
                        const long long y = ay + 2 * i;
                        const long long row0 = skipRows + 2 * i;
                        const int rb = dV(y);
                        const int rb1 = dV(2 * (top0 + i) + 1);
                        long long j = 0;
                        if (uniformCells && row0 >= 0 && row0 + 1 < held) {
                            // Every cell of the row places its four samples
                            // alike and lies inside the tile up to the last
                            // cells, which the general loop below finishes.
                            const long long inside = std::min(bw, (tw - 1 - skipCols + K - 1) / K);
                            const unsigned a00 = position(y, ax, 0), a01 = position(y, ax + 1, 0);
                            const unsigned a10 = position(y + 1, ax, 0), a11 = position(y + 1, ax + 1, 0);
                            const T* line0 = tile + (row0 * tw + skipCols) * spp;
                            const T* line1 = line0 + tw * spp;
                            Pixel* out = block.data() + i * bw;
                            for (; j < inside; ++j) {
                                const T* c0 = line0 + K * j * spp;
                                const T* c1 = line1 + K * j * spp;
                                CellSums<N> cell;
                                cell.add(a00, int(c0[0]) - rb);
                                cell.add(a01, int(c0[spp]) - rb);
                                cell.add(a10, int(c1[0]) - rb1);
                                cell.add(a11, int(c1[spp]) - rb1);
                                cell.into(out[j]);
                            }
                        }
                        for (; j < bw; ++j) {
                            const long long x = ax + K * j;
                            const long long col0 = skipCols + K * j;
                            CellSums<N> cell;
                            for (int s = 0; s < spp; ++s) {
                                add(cell, position(y, x, s), row0, col0, s, dH(x) + rb + ex(y, x, s));
                                add(cell, position(y, x + 1, s), row0, col0 + 1, s,
                                    dH(x + 1) + rb + ex(y, x + 1, s));
                                add(cell, position(y + 1, x, s), row0 + 1, col0, s,
                                    dH(x) + rb1 + ex(y + 1, x, s));
                                add(cell, position(y + 1, x + 1, s), row0 + 1, col0 + 1, s,
                                    dH(x + 1) + rb1 + ex(y + 1, x + 1, s));
                            }
                            cell.into(block[std::size_t(i * bw + j)]);
                        }
                    }
                    DataStorage::setData(plane, RectT<int>(int(left0), int(top0), int(right), int(bottom)),
                                         block.data(), unsigned(bw * sizeof(Pixel)), format);
                }
            }
            helper.NextStep();
        }
    }
}

template void DngFileStruct::ReadImage<unsigned short, 4, SensorColor4>(PixelPlane&, DataStorage::ChannelSet,
                                                                        ProgressData*);
template void DngFileStruct::ReadImage<unsigned char, 4, SensorColor4>(PixelPlane&, DataStorage::ChannelSet,
                                                                       ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 3, SensorColor3>(PixelPlane&, DataStorage::ChannelSet,
                                                                        ProgressData*);
template void DngFileStruct::ReadImage<unsigned char, 3, SensorColor3>(PixelPlane&, DataStorage::ChannelSet,
                                                                       ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 4, SensorColor>(PixelPlane&, DataStorage::ChannelSet,
                                                                       ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 3, SensorColor6x6>(PixelPlane&,
                                                                          DataStorage::ChannelSet,
                                                                          ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 3, SensorColorEXR>(PixelPlane&,
                                                                          DataStorage::ChannelSet,
                                                                          ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 3, SensorColor2>(PixelPlane&, DataStorage::ChannelSet,
                                                                        ProgressData*);
template void DngFileStruct::ReadImage<unsigned short, 3, SensorColor>(PixelPlane&, DataStorage::ChannelSet,
                                                                       ProgressData*);

template void DngFileStruct::ReadReducedImage<unsigned short, 4, SensorColor4, 2>(PixelPlane&,
                                                                                  DataStorage::ChannelSet,
                                                                                  ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned char, 4, SensorColor4, 2>(PixelPlane&,
                                                                                 DataStorage::ChannelSet,
                                                                                 ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned short, 3, SensorColor3, 2>(PixelPlane&,
                                                                                  DataStorage::ChannelSet,
                                                                                  ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned char, 3, SensorColor3, 2>(PixelPlane&,
                                                                                 DataStorage::ChannelSet,
                                                                                 ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned short, 3, SensorColor2, 4>(PixelPlane&,
                                                                                  DataStorage::ChannelSet,
                                                                                  ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned short, 4, SensorColor, 2>(PixelPlane&,
                                                                                 DataStorage::ChannelSet,
                                                                                 ProgressData*);
template void DngFileStruct::ReadReducedImage<unsigned short, 3, SensorColor, 2>(PixelPlane&,
                                                                                 DataStorage::ChannelSet,
                                                                                 ProgressData*);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
