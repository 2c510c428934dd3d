// The reader-side structure of a Leaf or Mamiya MOS camera raw file: a TIFF
// file whose IFD0 carries the back's metadata as a Leaf maker note (tag
// 34310, a list of named packets) and an XMP packet with the EXIF values.
// This structure reads those two into the metadata tree.
#pragma once

#include "formats/tags/TagsFileStruct.h"

#include <QByteArray>

class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the MOS format on one open device, which it does
// not own.
class MosFileStruct : public TagsFileStruct
{
public:
    // Throws FileFormatError "Can not create MosFileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit MosFileStruct(QIODevice* device);
    ~MosFileStruct() override;

    // The top-level packet list of `length` bytes at `offset` into
    // "TMP/MakerNote" of root; the stream position is kept.
    void ReadMakerNote(PContainerNode root, unsigned offset, unsigned length) override;
    // A nested packet list of `length` bytes at the stream position into
    // container; the stream is left at the list's end.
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
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
