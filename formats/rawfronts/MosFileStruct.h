// The reader-side structure of a Leaf or Mamiya MOS camera raw file: a TIFF
// file whose IFD0 carries the back's metadata as a Leaf maker note (tag
// 34310, a list of named packets) and an XMP packet with the EXIF values;
// the sensor data is one block at IFD0's first tile offset.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/rawfronts/TagsRawStruct.h"
#include "formats/stream/ReadBudget.h"
#include "pixels/base/Geometry.h"

#include <QByteArray>

#include <cstdint>
#include <list>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Made for one operation of the MOS format on one open device, which it does
// not own.
class MosFileStruct : public TagsRawStruct
{
public:
    // Throws FileFormatError "Can not create MosFileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit MosFileStruct(QIODevice* device);
    ~MosFileStruct() override;

    // The tag tree, the maker note and the XMP values into root, then the
    // sensor fields; on success the stream stands at the raw data. False
    // when the tag engine fails; "Damaged file!" for a line-pairing shift of
    // 32 or more and for sizes no plane should be made of.
    bool ReadMetaData(PContainerNode root) override;
    // Names the maker-note tag "LeafMakerNote".
    void SetDescription(PDataNode node) override;
    // Size and sample facts after a metadata pass of its own, no pixels.
    bool GetImageInfo(ImageInfoStruct& info);
    // The colour matrices of modelId, or fallback pair B.
    void SetMatrix();

    // Raw data and the maker-note preview, after ReadMetaData.
    void SetCodec();
    bool ReadScanline(unsigned short* line, unsigned int count);
    // With a line-pairing shift the stored lines alternate from the top and
    // the bottom of the image.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // The top-level packet list of `length` bytes at `offset` into
    // "TMP/MakerNote" of root; the stream position is kept. A top-level
    // record that runs past `length` is read whole from the file and ends
    // the list: no later record reads its bytes again. Nothing is read once
    // the packets' budget (below) is spent.
    void ReadMakerNote(PContainerNode root, unsigned offset, unsigned length) override;
    // A nested packet list of `length` bytes at the stream position into
    // container; the stream is left at the list's end. A record of a nested
    // list that declares more than its list has left is cut at the list's
    // end and ends the list.
    //
    // The packets' headers and the bytes their values are read from are
    // charged against one budget per metadata pass (or per call outside
    // one) of twice the file's size and ReadBudget::Slack, as IFD0 and the
    // EXIF directory may both name the note: once it is spent (logged once)
    // every list ends at its next record, keeping what it read.
    void ReadLeafIFD(PContainerNode container, unsigned length);
    // True when a byte other than 'e' is a letter: the data is text, not numbers.
    static bool IsTextValue(const QByteArray& data);
    // The exif elements of IFD0's XMP packet into "EXIF" of root.
    void ReadExif(PContainerNode root);

    // The "PKTS" bytes as a 32-bit word of a big-endian file.
    static constexpr quint32 PacketMagic = 0x504B5453;
    // Nested lists deeper than this are not entered: each level costs the
    // reader stack, and no back writes more than a few.
    static constexpr int MaxPacketNesting = 32;

    uint16_t compression = 1;
    uint32_t rowsData = 0;

private:
    // Reads one record header; false when the magic does not match. Throws
    // on a short read.
    bool ReadPacketHeader(QByteArray& name, quint32& size);
    void ReadLeafList(PContainerNode container, unsigned length, int depth);
    // The next 32-bit word without consuming it; false when fewer than four
    // bytes are left.
    bool PeekWord(quint32& word);
    // Bytes left after the stream position.
    qint64 BytesLeft();
    // Charges bytes to the packets' budget; throws "Damaged file!" once it
    // is spent.
    void Charge(quint64 bytes);

    // Any number of maker-note entries may name the same note, each with
    // a count of its own: what the packets read is bounded by the file.
    ReadBudget m_budget;
    // Packet reads under way: the outermost starts the budget.
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
