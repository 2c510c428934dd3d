// The SRW structure's metadata pass: the camera, the raw SubIFD with its
// strips or per-line offset table, the filter pattern, the maker note's
// levels and lens, and the per-model margins and compression corrections.
#include "formats/rawfronts/SrwFileStruct.h"

#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawStructHelpers.h"
#include "formats/rawfronts/SamsungLens.h"

#include <QIODevice>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace RawStruct;

namespace {

const IdName kMakerNoteTags[] = {
    {0x0001, "MakerNoteVersion"},
    {0x0043, "CameraTemperature"},
    {0xA001, "FirmwareName"},
    {0xA003, "LensType"},
    {0xA004, "LensFirmware"},
    {0xA010, "SensorAreas"},
    {0xA011, "ColorSpace"},
    {0xA012, "SmartRange"},
    {0xA013, "ExposureCompensation"},
    {0xA014, "ISO"},
    {0xA018, "ExposureTime"},
    {0xA019, "FNumber"},
    {0xA01A, "FocalLengthIn35mmFormat"},
    {0xA020, "EncryptionKey"},
    {0xA021, "WB_RGGBLevelsUncorrected"},
    {0xA022, "WB_RGGBLevelsAuto"},
    {0xA023, "WB_RGGBLevelsIlluminator1"},
    {0xA024, "WB_RGGBLevelsIlluminator2"},
    {0xA028, "WB_RGGBLevelsBlack"},
    {0xA030, "ColorMatrix"},
    {0xA031, "ColorMatrixSRGB"},
    {0xA032, "ColorMatrixAdobeRGB"},
    {0xA040, "ToneCurve1"},
    {0xA041, "ToneCurve2"},
    {0xA042, "ToneCurve3"},
    {0xA043, "ToneCurve4"},
};

// The compression of Samsung's compressed lines, which the per-line offset
// table implies whatever the Compression tag says.
constexpr int32_t kSamsungCompressed = 32772;

// The per-model margins and corrections; -1 leaves a margin as it was.
void applyModel(SrwFileStruct& file)
{
    const auto margins = [&](int top, int left, int right, int bottom) {
        if (top >= 0) file.cropTop = top;
        if (left >= 0) file.cropLeft = left;
        if (right >= 0) file.cropRight = right;
        if (bottom >= 0) file.cropBottom = bottom;
    };
    switch (file.modelId) {
    case 0xD8A4B804: // NX10
    case 0xAFA38892: // NX11
    case 0xF36EBF80: // NX100
        margins(4, 8, 8, -1);
        break;
    case 0x199032BE: // NX1000
        margins(2, 46, 58, 24);
        file.compression = 32771;
        break;
    case 0xF389EBC7: // NX20
    case 0xE8333098: // NX210
        margins(2, 46, 58, 56);
        file.compression = 32771;
        break;
    case 0xF12801D9: // NX200
        margins(2, 46, 58, 56);
        file.compression = 32769;
        file.whiteLevel = 4095;
        break;
    case 0x05AC4120: // WB2000
        margins(14, -1, 56, 24);
        file.whiteLevel = 4095;
        break;
    case 0x0B259D50: // NX2000
        margins(-1, -1, -1, 18);
        break;
    case 0xF0EA6BEE: // NX300
    case 0xEA92DA86: // NX30
    case 0x867964A6: // EK-GN120
        margins(-1, -1, 10, 18);
        break;
    case 0x9DEEB8CF: // EX2F
        margins(4, -1, 107, 18);
        break;
    case 0xAAAC415F: // EX1: two sensor readouts
        if (file.sensorWidth > 3688)
            margins(10, -1, file.sensorWidth - 3668, file.sensorHeight - 2750);
        else
            margins(2, -1, 8, 20);
        break;
    default:
        break;
    }
}

} // namespace

SrwFileStruct::SrwFileStruct(QIODevice* device) : StripRawStruct(device, 0, 0, 2)
{
    CheckByteOrder(*this, device, QT_TRANSLATE_NOOP("FileFormat", "Can not create SrwFileStruct!"));
}

SrwFileStruct::~SrwFileStruct() = default;

QList<float> SrwFileStruct::GetLensType(unsigned int lensNumber)
{
    return SamsungLensInfo(lensNumber);
}

void SrwFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const QVariant id = node.GetAttribute("Id");
    if (const char* name = NameOf(kMakerNoteTags, id.toUInt()))
        node->name = name;
    else
        node->name = "Unknown (" + id.toString().toLatin1() + ")";
}

void SrwFileStruct::ReadMakerNote(PContainerNode node, unsigned offset, unsigned /*length*/)
{
    const qint64 kept = Position();
    try {
        if (Seek(offset)) {
            const quint16 count = ReadWord();
            if (count != 0) {
                PContainerNode makerNote = TakeContainer(TakeContainer(node, "TMP"), "MakerNote");
                for (quint16 i = 0; i < count; ++i) {
                    PDataNode entry;
                    // An entry whose values lie outside the file is left out alone.
                    if (TakeTiffTag(
                            entry, int(offset), [this](PDataNode n) { SetMakerNoteDescription(n); }, false))
                        makerNote.AddNode(entry);
                }
            }
        }
    } catch (...) {
        // A damaged maker note ends its own reading; what it gave stays.
    }
    Seek(quint64(kept));
}

bool SrwFileStruct::ReadMetaData(PContainerNode node)
{
    if (!TagsFileStruct::ReadMetaData(node)) return false;
    colorCount = 3;
    orientation = 1;
    bitsPerSample = 12;

    const PContainerNode ifd0 = node.FindContainer("TMP/IFD0");
    if (!ifd0) return false;

    ReadCameraTags(*this, ifd0);
    ReadResolution(*this, ifd0);
    PDataNode entry;

    const PContainerNode raw = ifd0.GetSubContainer("SubIFD1");
    if (raw) {
        entry = raw.GetDataNode("ImageWidth");
        if (Present(entry)) sensorWidth = int(IntOf(entry));
        entry = raw.GetDataNode("ImageLength");
        if (Present(entry)) sensorHeight = int(IntOf(entry));
        entry = raw.GetDataNode("BitsPerSample");
        if (Present(entry)) bitsPerSample = unsigned(IntOf(entry));
        entry = raw.GetDataNode("StripOffsets");
        if (Present(entry)) stripOffsets = OffsetsOf(entry);
        entry = raw.GetDataNode("RowsPerStrip");
        rowsPerStrip = Present(entry) ? int32_t(IntOf(entry)) : sensorHeight;
        entry = raw.GetDataNode("CFAPattern");
        if (Present(entry)) {
            const QByteArray pattern = CfaPatternOf(entry);
            if (!pattern.isEmpty()) cfaPattern = pattern;
        }
        entry = raw.GetDataNode("Compression");
        if (Present(entry)) compression = int32_t(IntOf(entry));

        entry = raw.GetDataNode("Unknown (40976)");
        if (Present(entry)) {
            // One offset per stored line, relative to the first strip,
            // little-endian whatever the file's order.
            if (sensorHeight < 1)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
            if (sensorHeight > RawMaxSide) throw RawTooLarge();
            StreamState kept(*this);
            SetByteOrder(0x4949);
            const quint64 table = entry.GetValue(0).toUInt();
            // The whole table must be in the file before it is allocated.
            if (!Seek(table) || qint64(table) + 4ll * sensorHeight > Size())
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            const uint32_t base = stripOffsets.empty() ? 0 : stripOffsets.front();
            stripOffsets.assign(std::size_t(sensorHeight), 0);
            for (uint32_t& offset : stripOffsets)
                offset = ReadLong() + base;
            rowsPerStrip = 1;
            compression = kSamsungCompressed;
            cfaPattern.clear();
        }
    }

    ReadShotExif(*this, node, true);

    const PContainerNode makerNote = node.FindContainer("TMP/MakerNote");
    if (makerNote) {
        const PDataNode levels = makerNote.GetDataNode("WB_RGGBLevelsUncorrected");
        if (Present(levels)) {
            long long l[4];
            for (int i = 0; i < 4; ++i)
                l[i] = IntOf(levels, i);
            const PDataNode black = makerNote.GetDataNode("WB_RGGBLevelsBlack");
            if (Present(black))
                for (int i = 0; i < 4; ++i)
                    l[i] -= IntOf(black, i);
            if (l[0] != 0 && l[1] != 0 && l[2] != 0 && l[3] != 0) {
                multipliers[0] = float(l[0]) / float(l[1]);
                multipliers[2] = float(l[3]) / float(l[2]);
            }
        }
        const PDataNode lens = makerNote.GetDataNode("LensType");
        if (Present(lens)) lensInfo = GetLensType(unsigned(IntOf(lens)));
    }

    whiteLevel = (unsigned short)(bitsPerSample >= 32 ? 0xFFFFFFFFu : (1u << bitsPerSample) - 1u);
    applyModel(*this);
    // The stored image always starts on an even line below the top margin
    // with two lines of its own to skip.
    cropTop = (cropTop & ~1) + 2;

    if (cfaPattern.isEmpty()) {
        cfaPattern.resize(16);
        for (int i = 0; i < 16; ++i)
            cfaPattern[i] = char((0x61616161u >> (2 * i)) & 3);
    }
    SetShotNeutral(*this);
    SetVisibleSize(*this);
    MovingMosaic();
    stripIndex = 0;
    rowsReadInStrip = rowsPerStrip;

    CheckRawGeometry(*this, int(visibleWidth), int(visibleHeight));
    // Samsung's compressed blocks take at least 25 bits per 16 samples.
    const double rate = compression == 32770 || compression == 32771 ? 1.5
                        : compression == kSamsungCompressed          ? 25.0 / 128.0
                                                                     : 2.0;
    CheckHeldStrips(*this, stripOffsets, sensorWidth, sensorHeight, rate);
    return true;
}

bool SrwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    return RawStruct::SensorImageInfo(*this, info);
}

void SrwFileStruct::SetMatrix()
{
    SetCameraMatrices(*this, SrwMatrixTable());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
