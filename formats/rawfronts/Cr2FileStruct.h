// The reader-side structure of a Canon CR2 camera raw file: a TIFF file whose
// EXIF directory carries Canon's maker note and whose fourth directory holds
// the raw data as one lossless-JPEG frame, cut into vertical slices, of
// Bayer samples or of the luma and chroma samples of the reduced-size raws.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/raw/CameraSensor.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/base/Geometry.h"

#include <QList>

#include <cstdint>
#include <list>
#include <vector>

class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the CR2 format on one open device, which it does
// not own: one metadata pass, then the raw stream decoded once.
class Cr2FileStruct : public TiffFileStruct, public CameraSensor
{
public:
    // Throws FileFormatError "Can not create Cr2FileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit Cr2FileStruct(QIODevice* device);
    ~Cr2FileStruct() override;

    // The tag tree into root, then the sensor description and the layout of
    // the raw data. False when the tag engine fails or the maker note or the
    // raw directory is missing. Throws "Damaged file!" for a geometry no
    // frame can have.
    bool ReadMetaData(PContainerNode root) override;
    // Canon's maker note under "/TMP/MakerNote"; a damaged note keeps what
    // was read before the damage and leaves the stream where it was.
    void ReadMakerNote(PContainerNode root, unsigned offset, unsigned length) override;
    void SetMakerNoteDescription(PDataNode node) override;

    // The lossless-JPEG header at the stream position, up to its scan header.
    bool ReadHeader();
    void SetCodec();
    // The next count samples of the raw stream; false when a row decode
    // came back short.
    bool ReadScanline(unsigned short* buffer, unsigned count);
    // Bayer data into a mosaic plane; a stream that ends early leaves the
    // rest of the plane 0 and no levels.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Reduced-size raws (luma and chroma groups) straight into camera RGB.
    void ReadImage15(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // The sensor frame's size and depth without decoding.
    bool GetImageInfo(ImageInfoStruct& info);
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned size,
                       DataStorage::ProgressData* progress);

    // The colour matrices of modelId, scaled by the analog balance.
    void SetMatrix();
    // The lens record (LensInfo layout) of a Canon lens id; empty when unknown.
    static QList<float> GetLensType(unsigned int lensId);

    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    int samplePrecision = 0;
    uint32_t rawDataOffset = 0;
    uint32_t blackMaskLeft = 0;
    uint32_t blackMaskTop = 0;
    uint32_t blackMaskRight = 0;
    uint32_t blackMaskBottom = 0;
    std::vector<unsigned char> huffmanTableBytes;
    std::vector<unsigned short> rowBuffer;
    std::vector<uint32_t> sliceWidths;
    uint32_t rowReadIndex = 0;
    int groupSize = 0;
    int jpegPredictor = 0;
    int extraLumaCount = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    uint16_t resolutionUnit = 2;

private:
    void ReadSensorInfo(PContainerNode makerNote);
    void ReadWhiteBalance(PContainerNode makerNote);
    // Refuses a frame whose declared samples the file cannot nearly hold, so
    // a few bytes never cost the memory of a full plane.
    void CheckDataPresent() const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
