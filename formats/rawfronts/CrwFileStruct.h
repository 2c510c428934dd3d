// The reader-side structure of a Canon CRW camera raw file: a CIFF heap of
// directories whose records hold the camera settings, the embedded JPEG
// previews and the compressed sensor data; or a headerless sensor dump of a
// compact camera, known only by its file size.
#pragma once

#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/raw/CameraSensor.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ReadBudget.h"
#include "pixels/base/Geometry.h"

#include <cstdint>
#include <limits>
#include <list>

class QIODevice;

namespace Qorva {
namespace DataStorage {
class ChannelSet;
class PixelFormat;
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Made for one operation of the CRW format on one open device, which it does
// not own: one metadata pass, then either a summary, the previews, or the
// codec installed and the raw data read once.
class CrwFileStruct : public BaseReadWrite, public CameraSensor
{
public:
    // Throws FileFormatError "Can not create CrwFileStruct!" for a null
    // device, or a file that starts with neither "II" nor "MM" and whose size
    // is none of the headerless sizes.
    explicit CrwFileStruct(QIODevice* device);
    virtual ~CrwFileStruct();

    // The heaps into root's "TMP" (or the model table of a headerless dump),
    // then the sensor description. False when the root heap cannot be walked
    // or an error is raised after it.
    virtual bool ReadMetaData(PContainerNode root);

    // One heap and its sub-heaps below parent; the stream position is kept.
    // False when its directory cannot be walked or holds more than 100
    // entries; a failing sub-heap does not stop its parent. The entries and
    // the bytes their records read are charged against one budget of the
    // file's size and ReadBudget::Slack: once it is spent (logged once) each
    // heap fails at its next entry. The values its records make are counted
    // against MaxValues: a record whose values do not fit is left out
    // (logged once), as is every record of values after it, and the walk
    // goes on.
    bool ReadIFD(PContainerNode parent, const QByteArray& name, uint32_t start, uint32_t length);
    // The 10-byte directory entry at the stream position into node; start is
    // the start of the heap the entry belongs to. A record read from the heap
    // must lie inside the file, and during a walk inside its heap.
    void GetCiffTag(PDataNode node, int32_t start);
    // "Type" and name of a record from its "Id" (and "Length" for 0x0805).
    void SetDescription(PDataNode node);
    // The 28-byte ImageInfo record at record's "Offset" into parent's
    // "ImageInfo".
    void ReadImageInfo(PContainerNode parent, PDataNode record);

    // Whether the compressed data at rawDataOffset is preceded by the low
    // bits of 12-bit samples.
    bool HasLowbits();
    // Seeks to the raw data and installs its decoder. Throws "Damaged file!"
    // for a CIFF file without raw data.
    void SetCodec();
    // One raw row of count samples; false when fewer arrived.
    bool ReadScanline(unsigned short* buffer, unsigned count);
    // Bayer data into a red, green, blue and alpha plane with one colour per
    // pixel, and at half size one pixel per 2 x 2 block without alpha.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadScaledImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The same for green, cyan, magenta and yellow sensors: a four-channel
    // plane, with the balance measured from the image while none is known.
    void ReadGCMYImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadScaledGCMYImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The row loop of both half-size reads: block(pixel, p, q, a, b, s) makes
    // one pixel from the 2 x 2 block at column s of sensor rows a and b,
    // whose colour codes are p[0..1] and q[0..1]. False when the rows above
    // the crop could not be read, and the read is to be abandoned.
    template <class Pixel, class Block>
    bool ReadHalfSizeRows(DataStorage::PixelPlane& plane, const DataStorage::ChannelSet& channels,
                          std::size_t colours, const DataStorage::PixelFormat& format,
                          DataStorage::ProgressData* progress, Block&& block);

    // The sizes of the embedded previews, or half the image size.
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    // A preview whose longer side reaches size, or the raw data developed
    // at half size.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned size,
                       DataStorage::ProgressData* progress);
    bool GetImageInfo(ImageInfoStruct& info);

    // The colour matrices of modelId, one row per colour plane.
    void SetMatrix();

    // The most values one walk keeps, as for a block of TIFF directories:
    // each becomes a value of its own in the tree, some forty bytes and more
    // apiece, where a text record makes one of every byte. A camera writes a
    // few thousand.
    static constexpr qint64 MaxValues = qint64(1) << 21;

    // One of the fourteen sizes of the headerless sensor dumps.
    static bool IsHeaderlessSize(qint64 size);

    uint32_t width = 64;
    uint32_t height = 64;
    uint32_t rawDataOffset = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    uint32_t resolutionUnit = 2;
    uint32_t huffmanTable = 0;
    bool headerless = false;
    bool autoWhiteBalance = true;

private:
    bool WalkHeap(PContainerNode parent, const QByteArray& name, uint32_t start, uint32_t length, int depth);
    // GetCiffTag for a heap that ends at end (a file offset). False, with
    // the node's values left unread, when the record's values would pass
    // what the walk may still keep: the walk leaves such a record out.
    bool ReadCiffTag(PDataNode node, uint32_t start, quint64 end);
    // Takes count values from what the walk may still keep; false (logged
    // once) when they do not fit, and from then on for every record of values.
    bool TakeValues(quint64 count);
    // Charges bytes to the walk's budget; throws "Bad TIFF tag!" once it is
    // spent.
    void Charge(quint64 bytes);
    void ReadHeaderless();
    bool ReadCiff(PContainerNode root);
    void ReadExif(PContainerNode exif, uint32_t& patternWord);
    void CommonSettings();
    void CheckPlaneGeometry();
    void AutoBalance(unsigned int total);

    // Set where a "RawData" record gave the offset (always for dumps).
    bool m_rawDataKnown = false;
    // Heaps one file may still walk: siblings may all name the same
    // sub-heap, so the depth limit alone does not bound the work.
    int m_heapBudget = 1024;
    // Heaps nested inside each other, or named by many entries, may hold the
    // same records again: the bytes a walk reads are bounded by the file's.
    ReadBudget m_budget;
    // The values a walk may still keep; unbounded outside a walk.
    qint64 m_valuesLeft = std::numeric_limits<qint64>::max();
    bool m_valuesWarned = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
