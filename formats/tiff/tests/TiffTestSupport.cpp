/*
 * Builds TIFF files as byte arrays and passes them through TiffFileStruct in both directions. A
 * page description goes through WriteTags and the TIFF library into a temporary file, or through
 * CraftTiled when its tile sides are not multiples of 16; GenerateTiff first packs numeric samples
 * into rows for this. The readers wrap the bytes in a buffer, and ErrorOf turns a refusal into
 * text. Other helpers alter finished files, such as WithPrivateDirectory, which needs the
 * placeholder entry WriteTags leaves on request. Command line tools run as processes and report
 * failures to the running test.
 */
#include "formats/tiff/tests/TiffTestSupport.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tags/TagsFileStruct.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/testsupport/Fixtures.h"

#include <QtEndian>

#include <boost/make_shared.hpp>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>
#include <tiffio.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffTest {

namespace {

// Sets the tags of the current page, before any pixel data is written. The order matters: the
// library takes the ColorMap length from BitsPerSample, checks the extra samples against
// SamplesPerPixel, and knows the JPEG colour mode only once the compression is set.
void WriteTags(TIFF* tiff, const PageSpec& spec)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, spec.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, spec.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, spec.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spec.samples);
    // A negative value leaves the tag out. Zero cannot mean that, because it is the valid code for
    // WhiteIsZero.
    if (spec.photometric >= 0) TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, quint16(spec.photometric));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, spec.planar);
    if (spec.sampleFormat) TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, spec.sampleFormat);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, spec.compression);
    if (!spec.extraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, quint16(spec.extraSamples.size()), spec.extraSamples.data());
    // The tile width alone chooses between tiles and strips; BuildTiff makes the same choice when
    // it writes the data.
    if (spec.tileWidth) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, spec.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, spec.tileLength);
    } else {
        // Zero rows per strip means one strip for the whole page.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip ? spec.rowsPerStrip : spec.height);
    }
    if (spec.orientation) TIFFSetField(tiff, TIFFTAG_ORIENTATION, spec.orientation);
    // The three colour arrays are passed without a length. The library reads 2^bits entries from
    // each, so a 4-bit palette needs 16 values in red, green and blue alike.
    if (!spec.red.empty())
        TIFFSetField(tiff, TIFFTAG_COLORMAP, spec.red.data(), spec.green.data(), spec.blue.data());
    if (spec.subsamplingH) TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, spec.subsamplingH, spec.subsamplingV);
    // With this mode the codec takes RGB rows and converts them itself when the page is stored as
    // YCbCr.
    if (spec.jpegColorModeRgb) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (spec.resolutionUnit) TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, spec.resolutionUnit);
    if (spec.xResolution > 0) TIFFSetField(tiff, TIFFTAG_XRESOLUTION, spec.xResolution);
    if (spec.yResolution > 0) TIFFSetField(tiff, TIFFTAG_YRESOLUTION, spec.yResolution);
    // Negative means unset here too, since zero is a valid subfile type.
    if (spec.subfileType >= 0) TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, quint32(spec.subfileType));
    if (!spec.xmp.isEmpty())
        TIFFSetField(tiff, TIFFTAG_XMLPACKET, quint32(spec.xmp.size()), spec.xmp.constData());
    if (!spec.description.isEmpty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, spec.description.constData());
    // The library does not know this tag, so its definition has to be merged before the value can
    // be set. The value is a placeholder that only reserves an entry: WithPrivateDirectory finds
    // it by its number and replaces type and offset.
    if (spec.privateDirectory) {
        static const TIFFFieldInfo field = {51071,        1, 1, TIFF_LONG,
                                            FIELD_CUSTOM, 1, 0, const_cast<char*>("QorvaPrivateDirectory")};
        TIFFMergeFieldInfo(tiff, &field, 1);
        TIFFSetField(tiff, 51071, quint32(0xFFFFFFFF));
    }
}

// Stores v low byte first over two bytes that must already exist; CraftTiled grows the array
// before it calls this.
void Put16(QByteArray& out, int at, quint16 v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}

// As Put16 for four bytes: 0x12345678 is stored as 78 56 34 12.
void Put32(QByteArray& out, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The library refuses to write tile sides that are not multiples of 16 but
// reads them; such pages are put together by hand, uncompressed and
// little-endian.
QByteArray CraftTiled(const PageSpec& spec, const std::vector<QByteArray>& tiles)
{
    // The length is given because the text contains zero bytes. The last four are the offset of
    // the directory, filled in once the tiles are placed.
    QByteArray out("II*\0\0\0\0\0", 8);
    std::vector<quint32> offsets, counts;
    for (const QByteArray& tile : tiles) {
        // The offset is taken before the tile is appended, and the count before the padding. The
        // padding byte keeps the next tile, or the directory, at an even offset and is not part of
        // the tile.
        offsets.push_back(quint32(out.size()));
        counts.push_back(quint32(tile.size()));
        out.append(tile);
        if (out.size() % 2) out.append('\0');
    }
    struct Entry
    {
        quint16 tag, type;
        std::vector<quint32> values;
    };
    // TIFF wants the entries in rising order of tag, so a new one must be put in its place; 338
    // may follow at the end because it is the highest. Type 3 is a 16-bit value and type 4 a
    // 32-bit one. BitsPerSample is repeated for each sample.
    std::vector<Entry> entries = {{256, 4, {spec.width}},
                                  {257, 4, {spec.height}},
                                  {258, 3, std::vector<quint32>(spec.samples, spec.bits)},
                                  {259, 3, {1}},
                                  {262, 3, {quint32(spec.photometric)}},
                                  {277, 3, {spec.samples}},
                                  {284, 3, {spec.planar}},
                                  {322, 4, {spec.tileWidth}},
                                  {323, 4, {spec.tileLength}},
                                  {324, 4, offsets},
                                  {325, 4, counts}};
    if (!spec.extraSamples.empty())
        entries.push_back({338, 3, std::vector<quint32>(spec.extraSamples.begin(), spec.extraSamples.end())});
    const int ifd = out.size();
    Put32(out, 4, quint32(ifd));
    // A directory is a two-byte count, twelve bytes per entry and a four-byte offset of the next
    // one: eleven entries take 2 + 132 + 4 = 138 bytes. The zero fill leaves that last offset at
    // zero, which ends the chain.
    const int entryBytes = 2 + int(entries.size()) * 12 + 4;
    out.append(QByteArray(entryBytes, '\0'));
    Put16(out, ifd, quint16(entries.size()));
    for (size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        const int at = ifd + 2 + int(e) * 12;
        // Bytes per value, from the two types used in the table above.
        const int size = entry.type == 3 ? 2 : 4;
        Put16(out, at, entry.tag);
        Put16(out, at + 2, entry.type);
        Put32(out, at + 4, quint32(entry.values.size()));
        // Values of up to four bytes stand in the entry itself. Two 16-bit values fit; the three
        // BitsPerSample values of an RGB page take six bytes, so they go behind the directory and
        // the entry holds their offset.
        int valueAt = at + 8;
        if (int(entry.values.size()) * size > 4) {
            valueAt = out.size();
            Put32(out, at + 8, quint32(valueAt));
            // The array grows before the loop writes into it. The next outside block starts at the
            // new end, so blocks do not overlap.
            out.append(QByteArray(int(entry.values.size()) * size + 2, '\0'));
        }
        for (size_t v = 0; v < entry.values.size(); ++v) {
            if (size == 2)
                Put16(out, valueAt + int(v) * 2, quint16(entry.values[v]));
            else
                Put32(out, valueAt + int(v) * 4, entry.values[v]);
        }
    }
    return out;
}

} // namespace

QByteArray BuildTiff(const std::vector<Page>& pages)
{
    // Only a single page can be crafted by hand; files of several pages go through the library
    // whatever their tile size.
    if (pages.size() == 1 && pages.front().spec.tileWidth &&
        (pages.front().spec.tileWidth % 16 || pages.front().spec.tileLength % 16))
        return CraftTiled(pages.front().spec, pages.front().chunks);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("page.tif"));
    // A file has one byte order, so the first page decides and the setting of later pages has no
    // effect. An empty list gives a little-endian file.
    const bool bigEndian = !pages.empty() && pages.front().spec.bigEndian;
    TIFF* tiff = TIFFOpen(path.constData(), bigEndian ? "wb" : "wl");
    if (!tiff) {
        ADD_FAILURE() << "cannot write " << path.constData();
        return {};
    }
    for (const Page& page : pages) {
        const PageSpec& spec = page.spec;
        WriteTags(tiff, spec);
        // Chunks are whole tiles in the library's own numbering, so their order in the vector
        // decides where each one lands.
        if (spec.tileWidth) {
            for (size_t i = 0; i < page.chunks.size(); ++i)
                if (TIFFWriteEncodedTile(tiff, quint32(i), const_cast<char*>(page.chunks[i].constData()),
                                         page.chunks[i].size()) < 0)
                    ADD_FAILURE() << "tile " << i << " not written";
        } else {
            for (size_t i = 0; i < page.chunks.size(); ++i) {
                // Chunks are single rows here, plane after plane. With a height of 10, chunk 13 is
                // row 3 of plane 1. A contiguous page has one chunk per row and stays in plane 0.
                const quint32 row = quint32(i % spec.height);
                const quint16 plane = quint16(i / spec.height);
                // The library may change the row in place while encoding, for byte order or
                // prediction. Working on a copy keeps the caller's page as it was.
                QByteArray chunk = page.chunks[i];
                if (TIFFWriteScanline(tiff, chunk.data(), row, plane) < 0)
                    ADD_FAILURE() << "row " << row << " of plane " << plane << " not written";
            }
        }
        // This ends the page and starts an empty directory, so the tags of the next page begin
        // afresh.
        TIFFWriteDirectory(tiff);
    }
    // Closing must come before the file is read back. The bytes are in memory by the time the
    // temporary directory is removed on return.
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray BuildTiff(const PageSpec& spec, const std::vector<QByteArray>& chunks)
{
    return BuildTiff(std::vector<Page>{{spec, chunks}});
}

// Builds one array per row by asking byte(row, index) for each position, from left to right and
// from the top row down.
std::vector<QByteArray> Rows(quint32 rows, quint32 rowBytes,
                             const std::function<quint8(quint32, quint32)>& byte)
{
    std::vector<QByteArray> out;
    for (quint32 y = 0; y < rows; ++y) {
        QByteArray row(int(rowBytes), '\0');
        for (quint32 i = 0; i < rowBytes; ++i)
            row[int(i)] = char(byte(y, i));
        out.push_back(row);
    }
    return out;
}

// Runs work and returns the message of a FileFormatError, or an empty string if it finishes. Other
// exceptions pass through and fail the test in which they occur.
QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileFormatError& error) {
        return error.Message();
    }
    return QString();
}

void ReadTwo(const QByteArray& bytes, DataStorage::PixelPlane& full, DataStorage::PixelPlane& preview,
             unsigned minSide, DataStorage::ProgressData* progress)
{
    // The buffer needs an array it can hold on to, and the caller's is const. The order of the
    // declarations matters: the file structure is destroyed first, then the device, then the bytes
    // they use.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    file.ReadImage(full, preview, minSide, progress);
}

// Turns an entry of the first directory into a single 32-bit number, whatever type and count it
// had. It expects a little-endian file and returns it unchanged if the tag is absent. Values the
// entry pointed to before stay in the file, unused.
QByteArray WithLongEntry(QByteArray bytes, quint16 tag, quint32 value)
{
    const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint16 count = qFromLittleEndian<quint16>(bytes.constData() + ifd);
    for (quint16 i = 0; i < count; ++i) {
        // Entries follow the two-byte count, twelve bytes each: tag, type, count and then the
        // value, at offsets 0, 2, 4 and 8.
        char* entry = bytes.data() + ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(entry) != tag) continue;
        qToLittleEndian<quint16>(4, entry + 2);
        qToLittleEndian<quint32>(1, entry + 4);
        qToLittleEndian<quint32>(value, entry + 8);
    }
    return bytes;
}

void ReadOne(const QByteArray& bytes, DataStorage::PixelPlane& plane, unsigned step,
             unsigned defaultOrientation, DataStorage::ProgressData* progress)
{
    // Same arrangement as in ReadTwo: the copy must outlive the device, and the device the file
    // structure.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    file.ReadScaledImage(plane, step, defaultOrientation, progress);
}

// Writes the plane as one page and returns the file. Size, depth and colour space come from the
// plane, the storage choices from spec.
QByteArray WritePlane(const DataStorage::PixelPlane& plane, const WriteSpec& spec)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    {
        // The block ends the life of the file structure before the bytes are returned, so nothing
        // still holds the device at that point.
        TiffFileStruct file(&device, spec.byteOrder);
        TIFF* tiff = file.Handle();
        const int type = plane.colorChannelType();
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(plane.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(plane.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE,
                     type == DataStorage::ChannelTypeUInt16  ? 16
                     : type == DataStorage::ChannelTypeFloat ? 32
                                                             : 8);
        if (type == DataStorage::ChannelTypeFloat)
            TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, spec.compression);
        quint16 photometric = PHOTOMETRIC_RGB;
        // The colour space decides the photometric tag; those not listed keep the RGB set above.
        switch (plane.channelSet(3).colorSpace()) {
        case DataStorage::ColorSpaceGray:
            photometric = PHOTOMETRIC_MINISBLACK;
            break;
        case DataStorage::ColorSpaceCMYK:
            photometric = PHOTOMETRIC_SEPARATED;
            break;
        case DataStorage::ColorSpaceLab:
            photometric = PHOTOMETRIC_CIELAB;
            break;
        default:
            break;
        }
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
        // The tag tells readers what the additional sample means. The same flag goes to
        // WriteImageData, so tag and stored samples agree.
        if (spec.alpha) {
            const quint16 kind = spec.extraKind;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        // The tags must be complete before this call, and the directory that describes the data is
        // written after it.
        file.WriteImageData(plane, spec.alpha, ImageDivision(spec.division), spec.planar, spec.rowsPerStrip,
                            SizeT<int>(spec.tileWidth, spec.tileHeight), spec.progress);
        TIFFWriteDirectory(tiff);
    }
    return bytes;
}

// A 16-bit RGB page 45 pixels wide, in strips of nine rows, with the same contents on each call.
GeneratedPage TallRgb16(quint16 planar, quint16 compression, quint32 height)
{
    GeneratedPage page;
    page.spec.width = 45;
    page.spec.height = height;
    page.spec.bits = 16;
    page.spec.samples = 3;
    page.spec.photometric = PHOTOMETRIC_RGB;
    page.spec.planar = planar;
    page.spec.compression = compression;
    page.spec.rowsPerStrip = 9;
    // The product wraps at 32 bits and its upper half is kept, so each sample fits 16 bits and
    // neighbours differ widely: i = 1 gives 0x9E37 and i = 2 gives 0x3C6E. Swapped rows, planes or
    // bytes therefore show up.
    for (quint32 i = 0; i < page.spec.width * page.spec.height * 3; ++i)
        page.samples.push_back((i * 2654435761u) >> 16);
    return page;
}

// Packs row y into the bytes a TIFF row has. A negative plane takes all samples interleaved,
// otherwise only that sample of each pixel is taken.
QByteArray PackedRow(const GeneratedPage& page, quint32 y, int plane)
{
    const PageSpec& spec = page.spec;
    if (plane >= 0) {
        // One sample plane's row: its samples as a page of one sample.
        GeneratedPage single;
        single.spec = spec;
        single.spec.samples = 1;
        const size_t perRow = size_t(spec.width) * spec.samples;
        // Samples are stored interleaved even if the page is to be written in planes. With width 4
        // and 3 samples, row 1, x = 2 and plane 1 give index 12 + 6 + 1 = 19.
        for (quint32 x = 0; x < spec.width; ++x)
            single.samples.push_back(page.samples[y * perRow + size_t(x) * spec.samples + size_t(plane)]);
        // The temporary page holds just this one row, hence row 0; leaving out the plane selects
        // the packing below.
        return PackedRow(single, 0);
    }
    const size_t perRow = size_t(spec.width) * spec.samples;
    const unsigned bits = spec.bits;
    QByteArray row;
    // Depths of whole bytes are stored low byte first. The library swaps them itself when the file
    // is big-endian.
    if (bits % 8 == 0) {
        const int bytes = int(bits / 8);
        row.resize(int(perRow) * bytes);
        for (size_t i = 0; i < perRow; ++i) {
            const quint64 v = page.samples[y * perRow + i];
            // Host order: this host is little-endian, as the 24-bit layout assumes.
            for (int b = 0; b < bytes; ++b)
                row[int(i) * bytes + b] = char((v >> (8 * b)) & 0xFF);
        }
        return row;
    }
    // Rows end on a whole byte: five samples of 3 bits need 15 bits and so 2 bytes. The zero fill
    // covers the unused bits and lets the loop set only the ones.
    row.fill('\0', int((perRow * bits + 7) / 8));
    for (size_t i = 0; i < perRow; ++i) {
        const quint64 v = page.samples[y * perRow + i];
        // Bits go from the highest down, starting at the left end of the byte. A 3-bit value of 5
        // as second sample sets bits 3 and 5 of the row, which makes 0x14.
        for (unsigned b = 0; b < bits; ++b) {
            if (!((v >> (bits - 1 - b)) & 1)) continue;
            const size_t bit = i * bits + b;
            row[int(bit / 8)] = char(quint8(row[int(bit / 8)]) | (0x80 >> (bit % 8)));
        }
    }
    return row;
}

QByteArray GenerateTiff(const GeneratedPage& page)
{
    std::vector<QByteArray> rows;
    // All rows of the first plane come first, then those of the next. BuildTiff derives row and
    // plane from the chunk's position and depends on this order.
    if (page.spec.planar == PLANARCONFIG_SEPARATE) {
        for (int s = 0; s < page.spec.samples; ++s)
            for (quint32 y = 0; y < page.spec.height; ++y)
                rows.push_back(PackedRow(page, y, s));
    } else {
        for (quint32 y = 0; y < page.spec.height; ++y)
            rows.push_back(PackedRow(page, y));
    }
    return BuildTiff(page.spec, rows);
}

// Runs tiffcp on the same file once per argument set and returns the results in the order of the
// sets.
std::vector<QByteArray> TiffcpVariants(const QByteArray& tiff, const std::vector<QStringList>& argumentSets)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.tif");
    {
        // The inner block closes the file, so its content is on disk before the first process
        // opens it.
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << source.toStdString();
        file.write(tiff);
    }
    // The copies run side by side: starting a process is what costs here.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (size_t i = 0; i < argumentSets.size(); ++i) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers. Each process
        // gets an output name of its own because they run at the same time.
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start("tiffcp", QStringList(argumentSets[i])
                                              << source << dir.filePath(QString("variant%1.tif").arg(i)));
    }
    std::vector<QByteArray> out;
    for (size_t i = 0; i < argumentSets.size(); ++i) {
        QProcess& process = *processes[i];
        // Waiting goes by position, not by which process ends first, so variant i stays with
        // argument set i.
        process.waitForFinished(60000);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            ADD_FAILURE() << "tiffcp " << argumentSets[i].join(' ').toStdString()
                          << " failed: " << process.readAllStandardError().toStdString();
        QFile file(dir.filePath(QString("variant%1.tif").arg(i)));
        file.open(QIODevice::ReadOnly);
        // An entry is added even if the tool failed, empty when there is no file, so that the
        // indices still match.
        out.push_back(file.readAll());
    }
    return out;
}

QString Fixture(const QString& name)
{
    return Qorva::TestSupport::FixturePath("tiff-rs/images/" + name);
}

// A file that cannot be opened is reported to the running test, which goes on with an empty array.
QByteArray FixtureBytes(const QString& name)
{
    QFile file(Fixture(name));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

// Runs a program to its end, waiting at most a minute, and returns its standard output. A caller
// that passes exitCode judges the result itself; otherwise a crash or a code other than zero fails
// the test with the program's error text.
QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Makes one tag node for TagsFileStruct::WriteTag. As in a TIFF entry, count is the number of
// elements and not of bytes; it is not checked against the value.
PDataNode Tag(quint16 id, quint16 type, quint32 count, const QVariant& value)
{
    PDataNode node("Tag", value);
    node.SetAttribute("Id", int(id));
    node.SetAttribute("Type", int(type));
    node.SetAttribute("Length", uint(count));
    return node;
}

std::vector<PDataNode> RecordTags(const TIFFLayerRecordFields& f)
{
    // The count of 11 is the length of the text without a closing zero. The tags keep this order
    // when written, with 254 between the private numbers, so the records are not sorted by tag.
    std::vector<PDataNode> tags = {
        Tag(61441, 2, 11, QByteArray("LayerStruct")),
        Tag(61442, 7, quint32(f.name.size()), f.name),
        Tag(254, 4, 1, f.newSubfileType),
        Tag(61443, 4, 1, uint(f.layerId)),
        Tag(61444, 4, 1, uint(f.ownerId)),
        Tag(61445, 4, 1, uint(f.layerType)),
        Tag(61446, 4, 1, uint(f.state)),
        Tag(61447, 4, 1, uint(f.locks)),
        Tag(61448, 4, 1, uint(f.blendModeKey)),
    };
    // A record without blend channels lacks the tag altogether instead of holding an empty one.
    if (!f.blendChannels.isEmpty())
        tags.push_back(Tag(61449, 1, quint32(f.blendChannels.size()), f.blendChannels));
    // Type 5 is a fraction of two 32-bit numbers, so it counts as one element although it takes
    // eight bytes.
    tags.push_back(Tag(61450, 5, 1, f.opacity));
    tags.push_back(Tag(61451, 1, 4, f.sourceRange));
    tags.push_back(Tag(61452, 1, 4, f.destinationRange));
    tags.push_back(Tag(61453, 4, 1, f.selected));
    return tags;
}

// Appends the records as a chain of directories and points the placeholder entry of the first page
// at it. The page must have been built with privateDirectory set, and the file's own byte order is
// used throughout.
QByteArray WithPrivateDirectory(QByteArray tiff, const std::vector<std::vector<PDataNode>>& records)
{
    const bool big = tiff.startsWith("MM");
    auto get16 = [&](int at) {
        const uchar* p = reinterpret_cast<const uchar*>(tiff.constData()) + at;
        return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    };
    auto get32 = [&](int at) {
        const uchar* p = reinterpret_cast<const uchar*>(tiff.constData()) + at;
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    // Writes the lowest size bytes of v in the file's byte order: 0x0102 with size 2 becomes 01 02
    // in a big-endian file and 02 01 otherwise.
    auto put = [&](QByteArray& out, int at, quint32 v, int size) {
        for (int i = 0; i < size; ++i)
            out[at + i] = char(big ? (v >> (8 * (size - 1 - i))) & 0xFF : (v >> (8 * i)) & 0xFF);
    };
    // The padding must come before base is taken, so that the chain starts at an even offset. All
    // offsets stored in the chain are counted from the start of the file.
    if (tiff.size() % 2) tiff.append('\0');
    const quint32 base = quint32(tiff.size());
    const int ifd0 = int(get32(4));
    bool patched = false;
    for (int e = 0; e < get16(ifd0); ++e) {
        const int at = ifd0 + 2 + 12 * e;
        if (get16(at) != 51071) continue;
        // The type becomes 13, an offset to a directory, and the value the start of the chain. The
        // count stays at the 1 that WriteTags gave it.
        put(tiff, at + 2, 13, 2);
        put(tiff, at + 8, base, 4);
        patched = true;
    }
    if (!patched) ADD_FAILURE() << "no private-directory pointer in the first page";

    QByteArray chain;
    std::vector<int> nextFields;
    for (const std::vector<PDataNode>& record : records) {
        // Entries and values are written to separate buffers because the place of the values is
        // known only after the last entry. Until then the stored offsets count from the start of
        // the value buffer.
        QByteArray entryBytes, valueBytes;
        QBuffer entryBuffer(&entryBytes), valueBuffer(&valueBytes);
        entryBuffer.open(QIODevice::ReadWrite);
        valueBuffer.open(QIODevice::ReadWrite);
        BaseReadWrite entries(&entryBuffer, big ? 0x4D4D : 0x4949);
        BaseReadWrite values(&valueBuffer, big ? 0x4D4D : 0x4949);
        entries.WriteWord(quint16(record.size()));
        std::vector<unsigned> fixups;
        // WriteTag returns the position of an offset to be corrected, or 0 if there is none.
        // Position 0 is free for that, as the entry count stands there.
        for (const PDataNode& tag : record)
            if (const unsigned at = TagsFileStruct::WriteTag(tag, entries, values)) fixups.push_back(at);
        const quint32 start = base + quint32(chain.size());
        // The four bytes are the offset of the next directory, between entries and values. With
        // start at 1000 and 26 bytes of entries, the values begin at 1030, and a stored offset of
        // 8 becomes 1038.
        const quint32 valueArea = start + quint32(entryBytes.size()) + 4;
        for (unsigned at : fixups) {
            const uchar* p = reinterpret_cast<const uchar*>(entryBytes.constData()) + at;
            put(entryBytes, int(at),
                (big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p)) + valueArea, 4);
        }
        // The previous directory learns where this one starts only now. The last one keeps its
        // four zero bytes, which end the chain.
        if (!nextFields.empty()) put(chain, nextFields.back(), start, 4);
        chain.append(entryBytes);
        nextFields.push_back(chain.size());
        chain.append(QByteArray(4, '\0'));
        chain.append(valueBytes);
    }
    return tiff + chain;
}

// Makes one tile record: a byte with the code, the packed length in two bytes, low byte first, and
// the packed data. The length must stay below 65536 to fit.
QByteArray DataTileRecord(int code, const QByteArray& elements)
{
    QByteArray packed;
    QBuffer buffer(&packed);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    // The codec has to be set before the first WriteEncoded call, which packs through it.
    stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    const auto* data = reinterpret_cast<const quint8*>(elements.constData());
    // The code picks the element type, and elements must hold 4096 of them: 4096 bytes for code 0,
    // 8192 for 1, 16384 for 2 and 32768 for the rest.
    switch (code) {
    case 0:
        stream.WriteEncoded(data, 4096);
        break;
    case 1:
        stream.WriteEncoded(reinterpret_cast<const quint16*>(data), 4096);
        break;
    case 2:
        stream.WriteEncoded(reinterpret_cast<const float*>(data), 4096);
        break;
    default:
        stream.WriteEncoded(reinterpret_cast<const double*>(data), 4096);
        break;
    }
    QByteArray record(1, char(code));
    // A packed size of 700 is 0x02BC and is stored as BC 02.
    record.append(char(packed.size() & 0xFF));
    record.append(char(packed.size() >> 8));
    return record + packed;
}

// Four bytes, lowest first, built by shifting so that the result does not depend on the host.
QByteArray Le32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
