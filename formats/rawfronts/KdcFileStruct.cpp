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

using namespace RawStruct;

namespace {

// Names of Kodak's tags in IFD0, the private directory and the SubIFDs.
const IdName kKodakTags[] = {
    {0xf900, "SensorWidth"},          {0xf901, "SensorHeight"},         {0xf902, "BayerPattern"},
    {0xf903, "SensorFullWidth"},      {0xf904, "SensorFullHeight"},     {0xf907, "KodakImageWidth"},
    {0xf908, "KodakImageHeight"},     {0xfa00, "SerialNumber"},         {0xfa0d, "WhiteBalance"},
    {0xfa12, "WB_RGBLevels"},         {0xfa13, "SensorWidth"},          {0xfa14, "SensorHeight"},
    {0xfa15, "BayerPattern"},         {0xfa16, "SensorFullWidth"},      {0xfa17, "SensorFullHeight"},
    {0xfa25, "WB_RGBLevelsAuto"},     {0xfa27, "WB_RGBLevelsTungsten"}, {0xfa28, "WB_RGBLevelsFluorescent"},
    {0xfa29, "WB_RGBLevelsDaylight"}, {0xfa2a, "WB_RGBLevelsShade"},    {0xfd04, "ImageOffset"},
    {0xfd08, "CFARepeatPatternDIM"},  {0xfd09, "CFAPattern"},
};

// Names inside the camera-info directory; 0xfa00 differs from the table above.
const IdName kCameraInfoTags[] = {
    {0xf900, "SensorWidth"},      {0xf901, "SensorHeight"},     {0xf902, "BayerPattern"},
    {0xf903, "SensorFullWidth"},  {0xf904, "SensorFullHeight"}, {0xf907, "KodakImageWidth"},
    {0xf908, "KodakImageHeight"}, {0xfa00, "KodakInfoType"},    {0xfa04, "SerialNumber"},
    {0xff05, "WhiteBalance"},
};

QByteArray unknownName(unsigned id)
{
    return "Unknown (" + QByteArray::number(id) + ")";
}

} // namespace

KdcFileStruct::KdcFileStruct(QIODevice* device) : StripRawStruct(device, 64, 64, 2)
{
    CheckByteOrder(*this, device, QT_TRANSLATE_NOOP("FileFormat", "Can not create KdcFileStruct!"));
}

KdcFileStruct::~KdcFileStruct() = default;

void KdcFileStruct::SetDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    if (const char* name = NameOf(kKodakTags, id))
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
    const char* name = NameOf(kCameraInfoTags, id);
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
        PContainerNode makerNote = TakeContainer(TakeContainer(node, "TMP"), "MakerNote");
        for (quint16 i = 0; i < count; ++i) {
            PDataNode entry;
            // An entry whose values lie outside the file is left out alone.
            if (!TakeTiffTag(
                    entry, 0, [this](PDataNode n) { SetMakerNoteDescription(n); }, false))
                continue;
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
                ReadEntries(TakeContainer(node, "CameraInfo"), count,
                            [](PDataNode entry) { SetCameraInfoDescription(entry); });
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
        ReadCameraTags(*this, ifd0);
        ReadResolution(*this, ifd0);
        PDataNode entry;

        const PContainerNode kodak = ifd0.GetSubContainer("KodakKDCPrivateIFD");
        if (kodak) {
            entry = kodak.GetDataNode("SensorWidth");
            if (Present(entry)) sensorWidth = int(IntOf(entry));
            entry = kodak.GetDataNode("SensorHeight");
            if (Present(entry)) sensorHeight = int(IntOf(entry));
            entry = kodak.GetDataNode("WB_RGBLevels");
            if (Present(entry)) {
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
            if (!Present(type) || (type.GetValue(0).toUInt() & 5u) != 0) continue;
            raw = sub;
            found = true;
        }
        if (!found) return false;

        entry = raw.GetDataNode("ImageWidth");
        if (Present(entry)) sensorWidth = int(IntOf(entry));
        entry = raw.GetDataNode("ImageLength");
        if (Present(entry)) sensorHeight = int(IntOf(entry));
        entry = raw.GetDataNode("BitsPerSample");
        if (Present(entry)) bitsPerSample = unsigned(int(IntOf(entry)));
        entry = raw.GetDataNode("StripOffsets");
        if (Present(entry)) {
            stripOffsets = OffsetsOf(entry);
            const PDataNode rows = raw.GetDataNode("RowsPerStrip");
            if (Present(rows)) rowsPerStrip = int(IntOf(rows));
        }
        entry = raw.GetDataNode("ImageOffset");
        if (Present(entry)) stripOffsets.push_back(entry.GetValue(16).toUInt() + 64u);
        entry = raw.GetDataNode("CFAPattern");
        if (Present(entry)) {
            const QByteArray pattern = CfaPatternOf(entry);
            if (!pattern.isEmpty()) cfaPattern = pattern;
        }
    }

    ReadShotExif(*this, node, true);

    blackLevels.assign(colorCount, 0);
    SetShotNeutral(*this);

    if (rowsPerStrip == 0) rowsPerStrip = sensorHeight;
    SetVisibleSize(*this);
    rowsReadInStrip = rowsPerStrip;

    // Sizes and pattern come from the file: refuse crafted ones before any
    // plane or buffer is made from them.
    CheckRawGeometry(*this, int(visibleWidth), int(visibleHeight));
    // A file cut short still shows what it holds, but one that holds less
    // than a quarter of the raw data it declares is not a photograph that
    // lost its end: developing its declared size would cost memory for
    // nothing but blank rows.
    // Without strips there is no image data to read: nothing to open.
    if (stripOffsets.empty())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    {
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
