// The DNG structure's metadata pass: the tag tree of the file into the
// sensor description, the colour data of the camera profile and the raw
// image's segment layout, with the defaults and normalisations of the format.
#include "formats/dng/DngFileStruct.h"

#include "formats/raw/RawGeometry.h"
#include "formats/raw/RawTemperature.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using Matrix = MatrixDynamic<double>;

bool present(const PDataNode& node)
{
    return !node.isEmpty();
}

int valueCount(const PDataNode& node)
{
    return node->values.size();
}

// A BYTE or UNDEFINED entry's bytes: the engine hands short fields over as
// the whole 4-byte value field, cut here to the declared count.
QByteArray bytesOf(const PDataNode& node)
{
    QByteArray bytes = node.GetValue(0).toByteArray();
    const int type = node.GetAttribute("Type").toInt();
    const int declared = node.GetAttribute("Length").toInt();
    if ((type == 1 || type == 7 || type == 6 || type == 2) && declared >= 0 && declared < bytes.size())
        bytes.truncate(declared);
    return bytes;
}

QString textOf(const PDataNode& node)
{
    const QVariant value = node.GetValue(0);
    if (value.type() == QVariant::ByteArray) {
        QByteArray bytes = value.toByteArray();
        const int end = bytes.indexOf('\0');
        if (end >= 0) bytes.truncate(end);
        return QString::fromLatin1(bytes);
    }
    return value.toString();
}

// Half away from zero, into 16 bits.
short roundToShort(double v)
{
    const double r = v < 0 ? v - 0.5 : v + 0.5;
    const double limited = std::max(-32768.0, std::min(32767.0, r));
    return static_cast<short>(static_cast<int>(limited));
}

// Rows r = min(m / 3, 4) of 3 columns; a four-colour matrix gets its second
// and third rows exchanged, and the matrix is scaled so the PCS white maps
// to a peak of 1 unless it is already within one per cent.
Matrix colorMatrixOf(const PDataNode& node)
{
    const int r = std::min(valueCount(node) / 3, 4);
    Matrix m(3, r);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < 3; ++j)
            m.at(i, j) = node.GetDoubleValue(i * 3 + j);
    if (r == 4)
        for (int j = 0; j < 3; ++j)
            std::swap(m.at(1, j), m.at(2, j));
    if (r == 0) return Matrix();
    const std::vector<double> v = m * PCStoXYZ();
    if (!v.empty()) {
        const double peak = *std::max_element(v.begin(), v.end());
        if (peak > 0 && (peak < 0.99 || peak > 1.01)) {
            const double factor = 1.0 / peak;
            m.forEachElement(Matrix::MultValue{factor});
        }
    }
    return m;
}

// 3 rows of c = min(m / 3, 4) columns, normalised so each row sums to the
// matching PCS white component; throws MatrixError for a singular row sum.
Matrix forwardMatrixOf(const PDataNode& node)
{
    const int c = std::min(valueCount(node) / 3, 4);
    Matrix m(c, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < c; ++j)
            m.at(i, j) = node.GetDoubleValue(i * c + j);
    if (c == 4)
        for (int i = 0; i < 3; ++i)
            std::swap(m.at(i, 1), m.at(i, 2));
    const std::vector<double> w = m * std::vector<double>(std::size_t(c), 1.0);
    return Matrix::AsDiagonal(PCStoXYZ()) * Invert(Matrix::AsDiagonal(w)) * m;
}

Matrix identity(int n)
{
    return Matrix::AsDiagonal(std::vector<double>(std::size_t(n), 1.0));
}

// V x H x S entries, value slowest; short data leaves out saturation 0,
// whose entries then take their saturation-1 neighbour's hue and scale.
std::vector<DngFileStruct::HSBModify> mapOf(const PDataNode& node, uint32_t H, uint32_t S, uint32_t V)
{
    std::vector<DngFileStruct::HSBModify> map;
    const long long D = valueCount(node);
    if (H == 0 || S == 0 || V == 0) return map;
    const long long entries = (long long)H * S * V;
    const bool isShort = D == (long long)V * H * (S - 1) * 3;
    // Divisions that ask for more entries than the data holds make a table
    // whose values are not in the file: it is left empty, and not applied.
    if (!isShort && entries * 3 > D) return map;
    map.reserve(std::size_t(entries));
    int p = 0;
    for (uint32_t v = 0; v < V; ++v)
        for (uint32_t h = 0; h < H; ++h)
            for (uint32_t s = 0; s < S; ++s) {
                DngFileStruct::HSBModify e{0, 0, 0};
                if (s > 0 || !isShort) {
                    const float a = float(node.GetDoubleValue(p));
                    const float b = float(node.GetDoubleValue(p + 1));
                    const float c = float(node.GetDoubleValue(p + 2));
                    p += 3;
                    e.hueShift = a;
                    e.satScale = b;
                    e.valScale = s > 0 ? c : 1.0f;
                    if (s == 1 && !map.empty() && map.back().valScale != 1.0f)
                        map.back() = DngFileStruct::HSBModify{a, b, 1.0f};
                }
                map.push_back(e);
            }
    return map;
}

void readDims(const PDataNode& node, uint32_t& hue, uint32_t& sat, uint32_t& value)
{
    if (valueCount(node) < 2) return;
    hue = node.GetUIntValue(0);
    sat = node.GetUIntValue(1);
    if (valueCount(node) >= 3) value = node.GetUIntValue(2);
}

// A level kept to 16 bits; rational levels are truncated.
unsigned short level16(double v)
{
    if (!(v > 0)) return 0;
    return v >= 65535.0 ? 65535 : static_cast<unsigned short>(v);
}

// A full-resolution image (NewSubfileType, 0 when absent, without the
// reduced and mask bits) of CFA or linear raw samples.
bool holdsSensorData(const PContainerNode& ifd)
{
    const PDataNode type = ifd.GetDataNode("NewSubfileType");
    if (present(type) && (type.GetUIntValue(0) & 5u) != 0) return false;
    const PDataNode photometric = ifd.GetDataNode("PhotometricInterpretation");
    if (!present(photometric)) return false;
    const unsigned kind = photometric.GetUIntValue(0);
    return kind == 32803 || kind == 34892;
}

FileFormatError damaged()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

} // namespace

OpcodeData::~OpcodeData() = default;

void OpcodeData::Apply(DataStorage::PixelPlane&, unsigned short) const {}

double OpcodeData::Work(const DataStorage::PixelPlane&) const
{
    return 0.0;
}

DngFileStruct::DngFileStruct(QIODevice* device) : TiffFileStruct(device)
{
    const auto fail = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create DngFileStruct!"));
    };
    if (!device) throw fail();
    quint16 order = 0;
    try {
        if (!Seek(0)) throw fail();
        order = ReadWord();
    } catch (const FileFormatError&) {
        throw fail();
    }
    if (order != 0x4949 && order != 0x4D4D) throw fail();
    Seek(0);
}

DngFileStruct::~DngFileStruct() = default;

DataStorage::ChannelSet DngFileStruct::FourColorChannels()
{
    return DataStorage::ChannelSet(5, DataStorage::ChannelGreen, DataStorage::ChannelCyan,
                                   DataStorage::ChannelMagenta, DataStorage::ChannelYellow,
                                   DataStorage::ChannelAlpha);
}

double DngFileStruct::IlluminantToTemperature(uint32_t code)
{
    switch (code) {
    case 1:
    case 4:
    case 9:
    case 18:
    case 20:
        return 5500;
    case 2:
    case 14:
        return 4200;
    case 3:
    case 17:
        return 2850;
    case 10:
    case 19:
    case 21:
        return 6500;
    case 11:
    case 22:
        return 7500;
    case 12:
        return 6400;
    case 13:
    case 23:
        return 5000;
    case 15:
        return 3450;
    case 24:
        return 3200;
    default:
        return 0;
    }
}

bool DngFileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root)) return false;

    colorCount = 0;
    bitsPerSample = 16;
    whiteLevel = 65535;
    blackRepeatSingle = false;

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    PContainerNode raw;
    bool haveRaw = false;
    if (ifd0) {
        if (!ReadIfd0Tags(ifd0)) return false;
        haveRaw = FindRawIfd(ifd0, raw);
    }
    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (exif) ReadExifTags(exif);
    sRawTags tags;
    if (haveRaw && raw) ReadRawIfdTags(raw, tags);

    if (segmentOffsets.empty() || colorCount == 0) return false;
    ApplyDefaults(tags.haveTable);
    ApplyModelMargins();
    ApplyTwoSampleLayout(tags);
    TakeBlackSites(tags);
    ApplyPixelAspect();
    FinishGeometry();
    return true;
}

// The tags of IFD0, in the order the format lists them; false when the
// required ColorMatrix1 is missing.
bool DngFileStruct::ReadIfd0Tags(const PContainerNode& ifd0)
{
    ReadCameraTags(ifd0);
    if (!ReadColorTags(ifd0)) return false;
    ReadAsShotWhiteTags(ifd0);
    ReadLensTags(ifd0);
    ReadProfileMapTags(ifd0);
    return true;
}

void DngFileStruct::ReadCameraTags(const PContainerNode& ifd0)
{
    PDataNode e = ifd0.GetDataNode("Orientation");
    if (present(e)) orientation = ValidOrientation(e.GetUIntValue(0));
    e = ifd0.GetDataNode("Make");
    if (present(e)) make = textOf(e).trimmed();
    e = ifd0.GetDataNode("Model");
    if (present(e)) model = textOf(e).trimmed();
    e = ifd0.GetDataNode("DNGVersion");
    if (present(e)) {
        const QByteArray v = e.GetValue(0).toByteArray();
        dngVersion = 0;
        for (int i = 0; i < 4; ++i)
            dngVersion = (dngVersion << 8) | (i < v.size() ? quint8(v[i]) : 0u);
    }
}

// The colour planes and the matrices of the camera profile; false when the
// required ColorMatrix1 is missing.
bool DngFileStruct::ReadColorTags(const PContainerNode& ifd0)
{
    PDataNode e = ifd0.GetDataNode("AnalogBalance");
    if (present(e)) {
        const int n = valueCount(e);
        // No camera has more than four colour planes.
        if (n > 4) throw damaged();
        colorCount = unsigned(n);
        analogBalance = Matrix(n, n);
        for (int i = 0; i < n; ++i)
            analogBalance.at(i, i) = e.GetDoubleValue(i);
    }
    e = ifd0.GetDataNode("BaselineExposure");
    if (present(e)) baselineExposure = e.GetDoubleValue(0);
    e = ifd0.GetDataNode("ShadowScale");
    if (present(e)) shadowScale = e.GetDoubleValue(0);
    e = ifd0.GetDataNode("ColorimetricReference");
    if (present(e)) colorimetricReference = static_cast<unsigned short>(e.GetUIntValue(0));
    e = ifd0.GetDataNode("ColorMatrix1");
    if (!present(e)) return false;
    colorMatrix1 = colorMatrixOf(e);
    if (colorCount == 0) colorCount = unsigned(colorMatrix1.rows);
    e = ifd0.GetDataNode("ColorMatrix2");
    colorMatrix2 = present(e) ? colorMatrixOf(e) : colorMatrix1;
    fourColors = colorCount == 4;
    e = ifd0.GetDataNode("ForwardMatrix1");
    if (present(e)) forwardMatrix1 = forwardMatrixOf(e);
    e = ifd0.GetDataNode("ForwardMatrix2");
    if (present(e)) forwardMatrix2 = forwardMatrixOf(e);
    e = ifd0.GetDataNode("CalibrationIlluminant1");
    if (present(e)) calibrationTemperature1 = IlluminantToTemperature(e.GetUIntValue(0));
    e = ifd0.GetDataNode("CalibrationIlluminant2");
    calibrationTemperature2 =
        present(e) ? IlluminantToTemperature(e.GetUIntValue(0)) : calibrationTemperature1;
    const int n = int(std::min(colorCount, 4u));
    e = ifd0.GetDataNode("CameraCalibration1");
    if (present(e)) {
        cameraCalibration1 = Matrix(n, n);
        for (int i = 0; i < n * n; ++i)
            cameraCalibration1.data[i] = e.GetDoubleValue(i);
    }
    e = ifd0.GetDataNode("CameraCalibration2");
    if (present(e)) {
        cameraCalibration2 = Matrix(n, n);
        for (int i = 0; i < n * n; ++i)
            cameraCalibration2.data[i] = e.GetDoubleValue(i);
    }
    for (auto [name, target] : {std::make_pair("ReductionMatrix1", &reductionMatrix1),
                                std::make_pair("ReductionMatrix2", &reductionMatrix2)}) {
        e = ifd0.GetDataNode(name);
        if (!present(e)) continue;
        const int r = std::min(valueCount(e) / 3, 4);
        *target = Matrix(3, r);
        for (int i = 0; i < 3 * r; ++i)
            target->data[i] = e.GetDoubleValue(i);
    }
    return true;
}

// The as-shot white: a neutral, else a white point, else none.
void DngFileStruct::ReadAsShotWhiteTags(const PContainerNode& ifd0)
{
    PDataNode e = ifd0.GetDataNode("AsShotNeutral");
    if (present(e)) {
        const int m = valueCount(e);
        asShotNeutral.assign(std::size_t(m), 0.0);
        for (int i = 0; i < m; ++i)
            asShotNeutral[std::size_t(i)] = e.GetDoubleValue(i);
        if (m == 4) std::swap(asShotNeutral[1], asShotNeutral[2]);
    } else {
        e = ifd0.GetDataNode("AsShotWhiteXY");
        if (present(e))
            whiteXY = {e.GetDoubleValue(0), e.GetDoubleValue(1)};
        else
            noAsShotWhite = true;
    }
}

void DngFileStruct::ReadLensTags(const PContainerNode& ifd0)
{
    PDataNode e = ifd0.GetDataNode("LensInfo");
    if (present(e))
        for (int i = 0; i < valueCount(e); ++i)
            lensInfo.append(float(e.GetDoubleValue(i)));
}

void DngFileStruct::ReadProfileMapTags(const PContainerNode& ifd0)
{
    PDataNode e = ifd0.GetDataNode("ProfileHueSatMapDims");
    if (present(e)) readDims(e, hueSatHueDivisions, hueSatSatDivisions, hueSatValueDivisions);
    e = ifd0.GetDataNode("ProfileHueSatMapData1");
    if (present(e)) hueSatMap1 = mapOf(e, hueSatHueDivisions, hueSatSatDivisions, hueSatValueDivisions);
    e = ifd0.GetDataNode("ProfileHueSatMapData2");
    if (present(e)) hueSatMap2 = mapOf(e, hueSatHueDivisions, hueSatSatDivisions, hueSatValueDivisions);
    e = ifd0.GetDataNode("ProfileLookTableDims");
    if (present(e)) readDims(e, lookTableHueDivisions, lookTableSatDivisions, lookTableValueDivisions);
    e = ifd0.GetDataNode("ProfileLookTableData");
    if (present(e))
        lookTable = mapOf(e, lookTableHueDivisions, lookTableSatDivisions, lookTableValueDivisions);
}

// The raw image: the last sub-IFD holding neither a reduced image nor
// a mask; without one, IFD0 when it holds the sensor data itself, as
// many cameras and phones write their files, the previews then
// being in the sub-IFDs.
bool DngFileStruct::FindRawIfd(const PContainerNode& ifd0, PContainerNode& raw) const
{
    bool haveRaw = false;
    for (int i = int(ifd0->containers.size()) - 1; i >= 0 && !haveRaw; --i) {
        const PContainerNode sub = ifd0.GetSubContainer(i);
        if (!sub->name.startsWith("SubIFD")) continue;
        const PDataNode type = sub.GetDataNode("NewSubfileType");
        if (!present(type) || (type.GetUIntValue(0) & 5u) != 0) continue;
        raw = sub;
        haveRaw = true;
    }
    if (!haveRaw && holdsSensorData(ifd0)) {
        raw = ifd0;
        haveRaw = true;
    }
    return haveRaw;
}

void DngFileStruct::ReadExifTags(const PContainerNode& exif)
{
    PDataNode e = exif.GetDataNode("ExposureTime");
    if (present(e)) exposureTime = float(e.GetDoubleValue(0));
    e = exif.GetDataNode("FNumber");
    if (present(e)) fNumber = float(e.GetDoubleValue(0));
    e = exif.GetDataNode("FocalLength");
    if (present(e)) focalLength = float(e.GetDoubleValue(0));
    e = exif.GetDataNode("ISOSpeedRatings");
    if (present(e)) iso = e.GetUIntValue(0);
    e = exif.GetDataNode("MaxApertureValue");
    if (present(e)) apertureValue = float(e.GetDoubleValue(0));
    e = exif.GetDataNode("ApertureValue");
    if (present(e)) apertureValue = float(e.GetDoubleValue(0));
}

// The tags of the raw IFD, in the order the format lists them.
void DngFileStruct::ReadRawIfdTags(const PContainerNode& raw, sRawTags& tags)
{
    ReadRawGeometryTags(raw);
    ReadResolutionTags(raw);
    ReadCompressionTag(raw);
    ReadSampleTags(raw);
    ReadLevelTags(raw, tags);
    ReadCfaTags(raw);
    ReadSegmentTags(raw);
    tags.haveTable = ReadLinearizationTable(raw);
    opcodeList1 = CreateOpcodeList(raw.GetDataNode("OpcodeList1").GetValue(0).toByteArray());
    opcodeList2 = CreateOpcodeList(raw.GetDataNode("OpcodeList2").GetValue(0).toByteArray());
    opcodeList3 = CreateOpcodeList(raw.GetDataNode("OpcodeList3").GetValue(0).toByteArray());
}

void DngFileStruct::ReadRawGeometryTags(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("Orientation");
    if (present(e)) orientation = ValidOrientation(e.GetUIntValue(0));
    e = raw.GetDataNode("ImageWidth");
    if (present(e)) sensorWidth = int(std::min<unsigned>(e.GetUIntValue(0), 0x7fffffffu));
    e = raw.GetDataNode("ImageLength");
    if (present(e)) sensorHeight = int(std::min<unsigned>(e.GetUIntValue(0), 0x7fffffffu));
    e = raw.GetDataNode("DefaultScale");
    if (present(e)) {
        const float h = float(e.GetDoubleValue(0));
        const float v = float(e.GetDoubleValue(1));
        if (h != 0 && v != 0) {
            defaultScaleH = h;
            defaultScaleV = v;
        }
    }
    e = raw.GetDataNode("ActiveArea");
    if (present(e)) {
        const unsigned top = e.GetUIntValue(0), left = e.GetUIntValue(1);
        const long long bottom = e.GetUIntValue(2), right = e.GetUIntValue(3);
        cropTop = int(std::min(top, unsigned(sensorHeight) / 2));
        cropLeft = int(std::min(left, unsigned(sensorWidth) / 2));
        cropBottom = int(std::max(0LL, sensorHeight - bottom));
        cropRight = int(std::max(0LL, sensorWidth - right));
    }
}

void DngFileStruct::ReadResolutionTags(const PContainerNode& raw)
{
    unsigned short unit = ResolutionUnit();
    double xRes = XResolution(), yRes = YResolution();
    PDataNode e = raw.GetDataNode("ResolutionUnit");
    if (present(e)) unit = static_cast<unsigned short>(e.GetUIntValue(0));
    e = raw.GetDataNode("XResolution");
    if (present(e)) xRes = e.GetDoubleValue(0);
    e = raw.GetDataNode("YResolution");
    if (present(e)) yRes = e.GetDoubleValue(0);
    SetResolution(xRes, yRes, unit);
}

void DngFileStruct::ReadCompressionTag(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("Compression");
    if (present(e)) {
        compression = static_cast<uint16_t>(e.GetUIntValue(0));
        const char* name = nullptr;
        switch (compression) {
        case 5:
            name = "LZW";
            break;
        case 6:
            name = "OldJPEG";
            break;
        case 8:
            name = "Deflate";
            break;
        case 32946:
            name = "OldDeflate";
            break;
        default:
            break;
        }
        if (name)
            throw FileFormatError(
                FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported compression: %1"))
                    .Message()
                    .arg(QLatin1String(name)));
    }
}

void DngFileStruct::ReadSampleTags(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("SamplesPerPixel");
    if (present(e)) samplesPerPixel = int32_t(std::min<unsigned>(e.GetUIntValue(0), 0x7fffffffu));
    demosaiced = samplesPerPixel > 2;
    e = raw.GetDataNode("BitsPerSample");
    if (present(e)) {
        storedBitsPerSample = e.GetUIntValue(0);
        bitsPerSample = std::min(16u, storedBitsPerSample);
    }
    e = raw.GetDataNode("SampleFormat");
    if (present(e)) sampleFormat = e.GetUIntValue(0);
}

void DngFileStruct::ReadLevelTags(const PContainerNode& raw, sRawTags& tags)
{
    whiteLevel = static_cast<unsigned short>((1u << bitsPerSample) - 1u);
    PDataNode e = raw.GetDataNode("WhiteLevel");
    if (present(e)) whiteLevel = static_cast<unsigned short>(e.GetUIntValue(0));
    e = raw.GetDataNode("BlackLevel");
    if (present(e)) {
        // Kept for the sites of the repeat pattern, once its size is known;
        // never more than the largest pattern taken.
        const int kept = std::min(valueCount(e), MaxBlackSites);
        tags.blackValues.reserve(std::size_t(kept));
        for (int i = 0; i < kept; ++i)
            tags.blackValues.push_back(level16(e.GetDoubleValue(i)));
        blackLevels.assign(colorCount, level16(e.GetDoubleValue(0)));
        if (unsigned(valueCount(e)) >= colorCount && colorCount > 1)
            for (unsigned i = 1; i < colorCount; ++i)
                blackLevels[i] = level16(e.GetDoubleValue(int(i)));
    }
    e = raw.GetDataNode("BlackLevelRepeatDim");
    if (present(e)) {
        tags.repeatRows = e.GetUIntValue(0);
        tags.repeatColumns = e.GetUIntValue(1);
    }
    e = raw.GetDataNode("BlackLevelDeltaH");
    if (present(e))
        for (int i = 0; i < valueCount(e); ++i)
            blackLevelDeltaH.push_back(roundToShort(e.GetDoubleValue(i)));
    e = raw.GetDataNode("BlackLevelDeltaV");
    if (present(e))
        for (int i = 0; i < valueCount(e); ++i)
            blackLevelDeltaV.push_back(roundToShort(e.GetDoubleValue(i)));
}

void DngFileStruct::ReadCfaTags(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("CFARepeatPatternDIM");
    if (present(e)) cfa6x6 = e.GetUIntValue(0) == 6 && e.GetUIntValue(1) == 6;
    e = raw.GetDataNode("CFAPattern");
    if (present(e)) {
        const QByteArray codes = bytesOf(e);
        const int n = codes.size();
        if (n > 0) {
            // The bytes after the last whole copy stay 0.
            cfaPattern = QByteArray(std::max(16, n), '\0');
            const int copies = cfaPattern.size() / n;
            int at = 0;
            for (int c = 0; c < copies; ++c)
                for (int i = 0; i < n; ++i)
                    cfaPattern[at++] =
                        char(fourColors ? CfaGcmy(quint8(codes[i])) : CfaRgb(quint8(codes[i])));
        }
    }
    e = raw.GetDataNode("CFALayout");
    if (present(e)) cfaLayout = int(e.GetUIntValue(0));
}

void DngFileStruct::ReadSegmentTags(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("StripOffsets");
    if (!present(e)) e = raw.GetDataNode("TileOffsets");
    if (present(e)) {
        segmentOffsets.resize(std::size_t(valueCount(e)));
        for (int i = 0; i < valueCount(e); ++i)
            segmentOffsets[std::size_t(i)] = e.GetUIntValue(i);
    }
    e = raw.GetDataNode("StripByteCounts");
    if (!present(e)) e = raw.GetDataNode("TileByteCounts");
    if (present(e)) {
        segmentByteCounts.resize(std::size_t(valueCount(e)));
        for (int i = 0; i < valueCount(e); ++i)
            segmentByteCounts[std::size_t(i)] = e.GetUIntValue(i);
    }
    e = raw.GetDataNode("TileWidth");
    if (present(e)) tileWidth = e.GetUIntValue(0);
    e = raw.GetDataNode("TileLength");
    if (present(e)) tileLength = e.GetUIntValue(0);
    e = raw.GetDataNode("RowsPerStrip");
    rowsPerSegment = present(e) ? int32_t(std::min<unsigned>(e.GetUIntValue(0), 0x7fffffffu)) : sensorHeight;
}

// True when the file gives a table, which is then taken.
bool DngFileStruct::ReadLinearizationTable(const PContainerNode& raw)
{
    PDataNode e = raw.GetDataNode("LinearizationTable");
    if (present(e) && valueCount(e) >= 1) {
        // A table indexed by 16-bit samples needs no more entries.
        const int m = std::min(valueCount(e), 65536);
        linearizationTable.assign(std::max<std::size_t>(std::size_t(whiteLevel) + 1, std::size_t(m)), 0.0f);
        for (int i = 0; i < m; ++i)
            linearizationTable[std::size_t(i)] = float(e.GetDoubleValue(i)) / float(whiteLevel);
        std::fill(linearizationTable.begin() + m, linearizationTable.end(),
                  linearizationTable[std::size_t(m - 1)]);
        return true;
    }
    return false;
}

// The identities, products and ramps that stand in for what the file leaves out.
void DngFileStruct::ApplyDefaults(bool haveTable)
{
    const int n = int(colorCount);
    if (analogBalance.isEmpty()) analogBalance = identity(n);
    if (cameraCalibration1.isEmpty()) cameraCalibration1 = identity(n);
    if (cameraCalibration2.isEmpty()) cameraCalibration2 = identity(n);
    colorMatrix1 = analogBalance * cameraCalibration1 * colorMatrix1;
    colorMatrix2 = analogBalance * cameraCalibration2 * colorMatrix2;
    if (colorimetricReference != 0) shadows = 0;
    if (tileWidth != 0 && tileLength != 0) rowsPerSegment = 1;
    if (!haveTable) {
        linearizationTable.assign(std::size_t(whiteLevel) + 1, 0.0f);
        if (bitsPerSample == 8) whiteLevel = 65535;
        const std::size_t entries = linearizationTable.size();
        for (std::size_t i = 0; i < entries; ++i)
            linearizationTable[i] = entries > 1 ? float(i) / float(entries - 1) : 0.0f;
    }
    if (blackLevels.empty()) blackLevels.assign(colorCount, 0);
}

void DngFileStruct::ApplyModelMargins()
{
    if (model == QLatin1String("PENTAX K10D")) {
        cropRight = 40;
        cropBottom = 8;
    } else if (model == QLatin1String("RICOH GX200")) {
        cropRight = 82;
    } else if (model == QLatin1String("PENTAX K-7")) {
        cropTop = 2;
        cropRight = 52;
        cropBottom = 12;
    }
}

void DngFileStruct::ApplyTwoSampleLayout(const sRawTags& tags)
{
    exrLayout = false;
    if (samplesPerPixel == 2) {
        exposureGain = std::pow(2.0, baselineExposure);
        if (cfaLayout == 1) {
            // Two photosites' samples side by side: the widened layout.
            exrLayout = true;
            sensorWidth = int(std::min(2LL * sensorWidth, 0x7fffffffLL));
            cropLeft *= 2;
            cropRight *= 2;
            tileWidth = uint32_t(std::min<unsigned long long>(2ULL * tileWidth, 0xffffffffULL));
            samplesPerPixel = 1;
            std::vector<short> widened;
            widened.reserve(blackLevelDeltaH.size() * 2);
            for (short v : blackLevelDeltaH.values()) {
                widened.push_back(v);
                widened.push_back(v);
            }
            blackLevelDeltaH.values().swap(widened);
            blackRepeatSingle = tags.repeatRows == 1 && tags.repeatColumns == 1;
        }
    }
}

// A black level for each site of the repeat pattern (each sample of it
// for several samples a pixel), as DNG lays them out, row by row from
// the active area's corner: the readers take each site's own value. The
// widened two-sample layout keeps the levels by colour.
void DngFileStruct::TakeBlackSites(const sRawTags& tags)
{
    const uint32_t repeatRows = tags.repeatRows, repeatColumns = tags.repeatColumns;
    const std::vector<unsigned short>& blackValues = tags.blackValues;
    blackSites.clear();
    blackSiteRows = blackSiteColumns = 0;
    const long long sites = (long long)repeatRows * repeatColumns * std::max(samplesPerPixel, 1);
    if (!exrLayout && samplesPerPixel != 2 && repeatRows >= 1 && repeatColumns >= 1 &&
        repeatRows <= MaxBlackRepeat && repeatColumns <= MaxBlackRepeat && sites > 1 &&
        sites <= (long long)blackValues.size()) {
        blackSites.assign(blackValues.begin(), blackValues.begin() + sites);
        blackSiteRows = repeatRows;
        blackSiteColumns = repeatColumns;
    }
}

void DngFileStruct::ApplyPixelAspect()
{
    if (cfaLayout == 2 || exrLayout) {
        defaultScaleH = 0.70710677f;
        defaultScaleV = 1.4142135f;
    }
}

void DngFileStruct::FinishGeometry()
{
    activeHeight = sensorHeight - cropTop - cropBottom;
    activeWidth = sensorWidth - cropLeft - cropRight;
    rowsInSegment = rowsPerSegment;

    // Sizes come from the file: refuse crafted ones before any buffer is
    // made from them.
    CheckRawGeometry(*this, activeWidth, activeHeight);
    // The developed plane is stretched to the default scale: the stretched
    // size may not outgrow the active one by more than non-square pixels
    // ask, and is held to the bounds the active one is.
    const SizeT<int> scaled = ScaledSize();
    if (scaled.width < 1 || scaled.height < 1 ||
        double(scaled.width) * double(scaled.height) >
            MaxScaleGrowth * double(activeWidth) * double(activeHeight))
        throw damaged();
    if (!RawSizeFits(scaled.width, scaled.height)) throw RawTooLarge();
    if (samplesPerPixel < 1 || samplesPerPixel > MaxSamplesPerPixel) throw damaged();
    // A tile the format allows that is larger than a tile buffer takes
    // makes a picture too large to open.
    const bool tiled = tileWidth != 0 && tileLength != 0;
    if (tiled && (tileWidth > uint32_t(RawMaxSide) || tileLength > uint32_t(RawMaxSide) ||
                  (long long)tileWidth * tileLength * samplesPerPixel > MaxTileSamples))
        throw RawTooLarge();
    if (!tiled && rowsPerSegment < 1) rowsPerSegment = rowsInSegment = sensorHeight;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
