// Saving: every combination of depth, colour, alpha, interlace and level reads
// back pixel for pixel here and in libpng and passes pngfix; the resolution
// and profile chunks; the profile keyword.
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/planes/InterleavedAccess.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "formats/core/PixelBatch.h"
#include "formats/core/tests/SaveToBytes.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngFileStruct.h"
#include "formats/png/tests/PngTestSupport.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace pngtest;
using Qorva::SizeT;
using Qorva::SmartPtr;

namespace {

// 37 x 23 (not a multiple of any Adam7 step) with every sample distinct-ish.
PixelPlane TestPlane(ColorSpace space, bool alpha, ChannelType type, int W = 37, int H = 23)
{
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), type, SizeT<int>(W, H));
    const PixelFormat format = plane.pixelFormat(3);
    const size_t n = size_t(W) * H * format.count;
    // The product is shifted by 7 and cut to 16 bits, so a sample is bits 7 to 22 of it: sample 1
    // is 2654435761 >> 7 = 20737779, which leaves 28403. High and low bytes both vary, so swapped
    // bytes would show up in a comparison.
    if (type == ChannelTypeUInt16) {
        std::vector<quint16> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = quint16(i * 2654435761u >> 7);
        setData(plane, plane.bounds(), v.data(), unsigned(W * format.pixelSize), format);
    } else {
        // The i / 7 term keeps the pattern from repeating after 256 samples: sample 0 is 0, while
        // sample 256 is 9472 + 36, which wraps to 36. Neighbouring samples differ by 37 or 38
        // modulo 256, so no pixel has two equal samples side by side; the colour-key test below
        // leans on that.
        std::vector<quint8> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = quint8(i * 37 + i / 7);
        setData(plane, plane.bounds(), v.data(), unsigned(W * format.pixelSize), format);
    }
    return plane;
}

// What a test may vary about a save. The defaults give an 8-bit, non-interlaced file at level 6
// without a resolution chunk; Save treats a depth other than 16 as 8.
struct SaveSetup
{
    int depth = 8;
    bool interlaced = false;
    int level = 6;
    bool resolution = false;
    Qorva::Document::FileFormat::FileFormatBase::MetaDataPtr metadata;
};

// Saves the plane through the options object, as a caller of the format would, and returns the
// file's bytes. The colour space comes from the plane itself, so the setup cannot contradict it. A
// failed save is reported but does not stop the test, since ASSERT macros cannot be used in a
// function that returns a value.
QByteArray Save(const PixelPlane& plane, const SaveSetup& setup)
{
    // Declared before the options because they are built with its address, and so destroyed after
    // them.
    FileFormatPNG format;
    const ColorSpace space = plane.channelSet(1).colorSpace();
    SmartPtr<FileSaveOptionsPNG> options(
        new FileSaveOptionsPNG(&format, space, setup.depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8,
                               CapSave | CapTransparency | CapProfile, {}, false));
    // Set for planes without alpha as well; the colour type check in the first test expects the
    // alpha bit just where the plane has the channel.
    options->SetUsedAlpha(true);
    options->SetUsedProfile(true);
    options->interlaced = setup.interlaced;
    options->compression = setup.level;
    options->resolution = setup.resolution;
    options->SetPlane(plane);
    options->SetMetadata(setup.metadata);
    QByteArray bytes;
    EXPECT_TRUE(SaveToBytes(format, options.get(), bytes)) << format.LastError().toStdString();
    return bytes;
}

// libpng's reading of the file: samples as stored, 16-bit in host order.
std::vector<int> LibpngSamples(const QByteArray& bytes)
{
    // With null handlers libpng uses its default error handling, which jumps back to the setjmp
    // below. Any read error therefore ends in an empty vector, which no test plane's samples
    // equal.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The format's own limit, not the library's default of a million pixels.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<int> values;
    // The read position libpng is given as its I/O pointer. It must outlive the png_read_png call,
    // since the callback advances the offset there.
    struct Source
    {
        const QByteArray* bytes;
        int offset;
    } source{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        Source* s = static_cast<Source*>(png_get_io_ptr(p));
        // png_error does not return, so the copy below runs only when n bytes are left.
        if (s->offset + int(n) > s->bytes->size()) png_error(p, "short");
        std::memcpy(out, s->bytes->constData() + s->offset, n);
        s->offset += int(n);
    });
    // The identity transform leaves 16-bit samples big-endian and does not turn a tRNS chunk into
    // an alpha channel; interlaced passes are still merged into whole rows.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    const int w = int(png_get_image_width(png, info));
    const int h = int(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    png_bytepp rows = png_get_rows(png, info);
    // Two bytes make a sample at depth 16, the high one first: 0x12, 0x34 gives 4660. Otherwise
    // one byte is taken per sample, which holds for depth 8 but not for packed smaller depths. The
    // rows belong to info, so they are copied out before the destroy call.
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < w * channels; ++k)
            values.push_back(depth == 16 ? (rows[y][2 * k] << 8) | rows[y][2 * k + 1] : rows[y][k]);
    png_destroy_read_struct(&png, &info, nullptr);
    return values;
}

// Runs the pngfix tool on a temporary copy and returns its exit code, where 0 is what the tests
// expect. The result is -1 if the tool cannot be started, crashes or takes longer than 30 seconds,
// so a machine without it fails the test instead of skipping it.
int Pngfix(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.png");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // Closing flushes the data, which the other process must find on disk.
    file.close();
    QProcess process;
    process.start("pngfix", {path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

// ImageMagick's reading of the file as raw samples, 16-bit big-endian.
std::vector<int> MagickSamples(const QByteArray& bytes, int depth, bool gray, bool alpha)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.png");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    // The map names the order of the raw samples. Gray has no alpha variant here, so the caller
    // has to leave gray with alpha out.
    const QString map = gray ? "gray" : (alpha ? "rgba" : "rgb");
    QProcess process;
    // The trailing \":-\" sends the raw samples to standard output, from where they are read once
    // the process has ended.
    const QStringList arguments{path, "-endian", "MSB", "-depth", QString::number(depth), map + ":-"};
    process.start("convert", arguments);
    if (!process.waitForFinished(60000)) return {};
    const QByteArray out = process.readAllStandardOutput();
    std::vector<int> values;
    if (depth == 16) {
        for (int i = 0; i + 1 < out.size(); i += 2)
            values.push_back((quint8(out[i]) << 8) | quint8(out[i + 1]));
    } else {
        for (char c : out)
            values.push_back(quint8(c));
    }
    return values;
}

// Finds the first place where the four type letters occur and takes the length from the four
// big-endian bytes before them. A chunk that is absent and a chunk without data both give an empty
// array.
QByteArray ChunkData(const QByteArray& file, const char* type)
{
    const int at = file.indexOf(type);
    if (at < 4) return QByteArray();
    const int length = (quint8(file[at - 4]) << 24) | (quint8(file[at - 3]) << 16) |
                       (quint8(file[at - 2]) << 8) | quint8(file[at - 1]);
    return file.mid(at + 4, length);
}

// The data of every IDAT chunk of the file, inflated: the rows as stored,
// each after its filter-type byte.
QByteArray StoredRows(const QByteArray& file, size_t expected)
{
    QByteArray stream;
    // Walks chunk by chunk from just past the 8-byte signature. A chunk takes its data length plus
    // 12 bytes: 4 of length, 4 of type and 4 of CRC. The IDAT pieces are joined before inflating
    // because one zlib stream runs across them all.
    for (int at = 8; at + 12 <= file.size();) {
        const int length = (quint8(file[at]) << 24) | (quint8(file[at + 1]) << 16) |
                           (quint8(file[at + 2]) << 8) | quint8(file[at + 3]);
        if (file.mid(at + 4, 4) == "IDAT") stream += file.mid(at + 8, length);
        at += length + 12;
    }
    QByteArray rows(int(expected), '\0');
    uLongf size = uLongf(expected);
    // Stored data longer than expected makes uncompress fail, and shorter data is caught by the
    // size check, so a non-empty result has exactly the expected length.
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                   reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())) != Z_OK ||
        size != expected)
        return QByteArray();
    return rows;
}

// The writer's choice done the plain way, a byte at a time: each candidate of
// the row, the one of least byte entropy (ties to the lower type) with its
// type byte in front.
QByteArray ChosenRow(const QByteArray& row, const QByteArray& prior, int bpp)
{
    const int n = row.size();
    // Bytes left of the row count as zero, as the PNG filters require, and so do bytes of a
    // missing prior row.
    auto at = [](const QByteArray& r, int j) { return j >= 0 && !r.isEmpty() ? int(quint8(r[j])) : 0; };
    QByteArray best;
    float bestEntropy = 0.0f;
    // An empty prior marks the first row, for which only types 0 (none) and 1 (left) compete.
    for (int type = 0; type < (prior.isEmpty() ? 2 : 5); ++type) {
        QByteArray out(n + 1, char(type));
        unsigned counts[256] = {};
        for (int j = 0; j < n; ++j) {
            // The usual PNG neighbours: a is the same byte of the pixel to the left, b the byte
            // above, c the one above and to the left. All are unfiltered values.
            const int x = at(row, j), a = at(row, j - bpp), b = at(prior, j), c = at(prior, j - bpp);
            int predicted = 0;
            if (type == 1) predicted = a;
            if (type == 2) predicted = b;
            if (type == 3) predicted = (a + b) / 2;
            // Paeth: the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10,
            // b = 20, c = 12 the distances are 8, 2 and 6, so b is the prediction.
            if (type == 4) {
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            }
            // The difference is kept modulo 256: 5 minus a prediction of 10 is stored as 251.
            out[j + 1] = char(quint8(x - predicted));
            ++counts[quint8(out[j + 1])];
        }
        float entropy = 0.0f;
        for (unsigned count : counts) {
            if (!count) continue;
            // The divisor is the row length with its type byte, although that byte is not counted.
            // With n = 3, three equal filtered bytes give p = 0.75 and an entropy of about 0.22;
            // three different ones give about 1.04.
            const float p = float(count) / float(n + 1);
            // The sum is rounded to float after each addition, in order of byte value. Where two
            // candidates are nearly equal this rounding can decide the winner, so changing the
            // precision or order may make the expected row differ from the writer's.
            entropy = float(entropy + (-double(p) * std::log(double(p))));
        }
        // The strict comparison is what leaves a tie with the lower type. The first candidate is
        // always taken, and as it holds at least the type byte, best is not empty afterwards.
        if (best.isEmpty() || entropy < bestEntropy) {
            best = out;
            bestEntropy = entropy;
        }
    }
    return best;
}

} // namespace

TEST(PngSave, EveryCombinationReadsBackHereAndInLibpngAndPassesPngfix)
{
    // The loops make 64 files.
    for (int depth : {8, 16})
        for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB})
            for (bool alpha : {false, true})
                for (bool interlaced : {false, true})
                    for (int level : {0, 1, 6, 9}) {
                        SCOPED_TRACE(testing::Message() << depth << " " << space << " " << alpha << " "
                                                        << interlaced << " " << level);
                        const PixelPlane plane =
                            TestPlane(space, alpha, depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8);
                        SaveSetup setup;
                        setup.depth = depth;
                        setup.interlaced = interlaced;
                        setup.level = level;
                        // Tied to one level, so files with and without the resolution chunk are
                        // both read back, and pngfix sees both kinds.
                        setup.resolution = level == 9;
                        const QByteArray bytes = Save(plane, setup);
                        const std::vector<int> expected = Samples(plane);
                        const Loaded loaded = Load(bytes);
                        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
                        // The second argument picks the channels compared: 3 takes in the alpha, 1
                        // leaves it out, so a plane saved without alpha is compared by colour
                        // alone.
                        EXPECT_EQ(Samples(loaded.plane, alpha ? 3 : 1), Samples(plane, alpha ? 3 : 1));
                        // A second opinion: a mistake shared by our writer and our reader would
                        // cancel out in the check above, but not here.
                        EXPECT_EQ(LibpngSamples(bytes), expected);
                        // Byte 25 is the IHDR colour type: 8 of signature, 4 of length, 4 of type,
                        // 4 of width, 4 of height and 1 of depth come before it. RGB with alpha
                        // gives 2 | 4 = 6.
                        EXPECT_EQ(quint8(bytes[25]), (space == ColorSpaceGray ? 0 : 2) | (alpha ? 4 : 0));
                        if (level == 0 || level == 9) {
                            EXPECT_EQ(Pngfix(bytes), 0);
                        }
                    }
}

// Rows of smooth shading with grain, so that every filter type wins somewhere,
// in widths around the sixteen bytes the candidates are built in at a time:
// each stored row must be the least-entropy candidate of the plain choice.
TEST(PngSave, EveryRowTakesTheFilterOfLeastEntropy)
{
    struct Case
    {
        ColorSpace space;
        bool alpha;
        int depth;
    } cases[] = {{ColorSpaceGray, false, 8}, {ColorSpaceRGB, false, 8},  {ColorSpaceRGB, true, 8},
                 {ColorSpaceGray, true, 16}, {ColorSpaceRGB, false, 16}, {ColorSpaceRGB, true, 16}};
    for (const Case& c : cases)
        for (int W : {1, 2, 5, 6, 17, 43}) {
            SCOPED_TRACE(testing::Message() << c.space << " " << c.alpha << " " << c.depth << " " << W);
            const int H = 24;
            const ChannelType type = c.depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
            PixelPlane plane(ChannelSet::standardChannels(c.space, c.alpha), type, SizeT<int>(W, H));
            const PixelFormat format = plane.pixelFormat(3);
            const int channels = format.count, bytesPerSample = c.depth / 8;
            const int bpp = channels * bytesPerSample, n = W * bpp;
            QByteArray packed; // the rows as the file holds them, big-endian
            // A fixed seed, set anew for each case, so a failing row is the same on the next run.
            // The 32-bit multiplication below is meant to wrap.
            quint32 seed = 7;
            std::vector<quint16> wide;
            std::vector<quint8> narrow;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    for (int k = 0; k < channels; ++k) {
                        seed = seed * 1664525u + 1013904223u;
                        // Flat, grainy and steep stretches by row.
                        const int grain = y % 3 == 0 ? 0 : int(seed >> 28);
                        const int value = (y % 4 == 1 ? 9 * x + 5 * y : 3 * x * (k + 1) + 2 * y) + grain;
                        // Multiplying by 251 spreads the value over both bytes of a 16-bit sample:
                        // 300 becomes 75300, which wraps to 9764, bytes 0x26 and 0x24. At depth 8
                        // the same 300 wraps to 44.
                        const int sample = c.depth == 16 ? (value * 251) & 0xFFFF : value & 0xFF;
                        wide.push_back(quint16(sample));
                        narrow.push_back(quint8(sample));
                        if (c.depth == 16) packed.append(char(sample >> 8));
                        packed.append(char(sample & 0xFF));
                    }
            if (c.depth == 16)
                setData(plane, plane.bounds(), wide.data(), unsigned(W * format.pixelSize), format);
            else
                setData(plane, plane.bounds(), narrow.data(), unsigned(W * format.pixelSize), format);
            SaveSetup setup;
            setup.depth = c.depth;
            setup.level = 1;
            // The size holds for non-interlaced files only: H rows of n bytes, each with one
            // filter byte. Interlacing would split the rows into passes.
            const QByteArray rows = StoredRows(Save(plane, setup), size_t(H) * size_t(n + 1));
            ASSERT_FALSE(rows.isEmpty());
            QByteArray prior;
            for (int y = 0; y < H; ++y) {
                const QByteArray row = packed.mid(y * n, n);
                // The prior row passed in is the unfiltered one, since filters predict from the
                // real bytes and not from the stored differences. It is empty for row 0.
                EXPECT_EQ(rows.mid(y * (n + 1), n + 1), ChosenRow(row, prior, bpp)) << "row " << y;
                prior = row;
            }
        }
}

// 65 x 130 crosses tile edges both ways and ends in a partial tile row: the
// rows the reader moves a tile row at a time, at both depths, plain and
// interlaced.
TEST(PngSave, RowsAcrossTileRowsReadBackHereAndInLibpng)
{
    for (int depth : {8, 16})
        for (bool alpha : {false, true})
            for (bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << depth << " " << alpha << " " << interlaced);
                const PixelPlane plane = TestPlane(
                    ColorSpaceRGB, alpha, depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8, 65, 130);
                SaveSetup setup;
                setup.depth = depth;
                setup.interlaced = interlaced;
                const QByteArray bytes = Save(plane, setup);
                const Loaded loaded = Load(bytes);
                ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
                // Our own reader is compared first and libpng after it, so a failure of the first
                // alone points to the reader and a failure of both to the writer.
                EXPECT_EQ(Samples(loaded.plane, alpha ? 3 : 1), Samples(plane, alpha ? 3 : 1));
                EXPECT_EQ(LibpngSamples(bytes), Samples(plane));
            }
}

// A row is handed to the compressor in pieces once it is longer than one:
// rows just past a piece, at both depths, read back whole.
TEST(PngSave, RowsLongerThanACompressorPieceReadBackHereAndInLibpng)
{
    // The divisors are the bytes per pixel: 4 for 8-bit RGB with alpha, 6 for 16-bit RGB. One
    // pixel more than the quotient is the narrowest row that exceeds PixelBatchBytes.
    struct Case
    {
        bool alpha;
        int depth, width;
    } cases[] = {{true, 8, int(PixelBatchBytes / 4) + 1}, {false, 16, int(PixelBatchBytes / 6) + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.alpha << " " << c.width);
        const PixelPlane plane = TestPlane(ColorSpaceRGB, c.alpha,
                                           c.depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8, c.width, 2);
        SaveSetup setup;
        setup.depth = c.depth;
        setup.level = 1;
        const QByteArray bytes = Save(plane, setup);
        const Loaded loaded = Load(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(Samples(loaded.plane, c.alpha ? 3 : 1) == Samples(plane, c.alpha ? 3 : 1));
        EXPECT_TRUE(LibpngSamples(bytes) == Samples(plane));
    }
}

// Rows wider than the reader assembles at once (65,536 pixels) and than it
// inflates at once (1 MiB of filtered bytes): read in pieces, they give the
// samples of narrow rows, through every walk: plain rows, rows assembled
// pixel by pixel (a colour key makes them so), both interlacings, with and
// without the preview beside the plane.
TEST(PngSave, RowsWiderThanTheReadersPiecesReadBackHereAndInLibpng)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        // 70001 pixels make pieces of 65,536 and 4,465 but only 210,003 bytes a row, below 1 MiB;
        // 200003 pixels of 6 bytes make 1,200,018 bytes, above it. When interlaced, only the last
        // pass has rows of full width. Five rows are the fewest that leave no Adam7 pass empty, as
        // the third pass starts at row 4.
        int width, height;
        bool keyed;
    } const cases[] = {
        {"8-bit, two pieces of pixels, keyed", ChannelTypeUInt8, 70001, 5, true},
        {"8-bit, two pieces of pixels, plain", ChannelTypeUInt8, 70001, 5, false},
        {"16-bit, two pieces of inflated bytes, plain", ChannelTypeUInt16, 200003, 3, false},
    };
    for (const Case& c : cases)
        for (bool interlaced : {false, true})
            for (bool preview : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << " " << interlaced << " " << preview);
                const PixelPlane plane = TestPlane(ColorSpaceRGB, false, c.type, c.width, c.height);
                SaveSetup setup;
                setup.depth = c.type == ChannelTypeUInt16 ? 16 : 8;
                setup.interlaced = interlaced;
                QByteArray bytes = Save(plane, setup);
                if (c.keyed) {
                    // A key colour that no pixel has: every pixel opaque.
                    const int idat = bytes.indexOf("IDAT") - 4;
                    ASSERT_GT(idat, 0);
                    bytes.insert(idat, pngtest::Chunk("tRNS", QByteArray("\x01\x00\x01\x00\x01\x00", 6)));
                }
                const Loaded loaded = Load(bytes, preview);
                ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
                EXPECT_TRUE(Samples(loaded.plane, 1) == Samples(plane, 1));
                EXPECT_TRUE(LibpngSamples(bytes) == Samples(plane));
                if (c.keyed) {
                    // Samples come four to a pixel here with alpha last, hence the start at 3 and
                    // the step of 4. The loop stops at the first transparent pixel, so a broken
                    // key gives one failure and not one per pixel.
                    const std::vector<int> alpha = Samples(loaded.plane, 3);
                    for (size_t i = 3; i < alpha.size(); i += 4)
                        if (alpha[i] != 255) {
                            ADD_FAILURE() << "transparent at " << i / 4;
                            break;
                        }
                }
            }
}

TEST(PngSave, ImageMagickReadsOurFilesToTheSameSamples)
{
    for (int depth : {8, 16})
        for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB})
            for (bool alpha : {false, true})
                for (bool interlaced : {false, true}) {
                    if (space == ColorSpaceGray && alpha) continue; // no raw gray-alpha map in this version
                    SCOPED_TRACE(testing::Message()
                                 << depth << " " << space << " " << alpha << " " << interlaced);
                    const PixelPlane plane =
                        TestPlane(space, alpha, depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8);
                    SaveSetup setup;
                    setup.depth = depth;
                    setup.interlaced = interlaced;
                    // The level stays at the default of 6; with gray and alpha left out, 12 files
                    // are compared.
                    const QByteArray bytes = Save(plane, setup);
                    EXPECT_EQ(MagickSamples(bytes, depth, space == ColorSpaceGray, alpha), Samples(plane));
                }
}

TEST(PngSave, ResolutionFromMetadataOrTheScreenSetting)
{
    // Builds metadata with the same resolution both ways. Unit 2 is per inch and 3 per centimetre,
    // as in TIFF. Inside the lambda, std is a local pointer that hides the namespace.
    auto metadata = [](double value, int unit) {
        FileFormatBase::MetaDataPtr m(new Qorva::Document::MetaData);
        auto* std = m.data()->rwGetSection("/STD").data();
        std->SetValue("XResolution", value);
        std->SetValue("YResolution", value);
        std->SetValue("ResolutionUnit", unit);
        return m;
    };
    const struct
    {
        // pHYs counts pixels per metre: 300 per inch / 0.0254 = 11811.02 and 118.11 per centimetre
        // x 100 = 11811, so both units must give the same number. Without metadata 2835 is
        // expected, which is 72 per inch rounded up from 2834.6.
        FileFormatBase::MetaDataPtr metadata;
        quint32 expected;
    } cases[] = {
        {metadata(300, 2), 11811}, {metadata(118.11, 3), 11811}, {FileFormatBase::MetaDataPtr(), 2835}};
    const PixelPlane plane = TestPlane(ColorSpaceRGB, false, ChannelTypeUInt8);
    for (const auto& c : cases) {
        SaveSetup setup;
        setup.resolution = true;
        setup.metadata = c.metadata;
        const QByteArray phys = ChunkData(Save(plane, setup), "pHYs");
        // Nine bytes: the two densities, big-endian, then unit 1 for the metre.
        EXPECT_EQ(phys, Be32(c.expected) + Be32(c.expected) + QByteArray(1, '\1'));
    }
    // With the resolution option off the chunk must be left out altogether.
    EXPECT_TRUE(ChunkData(Save(plane, SaveSetup()), "pHYs").isEmpty());
}

TEST(PngSave, ProfileKeywordTable)
{
    // PNG keywords have 1 to 79 characters, without spaces at the ends or in a row. Text with
    // nothing usable becomes \"P\". In the last case the double space shrinks to one, making 80
    // characters; the cut at 79 leaves a space at the end, which must go too, so 78 remain.
    const std::pair<QString, QByteArray> cases[] = {
        {"", "P"},
        {"  sRGB  IEC61966-2.1 ", "sRGB IEC61966-2.1"},
        {QString(100, 'a'), QByteArray(79, 'a')},
        {QString("\x01\x02"), "P"},
        {QString(78, 'b') + "  c", QByteArray(78, 'b')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngFileStruct::ProfileKeyword(c.first), c.second) << c.first.toStdString();
}

TEST(PngSave, EveryFileCarriesAProfileThatReadsBack)
{
    // The plane is given no profile here, yet the file must carry one.
    const PixelPlane plane = TestPlane(ColorSpaceRGB, true, ChannelTypeUInt8);
    const QByteArray bytes = Save(plane, SaveSetup());
    const QByteArray iccp = ChunkData(bytes, "iCCP");
    ASSERT_FALSE(iccp.isEmpty());
    // The keyword ends at the first zero byte, so the position of that byte is its length.
    EXPECT_LE(iccp.indexOf('\0'), 79);
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.profile);
}

TEST(PngSave, ProfileReadIsWrittenAsItsBytes)
{
    // A wide-gamut profile as another program wrote it: its three tone-curve
    // entries share one element, and its header carries a date of its own.
    const Qorva::CMM::sCIExyYTriple primaries{
        {0.7347f, 0.2653f, 1}, {0.1596f, 0.8404f, 1}, {0.0366f, 0.0001f, 1}};
    Qorva::CMM::sCIExyY white;
    white.SetWhitePointFromTemp(5003);
    const float gamma = 1.8f;
    Qorva::CMM::cGammaTable curves[3];
    curves[0].Build(256, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    const SmartPtr<Qorva::CMM::cProfile> built = Qorva::CMM::cProfile::CreateRGB(&white, &primaries, curves);
    built->SetCreated(QDateTime(QDate(2019, 6, 1), QTime(12, 0)));
    QBuffer buffer;
    ASSERT_TRUE(built->Save(buffer));
    QByteArray icc = buffer.data();
    // Holds icc by reference, so it reads the table as it stands after the edits below.
    auto be32 = [&icc](int at) {
        return (quint32(quint8(icc[at])) << 24) | (quint32(quint8(icc[at + 1])) << 16) |
               (quint32(quint8(icc[at + 2])) << 8) | quint32(quint8(icc[at + 3]));
    };
    // The ICC tag table has its count at byte 128 and 12-byte entries from 132: signature, offset,
    // size. Red's entry is found first because the others are pointed at its data.
    int red = -1;
    for (quint32 i = 0; i < be32(128); ++i)
        if (be32(132 + 12 * int(i)) == Qorva::CMM::Sig('r', 'T', 'R', 'C')) red = 132 + 12 * int(i);
    ASSERT_GE(red, 0);
    // Copies red's offset and size over those of green and blue. Eight bytes replace eight, so the
    // profile keeps its length and the other offsets stay right.
    for (quint32 i = 0; i < be32(128); ++i) {
        const int entry = 132 + 12 * int(i);
        if (be32(entry) == Qorva::CMM::Sig('g', 'T', 'R', 'C') ||
            be32(entry) == Qorva::CMM::Sig('b', 'T', 'R', 'C'))
            icc.replace(entry + 4, 8, icc.mid(red + 4, 8));
    }
    SmartPtr<Qorva::CMM::cProfile> read(new Qorva::CMM::cProfile);
    ASSERT_TRUE(read->Load(reinterpret_cast<const unsigned char*>(icc.constData()), quint32(icc.size())));

    PixelPlane plane = TestPlane(ColorSpaceRGB, false, ChannelTypeUInt8);
    plane.setProfile(read);
    const Loaded loaded = Load(Save(plane, SaveSetup()));
    ASSERT_TRUE(loaded.ok);
    ASSERT_TRUE(loaded.profile);
    // Compared byte for byte: a profile written out afresh, with separate curve elements or a new
    // date, would not match.
    EXPECT_EQ(loaded.profile->EmbeddedBytes(), icc);
}

// "An editor's own sRGB" (its colours, its own name): the PNG reader takes it
// for the standard profile as the JPEG and TIFF readers do, so that every
// save of the picture says sRGB and carries the same profile.
TEST(PngRead, ProfileOfSrgbColoursUnderAnotherNameIsTheStandardOne)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    const SmartPtr<Qorva::CMM::cProfile> standard = registry->Get(registry->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(standard);
    // A new object takes the other name, because the registry's own profile is what the result is
    // compared with at the end.
    SmartPtr<Qorva::CMM::cProfile> renamed(new Qorva::CMM::cProfile(*standard));
    renamed->SetTag(Qorva::CMM::Tags::desc, QStringLiteral("Editor built-in sRGB"));
    PixelPlane plane = TestPlane(ColorSpaceRGB, false, ChannelTypeUInt8);
    plane.setProfile(renamed);
    const QByteArray bytes = Save(plane, SaveSetup());
    // Makes sure a profile was written, so that the match below comes from recognising its
    // contents and not from reading a file without one.
    ASSERT_FALSE(ChunkData(bytes, "iCCP").isEmpty());
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok);
    // Compares pointers: the reader must hand back the registry's own object, not an equal copy.
    EXPECT_EQ(loaded.profile.get(), standard.get());
}
