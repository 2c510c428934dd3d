// The RAF structure's metadata pass: the header's offsets, the Fujifilm
// record directory and the raw TIFF blocks with their names, the embedded
// JPEG's EXIF, and the sensor geometry, levels, pattern and strips they give.
#include "formats/rawfronts/RafFileStruct.h"

#include "formats/jpeg/JpegFileStruct.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawStructHelpers.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace RawStruct;

namespace {

struct TagName
{
    unsigned id;
    const char* name;
};

// ReadMetaData finds the records by these names, so a name changed here must be changed there too.
const TagName kRecordNames[] = {
    {0x100, "RawImageFullSize"}, {0x121, "RawImageSize"},      {0x130, "FujiLayout"},
    {0x131, "CFAPattern"},       {0x1005, "ColorTemperature"}, {0x1034, "EXRMode"},
    {0x2FF0, "WB_GRGBLevels"},   {0xC000, "RawImageSize2"},
};

// The names ReadMetaData looks for in SubIFD0 and SubIFD1; SetDescription tries this table before
// the general TIFF names.
const TagName kRawBlockNames[] = {
    {0xF000, "FujiIFD"},       {0xF001, "ImageWidth"}, {0xF002, "ImageHeight"},
    {0xF003, "BitsPerSample"}, {0xF006, "Packed"},     {0xF007, "ImageOffset"},
    {0xF008, "ImageLength"},   {0xF00A, "BlackLevel"}, {0xF00E, "WhiteBalance"},
};

// Per-model corrections of the white balance, the margins and the pattern.
const uint32_t kBalanceModels[] = {0x44AF1558, 0x5DB42419, 0x7398358A, 0x92E413BC};
const uint32_t kBgrgModels[] = {0x15CCF982, 0x6A134EA3, 0x7D6A9104, 0xDF20234F};
const uint32_t kWideMarginModels[] = {0x9B58AC89, 0xA152CDF9, 0xD4FE33ED, 0xD52C5157, 0xE224A33C, 0xE99E1A5D};

template <std::size_t N> bool listed(const uint32_t (&keys)[N], uint32_t key)
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

[[noreturn]] void throwSeekError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
}

[[noreturn]] void throwBadTag()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad tag!"));
}

bool hasValues(const PDataNode& node)
{
    return !node->values.isEmpty();
}

// The margin on one side when part is centred in total: 4000 and 3000 give 500. An odd difference
// rounds down, and a part larger than total gives 0 instead of a negative margin.
int clampedHalfDifference(long long total, long long part)
{
    return int(std::max<long long>(total - part, 0) / 2);
}

} // namespace

RafFileStruct::RafFileStruct(QIODevice* device) : StripRawStruct(device, 64, 64, 2, 0x4D4D)
{
    if (!device)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create RafFileStruct!"));
    Seek(0);
}

RafFileStruct::~RafFileStruct() = default;

// Must run before ReadMetaData, which starts from the offsets found here. The stream position is
// put back on success and on failure, and a FileFormatError becomes a false result.
bool RafFileStruct::ReadHeader()
{
    const qint64 kept = Position();
    try {
        // Five consecutive 32-bit words start here: the JPEG offset at 84, the record directory at
        // 92 and the raw block at 100.
        if (!Seek(84)) throwSeekError();
        jpegOffset = ReadLong();
        ReadLong(); // the embedded JPEG's length
        cfaHeaderOffset = ReadLong();
        ReadLong();
        cfaOffset = ReadLong();
        // The second group of offsets at 120 is read only when the JPEG starts beyond it;
        // otherwise those bytes are not header fields and the second offsets stay as they were.
        if (jpegOffset > 120) {
            if (!Seek(120)) throwSeekError();
            secondHeaderOffset = ReadLong();
            ReadLong();
            secondCfaOffset = ReadLong();
        }
        if (!Seek(jpegOffset)) throwSeekError();
        // The embedded JPEG's EXIF header lies in these bytes, and its byte
        // order is the one of the raw samples.
        if (Read(32).contains("MM")) rawByteOrder = 0x4D4D;
    } catch (const FileFormatError&) {
        Seek(quint64(kept));
        return false;
    }
    Seek(quint64(kept));
    return true;
}

void RafFileStruct::Charge(quint64 bytes)
{
    // The state is taken before charging so that the warning comes from the charge that exhausts
    // the budget and is not repeated by later ones, which only throw.
    const bool spent = m_budget.Spent();
    if (m_budget.Charge(bytes)) return;
    if (!spent)
        qWarning("RAF: the maker note's records name more bytes than the file holds; the rest are left out");
    throwBadTag();
}

// The length argument is not used: the directory starts with its own record count, and every
// record carries its length. The stream position is restored on each path, and errors while
// reading end the directory without reaching the caller.
void RafFileStruct::ReadMakerNote(PContainerNode root, unsigned offset, unsigned)
{
    const qint64 kept = Position();
    const ReadBudget::Scope records(m_budget, ReadBudget::NamedTwice(Size()),
                                    std::numeric_limits<qint64>::max());
    // Once the budget is spent, the directories named after it read nothing.
    if (m_budget.Spent()) return;
    try {
        if (!Seek(offset)) throwSeekError();
        Charge(4);
        const quint32 count = ReadLong();
        if (count == 0 || count > 255) {
            Seek(quint64(kept));
            return;
        }
        // The container is made only once the count is accepted, so a directory with count 0 or
        // above 255 adds nothing to the tree.
        PContainerNode note = TakeContainer(TakeContainer(root, "TMP"), "MakerNote");
        for (quint32 i = 0; i < count; ++i) {
            PDataNode node;
            // GetTag throws before the node is added, so a record that was only partly read does
            // not enter the note.
            GetTag(node);
            SetMakerNoteDescription(node);
            note.AddNode(node);
        }
    } catch (...) {
        // The records read so far stay; the rest of the directory is lost.
    }
    Seek(quint64(kept));
}

// Reads a four-byte header, id and length, then the values of the ids it knows. Whatever was
// taken, the closing seek puts the stream right after the declared length, where the next record
// starts. An unknown id takes nothing, keeps only its two attributes and is skipped whole.
void RafFileStruct::GetTag(PDataNode node, int)
{
    Charge(4);
    const quint16 tag = ReadWord();
    const quint16 length = ReadWord();
    node.SetAttribute("Id", int(tag));
    node.SetAttribute("Length", int(length));
    qint64 consumed = 0;
    const auto words = [&](int n) {
        // Charged by the bytes really read, not by the declared length, and before reading, so an
        // exhausted budget stops the record first.
        Charge(quint64(2 * n));
        for (int i = 0; i < n; ++i)
            node.AddValue(int(ReadWord()));
        consumed = 2 * n;
    };
    switch (tag) {
    case 0x100:
    case 0x110:
    case 0x111:
    case 0x112:
    case 0x113:
    case 0x121:
    case 0x141:
        words(2);
        break;
    case 0x1005:
        words(1);
        break;
    case 0x2FF0:
        words(4);
        break;
    case 0x130:
    case 0x131: {
        Charge(length);
        const QByteArray bytes = Read(length);
        // Read may return fewer bytes at the end of the file; a cut pattern or layout is refused,
        // not stored short.
        if (bytes.size() != length) throwBadTag();
        node.AddValue(bytes);
        consumed = length;
        break;
    }
    case 0xC000: {
        // Little-endian whatever the file's order.
        Charge(16);
        const quint16 order = ByteOrder();
        SetByteOrder(0x4949);
        try {
            for (int i = 0; i < 4; ++i)
                node.AddValue(uint(ReadLong()));
        } catch (...) {
            // The order is restored on failure as well, or everything read afterwards from this
            // stream would be byte-swapped.
            SetByteOrder(order);
            throw;
        }
        SetByteOrder(order);
        consumed = 16;
        break;
    }
    default:
        break;
    }
    // A length shorter than the values taken moves the stream back.
    if (!Seek(quint64(Position() + (qint64(length) - consumed)))) throwSeekError();
}

void RafFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    for (const TagName& row : kRecordNames)
        if (row.id == id) {
            node->name = row.name;
            return;
        }
    // The id is printed in decimal: record 0x111 has its two words read by GetTag but is named
    // "Unknown (273)".
    node->name = "Unknown (" + QByteArray::number(id) + ")";
}

void RafFileStruct::SetDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    for (const TagName& row : kRawBlockNames)
        if (row.id == id) {
            node->name = row.name;
            return;
        }
    TagsFileStruct::SetDescription(node);
}

// Reads the TIFF block at offset into the tree. Bytes that do not start with a byte-order mark are
// no error: the method returns without changes, and the offsets and sample order from ReadHeader
// stay in force.
void RafFileStruct::ReadRawBlock(PContainerNode root, uint32_t offset)
{
    if (!Seek(offset)) throwSeekError();
    // Both marks consist of two equal bytes, so this word reads the same in either byte order.
    const quint16 order = ReadWord();
    if (order != 0x4949 && order != 0x4D4D) return;
    const quint16 kept = ByteOrder();
    SetByteOrder(order);
    // Finding a block makes the samples little-endian whatever order the block's own tags use,
    // replacing an "MM" that ReadHeader took from the JPEG.
    rawByteOrder = 0x4949;
    try {
        ReadWord(); // the TIFF magic, not tested
        PContainerNode tmp = TakeContainer(root, "TMP");
        const quint32 first = ReadLong();
        ReadIFD(root, tmp, first, "IFD", int(offset));
    } catch (...) {
        SetByteOrder(kept);
        throw;
    }
    SetByteOrder(kept);
}

// Fills the tree from the raw blocks, the JPEG and the record directory, then derives the sensor
// fields. Later sources win: records replace the SubIFD0 sizes and white balance, and the model
// corrections replace both. Only then can the visible size, the neutral values and the strips be
// computed. False means the embedded JPEG could not be read.
bool RafFileStruct::ReadMetaData(PContainerNode root)
{
    // Opened around the whole pass, so ReadMakerNote calls made while the blocks and the JPEG are
    // read draw on the same budget as the direct call below.
    const ReadBudget::Scope records(m_budget, ReadBudget::NamedTwice(Size()),
                                    std::numeric_limits<qint64>::max());
    bitsPerSample = 14;
    colorCount = 3;

    ReadRawBlock(root, cfaOffset);
    if (secondCfaOffset != 0) ReadRawBlock(root, secondCfaOffset);

    {
        JpegFileStruct jpeg(this, jpegOffset);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        if (!jpeg.ReadMetaData(root)) return false;
    }

    ReadMakerNote(root, cfaHeaderOffset, 0);

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0) {
        PDataNode entry = ifd0.GetDataNode("Orientation");
        if (hasValues(entry)) orientation = ValidOrientation(IntOf(entry));
        entry = ifd0.GetDataNode("Make");
        if (hasValues(entry)) make = TextOf(entry).trimmed();
        entry = ifd0.GetDataNode("Model");
        if (hasValues(entry)) {
            model = TextOf(entry).trimmed();
            modelId = CameraModelKey(model);
            if (modelId == TransposedModel) transposedSize = true;
        }
        entry = ifd0.GetDataNode("ResolutionUnit");
        if (hasValues(entry)) resolutionUnit = int32_t(IntOf(entry));
        entry = ifd0.GetDataNode("XResolution");
        if (hasValues(entry)) xResolution = entry.GetValue(0).toDouble();
        entry = ifd0.GetDataNode("YResolution");
        if (hasValues(entry)) yResolution = entry.GetValue(0).toDouble();

        const PContainerNode fuji = ifd0.GetSubContainer("SubIFD0");
        if (fuji) {
            entry = fuji.GetDataNode("ImageWidth");
            if (hasValues(entry)) sensorWidth = int(IntOf(entry));
            entry = fuji.GetDataNode("ImageHeight");
            if (hasValues(entry)) sensorHeight = int(IntOf(entry));
            entry = fuji.GetDataNode("BitsPerSample");
            if (hasValues(entry)) bitsPerSample = unsigned(IntOf(entry));
            entry = fuji.GetDataNode("Packed");
            if (hasValues(entry)) {
                packedTagPresent = true;
                packedFlag = IntOf(entry) != 0;
            }
            entry = fuji.GetDataNode("ImageOffset");
            // Takes the place where the tag's data lies, not its value. Until here cfaOffset was
            // the start of the block; from here on it is the start of the samples.
            if (Present(entry)) cfaOffset = entry.GetAttribute("Offset").toUInt();
            entry = fuji.GetDataNode("WhiteBalance");
            // Stored as green, red, blue and turned into factors relative to green: 300, 600, 450
            // give 2.0 for red and 1.5 for blue. A zero in any of them keeps the earlier factors,
            // avoiding a division by zero here and in asShotNeutral.
            if (entry->values.size() >= 3) {
                const float g = float(IntOf(entry, 0));
                const float r = float(IntOf(entry, 1));
                const float b = float(IntOf(entry, 2));
                if (g != 0 && r != 0 && b != 0) {
                    multipliers[0] = r / g;
                    multipliers[2] = b / g;
                }
            }
            entry = fuji.GetDataNode("BlackLevel");
            if (hasValues(entry)) {
                // Once filled, this list makes EstimateBlackLevels return without adding
                // estimates.
                blackLevels.resize(std::size_t(entry->values.size()));
                for (int i = 0; i < entry->values.size(); ++i)
                    blackLevels[std::size_t(i)] = (unsigned short)IntOf(entry, i);
            }
        }
        const PContainerNode second = ifd0.GetSubContainer("SubIFD1");
        if (second) {
            entry = second.GetDataNode("ImageOffset");
            if (Present(entry)) secondCfaOffset = entry.GetAttribute("Offset").toUInt();
        }
    }

    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (exif) {
        PDataNode entry = exif.GetDataNode("ExposureTime");
        if (hasValues(entry)) exposureTime = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FNumber");
        if (hasValues(entry)) fNumber = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FocalLength");
        if (hasValues(entry)) focalLength = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("ISOSpeedRatings");
        if (hasValues(entry)) iso = unsigned(IntOf(entry));
        entry = exif.GetDataNode("MaxApertureValue");
        if (hasValues(entry)) apertureValue = float(entry.GetValue(0).toDouble());
        // Read after MaxApertureValue so that the aperture actually used wins when both are
        // present.
        entry = exif.GetDataNode("ApertureValue");
        if (hasValues(entry)) apertureValue = float(entry.GetValue(0).toDouble());
    }

    // Sixteen two-bit colour codes, lowest bits first; used only when no CFAPattern record has
    // filled cfaPattern.
    uint32_t patternCode = DefaultPatternCode;
    const PContainerNode note = root.FindContainer("TMP/MakerNote");
    if (note) {
        PDataNode entry = note.GetDataNode("FujiLayout");
        if (hasValues(entry)) {
            const QByteArray layout = entry.GetValue(0).toByteArray();
            // A clear bit 0x08 means a rotated sensor, and bits 0x08 and 0x04 together mean the
            // 6x6 pattern, so the two exclude each other. First byte 0x80 gives rotated with
            // paired rows, 0x00 rotated with layout 2, and 0x0C the 6x6 pattern. An empty value
            // counts as rotated.
            const quint8 first = layout.isEmpty() ? 0 : quint8(layout[0]);
            rotatedSensor = layout.isEmpty() || (first & 0x08) == 0;
            cfa6x6 = !layout.isEmpty() && (first & 0x0C) == 0x0C;
            if (rotatedSensor) {
                pairedRows = (first & 0x80) != 0;
                patternCode = RotatedPatternCode;
                if (!pairedRows) cfaLayout = 2;
            }
        }
        entry = note.GetDataNode("CFAPattern");
        if (hasValues(entry)) {
            // Stored last cell first; a short pattern is repeated to fill 16.
            const QByteArray stored = entry.GetValue(0).toByteArray();
            const int n = stored.size();
            if (n > 0) {
                cfaPattern = QByteArray(n < 17 ? 16 : n, '\0');
                int at = 0;
                // Only whole copies are written, which keeps the index inside the array: 4 stored
                // cells are repeated four times to fill 16, while 36 cells are copied once.
                for (int k = 0; k < cfaPattern.size() / n; ++k)
                    for (int i = n - 1; i >= 0; --i)
                        cfaPattern[at++] = char(CfaRgb(quint8(stored[i])));
            }
        }
        entry = note.GetDataNode("RawImageFullSize");
        if (entry->values.size() >= 2) {
            // The record holds height before width and overrides the SubIFD0 size. The margins
            // below are measured against it, so it has to be applied first.
            sensorHeight = int(IntOf(entry, 0));
            sensorWidth = int(IntOf(entry, 1));
        }
        entry = note.GetDataNode("RawImageSize");
        if (entry->values.size() >= 2) {
            long long h = IntOf(entry, 0);
            long long w = IntOf(entry, 1);
            if (transposedSize) {
                h = IntOf(entry, 1) / 2;
                w = IntOf(entry, 0) * 2;
                bitsPerSample = 12;
            } else if (pairedRows) {
                // Converts the visible size to the sensor's row layout before the margins are
                // taken: a record of 3000 x 4000 (height x width) becomes 6000 x 2000. The
                // paired-row step further down turns it back.
                h = IntOf(entry, 0) * 2;
                w = IntOf(entry, 1) / 2;
            }
            cropTop = cropBottom = clampedHalfDifference(sensorHeight, h);
            cropLeft = cropRight = clampedHalfDifference(sensorWidth, w);
        } else {
            entry = note.GetDataNode("RawImageSize2");
            if (entry->values.size() >= 4) {
                long long w = IntOf(entry, 0);
                bool rightOnly = cfa6x6;
                int index = 1;
                // A first value above 10000 is not taken as the width; width and height are then
                // the second and third values. Having checked for four values keeps both indexes
                // valid.
                if (w > 10000) {
                    w = IntOf(entry, 1);
                    rightOnly = true;
                    index = 2;
                }
                const long long h = IntOf(entry, index);
                cropTop = cropBottom = clampedHalfDifference(sensorHeight, h);
                // Here the whole surplus is cut from the right and cropLeft stays unchanged;
                // otherwise it is split evenly between the two sides.
                if (rightOnly)
                    cropRight = int(std::max<long long>((long long)sensorWidth - w, 0));
                else
                    cropLeft = cropRight = clampedHalfDifference(sensorWidth, w);
            }
        }
        entry = note.GetDataNode("WB_GRGBLevels");
        if (entry->values.size() >= 4) {
            const uint32_t g1 = entry.GetValue(0).toUInt();
            const uint32_t r = entry.GetValue(1).toUInt();
            const uint32_t g2 = entry.GetValue(2).toUInt();
            const uint32_t b = entry.GetValue(3).toUInt();
            // Red is divided by the first green and blue by the second. These factors replace
            // those of the SubIFD0 WhiteBalance tag.
            if (g1 != 0 && g2 != 0) {
                multipliers[0] = float(r) / float(g1);
                multipliers[2] = float(b) / float(g2);
            }
        }
    }

    // The largest sample of the bit depth: 4095 for 12 bits, 16383 for 14. Depths of 16 and more
    // are capped, because the result must fit 16 bits. It follows the transposed case above, which
    // changes the depth to 12.
    whiteLevel = (unsigned short)(bitsPerSample >= 16 ? 0xFFFFu : (1u << bitsPerSample) - 1u);

    if (listed(kBalanceModels, modelId)) {
        multipliers[0] *= 0.9009f;
        multipliers[2] *= 0.884955f;
    }
    // Fixed margins replace those from the records, so this chain must stay ahead of the
    // visible-size computation. A pattern code set here has no effect if the file supplied a
    // CFAPattern.
    if (modelId == 0x5AB1C722 || modelId == 0x8F993FFE) {
        cropLeft = 4;
        cropRight = 52;
    } else if (modelId == 0x5BBEC64D) {
        cropRight = 64;
        patternCode = 0x16161616u;
    } else if (listed(kBgrgModels, modelId)) {
        patternCode = 0x16161616u;
    } else if (listed(kWideMarginModels, modelId)) {
        cropLeft = 34;
        cropRight = 32;
    } else if (modelId == 0xE9FF7807) {
        patternCode = 0x61616161u;
    }

    // Unpacks two bits per cell from the low end: 0x16161616 gives 2, 1, 1, 0 repeated, which is
    // blue, green, green, red; 0x61616161 gives green, red, blue, green.
    if (cfaPattern.isEmpty()) {
        cfaPattern.resize(16);
        for (int i = 0; i < 16; ++i)
            cfaPattern[i] = char((patternCode >> (2 * i)) & 3);
    }

    calibrationTemperature1 = 2850.0;
    calibrationTemperature2 = 6500.0;
    asShotNeutral.assign(colorCount, 1.0);
    // The neutral is the inverse of the multipliers, so a red factor of 2.0 becomes 0.5. It
    // therefore has to follow every change to the multipliers.
    for (unsigned i = 0; i < colorCount && i < 4; ++i)
        asShotNeutral[i] = 1.0 / double(multipliers[i]);

    // A second raw offset on an unrotated sensor selects the two-frame layout, which doubles the
    // width and adds a second strip below.
    exrLayout = !rotatedSensor && secondCfaOffset != 0;
    if (rotatedSensor || exrLayout) {
        // The factors are 1/√2 and √2. Their product is 1, so ReportedSize changes the proportions
        // but keeps the pixel count.
        sizeScaleX = 0.70710677f;
        sizeScaleY = 1.4142135f;
    }

    // Margins are in sensor rows and columns, so they are subtracted before paired rows are
    // converted to image rows. The 64-bit type keeps the later doubling from overflowing.
    long long height = (long long)sensorHeight - cropTop - cropBottom;
    long long width = (long long)sensorWidth - cropLeft - cropRight;
    if (pairedRows) {
        height /= 2;
        width *= 2;
    }
    if (exrLayout) width *= 2;
    // Sizes come from the file: refuse crafted ones before any plane or
    // buffer is made from them.
    const auto toInt = [](long long v) {
        // Limits the value before narrowing to int, so a huge size stays huge and a negative one
        // stays negative for the check instead of wrapping to a plausible number.
        return int(std::max<long long>(std::min<long long>(v, 1LL << 30), -1));
    };
    CheckRawGeometry(*this, toInt(width), toInt(height));
    visibleWidth = uint32_t(width);
    visibleHeight = uint32_t(height);

    MovingMosaic();

    stripOffsets.push_back(cfaOffset);
    if (exrLayout) stripOffsets.push_back(secondCfaOffset);
    stripIndex = 0;
    // Each strip holds a full frame of sensorHeight rows, so the two-frame layout moves to its
    // second strip after the first whole frame.
    rowsPerStrip = rowsReadInStrip = sensorHeight;

    const bool packed = packedTagPresent && bitsPerSample == 12;
    // Bytes per sample, used to compare the claimed size with the data held: packed 12-bit data
    // needs 1.5, so 4000 x 3000 samples in one strip need 18,000,000 bytes. A second strip doubles
    // the rows.
    const double rate = packed ? 1.5 : (pairedRows && secondHeaderOffset != 0) ? 4.0 : 2.0;
    CheckHeldData(*this, cfaOffset, sensorWidth, (long long)sensorHeight * (long long)stripOffsets.size(),
                  rate);
    return true;
}

bool RafFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // The tree is needed only for this pass and is dropped on return; the size and bit depth come
    // from the fields the pass sets.
    PContainerNode root;
    if (!ReadMetaData(root)) return false;
    int width = 0;
    int height = 0;
    ReportedSize(width, height);
    // EXIF orientations 5 to 8 include a quarter turn, so width and height change places.
    if (orientation > 4) std::swap(width, height);
    info.width = width;
    info.height = height;
    info.bitsPerSample = int32_t(bitsPerSample);
    info.samplesPerPixel = 1;
    info.colorSpace = 2;
    return visibleWidth != 0 && visibleHeight != 0;
}

// Turns the visible mosaic size into the size shown to the user. Adding 0.5 rounds to the nearest
// pixel: 4000 x 2000 with the rotated factors gives 2828 x 2828. The transposed swap comes last
// because the factors belong to the stored axes.
void RafFileStruct::ReportedSize(int& width, int& height) const
{
    const float w = float(visibleWidth) * sizeScaleX + 0.5f;
    const float h = float(visibleHeight) * sizeScaleY + 0.5f;
    width = w > 0 ? int(w) : 0;
    height = h > 0 ? int(h) : 0;
    if (transposedSize) std::swap(width, height);
}

void RafFileStruct::SetMatrix()
{
    SetCameraMatrices(*this, RafMatrixTable());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
