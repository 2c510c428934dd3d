// The save options of TIFF: compression with its JPEG quality, byte order,
// pixel order and the division of the image into strips or tiles, with the
// limits that the image's size and sample type put on them.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "formats/options/RecordList.h"
#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelTypes.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// One layer record of the private layer directory; defined by the TIFF writer.
struct TIFFLayerStruct;

// Read from "FileOptions/Tiff/" when made, written back when destroyed. The
// division and its sizes are written but never read: each image starts from
// its own size.
class FileSaveOptionsTiff : public FileSaveOptionsBase
{
public:
    // Compression codes of the TIFF tag.
    enum : uint16_t
    {
        CompressionNone = 1,
        CompressionLZW = 5,
        CompressionJPEG = 7,
        CompressionDeflate = 8,
        CompressionPackBits = 32773,
        // Deflate as older writers marked it.
        CompressionOldDeflate = 32946,
    };
    enum : uint16_t
    {
        PlanarContig = 1,
        PlanarSeparate = 2,
    };
    enum : uint16_t
    {
        ByteOrderII = 0x4949,
        ByteOrderMM = 0x4D4D,
    };
    enum
    {
        DivisionWhole = 0,
        DivisionStrips = 1,
        DivisionTiles = 2,
    };
    // Bits of allowedCompressions.
    enum : uint8_t
    {
        AllowNone = 0x1,
        AllowLZW = 0x2,
        AllowPackBits = 0x4,
        AllowDeflate = 0x8,
        AllowJPEG = 0x10,
    };

    // An image 0 wide or of no colour space gets no strips (maxRowsPerStrip 0).
    FileSaveOptionsTiff(const FileFormatBase* format, DataStorage::ColorSpace space,
                        DataStorage::ChannelType type, const SizeT<int>& size, BaseCapsFlags features,
                        LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsTiff() override;

    void LoadOptions();
    void SaveOptions();

    // The compressions allowed for the channel type and the alpha choice:
    // JPEG only for 8-bit data whose transparency is not kept.
    uint8_t ComputeAllowedCompressions() const;

    uint32_t quality = 100;
    uint16_t compression = CompressionNone;
    uint16_t planar = PlanarContig;
    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    uint16_t byteOrder = ByteOrderII;
    int division = DivisionWhole;
    uint32_t tileWidth = 64;
    uint32_t tileHeight = 64;
    uint32_t rowsPerStrip = 20;
    uint8_t allowedCompressions = 15;
    bool wholeAllowed = true;
    uint16_t bitsPerSample = 8;
    RecordList<TIFFLayerStruct> layers;
    bool stripsAllowed = true;
    uint32_t minRowsPerStrip = 1;
    uint32_t maxRowsPerStrip = 0;

private:
    OptionsSettings m_settings;
    DataStorage::ChannelType m_channelType;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
