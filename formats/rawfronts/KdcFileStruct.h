// The reader-side structure of a Kodak KDC camera raw file: a TIFF file
// whose IFD0 describes the camera, carries a Kodak private directory and a
// JPEG preview, and whose raw SubIFD holds 12-bit packed sensor strips.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/rawfronts/StripRawStruct.h"
#include "pixels/base/Geometry.h"

#include <cstdint>
#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the KDC format on one open device, which it does
// not own; one metadata pass, then the raw lines read once in file order.
class KdcFileStruct : public StripRawStruct
{
public:
    // Throws FileFormatError "Can not create KdcFileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit KdcFileStruct(QIODevice* device);
    ~KdcFileStruct() override;

    // The tag tree into node, then the sensor and strip fields. False when
    // the tag engine fails or no SubIFD qualifies as the raw directory.
    bool ReadMetaData(PContainerNode node) override;
    void ReadMakerNote(PContainerNode node, unsigned offset, unsigned length) override;
    void SetMakerNoteDescription(PDataNode node) override;
    void SetDescription(PDataNode node) override;
    void ReadCameraInfo(PContainerNode node, unsigned offset);
    static void SetCameraInfoDescription(PDataNode node);

    // Size and sample facts after a metadata pass of its own, no pixels.
    bool GetImageInfo(ImageInfoStruct& info);

    // Raw data and previews, after ReadMetaData. The IFD0 preview stands for
    // the raw frame: one with a side past the sensor's is neither listed
    // nor decoded, as it would cost more than the picture it spares.
    void SetCodec();
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode node);
    bool LoadThumbnail(PContainerNode node, DataStorage::PixelPlane& plane, unsigned int maxSize,
                       DataStorage::ProgressData* progress);

    // The colour matrices of modelId, or fallback A.
    void SetMatrix();

private:
    bool PreviewStandsForTheSensor(unsigned width, unsigned height) const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
