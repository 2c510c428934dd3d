/*
 * Builds PNG byte streams by hand, makes and saves test pictures, reads results back and drives a
 * batch thread from the test's own thread. The PNG builders share the chunk and big-endian helpers
 * and choose every header field themselves, so they can describe images that no ordinary writer
 * would produce. Pictures are saved and loaded through the application's own format manager in
 * silent mode, while strokes masks go through Qt alone. Running a thread needs a live application
 * object, because its end and its texts arrive as queued events.
 */
#include "app/batch/tests/BatchTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zlib.h>

namespace BatchTest {

using Qorva::DataStorage::PixelPlane;
using Qorva::Document::FileFormat::FileFormatManager;

namespace {

QByteArray bigEndian(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// The length counts the data alone, while the checksum covers type and data. An IEND chunk thus
// has length 0 and a checksum over its four type letters. Exactly four bytes of the type are read.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return bigEndian(quint32(data.size())) + body + bigEndian(quint32(crc));
}

} // namespace

// The header claims the full height while the stream holds just rowsHeld rows, so a reader learns
// of the shortage only on decoding. With rowsHeld equal to height the image is complete.
QByteArray strokesClaiming(int width, int height, int rowsHeld)
{
    // Rows of filter 0 and index 0, deflated a piece at a time: a held
    // part of a gigabyte never stands in memory at once.
    z_stream z{};
    deflateInit(&z, 9);
    // One filter byte, then one 8-bit index for each pixel.
    const QByteArray row(width + 1, '\0');
    QByteArray stream;
    std::vector<Bytef> out(1 << 16);
    // One turn more than there are rows: the last brings no input and finishes the stream. With
    // rowsHeld 0 this still gives a valid, empty stream.
    for (int y = 0; y <= rowsHeld; ++y) {
        const bool last = y == rowsHeld;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = last ? 0 : uInt(row.size());
        // A full output buffer means deflate may hold more, so it is called again until space is
        // left over. Stopping earlier would lose bytes.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            stream.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QByteArray ihdr = bigEndian(quint32(width)) + bigEndian(quint32(height));
    // Depth 8, colour type 3 (palette), then compression, filter and interlace 0. The explicit
    // lengths here and below are needed, since the literals contain zero bytes.
    ihdr += QByteArray("\x08\x03\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("PLTE", QByteArray("\0\0\0\xff\0\0\0\xff\0", 9)) + pngChunk("IDAT", stream) +
           pngChunk("IEND", QByteArray());
}

// Takes one value for each pixel, row after row, so samples must hold width * height entries. The
// depth must divide 8, because a byte is emitted when exactly eight bits are gathered.
QByteArray samplePng(const std::vector<unsigned char>& samples, int width, int height, int colourType,
                     int bitDepth, bool interlaced)
{
    // The rows of each pass with filter 0, the pixels at its columns packed
    // from the top bit.
    struct Pass
    {
        int firstRow, rowStep, firstColumn, columnStep;
    };
    const std::vector<Pass> adam7 = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                                     {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
    const std::vector<Pass> whole = {{0, 1, 0, 1}};
    const unsigned mask = (1u << bitDepth) - 1;
    QByteArray raw;
    for (const Pass& p : interlaced ? adam7 : whole) {
        // A pass without columns has no rows at all, not even filter bytes. At width 3 the second
        // pass, starting at column 4, is left out.
        if (p.firstColumn >= width) continue;
        for (int y = p.firstRow; y < height; y += p.rowStep) {
            raw += '\0';
            unsigned byte = 0;
            int bits = 0;
            for (int x = p.firstColumn; x < width; x += p.columnStep) {
                byte =
                    byte << bitDepth | (samples[std::size_t(y) * std::size_t(width) + std::size_t(x)] & mask);
                bits += bitDepth;
                if (bits == 8) {
                    raw += char(byte);
                    byte = 0;
                    bits = 0;
                }
            }
            // A row ends on a whole byte, its last samples moved to the top. At depth 2 the row 1
            // 2 3 0 1 gives 0x6C, then the leftover 1 shifted by six, 0x40.
            if (bits > 0) raw += char(byte << (8 - bits));
        }
    }
    // The variable goes in as the room available and comes back as the length used, hence the
    // truncation.
    uLongf packed = compressBound(uLong(raw.size()));
    QByteArray stream(int(packed), '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &packed,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9);
    stream.truncate(int(packed));
    QByteArray ihdr = bigEndian(quint32(width)) + bigEndian(quint32(height));
    ihdr += char(bitDepth);
    ihdr += char(colourType);
    ihdr += QByteArray(2, '\0');
    ihdr += char(interlaced ? 1 : 0);
    QByteArray palette;
    // Greys spread over the full range: 0, 85, 170 and 255 at depth 2.
    for (unsigned i = 0; i <= mask; ++i)
        palette += QByteArray(3, char(i * 255 / mask));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           (colourType == 3 ? pngChunk("PLTE", palette) : QByteArray()) + pngChunk("IDAT", stream) +
           pngChunk("IEND", QByteArray());
}

QByteArray flatPng(int width, int height, int colourType, int bitDepth, unsigned value, bool interlaced)
{
    struct Pass
    {
        int firstRow, rowStep, firstColumn, columnStep;
    };
    const std::vector<Pass> adam7 = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                                     {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
    const std::vector<Pass> whole = {{0, 1, 0, 1}};
    // Every sample of a byte the same, so that a row is one byte repeated.
    unsigned byte = 0;
    // Value 1 at depth 2 becomes 0x55. Bits of the value above the depth are dropped.
    for (int bit = 0; bit < 8; bit += bitDepth)
        byte = byte << bitDepth | (value & ((1u << bitDepth) - 1));
    // Deflated a row at a time, as in strokesClaiming.
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray stream;
    std::vector<Bytef> out(1 << 16);
    auto put = [&](const QByteArray& in, bool last) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            stream.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (const Pass& p : interlaced ? adam7 : whole) {
        if (p.firstColumn >= width) continue;
        // Rounded up, so a last partial step counts. At width 10 the second pass has (10 - 4 + 7)
        // / 8 = 1 column, the sixth (10 - 1 + 1) / 2 = 5.
        const int columns = (width - p.firstColumn + p.columnStep - 1) / p.columnStep;
        QByteArray row(1 + (columns * bitDepth + 7) / 8, char(byte));
        // The fill also covered the filter byte, which must be 0 for the row to be taken as it
        // stands.
        row[0] = '\0';
        for (int y = p.firstRow; y < height; y += p.rowStep)
            put(row, false);
    }
    // zlib keeps data back until told to finish, so this call must come after the last pass and
    // before deflateEnd.
    put(QByteArray(), true);
    deflateEnd(&z);
    QByteArray ihdr = bigEndian(quint32(width)) + bigEndian(quint32(height));
    ihdr += char(bitDepth);
    ihdr += char(colourType);
    ihdr += QByteArray(2, '\0');
    ihdr += char(interlaced ? 1 : 0);
    QByteArray palette;
    // Unlike in samplePng, entry i is the grey i itself, so the decoded colour gives the index
    // directly.
    for (unsigned i = 0; i < (1u << bitDepth); ++i)
        palette += QByteArray(3, char(i));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           (colourType == 3 ? pngChunk("PLTE", palette) : QByteArray()) + pngChunk("IDAT", stream) +
           pngChunk("IEND", QByteArray());
}

// The same arguments give the same pixels. Gradients carry a small ripple and wrap at 256: 255 +
// 22 becomes 21. Alpha runs from 128 to 255, so no pixel is fully transparent. The max keeps a
// picture one pixel wide or high from dividing by zero.
QImage picture(int width, int height, bool alpha, int seed)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255 / std::max(1, width - 1) + ((x * 7 + y * 13 + seed) % 23)) & 0xff;
            const int g = (y * 255 / std::max(1, height - 1) + ((x * 11 + y * 5 + seed) % 19)) & 0xff;
            const int b = ((x + y + seed) * 3) & 0xff;
            row[x] = qRgba(r, g, b, alpha ? 128 + (x + y) % 128 : 255);
        }
    }
    return image;
}

bool writeImage(const QString& path, const QImage& image)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    Qorva::DataStorage::QImage2DataStorage(plane, image, /*intoPlane=*/false, /*addAlpha=*/false);
    // The options are asked for with this plane, so a superfluous alpha channel has to go before
    // that.
    if (!image.hasAlphaChannel()) plane.dropChannel(Qorva::DataStorage::ChannelAlpha);
    FileFormatManager::MetaDataPtr metadata(new Qorva::Document::MetaData);
    const FileFormatManager::OptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
    return options && manager.Save(options, nullptr);
}

// A failed load gives a null image.
QImage readImage(const QString& path)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    FileFormatManager::MetaDataPtr metadata(new Qorva::Document::MetaData);
    if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) return QImage();
    QImage image;
    Qorva::DataStorage::DataStorage2QImage(image, plane, /*forceRGB=*/true);
    return image;
}

Samples readSamples(const QString& path)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    FileFormatManager::MetaDataPtr metadata(new Qorva::Document::MetaData);
    Samples out;
    if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) return out;
    out.width = plane.width();
    out.height = plane.height();
    // Absent channels are skipped, so a position in the list is not a channel id: ids 1 and 4 land
    // at 0 and 1. Values are compared at 8 bits, whatever the depth of the file.
    for (int id = 1; id <= 13; ++id) {
        if (!plane.hasChannel(id)) continue;
        const Qorva::DataStorage::DataChannel bytes(*plane.channelReadOnly(id),
                                                    Qorva::DataStorage::ChannelTypeUInt8);
        std::vector<unsigned char> samples(size_t(out.width) * out.height);
        Qorva::DataStorage::getData(bytes, bytes.bounds(), samples.data(), unsigned(out.width));
        out.channels.push_back(std::move(samples));
    }
    return out;
}

// The index is worked out from this object's width and used for both, so both must have the same
// size and contain the point. A differing number of channels counts as a difference everywhere.
bool Samples::differs(int x, int y, const Samples& other) const
{
    if (channels.size() != other.channels.size()) return true;
    const size_t i = size_t(y) * width + x;
    for (size_t c = 0; c < channels.size(); ++c)
        if (channels[c][i] != other.channels[c][i]) return true;
    return false;
}

bool writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marked rectangle includes its last row and column and must lie within the image; a null
// rectangle marks nothing. The palette matches that of strokesClaiming.
bool writeStrokes(const QString& path, int width, int height, const QRect& marked)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)});
    // A new QImage has undefined contents, so the background must be set.
    image.fill(0);
    for (int y = marked.top(); y <= marked.bottom(); ++y)
        for (int x = marked.left(); x <= marked.right(); ++x)
            image.setPixel(x, y, 1);
    return image.save(path, "PNG");
}

// Goes by the leading bytes and ignores the suffix, so a file saved in another format than its
// name says is noticed. Unreadable and unknown files both give an empty string.
QString formatOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QByteArray head = file.read(8);
    if (head.startsWith("\xff\xd8")) return QStringLiteral("jpeg");
    if (head.startsWith("\x89PNG")) return QStringLiteral("png");
    if (head.startsWith("II*") || head.startsWith("MM\0*")) return QStringLiteral("tiff");
    if (head.startsWith("BM")) return QStringLiteral("bmp");
    return QString();
}

QStringList allFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Cuts the root and one slash: under "/tmp/a", "/tmp/a/b/c.png" becomes "b/c.png". The root
    // must therefore come without a trailing slash.
    while (it.hasNext())
        files << it.next().mid(root.size() + 1);
    // The iterator promises no order; sorting makes lists comparable.
    files.sort();
    return files;
}

// An unreadable file gives an empty result, an empty file the 64 digits of the hash of no bytes.
QByteArray sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

void LabelLog::add(int num, const QString& text)
{
    QMutexLocker locker(&mutex);
    entries << QString::number(num) + QLatin1Char(':') + text;
}

// Hands over and empties the list under one lock, so an entry added meanwhile appears in exactly
// one take.
QStringList LabelLog::take()
{
    QMutexLocker locker(&mutex);
    return std::exchange(entries, {});
}

void runToEnd(Qorva::BatchThread& thread, const std::function<void()>& poll)
{
    bool finished = false;
    QObject guard;
    // Connected before the start, or a quick end could be missed. The guard lives in the calling
    // thread, so the flag is set there during event processing and needs no lock. Its destruction
    // also cuts the connection to the local flag.
    QObject::connect(&thread, &QThread::finished, &guard, [&finished] { finished = true; });
    thread.start();
    while (!finished) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (poll) poll();
    }
    // finished() is emitted while the thread is still winding up, hence the join.
    thread.join();
    // The labels are queued before finished(); whatever is left arrives now.
    QCoreApplication::processEvents();
}

// Failing jobs are counted too. Failure is picked by plane width, so one picture of a batch can
// fail while others pass.
bool StubThread::makeImage(PixelPlane& plane, Qorva::DataStorage::ProgressData&, QString& error)
{
    ++calls;
    // On Linux the nice value belongs to the single thread, so the kernel's id of the running
    // thread is asked for, not that of the process.
    nice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    if (plane.width() == failWidth) {
        error = QStringLiteral("job failed");
        return false;
    }
    if (invert) {
        QImage image;
        Qorva::DataStorage::DataStorage2QImage(image, plane, /*forceRGB=*/true);
        // Inverts the colours and leaves alpha alone: 10 becomes 245.
        image.invertPixels();
        Qorva::DataStorage::QImage2DataStorage(plane, image, /*intoPlane=*/true, /*addAlpha=*/false);
    }
    return true;
}

} // namespace BatchTest
