// The reader-side structure of a Samsung SRW camera raw file: a TIFF file
// whose IFD0 names the camera, whose SubIFD1 holds the raw image (plain,
// 12-bit packed or Samsung-compressed lines), whose maker note gives the
// white-balance levels and lens, and which embeds two JPEG previews.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/rawfronts/StripRawStruct.h"
#include "pixels/base/Geometry.h"

#include <QList>

#include <cstdint>
#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the SRW format on one open device, which it does
// not own; one metadata pass, then the raw lines read once in file order.
class SrwFileStruct : public StripRawStruct
{
public:
    // Throws FileFormatError "Can not create SrwFileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit SrwFileStruct(QIODevice* device);
    ~SrwFileStruct() override;

    // The tag tree into node, then the sensor and strip fields. False when
    // the tag engine fails or IFD0 is empty; a per-line offset table (tag
    // 40976) that runs off the file throws "Read error!", crafted sizes
    // "Damaged file!".
    bool ReadMetaData(PContainerNode node) override;
    // Samsung's maker note: a directory without a link, its value offsets
    // counted from its own start.
    void ReadMakerNote(PContainerNode node, unsigned offset, unsigned length) override;
    void SetMakerNoteDescription(PDataNode node) override;
    bool GetImageInfo(ImageInfoStruct& info);

    // Raw data and previews, after ReadMetaData.
    void SetCodec();
    // Lines in file order.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Compressed lines in pairs, each pair holding two image rows: even raw
    // columns in the first line, odd ones in the second.
    void ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode node);
    bool LoadThumbnail(PContainerNode node, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // The colour matrices of modelId, or fallback pair B.
    void SetMatrix();
    // The lens values of a maker-note lens number; empty when unknown.
    static QList<float> GetLensType(unsigned int lensNumber);

    int32_t compression = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
