// The reader-side structure of a Fujifilm RAF camera raw file: a container
// with a fixed header of offsets, an embedded JPEG whose EXIF carries the
// camera's metadata, a Fujifilm record directory with the sensor geometry,
// and the raw data of one or two frames, each maybe behind a small TIFF block.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/rawfronts/StripRawStruct.h"
#include "formats/stream/ReadBudget.h"
#include "pixels/base/Geometry.h"

#include <cstdint>
#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the RAF format on one open device, which it does
// not own: ReadHeader, one metadata pass, then the codec and one reader. The
// strips it walks are the raw frames, one or two of sensorHeight lines.
class RafFileStruct : public StripRawStruct
{
public:
    // Throws FileFormatError "Can not create RafFileStruct!" for a null device.
    explicit RafFileStruct(QIODevice* device);
    ~RafFileStruct() override;

    // The header's offsets and the raw samples' byte order; false on a short
    // file. The stream position is kept.
    bool ReadHeader();
    // The raw TIFF blocks, the embedded JPEG's metadata and the record
    // directory into root, then the sensor and strip fields. False when the
    // embedded JPEG's header or metadata cannot be read; "Damaged file!" for
    // sizes no plane should be made of.
    bool ReadMetaData(PContainerNode root) override;
    // The record directory at offset into "TMP/MakerNote" of root; the
    // second number is not used. The stream position is kept.
    //
    // The header and every raw block's entry 34310 may name a directory,
    // any number of times: the count word and the bytes every record reads
    // are charged against one budget per metadata pass (or per call outside
    // one) of twice the file's size and ReadBudget::Slack, as the header and
    // a raw block may both name the same directory. Once it is spent (logged
    // once) the directory ends at its next record, keeping what it read, and
    // the directories named after it read nothing.
    void ReadMakerNote(PContainerNode root, unsigned offset, unsigned unused) override;
    // One record at the stream position into node. Throws "Bad tag!" for a
    // byte run the file does not hold, or one past the records' budget.
    void GetTag(PDataNode node, int unused = 0);
    void SetMakerNoteDescription(PDataNode node) override;
    // The raw block's Fujifilm ids; every other id gets the standard name.
    void SetDescription(PDataNode node) override;

    // The size after the 45-degree turn, transposed and turned as the file
    // says; false when the metadata pass fails or the plane is empty.
    bool GetImageInfo(ImageInfoStruct& info);
    // The size LoadMetaInfo reports before the orientation's turn.
    void ReportedSize(int& width, int& height) const;
    // The colour matrices of modelId, or fallback A.
    void SetMatrix();

    // Raw data, after ReadMetaData.
    void SetCodec();
    // Plain Bayer sensor, 8 x 2 pattern.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // 45-degree sensor whose output rows take two stored lines each.
    void ReadFujiImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // 45-degree sensor of one stored line per row.
    void ReadFujiImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Two frames filling alternate columns.
    void ReadFujiImageEXR(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // 6 x 6 pattern.
    void ReadFujiImage6x6(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // Previews: the embedded JPEG and its EXIF thumbnail.
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // Pattern codes: sixteen 2-bit colour codes, least significant first.
    static constexpr uint32_t DefaultPatternCode = 0x94949494u;
    static constexpr uint32_t RotatedPatternCode = 0x46644664u;
    // The model whose raw sizes are stored transposed.
    static constexpr uint32_t TransposedModel = 0x7398358Au;

    float sizeScaleX = 1.0f;
    float sizeScaleY = 1.0f;
    uint32_t jpegOffset = 0;
    uint32_t cfaHeaderOffset = 0;
    uint32_t secondHeaderOffset = 0;
    uint32_t cfaOffset = 0;
    uint32_t secondCfaOffset = 0;
    uint16_t rawByteOrder = 0x4949;
    bool pairedRows = false;
    bool rotatedSensor = false;
    bool packedTagPresent = false;
    bool transposedSize = false;
    bool packedFlag = true;

protected:
    // Each frame's data starts on a word of its own. A packed codec keeps the
    // unused bits of its last word from row to row, so the bits left at the
    // end of the first frame would open the second: a fresh codec starts it
    // clean.
    void LaterStripStarted() override;

private:
    // Charges bytes to the records' budget; throws "Bad tag!" once it is
    // spent.
    void Charge(quint64 bytes);
    // The raw TIFF block at offset, its directories under "TMP" of root.
    void ReadRawBlock(PContainerNode root, uint32_t offset);
    // The frame shared by the readers: the plane, the histograms, the byte
    // order and the top margin skipped; rowFor(y, line, row) fills output
    // row y and returns false when a stored line cannot be read.
    template <class RowFill>
    void ReadFrame(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, RowFill rowFill);

    // Entries of the raw blocks may name the record directory again and
    // again: what the records read is bounded by the file.
    ReadBudget m_budget;
    // Directory reads under way: the outermost starts the budget.
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
