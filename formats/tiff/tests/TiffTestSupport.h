// Test helpers of the TIFF format: pages built with the TIFF library from
// raw sample bytes, reading them back through the file structure, and the
// pixels of a plane as one interleaved array.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
} // namespace Qorva

#include "document/metadata/NodeTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffTest {

// The tags of one page; zero means "not written" where the TIFF library has
// no default of its own to fall back on.
struct PageSpec
{
    quint32 width = 1;
    quint32 height = 1;
    quint16 bits = 8;
    quint16 samples = 1;
    int photometric = 1; // -1: no PhotometricInterpretation field
    quint16 planar = 1;
    quint16 sampleFormat = 0;
    quint16 compression = 1;
    std::vector<quint16> extraSamples;
    quint32 rowsPerStrip = 0;
    quint32 tileWidth = 0;
    quint32 tileLength = 0;
    quint16 orientation = 0;
    std::vector<quint16> red, green, blue;
    bool bigEndian = false;
    quint16 subsamplingH = 0, subsamplingV = 0;
    int jpegColorModeRgb = 0;
    quint16 resolutionUnit = 0;
    float xResolution = 0, yResolution = 0;
    int subfileType = -1;   // -1: no NewSubfileType field
    QByteArray xmp;         // tag 700 when not empty
    QByteArray description; // tag 270 when not empty
    // A private-directory pointer for WithPrivateDirectory to fill (first page).
    bool privateDirectory = false;
};

// A TIFF file of one or more pages. Strips take one chunk per row (separate
// planes: all rows of plane 0, then plane 1, ...); tiles one chunk per tile
// in the library's tile order. Raw rows are written through the library's
// scanline writer, so compression applies.
struct Page
{
    PageSpec spec;
    std::vector<QByteArray> chunks;
};
QByteArray BuildTiff(const std::vector<Page>& pages);
QByteArray BuildTiff(const PageSpec& spec, const std::vector<QByteArray>& chunks);

// Sets the value of an IFD entry of a little-endian file's first directory
// as a LONG, whatever type it had.
QByteArray WithLongEntry(QByteArray bytes, quint16 tag, quint32 value);

// Rows of a page from one generator of bytes: byte i of row y.
std::vector<QByteArray> Rows(quint32 rows, quint32 rowBytes,
                             const std::function<quint8(quint32, quint32)>& byte);

// The plane's samples, colour channels then Alpha, pixel by pixel.
template <typename T> std::vector<T> Samples(const DataStorage::PixelPlane& plane)
{
    const DataStorage::PixelFormat format = plane.pixelFormat(3);
    std::vector<T> out(size_t(plane.width()) * plane.height() * format.count + 1);
    DataStorage::getData(plane, plane.bounds(), out.data(),
                         unsigned(plane.width() * format.count * sizeof(T)), format);
    out.pop_back();
    return out;
}

// The message of the FileFormatError that work throws, or "" when it throws none.
QString ErrorOf(const std::function<void()>& work);

// Reads the first page of bytes through the two-plane or one-plane reading.
void ReadTwo(const QByteArray& bytes, DataStorage::PixelPlane& full, DataStorage::PixelPlane& preview,
             unsigned minSide, DataStorage::ProgressData* progress = nullptr);
void ReadOne(const QByteArray& bytes, DataStorage::PixelPlane& plane, unsigned step = 1,
             unsigned defaultOrientation = 1, DataStorage::ProgressData* progress = nullptr);

// The plane written as the one page of a new file through the writer
// dispatch, with the tags the saving sets before it: 8-bit samples (16 or
// float by the plane), the photometric of the plane's colour space and one
// extra sample of the given kind when alpha is written.
struct WriteSpec
{
    bool alpha = false;
    int division = 0;
    quint16 planar = 1;
    quint16 compression = 1;
    unsigned rowsPerStrip = 16;
    int tileWidth = 16, tileHeight = 16;
    quint16 extraKind = 1;
    quint16 byteOrder = 0x4949;
    DataStorage::ProgressData* progress = nullptr;
};
QByteArray WritePlane(const DataStorage::PixelPlane& plane, const WriteSpec& spec);

// A generated page: every sample as a number (a packed depth's code, a
// whole sample's value, or the bit pattern of a float or double), row by
// row, pixel-interleaved. GenerateTiff writes it through the library's own
// scanline writer, contiguous or in separate planes as the spec says;
// packed depths go most significant bit first, whole samples in host
// order, 24-bit ones least significant byte first, as the library hands
// them back.
struct GeneratedPage
{
    PageSpec spec;
    std::vector<quint64> samples;
};
QByteArray GenerateTiff(const GeneratedPage& page);
// Row y of a generated page as the library returns it: all samples, or
// those of one sample plane.
QByteArray PackedRow(const GeneratedPage& page, quint32 y, int plane = -1);
// A 45-pixel-wide 16-bit RGB page of `height` rows in strips of 9 rows,
// taller than one band of tile rows for the threaded loads.
GeneratedPage TallRgb16(quint16 planar, quint16 compression, quint32 height);

// The file re-laid by `tiffcp` with each set of arguments, in order.
std::vector<QByteArray> TiffcpVariants(const QByteArray& tiff, const std::vector<QStringList>& argumentSets);

// The path of a public TIFF test file.
QString Fixture(const QString& name);
QByteArray FixtureBytes(const QString& name);

// Runs a program and returns its standard output; fails the test when it
// does not exit with 0.
QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

// One entry of a layer-record directory, as the tag engine's writer takes it.
PDataNode Tag(quint16 id, quint16 type, quint32 count, const QVariant& value);
struct TIFFLayerRecordFields
{
    qint32 layerId = 0, ownerId = 0, layerType = 1, state = 1, locks = 0, blendModeKey = 2;
    QByteArray name;
    QByteArray blendChannels; // written only when not empty
    double opacity = 1.0;
    QByteArray sourceRange = QByteArray("\0\0\xFF\xFF", 4);
    QByteArray destinationRange = QByteArray("\0\0\xFF\xFF", 4);
    quint32 selected = 0;
    quint32 newSubfileType = 2;
};
// The entries of one record IFD in the order the system writes them.
std::vector<PDataNode> RecordTags(const TIFFLayerRecordFields& fields);
// The file with a chain of record IFDs appended and its first page's
// private-directory pointer (PageSpec::privateDirectory) aimed at it.
QByteArray WithPrivateDirectory(QByteArray tiff, const std::vector<std::vector<PDataNode>>& records);

// Blob pieces: a tile record in data form of 4,096 little-endian elements of
// the given sample code (0 8-bit ... 3 double), and little-endian numbers.
QByteArray DataTileRecord(int code, const QByteArray& elements);
QByteArray Le32(quint32 v);

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
