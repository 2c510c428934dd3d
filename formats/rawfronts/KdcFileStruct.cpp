// The KDC structure's metadata pass: the tag tree, the Kodak private and
// maker-note directories with their names, the choice of the raw SubIFD and
// the sensor description the development steps read.
#include "formats/rawfronts/KdcFileStruct.h"

#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawStructHelpers.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

struct TagName
{
    unsigned id;
    const char* name;
};

// Names of Kodak's tags in IFD0, the private directory and the SubIFDs.
const TagName kKodakTags[] = {
    {0xf900, "SensorWidth"},
    {0xf901, "SensorHeight"},
    {0xf902, "BayerPattern"},
    {0xf903, "SensorFullWidth"},
    {0xf904, "SensorFullHeight"},
    {0xf907, "KodakImageWidth"},
    {0xf908, "KodakImageHeight"},
    {0xfa00, "SerialNumber"},
    {0xfa0d, "WhiteBalance"},
    {0xfa12, "WB_RGBLevels"},
    {0xfa13, "SensorWidth"},
    {0xfa14, "SensorHeight"},
    {0xfa15, "BayerPattern"},
    {0xfa16, "SensorFullWidth"},
    {0xfa17, "SensorFullHeight"},
    {0xfa25, "WB_RGBLevelsAuto"},
    {0xfa27, "WB_RGBLevelsTungsten"},
    {0xfa28, "WB_RGBLevelsFluorescent"},
    {0xfa29, "WB_RGBLevelsDaylight"},
    {0xfa2a, "WB_RGBLevelsShade"},
    {0xfd04, "ImageOffset"},
    {0xfd08, "CFARepeatPatternDIM"},
    {0xfd09, "CFAPattern"},
};

// Names inside the camera-info directory; 0xfa00 differs from the table above.
const TagName kCameraInfoTags[] = {
    {0xf900, "SensorWidth"},      {0xf901, "SensorHeight"},     {0xf902, "BayerPattern"},
    {0xf903, "SensorFullWidth"},  {0xf904, "SensorFullHeight"}, {0xf907, "KodakImageWidth"},
    {0xf908, "KodakImageHeight"}, {0xfa00, "KodakInfoType"},    {0xfa04, "SerialNumber"},
    {0xff05, "WhiteBalance"},
};

template <std::size_t N> const char* lookUp(const TagName (&table)[N], unsigned id)
{
    for (const TagName& row : table)
        if (row.id == id) return row.name;
    return nullptr;
}

QByteArray unknownName(unsigned id)
{
    return "Unknown (" + QByteArray::number(id) + ")";
}

// The direct sub-container of that name, made and added when absent.
PContainerNode takeContainer(PContainerNode parent, const QByteArray& name)
{
    PContainerNode found = parent.GetSubContainer(name);
    if (found) return found;
    PContainerNode made(name);
    parent.AddNode(made);
    return made;
}

bool present(const PDataNode& node)
{
    return !node.isEmpty();
}

// A text entry as stored: the tag engine keeps ASCII fields as bytes, with
// their terminator; the text ends at the first zero byte.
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

int intOf(const PDataNode& node, int index = 0)
{
    return int(node.GetValue(index).toLongLong());
}

// The stream's byte order and position, put back when a group of reads ends
// by any way out.
class StreamState
{
public:
    explicit StreamState(BaseReadWrite& stream)
        : m_stream(stream), m_order(stream.ByteOrder()), m_position(stream.Position())
    {
    }
    ~StreamState()
    {
        m_stream.SetByteOrder(m_order);
        m_stream.Seek(quint64(m_position));
    }
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

private:
    BaseReadWrite& m_stream;
    quint16 m_order;
    qint64 m_position;
};

} // namespace

KdcFileStruct::KdcFileStruct(QIODevice* device) : TagsFileStruct(device, 0x4949)
{
    const auto fail = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create KdcFileStruct!"));
    };
    if (!device) throw fail();
    quint16 order = 0;
    try {
        order = ReadFormat();
    } catch (const FileFormatError&) {
        throw fail();
    }
    if (order != 0x4949 && order != 0x4D4D) throw fail();
    Seek(0);
}

KdcFileStruct::~KdcFileStruct() = default;

void KdcFileStruct::SetDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    if (const char* name = lookUp(kKodakTags, id))
        node->name = name;
    else
        TagsFileStruct::SetDescription(node);
}

void KdcFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    node->name = id == 0xff00 ? QByteArray("CameraInfo") : unknownName(id);
}

void KdcFileStruct::SetCameraInfoDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    const char* name = lookUp(kCameraInfoTags, id);
    node->name = name ? QByteArray(name) : unknownName(id);
}

void KdcFileStruct::ReadMakerNote(PContainerNode node, unsigned offset, unsigned /*length*/)
{
    StreamState kept(*this);
    try {
        if (!Seek(offset)) return;
        quint16 count = ReadWord();
        if (count == 0x4949 || count == 0x4D4D) {
            SetByteOrder(count);
            count = ReadWord();
        }
        if (count == 0) return;
        PContainerNode makerNote = takeContainer(takeContainer(node, "TMP"), "MakerNote");
        for (quint16 i = 0; i < count; ++i) {
            PDataNode entry;
            GetTiffTag(entry, 0);
            SetMakerNoteDescription(entry);
            if (entry.GetAttribute("Id").toUInt() == 0xff00)
                ReadCameraInfo(makerNote, entry.GetValue(0).toUInt());
            else
                makerNote.AddNode(entry);
        }
    } catch (...) {
        // A damaged maker note ends its own reading; what it gave stays.
    }
}

void KdcFileStruct::ReadCameraInfo(PContainerNode node, unsigned offset)
{
    const qint64 kept = Position();
    try {
        if (Seek(offset)) {
            const quint16 count = ReadWord();
            if (count != 0) {
                PContainerNode info = takeContainer(node, "CameraInfo");
                for (quint16 i = 0; i < count; ++i) {
                    PDataNode entry;
                    GetTiffTag(entry, 0);
                    SetCameraInfoDescription(entry);
                    info.AddNode(entry);
                }
            }
        }
    } catch (...) {
    }
    Seek(quint64(kept));
}

bool KdcFileStruct::ReadMetaData(PContainerNode node)
{
    if (!TagsFileStruct::ReadMetaData(node)) return false;

    orientation = 1;
    bitsPerSample = 12;
    rowsPerStrip = 0;
    whiteLevel = 4095;
    stripIndex = 0;
    colorCount = 3;

    const PContainerNode ifd0 = node.FindContainer("TMP/IFD0");
    if (ifd0) {
        PDataNode entry = ifd0.GetDataNode("Orientation");
        if (present(entry)) orientation = static_cast<unsigned short>(intOf(entry));
        entry = ifd0.GetDataNode("Make");
        if (present(entry)) make = textOf(entry).trimmed();
        entry = ifd0.GetDataNode("Model");
        if (present(entry)) {
            model = textOf(entry).trimmed();
            modelId = CameraModelKey(model);
        }
        entry = ifd0.GetDataNode("ResolutionUnit");
        if (present(entry)) resolutionUnit = intOf(entry);
        entry = ifd0.GetDataNode("XResolution");
        if (present(entry)) xResolution = entry.GetValue(0).toDouble();
        entry = ifd0.GetDataNode("YResolution");
        if (present(entry)) yResolution = entry.GetValue(0).toDouble();

        const PContainerNode kodak = ifd0.GetSubContainer("KodakKDCPrivateIFD");
        if (kodak) {
            entry = kodak.GetDataNode("SensorWidth");
            if (present(entry)) sensorWidth = intOf(entry);
            entry = kodak.GetDataNode("SensorHeight");
            if (present(entry)) sensorHeight = intOf(entry);
            entry = kodak.GetDataNode("WB_RGBLevels");
            if (present(entry)) {
                const unsigned r = entry.GetValue(0).toUInt();
                const unsigned g = entry.GetValue(1).toUInt();
                const unsigned b = entry.GetValue(2).toUInt();
                if (r != 0 && g != 0 && b != 0) {
                    multipliers[0] = float(r) / float(g);
                    multipliers[2] = float(b) / float(g);
                }
            }
        }

        // The last SubIFD that holds a full-resolution image is the raw one.
        PContainerNode raw;
        bool found = false;
        for (int i = int(ifd0->containers.size()) - 1; i >= 0 && !found; --i) {
            const PContainerNode sub = ifd0.GetSubContainer(i);
            if (!sub->name.startsWith("SubIFD")) continue;
            const PDataNode type = sub.GetDataNode("NewSubfileType");
            if (!present(type) || (type.GetValue(0).toUInt() & 5u) != 0) continue;
            raw = sub;
            found = true;
        }
        if (!found) return false;

        entry = raw.GetDataNode("ImageWidth");
        if (present(entry)) sensorWidth = intOf(entry);
        entry = raw.GetDataNode("ImageLength");
        if (present(entry)) sensorHeight = intOf(entry);
        entry = raw.GetDataNode("BitsPerSample");
        if (present(entry)) bitsPerSample = unsigned(intOf(entry));
        entry = raw.GetDataNode("StripOffsets");
        if (present(entry)) {
            const QList<QVariant>& values = entry->values;
            stripOffsets.resize(std::size_t(values.size()));
            for (int i = 0; i < values.size(); ++i)
                stripOffsets[std::size_t(i)] = values[i].toUInt();
            const PDataNode rows = raw.GetDataNode("RowsPerStrip");
            if (present(rows)) rowsPerStrip = intOf(rows);
        }
        entry = raw.GetDataNode("ImageOffset");
        if (present(entry)) stripOffsets.push_back(entry.GetValue(16).toUInt() + 64u);
        entry = raw.GetDataNode("CFAPattern");
        if (present(entry)) {
            QByteArray codes = entry.GetValue(0).toByteArray();
            // Short byte fields come back as the whole 4-byte entry field.
            const int declared = entry.GetAttribute("Length").toInt();
            if (declared > 0 && declared < codes.size()) codes.truncate(declared);
            const int n = codes.size();
            if (n > 0) {
                cfaPattern.resize(std::max(n, 16));
                const int repeats = cfaPattern.size() / n;
                int at = 0;
                for (int r = 0; r < repeats; ++r)
                    for (int i = 0; i < n; ++i)
                        cfaPattern[at++] = char(CfaRgb(quint8(codes[i])));
            }
        }
    }

    const PContainerNode exif = node.GetSubContainer("EXIF");
    if (exif) {
        PDataNode entry = exif.GetDataNode("ExposureTime");
        if (present(entry)) exposureTime = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FNumber");
        if (present(entry)) fNumber = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FocalLength");
        if (present(entry)) focalLength = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("ISOSpeedRatings");
        if (present(entry)) iso = unsigned(intOf(entry));
        entry = exif.GetDataNode("MaxApertureValue");
        if (present(entry)) apertureValue = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("ApertureValue");
        if (present(entry)) apertureValue = float(entry.GetValue(0).toDouble());
    }

    calibrationTemperature1 = 2850.0;
    calibrationTemperature2 = 6500.0;
    blackLevels.assign(colorCount, 0);
    asShotNeutral.assign(colorCount, 1.0);
    for (unsigned i = 0; i < colorCount && i < 4; ++i)
        asShotNeutral[i] = 1.0 / double(multipliers[i]);

    if (rowsPerStrip == 0) rowsPerStrip = sensorHeight;
    visibleHeight = uint32_t(sensorHeight - cropTop - cropBottom);
    visibleWidth = uint32_t(sensorWidth - cropLeft - cropRight);
    rowsReadInStrip = rowsPerStrip;

    // Sizes and pattern come from the file: refuse crafted ones before any
    // plane or buffer is made from them.
    CheckRawGeometry(*this, int(visibleWidth), int(visibleHeight));
    // A file cut short still shows what it holds, but one that holds less
    // than a quarter of the raw data it declares is not a photograph that
    // lost its end: developing its declared size would cost memory for
    // nothing but blank rows.
    if (!stripOffsets.empty()) {
        const quint64 first = *std::min_element(stripOffsets.begin(), stripOffsets.end());
        const quint64 size = quint64(std::max<qint64>(Size(), 0));
        const quint64 held = size > first ? size - first : 0;
        const quint64 declared = quint64(sensorWidth) * quint64(sensorHeight) * 3 / 2;
        if (held < declared / 4)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    }
    return true;
}

bool KdcFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    return RawStruct::SensorImageInfo(*this, info);
}

void KdcFileStruct::SetMatrix()
{
    SetCameraMatrices(*this, KdcMatrixTable());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
