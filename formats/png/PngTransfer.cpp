// Moving pixels between PNG rows and pixel planes: unpacking, palette and
// transparency into an alpha channel, reduced reading for previews and
// thumbnails, and the rows of a plane packed for writing, plain or Adam7.
#include "formats/png/PngFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/TileRowWriter.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/png/PngCrc.h"
#include "formats/png/PngProxy.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/PngZipCodec.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

struct Adam7Pass
{
    unsigned firstRow, rowStep, firstColumn, columnStep;
};
const Adam7Pass kPasses[7] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                              {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};

unsigned PassLimit(unsigned factor)
{
    switch (factor) {
    case 8:
        return 1;
    case 4:
        return 3;
    case 2:
        return 5;
    default:
        return 7;
    }
}

// The most pixels a row is assembled in at a time, and the most bytes of the
// band of rows that plain rows gather in: a row of two gigapixels costs its
// packed bytes, not a plane's row of them.
constexpr int kPiecePixels = 1 << 16;
constexpr size_t kMostBandBytes = size_t(64) << 20;

// Rows of at most kShortLineBytes are read kBatchBytes of them a call: a
// picture of one column then pays the calls of a row once for many rows.
constexpr size_t kShortLineBytes = 1024;
constexpr size_t kBatchBytes = 16384;

// The most bytes one packed row may have: the codec reads a row in one call
// of int bytes. A valid file with a longer row is too large to open.
constexpr quint64 kMostRowBytes = quint64(std::numeric_limits<qint32>::max()) - 8;

// Samples of the line buffer for a row of `pixels` pixels, with the spare one.
template <typename S> size_t LineSamples(unsigned bitDepth, unsigned samplesPerPixel, quint64 pixels)
{
    const quint64 bits = quint64(bitDepth) * samplesPerPixel * pixels;
    const quint64 samples = (bits + 8 * sizeof(S) - 1) / (8 * sizeof(S));
    if (samples * sizeof(S) > kMostRowBytes)
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    return size_t(samples);
}

// What ReadScanLine takes: bytes of 8-bit rows, samples of 16-bit rows.
template <typename S> unsigned RowCount(unsigned bitDepth, unsigned samplesPerPixel, quint64 pixels)
{
    return unsigned(LineSamples<S>(bitDepth, samplesPerPixel, pixels));
}

// Builds one output pixel from the file's samples by the three paths: the
// palette, the colour key, or a plain copy.
template <typename Converter> class PixelAssembler
{
public:
    using S = typename Converter::SampleType;

    PixelAssembler(const PngFileStruct& file, int channels, bool alpha)
        : m_file(file), m_channels(channels), m_alpha(alpha), m_palette(file.colorType & 1),
          m_key(alpha && (file.colorType == 0 || file.colorType == 2))
    {
    }

    // Whether a pixel is its samples as they stand, with no palette or key.
    bool copies() const { return !m_palette && !m_key; }

    void operator()(const S* line, size_t i, S* out) const
    {
        if (m_palette)
            paletteOne(line, i, out);
        else if (m_key)
            keyOne(line, i, out);
        else
            for (int c = 0; c < m_channels; ++c)
                out[c] = Converter::Value(line, i + c);
    }

    // n pixels whose first samples are at first, first + step, ... of the
    // line, to out, out + outStep, ...: the path is chosen once for the run,
    // not once a pixel, which a row of millions of pixels would pay.
    void run(const S* line, size_t first, size_t step, S* out, int n, size_t outStep) const
    {
        if (m_palette) {
            for (int k = 0; k < n; ++k, first += step, out += outStep)
                paletteOne(line, first, out);
        } else if (m_key) {
            for (int k = 0; k < n; ++k, first += step, out += outStep)
                keyOne(line, first, out);
        } else {
            switch (m_channels) {
            case 1:
                return copyRun<1>(line, first, step, out, n, outStep);
            case 2:
                return copyRun<2>(line, first, step, out, n, outStep);
            case 3:
                return copyRun<3>(line, first, step, out, n, outStep);
            default:
                return copyRun<4>(line, first, step, out, n, outStep);
            }
        }
    }
    void run(const S* line, size_t first, size_t step, S* out, int n) const
    {
        run(line, first, step, out, n, size_t(m_channels));
    }

private:
    template <int Channels>
    static void copyRun(const S* line, size_t first, size_t step, S* out, int n, size_t outStep)
    {
        if constexpr (Converter::bits < 8 && Channels == 1) {
            constexpr unsigned PerByte = 8 / Converter::bits;
            if (step == 1 && outStep == 1 && first % PerByte == 0) {
                // Packed samples of consecutive pixels: a byte at a time, its
                // samples taken by constant shifts.
                const S* byte = line + first / PerByte;
                int k = 0;
                for (; k + int(PerByte) <= n; k += int(PerByte), ++byte)
                    for (unsigned j = 0; j < PerByte; ++j)
                        out[k + int(j)] = Converter::Value(byte, j);
                for (unsigned j = 0; k < n; ++k, ++j)
                    out[k] = Converter::Value(byte, j);
                return;
            }
        }
        for (int k = 0; k < n; ++k, first += step, out += outStep)
            for (int c = 0; c < Channels; ++c)
                out[c] = Converter::Value(line, first + c);
    }

    void paletteOne(const S* line, size_t i, S* out) const
    {
        const S max = Converter::maxValue;
        const unsigned index = Converter::Code(line, i);
        // An index past the palette reads black rather than outside it.
        RGBstruct<quint8> entry{0, 0, 0};
        if (index < m_file.palette.size()) entry = m_file.palette[index];
        const int colours = m_alpha ? m_channels - 1 : m_channels;
        if (colours >= 3) {
            out[0] = S(entry.red);
            out[1] = S(entry.green);
            out[2] = S(entry.blue);
        } else {
            out[0] = S(entry.red);
        }
        if (m_alpha) out[colours] = index < m_file.paletteAlpha.size() ? S(m_file.paletteAlpha[index]) : max;
    }

    void keyOne(const S* line, size_t i, S* out) const
    {
        const S max = Converter::maxValue;
        const int colours = m_channels - 1;
        bool match;
        if (colours == 1) {
            match = Converter::Code(line, i) == m_file.transparentGray;
        } else {
            match = Converter::Code(line, i) == m_file.transparentRed &&
                    Converter::Code(line, i + 1) == m_file.transparentGreen &&
                    Converter::Code(line, i + 2) == m_file.transparentBlue;
        }
        for (int c = 0; c < colours; ++c)
            out[c] = Converter::Value(line, i + c);
        // The key colour is transparent whatever bKGD says: the background
        // is only a suggestion for viewers that cannot show transparency.
        out[colours] = match ? S(0) : max;
    }

    const PngFileStruct& m_file;
    int m_channels;
    bool m_alpha;
    bool m_palette;
    bool m_key;
};

// The pixels of one Adam7 pass row, `count` of them, to every `step`th pixel
// of the row buffer from `out` on.
template <int Channels, typename S> void SpreadPixels(const S* from, S* out, size_t count, size_t step)
{
    for (size_t j = 0; j < count; ++j, from += Channels, out += step * Channels)
        for (int c = 0; c < Channels; ++c)
            out[c] = from[c];
}

template <typename S> void SpreadPixels(int channels, const S* from, S* out, size_t count, size_t step)
{
    switch (channels) {
    case 1:
        return SpreadPixels<1>(from, out, count, step);
    case 2:
        return SpreadPixels<2>(from, out, count, step);
    case 3:
        return SpreadPixels<3>(from, out, count, step);
    default:
        return SpreadPixels<4>(from, out, count, step);
    }
}

// `rows` rows of W pixels of samples taken as they stand, `fromStride`
// samples apart in the file's rows, into the plane's rows `toStride` apart.
template <typename Converter, int Channels>
void CopySamples(const typename Converter::SampleType* from, size_t fromStride,
                 typename Converter::SampleType* to, size_t toStride, int rows, int W)
{
    if (W == 1) {
        // A column's rows: one pixel a row, whose samples are at the start
        // of its line, with no loop over the row's pixels.
        for (int r = 0; r < rows; ++r, from += fromStride, to += toStride)
            for (int c = 0; c < Channels; ++c)
                to[c] = Converter::Value(from, size_t(c));
        return;
    }
    for (int r = 0; r < rows; ++r, from += fromStride, to += toStride)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < Channels; ++c)
                to[size_t(x) * Channels + c] = Converter::Value(from, size_t(x) * Channels + c);
}

template <typename Converter>
void CopySamples(int channels, const typename Converter::SampleType* from, size_t fromStride,
                 typename Converter::SampleType* to, size_t toStride, int rows, int W)
{
    switch (channels) {
    case 1:
        return CopySamples<Converter, 1>(from, fromStride, to, toStride, rows, W);
    case 2:
        return CopySamples<Converter, 2>(from, fromStride, to, toStride, rows, W);
    case 3:
        return CopySamples<Converter, 3>(from, fromStride, to, toStride, rows, W);
    default:
        return CopySamples<Converter, 4>(from, fromStride, to, toStride, rows, W);
    }
}

// Whether n bytes at a and b are the same: rows of a few bytes (a picture
// of one column) compared in place rather than by a call a row.
inline bool SameBytes(const void* a, const void* b, size_t n)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    if (n == 1) return x[0] == y[0];
    if (n > 16) return std::memcmp(a, b, n) == 0;
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

// Rows written down a plane through one writer per band: the writer of the
// band holding row y, opened when y leaves the band before. A band whose
// tiles all hold one pixel opens no writer until a row differs from it: the
// interlace passes of a flat stretch then look at the tables a few times a
// band instead of opening, copying and merging back every tile once a pass.
class BandWriter
{
public:
    BandWriter(PixelPlane& plane, const PixelFormat& format, size_t rowBytes)
        : m_plane(plane), m_format(format), m_rowBytes(rowBytes),
          m_bandRows(tileBandRows(plane, rowBytes, kMostBandBytes))
    {
    }

    // Rows come in increasing order. Row y as the plane holds it, with the
    // rows written before in this band, into the plane's width of pixels.
    void getRow(int y, void* pixels)
    {
        const int r = enter(y);
        if (!m_writer && m_flat)
            std::memcpy(pixels, m_flatRow.data(), m_rowBytes);
        else
            open().getRow(r, pixels);
    }
    // Row y from the plane's width of pixels. A row of the flat band's
    // pixel inside the band entered is passed over inline: a picture of one
    // column has millions of them.
    void setRow(int y, const void* pixels)
    {
        if (m_entered && y >= m_top && y - m_top < m_bandRows && !m_writer && m_flat &&
            SameBytes(pixels, m_flatRow.data(), m_rowBytes))
            return;
        setRowInBand(y, pixels);
    }
    // Closes the band's writer, which hands its tiles back.
    void close() { m_writer.reset(); }

private:
    // Enters the band of row y, closing the one before; y's row in it.
    int enter(int y)
    {
        if (m_entered && y >= m_top && y - m_top < m_bandRows) return y - m_top;
        enterBand(y);
        return y - m_top;
    }
    [[gnu::noinline]] void setRowInBand(int y, const void* pixels)
    {
        const int r = enter(y);
        if (!m_writer && m_flat && SameBytes(pixels, m_flatRow.data(), m_rowBytes)) return;
        open().setRow(r, pixels);
    }
    // Out of line: taken once a band, beside the check taken once a row.
    [[gnu::noinline]] void enterBand(int y)
    {
        m_writer.reset();
        m_entered = true;
        m_top = y - y % m_bandRows;
        std::vector<unsigned char> pixel(size_t(std::max(1, m_format.pixelSize)));
        m_flat = holdsOneValue(m_plane, RectT<int>(0, m_top, m_plane.width(), m_top + m_bandRows), m_format,
                               pixel.data());
        if (m_flat) {
            // The pixel, then what is filled so far doubled: a row of
            // millions of pixels costs no call a pixel.
            m_flatRow.resize(m_rowBytes);
            const size_t whole = m_rowBytes / pixel.size() * pixel.size();
            unsigned char* const row = m_flatRow.data();
            if (whole > 0) std::memcpy(row, pixel.data(), pixel.size());
            for (size_t filled = pixel.size(); filled < whole;) {
                const size_t n = std::min(filled, whole - filled);
                std::memcpy(row + filled, row, n);
                filled += n;
            }
        }
    }
    TileRowWriter& open()
    {
        if (!m_writer) m_writer.reset(new TileRowWriter(m_plane, m_top, m_bandRows, m_format));
        return *m_writer;
    }

    PixelPlane& m_plane;
    PixelFormat m_format;
    size_t m_rowBytes;
    int m_bandRows;
    int m_top = 0;
    bool m_entered = false;
    bool m_flat = false;
    std::vector<unsigned char> m_flatRow;
    std::unique_ptr<TileRowWriter> m_writer;
};

// Where rows are read: short ones `batch` at a time, one after another
// after the row before them, longer ones one at a time in the line itself.
template <typename S> struct ShortLines
{
    explicit ShortLines(std::vector<S>& line)
    {
        const size_t samples = line.size();
        if (samples * sizeof(S) <= kShortLineBytes) {
            batch = unsigned(std::max<size_t>(1, kBatchBytes / (samples * sizeof(S))));
            stride = samples;
            buffer.assign(samples * (size_t(batch) + 1), S(0));
            std::copy(line.begin(), line.end(), buffer.begin());
            rows = buffer.data();
        } else {
            rows = line.data();
        }
    }
    // Row k of those the last call read.
    const S* line(unsigned k) const { return rows + (size_t(k) + 1) * stride; }
    // The last of `got` rows becomes the row before the next call's first.
    void keepLast(unsigned got)
    {
        if (stride && got) std::copy(line(got - 1), line(got - 1) + stride, rows);
    }

    unsigned batch = 1;
    size_t stride = 0;
    S* rows = nullptr;
    std::vector<S> buffer;
};

// The rows of one pass, `rows` of `count` (what ReadScanLine takes), read
// through ShortLines: next() is the next row's line, or null once the data
// end, which sets `ended`.
template <typename S> class PassRows
{
public:
    PassRows(PngFileStruct& file, std::vector<S>& line, unsigned count, quint64 rows, bool& ended)
        : m_file(file), m_lines(line), m_count(count), m_left(rows), m_ended(ended)
    {
    }

    const S* next()
    {
        if (m_k == m_got) {
            m_lines.keepLast(m_got);
            m_got = m_k = 0;
            if (m_ended || m_left == 0) return nullptr;
            const unsigned want = unsigned(std::min<quint64>(m_lines.batch, m_left));
            m_got = m_file.ReadScanLines(m_lines.rows, m_lines.stride, m_count, want);
            m_left -= m_got;
            if (m_got < want) m_ended = true;
            if (m_got == 0) return nullptr;
        }
        return m_lines.line(m_k++);
    }

private:
    PngFileStruct& m_file;
    ShortLines<S> m_lines;
    unsigned m_count;
    quint64 m_left;
    bool& m_ended;
    unsigned m_got = 0, m_k = 0;
};

void FillAlpha(PixelPlane& plane, int type)
{
    DataChannel* alpha = plane.channelWriteOnly(ChannelAlpha);
    if (!alpha) return;
    if (type == ChannelTypeUInt16) {
        const quint16 max = 65535;
        alpha->fillRect(plane.bounds(), &max);
    } else {
        const quint8 max = 255;
        alpha->fillRect(plane.bounds(), &max);
    }
}

} // namespace

template <typename Converter>
void PngFileStruct::Processing(PixelPlane& plane, unsigned int factor, bool alpha, ProgressData* progress)
{
    using S = typename Converter::SampleType;
    const unsigned s = std::max(1u, factor);
    const PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const int channels = format.count;
    const int W = plane.width();
    const int H = plane.height();
    const PixelAssembler<Converter> assemble(*this, channels, alpha);

    std::vector<S> line(LineSamples<S>(bitDepth, samplesPerPixel, width) + 1, 0);
    const int piece = std::min(W, kPiecePixels);
    std::vector<S> out(size_t(piece) * channels + 1, 0);
    ProgressHelper helper(progress, H);
    // Rows past the end of the image data stay as the fresh plane has them
    // (zero); the caller reports the damage.
    bool& ended = imageDataEnded;
    ended = false;
    auto readRow = [&](unsigned count) {
        if (!ended && !ReadScanLine(line.data(), count)) ended = true;
        return !ended;
    };

    // Rows whose samples are the plane's pixels as they stand go into the
    // tiles a band at a time: no per-pixel assembly, and the tiles are
    // opened once per band instead of once per row. The other rows are
    // assembled into the band. Rows too wide for a band of them take the
    // piecewise walk below.
    const int side = DataChannel::TileSide;
    // Bands of rows wider than a piece are kept for the plain rows: rows
    // that need assembly anyway go piecewise, whose tiles close (and merge
    // where they hold one value) as each piece is done.
    const bool fits = size_t(W) * channels * sizeof(S) * size_t(std::min(side, H)) <= kMostBandBytes;
    const bool plain = fits && s == 1 && bitDepth >= 8 && !(colorType & 1) &&
                       !(alpha && (colorType == 0 || colorType == 2)) && channels == int(samplesPerPixel);
    const bool banded = plain || (fits && W <= kPiecePixels);
    // Assembles output columns [x0, x0 + n) of the row from the line into
    // to, the output column x from the file's column x * step.
    auto assembleRow = [&](const S* from, S* to, int x0, int n, unsigned step) {
        const size_t sampleStep = size_t(step) * samplesPerPixel;
        assemble.run(from, size_t(x0) * sampleStep, sampleStep, to, n);
    };
    if (interlaceMethod == 0 && banded) {
        const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, width);
        const size_t rowSamples = size_t(W) * channels;
        TileRowBands band(plane, format, kMostBandBytes);
        ShortLines<S> lines(line);
        // File rows 0 to (H - 1) * s, of which every s-th is a row of the
        // plane. The filters read the row before from its line, so each row
        // is decoded there and then copied into the band.
        const quint64 fileRows = quint64(H - 1) * s + 1;
        unsigned untilKept = 1; // file rows to the next plane row, this one included
        for (quint64 fy = 0; fy < fileRows && !ended;) {
            const unsigned want = unsigned(std::min<quint64>(lines.batch, fileRows - fy));
            const unsigned got = ReadScanLines(lines.rows, lines.stride, count, want);
            if (got < want) ended = true;
            int kept = 0;
            if (s == 1) {
                // Every row is kept: the batch's rows go into the band's row
                // buffers a run at a time, as in the walk with a preview.
                for (unsigned k = 0; k < got;) {
                    int run = 0;
                    const int y = int(fy);
                    S* const first = static_cast<S*>(band.rows(y, int(got - k), run));
                    if (plain && W > 1) {
                        for (int r = 0; r < run; ++r)
                            std::memcpy(first + size_t(r) * rowSamples, lines.line(k + unsigned(r)),
                                        rowSamples * sizeof(S));
                    } else if (assemble.copies() && channels == int(samplesPerPixel)) {
                        CopySamples<Converter>(channels, lines.line(k), lines.stride, first, rowSamples, run,
                                               W);
                    } else {
                        for (int r = 0; r < run; ++r)
                            assemble.run(lines.line(k + unsigned(r)), 0, samplesPerPixel,
                                         first + size_t(r) * rowSamples, W);
                    }
                    k += unsigned(run);
                    fy += unsigned(run);
                    kept += run;
                }
                helper.NextSteps(kept);
                lines.keepLast(got);
                continue;
            }
            for (unsigned k = 0; k < got; ++k, ++fy) {
                if (--untilKept != 0) continue;
                untilKept = s;
                const S* from = lines.line(k);
                const int y = int(fy / s);
                if (plain)
                    std::memcpy(band.row(y), from, rowSamples * sizeof(S));
                else
                    assembleRow(from, static_cast<S*>(band.row(y)), 0, W, s);
                ++kept;
            }
            // A batch's rows counted at once: no call a row of one column.
            helper.NextSteps(kept);
            lines.keepLast(got);
        }
        band.flush();
    } else if (interlaceMethod == 0) {
        const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, width);
        for (int y = 0; y < H; ++y) {
            if (!readRow(count)) break;
            for (int x0 = 0, n = 0; x0 < W; x0 += n) {
                n = std::min(piece, W - x0);
                assembleRow(line.data(), out.data(), x0, n, s);
                setData(plane, RectT<int>(x0, y, x0 + n, y + 1), out.data(),
                        unsigned(size_t(n) * channels * sizeof(S)), format);
            }
            if (s > 1 && y < H - 1) {
                for (unsigned k = 1; k < s; ++k)
                    readRow(count);
            }
            helper.NextStep();
        }
    } else {
        std::vector<S> whole;
        const unsigned limit = PassLimit(s);
        for (unsigned pass = 0; pass < limit; ++pass) {
            const Adam7Pass& p = kPasses[pass];
            const quint64 rows = (p.rowStep + quint64(height) - p.firstRow - 1) / p.rowStep;
            const quint64 columns = (p.columnStep + quint64(width) - p.firstColumn - 1) / p.columnStep;
            if (rows == 0 || columns == 0) continue;
            std::fill(line.begin(), line.end(), S(0));
            const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, columns);
            // Pass column j lands on output column first + j * step.
            const quint64 first = p.firstColumn / s, step = p.columnStep / s;
            if (banded) {
                // Each band takes a pass's rows through one writer, from
                // which the passes that add to rows begun before (2, 4 and 6)
                // read those rows back, and the pass row's pixels go in at
                // the pass's column step; the last pass's rows are whole. The
                // row buffer keeps what the row before left in it, as the
                // row-by-row walk below does.
                whole.resize(size_t(W) * channels + 1);
                BandWriter writer(plane, format, size_t(W) * channels * sizeof(S));
                int outY = int(p.firstRow / s);
                PassRows<S> passRows(*this, line, count, rows, ended);
                const quint64 n =
                    first >= quint64(W) ? 0 : std::min(columns, (quint64(W) - first + step - 1) / step);
                // Counted a batch of rows at a time: no call a row of one
                // column.
                const int countEvery = int(
                    std::max<size_t>(1, kBatchBytes / std::max<size_t>(1, size_t(W) * channels * sizeof(S))));
                int uncounted = 0;
                for (quint64 y = p.firstRow; y < height && outY < H; y += p.rowStep) {
                    const S* const from = passRows.next();
                    if (!from) break;
                    const S* row = from;
                    if (!plain) {
                        if (pass % 2 == 1) writer.getRow(outY, whole.data());
                        if (n == 1)
                            assemble(from, 0, whole.data() + size_t(first) * channels);
                        else
                            assemble.run(from, 0, samplesPerPixel, whole.data() + size_t(first) * channels,
                                         int(n), size_t(step) * channels);
                        row = whole.data();
                    } else if (p.columnStep != 1 && W > 1) {
                        // A column's pass row is its one pixel as it stands.
                        if (pass % 2 == 1) writer.getRow(outY, whole.data());
                        SpreadPixels(channels, from, whole.data() + size_t(p.firstColumn) * channels,
                                     size_t(columns), p.columnStep);
                        row = whole.data();
                    }
                    writer.setRow(outY, row);
                    outY += int(p.rowStep / s);
                    if (++uncounted == countEvery) {
                        helper.NextSteps(uncounted);
                        uncounted = 0;
                    }
                }
                helper.NextSteps(uncounted);
                continue;
            }
            int outY = int(p.firstRow / s);
            for (quint64 y = p.firstRow; y < height; y += p.rowStep) {
                if (!readRow(count)) break;
                for (int x0 = 0, n = 0; x0 < W; x0 += n) {
                    n = std::min(piece, W - x0);
                    const RectT<int> rect(x0, outY, x0 + n, outY + 1);
                    const unsigned stride = unsigned(size_t(n) * channels * sizeof(S));
                    if (pass % 2 == 1) getData(plane, rect, out.data(), stride, format);
                    quint64 j = quint64(x0) <= first ? 0 : (quint64(x0) - first + step - 1) / step;
                    // The pass columns that land in [x0, x0 + n).
                    const quint64 end = first >= quint64(x0 + n)
                                            ? 0
                                            : std::min(columns, (quint64(x0 + n) - first + step - 1) / step);
                    if (j < end)
                        assemble.run(line.data(), size_t(j) * samplesPerPixel, samplesPerPixel,
                                     out.data() + size_t(first + j * step - quint64(x0)) * channels,
                                     int(end - j), size_t(step) * channels);
                    setData(plane, rect, out.data(), stride, format);
                }
                outY += int(p.rowStep / s);
                helper.NextStep();
            }
        }
    }
    if (!alpha) FillAlpha(plane, channelType);
}

template <typename Converter>
void PngFileStruct::Processing(PixelPlane& plane, PixelPlane& reduced, unsigned int factor, bool alpha,
                               ProgressData* progress)
{
    using S = typename Converter::SampleType;
    const unsigned f = std::max(1u, factor);
    const PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const int channels = format.count;
    const int W = plane.width();
    const int H = plane.height();
    const int Wr = reduced.width();
    const PixelAssembler<Converter> assemble(*this, channels, alpha);

    std::vector<S> line(LineSamples<S>(bitDepth, samplesPerPixel, width) + 1, 0);
    const int piece = std::min(W, kPiecePixels);
    std::vector<S> out(size_t(piece) * channels + 1, 0);
    std::vector<S> small(size_t(Wr) * channels + 1, 0);
    const unsigned smallStride = unsigned(size_t(Wr) * channels * sizeof(S));
    ProgressHelper helper(progress, int(height));
    // Rows past the end of the image data stay as the fresh plane has them
    // (zero); the caller reports the damage.
    bool& ended = imageDataEnded;
    ended = false;
    auto readRow = [&](unsigned count) {
        if (!ended && !ReadScanLine(line.data(), count)) ended = true;
        return !ended;
    };

    // Rows narrow enough for a band go into both planes a band at a time,
    // through one writer each for a band of the interlace passes, so that
    // a picture of one column costs what its square does; wider rows take
    // the piecewise walk.
    const int side = DataChannel::TileSide;
    const size_t rowBytes = size_t(W) * channels * sizeof(S);
    const bool copies = assemble.copies();
    // Rows read one at a time count their progress a batch's bytes of rows
    // at once.
    const int countEvery = int(std::max<size_t>(1, kBatchBytes / std::max<size_t>(1, rowBytes)));
    const bool banded = W <= kPiecePixels && rowBytes * size_t(std::min(side, H)) <= kMostBandBytes;
    if (interlaceMethod == 0 && banded) {
        const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, width);
        TileRowBands band(plane, format, kMostBandBytes);
        TileRowBands smallBand(reduced, format, kMostBandBytes);
        ShortLines<S> lines(line);
        const size_t rowSamples = size_t(W) * channels;
        unsigned untilReduced = 1; // rows to the next reduced one, this one included
        for (int y = 0; y < H && !ended;) {
            const unsigned want = unsigned(std::min<int>(int(lines.batch), H - y));
            const unsigned got = ReadScanLines(lines.rows, lines.stride, count, want);
            if (got < want) ended = true;
            // The batch's rows go into the band's row buffers a run at a
            // time, and samples taken as they stand are converted in one
            // loop over the run: a picture of one column pays no call and no
            // look at the band a row.
            for (unsigned k = 0; k < got;) {
                int run = 0;
                S* const first = static_cast<S*>(band.rows(y, int(got - k), run));
                if (copies && channels == int(samplesPerPixel)) {
                    CopySamples<Converter>(channels, lines.line(k), lines.stride, first, rowSamples, run, W);
                } else {
                    for (int r = 0; r < run; ++r) {
                        const S* from = lines.line(k + unsigned(r));
                        S* const row = first + size_t(r) * rowSamples;
                        assemble.run(from, 0, samplesPerPixel, row, W);
                    }
                }
                // The reduced rows among the run's, every f-th from
                // untilReduced - 1 on: every f-th pixel of each goes to its
                // reduced row.
                int r = int(untilReduced) - 1;
                for (; r < run; r += int(f)) {
                    const S* const row = first + size_t(r) * rowSamples;
                    S* const to = static_cast<S*>(smallBand.row((y + r) / int(f)));
                    for (int i = 0; i < Wr && size_t(i) * f < size_t(W); ++i)
                        for (int c = 0; c < channels; ++c)
                            to[size_t(i) * channels + c] = row[size_t(i) * f * channels + c];
                }
                untilReduced = unsigned(r - run + 1);
                k += unsigned(run);
                y += run;
            }
            // A batch's rows counted at once: no call a row of one column.
            helper.NextSteps(int(got));
            lines.keepLast(got);
        }
        band.flush();
        smallBand.flush();
    } else if (interlaceMethod == 0) {
        const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, width);
        for (int y = 0; y < H; ++y) {
            if (!readRow(count)) break;
            const bool reducedRow = y % int(f) == 0;
            for (int x0 = 0, n = 0; x0 < W; x0 += n) {
                n = std::min(piece, W - x0);
                assemble.run(line.data(), size_t(x0) * samplesPerPixel, samplesPerPixel, out.data(), n);
                setData(plane, RectT<int>(x0, y, x0 + n, y + 1), out.data(),
                        unsigned(size_t(n) * channels * sizeof(S)), format);
                if (!reducedRow) continue;
                // Every f-th pixel of the piece goes to the reduced row.
                for (int k = int((qint64(x0) + f - 1) / f); k < Wr && size_t(k) * f < size_t(x0 + n); ++k)
                    std::memcpy(small.data() + size_t(k) * channels,
                                out.data() + (size_t(k) * f - size_t(x0)) * channels, sizeof(S) * channels);
            }
            if (reducedRow) {
                const int ry = y / int(f);
                setData(reduced, RectT<int>(0, ry, Wr, ry + 1), small.data(), smallStride, format);
            }
            helper.NextStep();
        }
    } else {
        const unsigned limit = PassLimit(f);
        std::vector<S> whole;
        std::vector<int> smallAt;
        for (unsigned pass = 0; pass < 7; ++pass) {
            const Adam7Pass& p = kPasses[pass];
            const quint64 rows = (p.rowStep + quint64(height) - p.firstRow - 1) / p.rowStep;
            const quint64 columns = (p.columnStep + quint64(width) - p.firstColumn - 1) / p.columnStep;
            if (rows == 0 || columns == 0) continue;
            const bool inReduced = pass < limit;
            std::fill(line.begin(), line.end(), S(0));
            const unsigned count = RowCount<S>(bitDepth, samplesPerPixel, columns);
            if (banded) {
                // A pass's rows of a band through one writer for each plane,
                // which the passes that add to rows begun before read back.
                whole.resize(size_t(W) * channels + 1);
                BandWriter writer(plane, format, rowBytes);
                BandWriter smallWriter(reduced, format, size_t(Wr) * channels * sizeof(S));
                PassRows<S> passRows(*this, line, count, rows, ended);
                int uncounted = 0;
                // Row y is y / f = ry of the reduced plane plus yRem, and
                // column x likewise, kept as they step: no division a row or
                // a pixel, which a picture of one column pays millions of.
                int ry = int(p.firstRow / f);
                unsigned yRem = p.firstRow % f;
                const int firstRx = int(p.firstColumn / f);
                const unsigned firstXRem = p.firstColumn % f;
                const int last =
                    p.firstColumn >= quint64(W)
                        ? 0
                        : int(std::min<quint64>(columns, (quint64(W) - p.firstColumn + p.columnStep - 1) /
                                                             p.columnStep));
                // The reduced column of each pass column, or -1: the same
                // for every row of the pass.
                smallAt.assign(size_t(last), -1);
                int rx = firstRx;
                unsigned xRem = firstXRem;
                for (int j = 0; j < last; ++j) {
                    if (xRem == 0 && rx < Wr) smallAt[size_t(j)] = rx;
                    for (xRem += p.columnStep; xRem >= f; xRem -= f)
                        ++rx;
                }
                for (quint64 y = p.firstRow; y < height; y += p.rowStep) {
                    const S* const from = passRows.next();
                    if (!from) break;
                    const bool reducedRow = inReduced && yRem == 0 && ry < reduced.height();
                    if (pass % 2 == 1) {
                        writer.getRow(int(y), whole.data());
                        if (reducedRow) smallWriter.getRow(ry, small.data());
                    }
                    S* const firstPixel = whole.data() + size_t(p.firstColumn) * channels;
                    const size_t pixelStep = size_t(p.columnStep) * channels;
                    if (copies) {
                        // Inline: a pass row of a column holds one pixel.
                        for (int j = 0; j < last; ++j)
                            for (int c = 0; c < channels; ++c)
                                firstPixel[size_t(j) * pixelStep + c] =
                                    Converter::Value(from, size_t(j) * samplesPerPixel + c);
                    } else {
                        assemble.run(from, 0, samplesPerPixel, firstPixel, last, pixelStep);
                    }
                    if (reducedRow)
                        for (int j = 0; j < last; ++j)
                            if (smallAt[size_t(j)] >= 0)
                                for (int c = 0; c < channels; ++c)
                                    small[size_t(smallAt[size_t(j)]) * channels + c] =
                                        firstPixel[size_t(j) * pixelStep + c];
                    writer.setRow(int(y), whole.data());
                    if (reducedRow) smallWriter.setRow(ry, small.data());
                    for (yRem += p.rowStep; yRem >= f; yRem -= f)
                        ++ry;
                    // Counted a batch at a time: no call a row of one column.
                    if (++uncounted == countEvery) {
                        helper.NextSteps(uncounted);
                        uncounted = 0;
                    }
                }
                helper.NextSteps(uncounted);
                continue;
            }
            for (quint64 y = p.firstRow; y < height; y += p.rowStep) {
                const bool reducedRow = inReduced && y % f == 0;
                const int ry = int(y / f);
                const RectT<int> smallRect(0, ry, Wr, ry + 1);
                if (!readRow(count)) break;
                if (pass % 2 == 1 && reducedRow)
                    getData(reduced, smallRect, small.data(), smallStride, format);
                for (int x0 = 0, n = 0; x0 < W; x0 += n) {
                    n = std::min(piece, W - x0);
                    const RectT<int> rect(x0, int(y), x0 + n, int(y) + 1);
                    const unsigned stride = unsigned(size_t(n) * channels * sizeof(S));
                    if (pass % 2 == 1) getData(plane, rect, out.data(), stride, format);
                    quint64 j = quint64(x0) <= p.firstColumn
                                    ? 0
                                    : (quint64(x0) - p.firstColumn + p.columnStep - 1) / p.columnStep;
                    for (; j < columns; ++j) {
                        const quint64 column = p.firstColumn + j * p.columnStep;
                        if (column >= quint64(x0 + n)) break;
                        S* pixel = out.data() + size_t(column - quint64(x0)) * channels;
                        assemble(line.data(), size_t(j) * samplesPerPixel, pixel);
                        if (reducedRow && column % f == 0 && column / f < quint64(Wr))
                            std::memcpy(small.data() + size_t(column / f) * channels, pixel,
                                        sizeof(S) * channels);
                    }
                    setData(plane, rect, out.data(), stride, format);
                }
                if (reducedRow) setData(reduced, smallRect, small.data(), smallStride, format);
                helper.NextStep();
            }
        }
    }
    if (!alpha) {
        FillAlpha(plane, channelType);
        FillAlpha(reduced, channelType);
    }
}

namespace {

// Puts a pass-through codec back when the image data is done or abandoned,
// before the proxy that the zlib codec writes into goes away.
class CodecReset
{
public:
    explicit CodecReset(PngFileStruct& file) : m_file(file) {}
    ~CodecReset()
    {
        if (!m_done) {
            try {
                m_file.SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::BaseCodec(&m_file)));
            } catch (...) {
            }
        }
    }
    // The normal end, where a failure to finish the stream must be seen.
    void Finish()
    {
        m_file.SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::BaseCodec(&m_file)));
        m_done = true;
    }

private:
    PngFileStruct& m_file;
    bool m_done = false;
};

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

PixelPlane MakePlane(ColorSpace space, ChannelType type, quint64 width, quint64 height, unsigned factor)
{
    const quint64 w = (width + factor - 1) / factor;
    const quint64 h = (height + factor - 1) / factor;
    if (w > quint64(std::numeric_limits<int>::max()) || h > quint64(std::numeric_limits<int>::max()))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    return PixelPlane(ChannelSet::standardChannels(space, true), type, SizeT<int>(int(w), int(h)));
}

} // namespace

PngFileStruct::DeclaredSize PngFileStruct::WeighDeclaredSize(std::vector<unsigned long long>& offsets)
{
    // The standard keeps both sides below 2^31: a side past that is damage.
    const quint64 side = quint64(std::numeric_limits<qint32>::max());
    if (width > side || height > side) return DeclaredSize::Damaged;
    // Sides the format allows whose area a plane cannot take, or whose row
    // the codec cannot read in one piece, make a picture too large to open.
    const quint64 bits = quint64(bitDepth) * samplesPerPixel;
    if (!DeclaredSizeAllowed(width, height, std::numeric_limits<quint32>::max()) ||
        (quint64(width) * bits + 7) / 8 > kMostRowBytes)
        return DeclaredSize::TooLarge;

    const quint64 fileSize = quint64(m_device->size());
    quint64 stored = 0;
    offsets.reserve(offsets.size() + imageChunks.size());
    for (const ChunkPlace& chunk : imageChunks) {
        offsets.push_back(chunk.position);
        // A length past the end of the file counts only the bytes there.
        stored += std::min<quint64>(chunk.length,
                                    fileSize > chunk.position + 8 ? fileSize - chunk.position - 8 : 0);
    }
    // Image data too short for the rows it declares is damage.
    return quint64(width) * height * bits / 8 <= MostDecodedBytes(stored, DeflateMostRatio)
               ? DeclaredSize::Opens
               : DeclaredSize::Damaged;
}

void PngFileStruct::StartImageData(std::vector<unsigned long long>& offsets)
{
    // Before any plane of the declared size is made.
    switch (WeighDeclaredSize(offsets)) {
    case DeclaredSize::Opens:
        break;
    case DeclaredSize::TooLarge:
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    case DeclaredSize::Damaged:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    }
    // The longest side once the file has passed its checks for damage.
    if (!PictureSidesAllowed(width, height))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
}

void PngFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int factor, ProgressData* progress)
{
    std::vector<unsigned long long> offsets;
    StartImageData(offsets);
    PngProxy proxy(m_device, offsets);
    CodecReset reset(*this);
    StartInflate(&proxy);
    PixelPlane fresh = MakePlane(colorSpace, channelType, width, height, factor);
    plane.swap(fresh);
    const bool alpha = (colorType & 4) ? true : ReadtRNS();
    switch (bitDepth) {
    case 1:
        Processing<LoadArray1pixel>(plane, factor, alpha, progress);
        break;
    case 2:
        Processing<LoadArray2pixel>(plane, factor, alpha, progress);
        break;
    case 4:
        Processing<LoadArray4pixel>(plane, factor, alpha, progress);
        break;
    case 8:
        Processing<LoadArray8>(plane, factor, alpha, progress);
        break;
    case 16:
        Processing<LoadArray16>(plane, factor, alpha, progress);
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read Error"));
    }
    reset.Finish();
}

void PngFileStruct::ReadSampleRows(const SampleRow& row)
{
    if (samplesPerPixel != 1 || bitDepth > 8 || isCgBI)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read Error"));
    std::vector<unsigned long long> offsets;
    StartImageData(offsets);
    // A full read takes no IDAT after another chunk as image data.
    offsets.resize(ImageDataRun(offsets));
    if (offsets.empty()) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    PngProxy proxy(m_device, offsets);
    CodecReset reset(*this);
    StartInflate(&proxy);
    // The filters read the row before from the line: it is kept between the
    // rows of a pass and cleared at each pass.
    std::vector<quint8> line(LineSamples<quint8>(bitDepth, 1, width) + 1, 0);
    std::vector<quint8> samples(size_t(width) + 1, 0);
    const unsigned depth = bitDepth;
    const unsigned mask = (1u << depth) - 1;
    const Adam7Pass whole = {0, 1, 0, 1};
    const int passes = interlaceMethod == 0 ? 1 : 7;
    for (int pass = 0; pass < passes; ++pass) {
        const Adam7Pass& p = interlaceMethod == 0 ? whole : kPasses[pass];
        const quint64 rows = (p.rowStep + quint64(height) - p.firstRow - 1) / p.rowStep;
        const quint64 columns = (p.columnStep + quint64(width) - p.firstColumn - 1) / p.columnStep;
        if (rows == 0 || columns == 0) continue;
        std::fill(line.begin(), line.end(), quint8(0));
        const unsigned count = RowCount<quint8>(bitDepth, 1, columns);
        bool ended = false;
        PassRows<quint8> passRows(*this, line, count, rows, ended);
        for (quint64 y = p.firstRow; y < height; y += p.rowStep) {
            const quint8* const from = passRows.next();
            if (!from) {
                imageDataEnded = true;
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
            }
            const quint8* data = from;
            if (depth < 8) {
                for (quint64 i = 0; i < columns; ++i) {
                    const quint64 bit = i * depth;
                    samples[size_t(i)] = quint8((from[size_t(bit / 8)] >> (8 - depth - bit % 8)) & mask);
                }
                data = samples.data();
            }
            row(quint32(y), p.firstColumn, p.columnStep, data, quint32(columns));
        }
    }
    // A full read goes on after the last row to the stream's end, which must
    // come within the image data; damage met at once is the rows' damage,
    // damage past bytes the rows did not take is passed over.
    // Bytes the rows' reading took from the codec ahead of the rows are bytes
    // past the rows too.
    const bool bytesPastTheRows = inflatedAt != inflatedEnd;
    inflatedAt = inflatedEnd = 0;
    switch (inflating->InflateRest()) {
    case Codecs::PngZipCodec::Rest::Ended:
    case Codecs::PngZipCodec::Rest::DamagedLater:
        break;
    case Codecs::PngZipCodec::Rest::DamagedNext:
        if (bytesPastTheRows) break;
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    case Codecs::PngZipCodec::Rest::Cut:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    }
    // The IDAT chunks the proxy read to their end had their CRC checked.
    const size_t verified = proxy.chunkIndex - (proxy.chunkBytes > 0 ? 1u : 0u);
    reset.Finish();
    ReadEnd(offsets.front(), verified);
}

size_t PngFileStruct::ImageDataRun(const std::vector<unsigned long long>& offsets)
{
    size_t run = 0;
    while (run < offsets.size() && run < imageChunks.size()) {
        const quint64 next = imageChunks[run].position + 12 + quint64(imageChunks[run].length);
        ++run;
        if (run < offsets.size() && offsets[run] != next) break;
    }
    return run;
}

void PngFileStruct::ReadEnd(unsigned long long start, size_t verified)
{
    const quint64 size = quint64(std::max<qint64>(Size(), 0));
    bool paletteBefore = false;
    const auto palettes = chunks.equal_range(ChunkPLTE);
    for (auto it = palettes.first; it != palettes.second; ++it)
        paletteBefore = paletteBefore || it->second < start;
    // Indices need their palette before the image data.
    if ((colorType & 1) && !paletteBefore) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    std::vector<quint8> piece;
    // The IDAT chunks the proxy read whole are passed over as the table has
    // them, without reading them again: they follow one another from the
    // first.
    quint64 at = start;
    verified = std::min(verified, imageChunks.size());
    for (size_t index = 0; index < verified; ++index) {
        if (imageChunks[index].length > quint32(std::numeric_limits<qint32>::max()))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        at = imageChunks[index].position + 12 + quint64(imageChunks[index].length);
    }
    for (;;) {
        // After a chunk read to its end the device stands at the next.
        if (at + 8 > size || (quint64(Position()) != at && !Seek(at)))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        const quint32 length = ReadLong();
        const quint32 type = ReadLong();
        if (length > quint32(std::numeric_limits<qint32>::max()))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        for (int shift = 0; shift < 32; shift += 8) {
            const char c = char((type >> shift) & 0xFF);
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        }
        const quint64 next = at + 12 + length;
        if (at + 8 + length > size) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        quint32 crc = Crc32UpdateLong(0, type);
        piece.resize(std::min<size_t>(length, size_t(1) << 16));
        for (quint32 left = length; left > 0;) {
            const qint64 take = std::min<qint64>(left, qint64(piece.size()));
            if (ReadBuffer(piece.data(), take) != take) Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            crc = Crc32UpdateBytes(crc, piece.data(), size_t(take));
            left -= quint32(take);
        }
        // Writers that leave out the last CRC are common enough that the
        // toolkit takes a CRC cut short by the end of the file as that of an
        // empty IEND, whatever of it is there.
        const quint32 stored = size - (at + 8 + length) < 4 ? 0xAE426082u : ReadLong();
        // The case bit of the type's first letter tells an ancillary chunk.
        const bool critical = (type & 0x20000000u) == 0;
        if (stored != crc && critical) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
        if (type == ChunkIEND) return;
        if (type == ChunkIHDR || (type == ChunkPLTE && paletteBefore) ||
            (critical && type != ChunkIDAT && type != ChunkPLTE))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        at = next;
    }
}

void PngFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadScaledImage(plane, 1, progress);
}

void PngFileStruct::ReadImage(PixelPlane& plane, PixelPlane& reduced, unsigned int target,
                              ProgressData* progress)
{
    std::vector<unsigned long long> offsets;
    StartImageData(offsets);
    PngProxy proxy(m_device, offsets);
    CodecReset reset(*this);
    StartInflate(&proxy);
    PixelPlane full = MakePlane(colorSpace, channelType, width, height, 1);
    plane.swap(full);
    const unsigned f = PreviewFactor(width, height, target);
    PixelPlane small = MakePlane(colorSpace, channelType, width, height, f);
    reduced.swap(small);
    const bool alpha = (colorType & 4) ? true : ReadtRNS();
    switch (bitDepth) {
    case 1:
        Processing<LoadArray1pixel>(plane, reduced, f, alpha, progress);
        break;
    case 2:
        Processing<LoadArray2pixel>(plane, reduced, f, alpha, progress);
        break;
    case 4:
        Processing<LoadArray4pixel>(plane, reduced, f, alpha, progress);
        break;
    case 8:
        Processing<LoadArray8>(plane, reduced, f, alpha, progress);
        break;
    case 16:
        Processing<LoadArray16>(plane, reduced, f, alpha, progress);
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read Error"));
    }
    reset.Finish();
}

template <typename Converter>
void PngFileStruct::WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    using S = typename Converter::SampleType;
    PngProxy proxy(m_device);
    {
        CodecReset reset(*this);
        SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::PngZipCodec(&proxy, isCgBI, level)));
        const ColorSpace space = plane.channelSet(3).colorSpace();
        const PixelFormat format(ChannelSet::standardChannels(space, alpha),
                                 sizeof(S) == 2 ? ChannelTypeUInt16 : ChannelTypeUInt8);
        const int channels = format.count;
        const int W = plane.width();
        const int H = plane.height();
        std::vector<S> fetched(size_t(W) * channels + 1, 0);
        std::vector<S> packed(size_t(W) * channels + 1, 0);
        const unsigned stride = unsigned(size_t(W) * channels * sizeof(S));
        ProgressHelper helper(progress, H);
        if (interlaceMethod == 0) {
            for (int y = 0; y < H; ++y) {
                getData(plane, RectT<int>(0, y, W, y + 1), fetched.data(), stride, format);
                for (size_t k = 0; k < size_t(W) * channels; ++k)
                    Converter::Store(packed.data(), k, fetched[k]);
                WriteScanline(packed.data(), size_t(W) * channels);
                helper.NextStep();
            }
            priorRow.clear();
        } else {
            for (const Adam7Pass& p : kPasses) {
                if (p.firstRow >= unsigned(H) || p.firstColumn >= unsigned(W)) continue;
                for (unsigned y = p.firstRow; y < unsigned(H); y += p.rowStep) {
                    getData(plane, RectT<int>(0, int(y), W, int(y) + 1), fetched.data(), stride, format);
                    size_t k = 0;
                    for (unsigned x = p.firstColumn; x < unsigned(W); x += p.columnStep)
                        for (int c = 0; c < channels; ++c)
                            Converter::Store(packed.data(), k++, fetched[size_t(x) * channels + c]);
                    WriteScanline(packed.data(), k);
                    helper.NextStep();
                }
                priorRow.clear();
            }
        }
        reset.Finish();
    }
    proxy.Close();
}

template void PngFileStruct::WriteImage<SaveArray8>(const PixelPlane&, bool, int, ProgressData*);
template void PngFileStruct::WriteImage<SaveArray16>(const PixelPlane&, bool, int, ProgressData*);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
