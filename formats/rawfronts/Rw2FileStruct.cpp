// The RW2 structure's metadata pass: Panasonic's IFD0 ids and their names,
// the sensor geometry with the per-model margins, the levels, the codec key
// and the strip offsets.
#include "formats/rawfronts/Rw2FileStruct.h"

#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawStructHelpers.h"

#include <QIODevice>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace RawStruct;

namespace {

// ReadMetaData finds its fields by these names, and a tag it can't find is skipped without an
// error, so a name changed here must change there too. Ids missing from the table, such as those
// behind StripOffsets and RowsPerStrip, get their names from TagsFileStruct.
const IdName kPanasonicTags[] = {
    {1, "Version"},
    {2, "SensorWidth"},
    {3, "SensorHeight"},
    {4, "SensorTopBorder"},
    {5, "SensorLeftBorder"},
    {6, "ImageHeight"},
    {7, "ImageWidth"},
    {9, "Filters"},
    {10, "BitsPerSample"},
    {11, "Compression"},
    {17, "RedBalance"},
    {18, "BlueBalance"},
    {23, "ISO"},
    {28, "BlackLevelRed"},
    {29, "BlackLevelGreen"},
    {30, "BlackLevelBlue"},
    {36, "WBRedLevel"},
    {37, "WBGreenLevel"},
    {38, "WBBlueLevel"},
    {45, "CompressionParam"},
    {46, "JpgFromRaw"},
    {280, "RawDataOffset"},
};

// -1 leaves the margin as the tags gave it.
struct ModelMargins
{
    // Compared with CameraSensor::modelId; the four margins below are in sensor pixels.
    uint32_t key;
    int left;
    int right;
    int top;
    int bottom;
};

// A 0 is a real margin here and replaces what the tags gave; only a negative value keeps it. The
// last row therefore clears left, top and bottom but leaves the right margin from ImageWidth.
const ModelMargins kMargins[] = {
    {0x0608CA2D, 3, 15, 0, 3},  {0x10D030A4, 3, 39, 0, 2},  {0xCFA43EEE, 4, 30, 0, 0},
    {0x6CBF871B, 9, 31, 0, 0},  {0x314E5772, 0, 11, 0, 0},  {0x50526DAB, 0, 17, 0, 0},
    {0x4AE18166, 0, 28, 0, 0},  {0x60BAC42B, 0, 32, 0, 0},  {0x46B46E87, 0, 42, 0, 0},
    {0x4BB3DF03, 0, 42, 0, 0},  {0x51CDB120, 0, 42, 0, 0},  {0xCF4E9CAE, 0, 42, 0, 0},
    {0xD2BA8EB9, 0, 42, 0, 0},  {0x5E89E599, 0, 42, 0, 2},  {0x6F790FE3, 0, 56, 0, 6},
    {0x4792D4D8, 0, 57, 0, 0},  {0xBFC3D00C, 0, 72, 0, 0},  {0xC8C4E09A, 0, 72, 0, 0},
    {0xB44D9D1B, 0, 126, 0, 3}, {0x56A07539, 0, 128, 0, 0}, {0x5D985EC1, 0, 128, 0, 0},
    {0xCB7CD707, 0, 128, 0, 0}, {0x858C8EFF, 0, 152, 0, 0}, {0x3CB4EF95, 0, 169, 0, 0},
    {0x2140FD82, 0, 182, 0, 0}, {0x4CDE1B1A, 0, 192, 0, 0}, {0xD5D74AA0, 0, 192, 0, 0},
    {0xB60B2342, 0, 196, 0, 0}, {0x6CEF2BCA, 0, 208, 0, 0}, {0xCFA92483, 0, 208, 0, 0},
    {0x5647CD14, 0, 210, 0, 0}, {0x8EB4A507, 0, -1, 0, 0},
};

// The one model whose right margin depends on the sensor width.
constexpr uint32_t kWidthDependentModel = 0x67D70032;

// Overrides the tag margins for the listed models, so it has to run after the border and image
// size tags are read. A model without a row keeps the tag margins unchanged.
void applyMargins(CameraSensor& sensor)
{
    const auto set = [&](int left, int right, int top, int bottom) {
        if (left >= 0) sensor.cropLeft = left;
        if (right >= 0) sensor.cropRight = right;
        if (top >= 0) sensor.cropTop = top;
        if (bottom >= 0) sensor.cropBottom = bottom;
    };
    if (sensor.modelId == kWidthDependentModel) {
        // An unlisted width gives -1, which keeps the right margin from the tags, while the other
        // three margins still become 0.
        const int right = sensor.sensorWidth == 3724   ? 57
                          : sensor.sensorWidth == 3836 ? 42
                          : sensor.sensorWidth == 4060 ? 78
                                                       : -1;
        set(0, right, 0, 0);
        return;
    }
    for (const ModelMargins& row : kMargins)
        if (row.key == sensor.modelId) {
            set(row.left, row.right, row.top, row.bottom);
            return;
        }
}

// The colour code words of the Filters values, two bits per pattern entry.
uint32_t patternWord(long long filters)
{
    // Entry 0 sits in the lowest two bits. The byte 0x94 reads 0, 1, 1, 2 from the bottom up,
    // which is a 2 x 2 cell with 0 and 1 above 1 and 2; the default 0x61 reads 1, 0, 2, 1. The
    // byte repeats four times to fill 16 entries.
    switch (filters) {
    case 1:
        return 0x94949494u;
    case 3:
        return 0x49494949u;
    case 4:
        return 0x16161616u;
    default:
        return 0x61616161u;
    }
}

// Clamps instead of casting, since a plain cast would wrap: -1 becomes 0 and 70000 becomes 65535.
unsigned short level16(long long value)
{
    return (unsigned short)std::min<long long>(std::max<long long>(value, 0), 65535);
}

} // namespace

Rw2FileStruct::Rw2FileStruct(QIODevice* device) : StripRawStruct(device, 64, 64, 0)
{
    CheckByteOrder(*this, device, QT_TRANSLATE_NOOP("FileFormat", "Can not create Rw2FileStruct!"));
}

Rw2FileStruct::~Rw2FileStruct() = default;

// The table is asked first because these small ids carry Panasonic's own meaning; NameOf gives
// null for any other id, which then falls through to the base class.
void Rw2FileStruct::SetDescription(PDataNode node)
{
    if (const char* name = NameOf(kPanasonicTags, node.GetAttribute("Id").toUInt()))
        node->name = name;
    else
        TagsFileStruct::SetDescription(node);
}

bool Rw2FileStruct::ReadMetaData(PContainerNode node)
{
    if (!TagsFileStruct::ReadMetaData(node)) return false;
    colorCount = 3;
    orientation = 1;

    const PContainerNode ifd0 = node.FindContainer("TMP/IFD0");
    if (!ifd0) return false;

    ReadCameraTags(*this, ifd0);
    // The order of the geometry reads matters: the borders are capped by the sensor size, and the
    // right and bottom margins are what remains after the left and top ones.
    PDataNode entry = ifd0.GetDataNode("SensorWidth");
    if (Present(entry)) sensorWidth = int(IntOf(entry));
    entry = ifd0.GetDataNode("SensorHeight");
    if (Present(entry)) sensorHeight = int(IntOf(entry));
    entry = ifd0.GetDataNode("SensorLeftBorder");
    // Comparing as unsigned turns a negative value into a huge one, so it is capped as well: a
    // border of 5000 on a sensor 4060 wide gives 4060.
    if (Present(entry)) cropLeft = int(std::min(uint32_t(IntOf(entry)), uint32_t(sensorWidth)));
    entry = ifd0.GetDataNode("SensorTopBorder");
    if (Present(entry)) cropTop = int(std::min(uint32_t(IntOf(entry)), uint32_t(sensorHeight)));
    entry = ifd0.GetDataNode("ImageWidth");
    if (Present(entry)) {
        // Computed in 64 bits so that a large ImageWidth gives a negative result instead of
        // wrapping. With a sensor width of 4060, a left margin of 8 and an image width of 4000 the
        // right margin is 52; an image width of 4100 gives -48, stored as 0.
        const long long right = (long long)sensorWidth - cropLeft - (long long)uint32_t(IntOf(entry));
        cropRight = right > 0 ? int(right) : 0;
    }
    entry = ifd0.GetDataNode("ImageHeight");
    if (Present(entry)) {
        const long long bottom = (long long)sensorHeight - cropTop - (long long)uint32_t(IntOf(entry));
        cropBottom = bottom > 0 ? int(bottom) : 0;
    }

    const PDataNode blackRed = ifd0.GetDataNode("BlackLevelRed");
    const PDataNode blackGreen = ifd0.GetDataNode("BlackLevelGreen");
    const PDataNode blackBlue = ifd0.GetDataNode("BlackLevelBlue");
    // The three levels are taken together or not at all; each is the tag value plus 15, so a tag
    // of 128 gives 143.
    if (Present(blackRed) && Present(blackGreen) && Present(blackBlue))
        blackLevels = {level16(15 + IntOf(blackRed)), level16(15 + IntOf(blackGreen)),
                       level16(15 + IntOf(blackBlue))};

    // A missing level counts as 1, which also keeps the green divisor below from being zero unless
    // the file itself says 0.
    uint32_t wb[3] = {1, 1, 1};
    const char* wbNames[3] = {"WBRedLevel", "WBGreenLevel", "WBBlueLevel"};
    for (int i = 0; i < 3; ++i) {
        entry = ifd0.GetDataNode(wbNames[i]);
        if (Present(entry)) wb[i] = uint32_t(IntOf(entry));
    }

    entry = ifd0.GetDataNode("BitsPerSample");
    if (Present(entry)) bitsPerSample = unsigned(IntOf(entry));
    entry = ifd0.GetDataNode("ISO");
    if (Present(entry)) iso = unsigned(IntOf(entry));
    // 2 has no case of its own in patternWord, so a file without the tag gets the default pattern.
    long long filters = 2;
    entry = ifd0.GetDataNode("Filters");
    if (Present(entry)) filters = IntOf(entry);
    // Wrapping arithmetic: a crafted value only selects the default codec.
    entry = ifd0.GetDataNode("Compression");
    // The key is Compression times 10 plus CompressionParam: 34316 and 3 give 343163, one of the
    // keys SetCodec switches on. The sum must follow the product, or the parameter would be scaled
    // too.
    if (Present(entry)) codecKey = int32_t(uint32_t(IntOf(entry)) * 10u);
    entry = ifd0.GetDataNode("CompressionParam");
    if (Present(entry)) codecKey = int32_t(uint32_t(codecKey) + uint32_t(IntOf(entry)));
    entry = ifd0.GetDataNode("RowsPerStrip");
    // Without the tag the whole sensor height counts as one strip.
    rowsPerStrip = Present(entry) ? int32_t(IntOf(entry)) : sensorHeight;

    const PDataNode strips = ifd0.GetDataNode("StripOffsets");
    const PDataNode rawData = ifd0.GetDataNode("RawDataOffset");
    // An offset of 0xFFFFFFFF means that StripOffsets holds no usable position, and RawDataOffset
    // is taken instead.
    if (Present(strips) && strips.GetValue(0).toUInt() != 0xFFFFFFFFu)
        stripOffsets = OffsetsOf(strips);
    else if (Present(rawData))
        stripOffsets = OffsetsOf(rawData);

    // IFD0 holds the ISO.
    ReadShotExif(*this, node, false);

    const uint32_t word = patternWord(filters);
    cfaPattern.resize(16);
    // Sixteen entries make eight rows of two columns, the layout that ReadScaledImage indexes.
    for (int i = 0; i < 16; ++i)
        cfaPattern[i] = char((word >> (2 * i)) & 3);

    // Red and blue are scaled relative to green: levels 512, 256, 384 give 2.0 and 1.5. A zero
    // level leaves its multiplier as it was, and a zero green leaves both.
    if (wb[1] != 0) {
        if (wb[0] != 0) multipliers[0] = float(wb[0]) / float(wb[1]);
        if (wb[2] != 0) multipliers[2] = float(wb[2]) / float(wb[1]);
    }

    // 12 bits give 4095. Shifting a 32-bit value by 32 or more is undefined, hence the separate
    // case, which the cast reduces to 65535.
    whiteLevel = (unsigned short)(bitsPerSample >= 32 ? 0xFFFFFFFFu : (1u << bitsPerSample) - 1u);

    // The margins must be final before the visible size is set from them and checked.
    applyMargins(*this);
    MovingMosaic();

    SetShotNeutral(*this);
    SetVisibleSize(*this);
    stripIndex = 0;
    rowsReadInStrip = rowsPerStrip;

    // Sizes come from the file: refuse crafted ones before any plane or
    // buffer is made from them.
    CheckRawGeometry(*this, int(visibleWidth), int(visibleHeight));
    // Panasonic's compressed blocks carry 14 samples in 16 bytes, the packed
    // form 2 in 3 bytes plus a filler per 15, the rest 2 bytes.
    const double rate = codecKey == 343163 || codecKey == 343164 ? 16.0 / 14.0
                        : codecKey == 343162                     ? 1.6
                                                                 : 2.0;
    // The rate is bytes per sample, chosen by the same keys as the codec in SetCodec, so a new
    // codec key needs its rate here too. At 1.6, a line of 4000 samples takes 6400 bytes.
    CheckHeldStrips(*this, stripOffsets, sensorWidth, sensorHeight, rate);
    return true;
}

bool Rw2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    return RawStruct::SensorImageInfo(*this, info);
}

void Rw2FileStruct::SetMatrix()
{
    SetCameraMatrices(*this, Rw2MatrixTable());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
