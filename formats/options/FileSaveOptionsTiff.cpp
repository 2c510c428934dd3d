/*
 * Works out the limits that size, sample type and colour space set on a TIFF, and loads the stored
 * choices beside them. The order in the constructor matters: LoadOptions picks the division from
 * wholeAllowed and stripsAllowed, and ComputeAllowedCompressions needs the alpha choice that
 * LoadOptions sets. Stored codes are checked on loading, and unknown ones fall back to a default.
 * The destructor stores the choices and then releases the layer records.
 */
#include "formats/options/FileSaveOptionsTiff.h"

#include "formats/options/SampleDepth.h"
#include "formats/options/SaveOptionsPanels.h"
#include "pixels/core/ChannelSet.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedAlpha[] = "FileOptions/Tiff/UsedAlpha";
const char kUsedProfile[] = "FileOptions/Tiff/UsedProfile";
const char kUsedExif[] = "FileOptions/Tiff/UsedExif";
const char kUsedLayers[] = "FileOptions/Tiff/UsedLayers";
const char kPlanar[] = "FileOptions/Tiff/Planar";
const char kQuality[] = "FileOptions/Tiff/Quality";
const char kCompression[] = "FileOptions/Tiff/Compression";
const char kDivision[] = "FileOptions/Tiff/Division";
// Holds the byte order, II or MM.
const char kFormat[] = "FileOptions/Tiff/Format";
const char kTileWidth[] = "FileOptions/Tiff/TileWidth";
const char kTileHeight[] = "FileOptions/Tiff/TileHeight";
const char kRowsPerStrip[] = "FileOptions/Tiff/RowsPerStrip";

// Larger images are cut into strips or tiles.
constexpr int64_t kMaxWholePixels = 4999999;
// No strip holds more than 32 MiB of samples with alpha, nor more rows.
constexpr uint32_t kMaxStripBytes = 33554432;
constexpr uint32_t kMaxRowsPerStrip = 320;

// The most rows a strip may have, or 0 when strips are impossible. Alpha is counted even if it is
// not kept, so the limit does not depend on the alpha choice.
uint32_t maxRowsPerStripFor(DataStorage::ColorSpace space, DataStorage::ChannelType type, int width)
{
    if (space == DataStorage::ColorSpaceNone || width <= 0) return 0;
    const uint32_t channels = DataStorage::ChannelSet::standardChannels(space, /*withAlpha=*/true).count;
    const uint32_t bytes = BytesPerSample(type);
    if (channels == 0 || bytes == 0) return 0;
    // Dividing step by step avoids a product that could overflow 32 bits. With 4 channels of 1
    // byte, a width of 10000 gives 838 and is cut to 320, a width of 40000 gives 209, and a width
    // above 8388608 gives 0, which rules strips out.
    return std::min(kMaxRowsPerStrip, kMaxStripBytes / channels / bytes / uint32_t(width));
}
} // namespace

FileSaveOptionsTiff::FileSaveOptionsTiff(const FileFormatBase* format, DataStorage::ColorSpace space,
                                         DataStorage::ChannelType type, const SizeT<int>& size,
                                         BaseCapsFlags features, LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost), colorSpace(space), m_channelType(type)
{
    // A negative side counts as 0. The product is taken in 64 bits, since 100000 x 100000 would
    // not fit in 32.
    const int64_t pixels = int64_t(std::max(size.width, 0)) * int64_t(std::max(size.height, 0));
    wholeAllowed = pixels <= kMaxWholePixels;
    minRowsPerStrip = 1;
    maxRowsPerStrip = maxRowsPerStripFor(space, type, size.width);
    stripsAllowed = maxRowsPerStrip != 0;
    LoadOptions();
    allowedCompressions = ComputeAllowedCompressions();
    bitsPerSample = uint16_t(BitDepth(type));
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsTiff), this));
}

FileSaveOptionsTiff::~FileSaveOptionsTiff()
{
    SaveOptions();
    layers.Release();
}

uint8_t FileSaveOptionsTiff::ComputeAllowedCompressions() const
{
    const bool keepsAlpha = Features().testFlag(CapTransparency) && (UsedOptions() & UsedAlpha);
    const uint8_t lossless = AllowNone | AllowLZW | AllowPackBits | AllowDeflate;
    // The lossless bits sum to 15; JPEG's 0x10 makes 31.
    return m_channelType == DataStorage::ChannelTypeUInt8 && !keepsAlpha ? uint8_t(lossless | AllowJPEG)
                                                                         : lossless;
}

void FileSaveOptionsTiff::LoadOptions()
{
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedAlpha(settings.Bool(kUsedAlpha, true));
    SetUsedProfile(settings.Bool(kUsedProfile, true));
    SetUsedExif(settings.Bool(kUsedExif, true));
    SetUsedLayers(settings.Bool(kUsedLayers, true));
    // Has no key, so it is on after every load.
    SetUsedQorvaSpecific(true);

    planar = uint16_t(settings.Integer(kPlanar, PlanarContig));
    if (planar != PlanarContig && planar != PlanarSeparate) planar = PlanarContig;

    quality = std::min<uint32_t>(settings.Unsigned(kQuality, 100), 100);

    compression = uint16_t(settings.Integer(kCompression, CompressionNone));
    switch (compression) {
    case CompressionNone:
    case CompressionLZW:
    case CompressionJPEG:
    case CompressionDeflate:
    case CompressionPackBits:
        break;
    case CompressionOldDeflate:
        // The old code is replaced at once, so the next SaveOptions stores 8 instead of 32946.
        compression = CompressionDeflate;
        break;
    default:
        compression = CompressionNone;
        break;
    }

    // The largest allowed piece wins: 2000 x 2000 pixels stay whole, while 4000 x 3000 exceed
    // 4999999 and go to strips, or to tiles if the row limit is 0.
    division = wholeAllowed ? DivisionWhole : stripsAllowed ? DivisionStrips : DivisionTiles;

    byteOrder = uint16_t(settings.Integer(kFormat, ByteOrderII));
    if (byteOrder != ByteOrderII && byteOrder != ByteOrderMM) byteOrder = ByteOrderII;

    tileWidth = 64;
    tileHeight = 64;
    rowsPerStrip = 20;
}

void FileSaveOptionsTiff::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedAlpha, bool(UsedOptions() & UsedAlpha));
    settings.Set(kUsedProfile, bool(UsedOptions() & UsedProfile));
    settings.Set(kUsedExif, bool(UsedOptions() & UsedExif));
    settings.Set(kUsedLayers, bool(UsedOptions() & UsedLayers));
    settings.Set(kPlanar, int(planar));
    settings.Set(kQuality, quality);
    settings.Set(kCompression, int(compression));
    settings.Set(kDivision, division);
    settings.Set(kFormat, int(byteOrder));
    settings.Set(kTileWidth, tileWidth);
    settings.Set(kTileHeight, tileHeight);
    settings.Set(kRowsPerStrip, rowsPerStrip);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
