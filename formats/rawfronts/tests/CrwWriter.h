// CRW test files made in memory: CIFF heaps with the image properties, the
// camera object, the EXIF heap and its records, the raw data and the JPEG
// previews, in either byte order; the raw data in Canon's compressed form,
// with or without low bits, encoded from the decoder's own code trees, or as
// packed 10-bit samples; and headerless sensor dumps of the fixed sizes.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace RawTestFiles {

// One record of a heap: a value in the entry (tag bit 0x4000 set, the 8
// bytes given), a block of bytes in the heap, or a sub-heap.
struct CiffRecord
{
    uint16_t tag = 0;
    QByteArray bytes;                // the record's data, or the entry's 8 value bytes
    std::vector<CiffRecord> records; // a sub-heap's records (tag type 0x2800 or 0x3000)

    static CiffRecord Data(uint16_t tag, const QByteArray& bytes);
    static CiffRecord Heap(uint16_t tag, std::vector<CiffRecord> records);
};

// Lays out records in a heap: data blocks first, directory at the end.
// Numbers of the helpers below are written in the given byte order.
class CiffWriter
{
public:
    explicit CiffWriter(bool bigEndian) : m_big(bigEndian) {}
    QByteArray Words(const std::vector<uint32_t>& words) const; // 16-bit each
    QByteArray Longs(const std::vector<uint32_t>& longs) const; // 32-bit each
    // A record in its entry: a 16-bit word or 32-bit value in the 8 bytes.
    CiffRecord InEntryWord(uint16_t tag, uint16_t value) const;
    CiffRecord InEntryLong(uint16_t tag, uint32_t value) const;
    // The heap's bytes (data, directory, directory offset).
    QByteArray Heap(const std::vector<CiffRecord>& records) const;
    // The file header of 26 bytes: the root heap starts right after it.
    QByteArray Header() const;
    // The whole file: the header and the root heap.
    QByteArray File(const std::vector<CiffRecord>& root) const;

private:
    bool m_big;
};

// The compressed sample stream of a frame (width x height samples, row by
// row): values of 10 bits as they stand, or 12-bit values split into their
// low two bits (stored first) and the coded high ten.
QByteArray EncodeCrwCompressed(const std::vector<unsigned short>& samples, int width, bool lowBits,
                               uint32_t table = 0);
// Samples as consecutive 10-bit fields from the top of 16-bit words.
QByteArray EncodeCrw10Bit(const std::vector<unsigned short>& samples, bool bigEndian);

// What a CRW test file holds. Defaults: a small compressed Bayer frame of
// model "Canon EOS D60" with SensorInfo borders that keep the whole frame.
struct CrwSpec
{
    bool bigEndian = false;
    QByteArray make = "Canon";
    QByteArray model = "Canon EOS D60";
    uint32_t modelId = 0; // 0: no ModelID record
    int sensorWidth = 64;
    int sensorHeight = 48;
    std::vector<unsigned short> samples; // a ramp when empty
    enum Coding
    {
        Compressed,
        CompressedLowBits,
        Packed10
    };
    Coding coding = Compressed;
    uint32_t table = 0;
    int rotation = 0;
    bool withSensorInfo = true;
    // SensorInfo borders: left, top, right, bottom (-1: last column or row).
    std::vector<int> borders = {0, 0, -1, -1};
    std::vector<uint16_t> colorInfo2;
    std::vector<uint16_t> whiteBalanceTable;
    int whiteBalance = -1; // ShotInfo value 7; -1: no ShotInfo
    int lensType = -1;
    uint32_t baseIso = 100;
    uint32_t decoderSkip = 0; // DecoderTable value 2: bytes before the coded data
    QByteArray preview;       // JpgFromRaw
    QByteArray thumbnail;     // ThumbnailImage
    bool withRawData = true;
    int truncateRawAt = 0; // cut the raw data after this many bytes (0: whole)
    std::vector<CiffRecord> extraExif;
};

QByteArray MakeCrw(const CrwSpec& spec);

// A little-endian file of heaps nested three deep below the root heap, all
// starting where the root heap does: each heap's directory names the heap
// below it fanout times, under tags of their own, and the innermost heap's
// fanout word records each name recordLength bytes from the heap's start.
// The data before the innermost directory is padding bytes of zeros.
struct NestedHeapsSpec
{
    int padding = 1000;
    int fanout = 10;
    // -1: the innermost heap whole.
    qint64 recordLength = -1;
    // Records of one tag replace each other in their heap's container;
    // records of tags of their own all stay.
    bool distinctRecords = true;
    // The innermost records' tag (of the first, with distinct records):
    // words; 0x0900 makes them texts, every zero byte a string.
    uint16_t recordTag = 0x1100;

    int DirectoryBytes() const { return 2 + 10 * fanout + 4; }
    int InnermostLength() const { return padding + DirectoryBytes(); }
    int RootLength() const { return padding + 4 * DirectoryBytes(); }
};
QByteArray MakeNestedHeaps(const NestedHeapsSpec& spec);
// A headerless dump of that file size, little-endian 10-bit samples of a
// frame of sensorWidth x sensorHeight (zero-padded or cut to the size).
QByteArray MakeCrwDump(qint64 size, int sensorWidth, int sensorHeight,
                       const std::vector<unsigned short>& samples);

} // namespace RawTestFiles
