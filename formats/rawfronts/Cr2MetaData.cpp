// The CR2 structure's metadata pass: the Canon maker note with its names and
// split-out records, and the sensor description read back from the tag tree:
// camera, exposure, geometry and crop by model, white balance, levels and
// the layout of the raw lossless-JPEG frame.
#include "formats/rawfronts/Cr2FileStruct.h"

#include "formats/raw/RawGeometry.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/MakerNoteOrientation.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// One row shape serves two tables: the maker note names, keyed by tag id, and the sensor values,
// keyed by position in the record.
struct TagName
{
    // In kMakerNoteNames this is compared with the entry's Id attribute; in kSensorValues it is
    // the value index handed to splitValue.
    unsigned id;
    const char* name;
};

// These names are also lookup keys: ReadMetaData finds the camera model under "ModelID" and
// ReadWhiteBalance its levels under "ColorBalance", so a renamed row needs the same change there.
const TagName kMakerNoteNames[] = {
    {0x0001, "CameraSettings"},
    {0x0002, "FocalLength"},
    {0x0003, "FlashInfo"},
    {0x0004, "ShotInfo"},
    {0x0005, "Panorama"},
    {0x0006, "ImageType"},
    {0x0007, "FirmwareVersion"},
    {0x0008, "FileNumber"},
    {0x0009, "OwnerName"},
    {0x000C, "SerialNumber"},
    {0x000D, "CameraInfo"},
    {0x000E, "FileLength"},
    {0x000F, "CustomFunctions"},
    {0x0010, "ModelID"},
    {0x0012, "CanonAFInfo"},
    {0x0013, "ThumbnailImageValidArea"},
    {0x0015, "SerialNumberFormat"},
    {0x001A, "SuperMacro"},
    {0x001C, "DateStampMode"},
    {0x001D, "MyColors"},
    {0x001E, "FirmwareRevision"},
    {0x0023, "Categories"},
    {0x0024, "FaceDetect1"},
    {0x0025, "FaceDetect2"},
    {0x0026, "CanonAFInfo2"},
    {0x0028, "ImageUniqueID"},
    {0x0029, "CameraWhiteBalance"},
    {0x0081, "RawDataOffset"},
    {0x0083, "OriginalDecisionDataOffset"},
    {0x0090, "CustomFunctions1D"},
    {0x0091, "PersonalFunctions"},
    {0x0092, "PersonalFunctionValues"},
    {0x0093, "CanonFileInfo"},
    {0x0094, "AFPointsInFocus1D"},
    {0x0095, "LensModel"},
    {0x0096, "SerialInfo"},
    {0x0097, "DustRemovalData"},
    {0x0099, "CustomFunctions2"},
    {0x00A0, "ProccessingInfo"},
    {0x00A1, "ToneCurveTable"},
    {0x00A2, "SharpnessTable"},
    {0x00A3, "SharpnessFreqTable"},
    {0x00A4, "WhiteBalanceTable"},
    {0x00A9, "ColorBalance"},
    {0x00AA, "MeasuredColor"},
    {0x00AE, "ColorTemperature"},
    {0x00B0, "CanonFlags"},
    {0x00B1, "ModifiedInfo"},
    {0x00B2, "ToneCurveMatching"},
    {0x00B3, "WhiteBalanceMatching"},
    {0x00B4, "ColorSpace"},
    {0x00B6, "PreviewImageInfo"},
    {0x00D0, "VRDOffset"},
    {0x00E0, "SensorInfo"},
    {0x1810, "ImageInfo"},
    {0x4001, "ColorBalance"},
    {0x4003, "ColorInfo"},
};

// The split-out values of the sensor record 0x00E0: name and value index.
const TagName kSensorValues[] = {
    {1, "SensorWidth"},           {2, "SensorHeight"},
    {5, "SensorLeftBorder"},      {6, "SensorTopBorder"},
    {7, "SensorRightBorder"},     {8, "SensorBottomBorder"},
    {9, "BlackMaskLeftBorder"},   {10, "BlackMaskTopBorder"},
    {11, "BlackMaskRightBorder"}, {12, "BlackMaskBottomBorder"},
};

// Where the camera-info record keeps the orientation byte, by model.
struct OrientationOffset
{
    // Compared with the value of maker note tag 0x0010.
    uint32_t model;
    // A zero-based byte index from the start of the record.
    int offset; // -1: decided by the firmware version
};

const OrientationOffset kOrientationOffsets[] = {
    {0x80000169, 48}, {0x80000176, 48}, {0x80000190, 48}, {0x80000254, 48}, {0x80000213, 39},
    {0x80000218, 49}, {0x80000252, 49}, {0x80000261, 49}, {0x80000250, -1}, {0x80000270, 53},
    {0x80000281, 53}, {0x80000286, 56}, {0x80000288, 56}, {0x80000287, 54}, {0x80000302, 131},
};

// The crop of the raw frame and the filter pattern, by model. Left and top
// are the border less a margin (at least 0); right is the border less a
// margin or a constant; bottom a constant.
struct CropRule
{
    // All models in this list share the row. cropRuleOf returns the first row that lists a model,
    // so a model belongs in one row only.
    std::vector<uint32_t> models;
    // Subtracted from SensorLeftBorder: a border of 100 with a margin of 16 gives a left crop of
    // 84.
    int left;
    int top;
    // When true, `right` is the right crop itself; when false, it is subtracted from the columns
    // counted behind SensorRightBorder.
    bool rightConstant;
    int right;
    // The bottom crop itself. For a listed model it replaces whatever SensorBottomBorder would
    // give.
    int bottom;
    // Sixteen filter colours of two bits each, lowest bits first; ReadMetaData unpacks them into
    // cfaPattern.
    uint32_t pattern;
};

// The low byte 0x94 is 10 01 01 00 in pairs, which read from the lowest gives 0, 1, 1, 2; the
// other three bytes repeat it. 0x49 gives 1, 2, 0, 1 in the same way.
const uint32_t kRggb = 0x94949494;
const uint32_t kGbrg = 0x49494949;

const std::vector<CropRule>& cropRules()
{
    // Built once on the first call and kept until the program ends, so the row pointers that
    // cropRuleOf gives out stay valid.
    static const std::vector<CropRule> rules = {
        {{0x02230000}, 16, 12, false, 16, 12, kRggb},
        {{0x02460000}, 152, 12, true, 0, 0, kRggb},
        {{0x02490000}, 8, 7, false, 8, 12, kGbrg},
        {{0x02700000}, 16, 12, false, 8, 17, kRggb},
        {{0x02720000}, 8, 3, false, 8, 17, kRggb},
        {{0x02920000}, 20, 12, true, 8, 12, kRggb},
        {{0x02950000}, 8, 3, false, 8, 21, kRggb},
        {{0x03080000}, 28, 26, false, 24, 0, kRggb},
        {{0x03110000, 0x03330000, 0x03360000}, 24, 24, true, 8, 65, kGbrg},
        {{0x03340000}, 36, 23, true, 8, 0, kRggb},
        {{0x03540000}, 36, 23, false, 36, 0, kRggb},
        {{0x80000169, 0x80000176, 0x80000236, 0x80000254}, 10, 5, true, 0, 4, kRggb},
        {{0x80000174, 0x80000175, 0x80000232, 0x80000234}, 10, 7, true, 0, 0, kRggb},
        {{0x80000188}, 10, 6, true, 0, 0, kGbrg},
        {{0x80000189, 0x80000213, 0x80000252, 0x80000281, 0x80000288}, 10, 5, true, 0, 0, kRggb},
        {{0x80000190}, 10, 5, false, 10, 4, kRggb},
        {{0x80000215}, 10, 5, false, 14, 4, kRggb},
        {{0x80000218, 0x80000250, 0x80000261, 0x80000270, 0x80000286, 0x80000287}, 10, 5, true, 0, 0, kGbrg},
        {{0x80000269}, 18, 14, true, 0, 2, kRggb},
        {{0x80000285}, 18, 16, false, 18, 0, kRggb},
        {{0x80000301, 0x80000302, 0x80000325, 0x80000326, 0x80000331, 0x80000346}, 12, 12, true, 0, 0, kRggb},
    };
    return rules;
}

// Returns null for a model without a row. ReadSensorInfo then uses the plain borders and
// ReadMetaData the kRggb pattern.
const CropRule* cropRuleOf(uint32_t model)
{
    for (const CropRule& rule : cropRules())
        if (std::find(rule.models.begin(), rule.models.end(), model) != rule.models.end()) return &rule;
    return nullptr;
}

// Takes a 64-bit value so that callers can subtract unsigned borders without wrapping: 5 less 10
// arrives as -5 and becomes 0, and anything above the int range becomes its maximum.
int atLeastZero(long long v)
{
    return v < 0 ? 0 : int(std::min<long long>(v, 0x7FFFFFFF));
}

// Guards nearly every field assignment in the metadata pass, so an absent tag leaves the field's
// earlier value in place.
bool present(const PDataNode& node)
{
    return !node.isEmpty();
}

// An invalid value, or one that converts neither to an integer nor to a double, gives 0, so
// callers cannot tell it from a stored zero. Negative numbers wrap: -1 becomes 0xFFFFFFFF.
uint32_t unsignedOf(const PDataNode& node, int index = 0)
{
    const QVariant value = node.GetValue(index);
    if (!value.isValid()) return 0;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (ok) return uint32_t(v);
    return uint32_t(value.toDouble());
}

// Undoes the wrapping of unsignedOf: 0xFFFFFFFF comes back as -1. This also works for nodes made
// by splitValue, which stores borders as unsigned.
int32_t signedOf(const PDataNode& node, int index = 0)
{
    return int32_t(unsignedOf(node, index));
}

// A text entry: the engine keeps ASCII as bytes with their terminator.
QString textOf(const PDataNode& node)
{
    const QVariant value = node.GetValue(0);
    if (value.type() == QVariant::ByteArray) {
        QByteArray bytes = value.toByteArray();
        // trimmed() strips white space but not a NUL, so the text is cut at the first NUL
        // beforehand.
        const int end = bytes.indexOf('\0');
        if (end >= 0) bytes.truncate(end);
        return QString::fromLatin1(bytes).trimmed();
    }
    return value.toString().trimmed();
}

// An entry's byte-string value, as long as the entry says (short fields
// come back as their whole 4-byte field).
QByteArray bytesOf(const PDataNode& node)
{
    const QVariant value = node.GetValue(0);
    if (value.type() != QVariant::ByteArray) return QByteArray();
    QByteArray bytes = value.toByteArray();
    const int declared = node.GetAttribute("Length").toInt();
    // Length can only shorten the bytes. If it claims more than was read, the bytes stay as they
    // are, so callers take their counts from the returned size.
    if (declared >= 0 && declared < bytes.size()) bytes.truncate(declared);
    return bytes;
}

// Makes a node with a single unsigned value from one position of a record. If that position yields
// no valid value, the node is still made and holds 0.
PDataNode splitValue(const QByteArray& name, const PDataNode& entry, int index)
{
    return PDataNode(name, QVariant(uint(unsignedOf(entry, index))));
}

// The Canon firmware text's last word, dots removed, as a number.
uint32_t firmwareNumber(const PDataNode& firmware)
{
    // "Firmware Version 3.7.5" loses its dots and then all up to the last blank, which leaves 375.
    // Text that ends in a blank, or whose last word is not a number, gives 0.
    QByteArray bytes = firmware.GetValue(0).toByteArray();
    const int end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    bytes.replace(".", "");
    const int blank = bytes.lastIndexOf(' ');
    if (blank >= 0) bytes = bytes.mid(blank + 1);
    bool ok = false;
    const uint v = bytes.toUInt(&ok, 10);
    return ok ? uint32_t(v) : 0;
}

// ReadMakerNote catches this error itself, while from ReadMetaData it reaches the caller.
FileFormatError damaged()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

} // namespace

Cr2FileStruct::Cr2FileStruct(QIODevice* device) : TiffFileStruct(device)
{
    const auto fail = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create Cr2FileStruct!"));
    };
    if (!device) throw fail();
    const quint16 order = ReadFormat();
    // The TIFF byte-order marks "II" and "MM". Each consists of two equal bytes, so the comparison
    // holds whichever order the word was read in.
    if (order != 0x4949 && order != 0x4D4D) throw fail();
    // Goes back to the start, since reading the mark has moved the position.
    Seek(0);
    orientation = 1;
}

Cr2FileStruct::~Cr2FileStruct() = default;

// Names an entry by its Id attribute. An id without a row is written in decimal, so 0x000A becomes
// "Unknown (10)".
void Cr2FileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    for (const TagName& row : kMakerNoteNames)
        if (row.id == id) {
            node->name = row.name;
            return;
        }
    node->name = "Unknown (" + QByteArray::number(id) + ")";
}

void Cr2FileStruct::ReadMakerNote(PContainerNode root, unsigned offset, unsigned /*length*/)
{
    // The note is read from elsewhere in the file, so the position is kept here and restored on
    // the last line, after success and failure alike.
    const qint64 kept = Position();
    try {
        if (!Seek(offset)) throw damaged();
        const quint16 count = ReadWord();
        // With no entries no container is made, and ReadMetaData and GetImageInfo then return
        // false for want of TMP/MakerNote.
        if (count != 0) {
            // The container is taken from the tree before the first entry is read, so entries
            // added before an exception remain in it.
            PContainerNode makerNote = TakeContainer(TakeContainer(root, "TMP"), "MakerNote");
            // This local hides the member of the same name, which ReadMetaData sets later from the
            // ModelID node.
            uint32_t modelId = 0;
            // Firmware and camera info are held back until the loop ends, because finding the
            // orientation byte needs the model as well and the entries may come in any order.
            PDataNode firmware;
            PDataNode cameraInfo;
            bool haveFirmware = false;
            bool haveCameraInfo = false;
            const bool big = IsBigEndian();
            for (quint16 i = 0; i < count; ++i) {
                PDataNode entry;
                // An entry whose values lie outside the file is left out alone.
                if (!TakeTiffTag(
                        entry, 0, [this](PDataNode n) { SetMakerNoteDescription(n); }, false))
                    continue;
                switch (entry.GetAttribute("Id").toUInt()) {
                case 0x0001: {
                    PContainerNode settings = TakeContainer(makerNote, "CameraSettings");
                    // Of the whole settings record only value 22 is kept; ReadMetaData turns it
                    // into lensInfo.
                    settings.AddNode(splitValue("LensType", entry, 22));
                    break;
                }
                case 0x0004: {
                    PContainerNode shot = TakeContainer(makerNote, "ShotInfo");
                    // ReadWhiteBalance uses this setting to choose a group of levels when there is
                    // no ColorBalance node.
                    shot.AddNode(splitValue("WhiteBalance", entry, 7));
                    shot.AddNode(splitValue("AutoRotate", entry, 27));
                    break;
                }
                case 0x0007:
                    firmware = entry;
                    haveFirmware = true;
                    makerNote.AddNode(entry);
                    break;
                case 0x000D:
                    // The raw record is not added to the tree; only the orientation taken from it
                    // after the loop is.
                    cameraInfo = entry;
                    haveCameraInfo = true;
                    break;
                case 0x0010:
                    modelId = unsignedOf(entry);
                    makerNote.AddNode(entry);
                    break;
                case 0x0029: {
                    const QByteArray bytes = bytesOf(entry);
                    // The byte string is regrouped into 32-bit numbers in the file's byte order,
                    // since ReadWhiteBalance indexes numbers, not bytes. One to three leftover
                    // bytes are dropped.
                    const int n = bytes.size() / 4;
                    PDataNode balance("CameraWhiteBalance");
                    balance.SetAttribute("Id", 41);
                    balance.SetAttribute("Type", 4);
                    // Length now counts 32-bit values, not bytes, to agree with the type set above
                    // it.
                    balance.SetAttribute("Length", n);
                    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
                    for (int k = 0; k < n; ++k)
                        balance.AddValue(uint(big ? qFromBigEndian<quint32>(p + 4 * k)
                                                  : qFromLittleEndian<quint32>(p + 4 * k)));
                    makerNote.AddNode(balance);
                    break;
                }
                // Each listed position becomes a node of its own, so ReadSensorInfo can look the
                // borders up by name.
                case 0x00E0: {
                    PContainerNode sensor = TakeContainer(makerNote, "SensorInfo");
                    for (const TagName& value : kSensorValues)
                        sensor.AddNode(splitValue(value.name, entry, int(value.id)));
                    break;
                }
                case 0x4001:
                    // A single byte string is regrouped into 16-bit numbers, while an entry that
                    // already holds separate numbers is added as it is. ReadWhiteBalance picks the
                    // layout by the number of values, so 1164 bytes must become 582 values.
                    if (entry->values.size() == 1 && entry.GetValue(0).type() == QVariant::ByteArray) {
                        const QByteArray bytes = bytesOf(entry);
                        const int n = bytes.size() / 2;
                        PDataNode balance("ColorBalance");
                        balance.SetAttribute("Id", 16385);
                        balance.SetAttribute("Type", 3);
                        balance.SetAttribute("Length", n);
                        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
                        for (int k = 0; k < n; ++k)
                            balance.AddValue(int(big ? qFromBigEndian<quint16>(p + 2 * k)
                                                     : qFromLittleEndian<quint16>(p + 2 * k)));
                        makerNote.AddNode(balance);
                    } else {
                        makerNote.AddNode(entry);
                    }
                    break;
                default:
                    makerNote.AddNode(entry);
                    break;
                }
            }

            if (modelId != 0 && haveCameraInfo) {
                PContainerNode info = TakeContainer(makerNote, "CameraInfo");
                // -2 means that no offset is known and no orientation node is written; it must
                // differ from -1, which sends the choice to the firmware version.
                int offsetInRecord = -2;
                for (const OrientationOffset& row : kOrientationOffsets)
                    if (row.model == modelId) offsetInRecord = row.offset;
                // Firmware number 375 and above selects byte 49, and 374 or below byte 53.
                // Firmware text without a readable number counts as 0 and so selects 53; without a
                // firmware entry the offset stays unknown.
                if (offsetInRecord == -1)
                    offsetInRecord = haveFirmware ? (firmwareNumber(firmware) > 374 ? 49 : 53) : -2;
                if (offsetInRecord >= 0) {
                    const QByteArray record = bytesOf(cameraInfo);
                    // A record too short for the offset yields orientation 0 instead of reading
                    // past its end.
                    const int byte = record.size() > offsetInRecord ? int(qint8(record[offsetInRecord])) : 0;
                    info.AddNode(PDataNode("CameraOrientation", QVariant(uint(byte))));
                }
            }
        }
    } catch (...) {
        // A damaged maker note ends its own reading; what it gave stays.
    }
    // Runs after the catch as well, so the caller continues from where it was before the note.
    Seek(quint64(kept));
}

// Needs the modelId member already set, because it selects the crop rule. Fields whose nodes are
// absent keep their values.
void Cr2FileStruct::ReadSensorInfo(PContainerNode makerNote)
{
    const PContainerNode sensor = makerNote.GetSubContainer("SensorInfo");
    if (!sensor) return;
    const CropRule* rule = cropRuleOf(modelId);

    PDataNode node = sensor.GetDataNode("SensorWidth");
    if (present(node)) {
        sensorWidth = int(unsignedOf(node));
        const PDataNode border = sensor.GetDataNode("SensorRightBorder");
        if (present(border)) {
            // The border is the index of the last picture column, hence the extra 1. With a width
            // of 5792 and a border of 5775, 16 columns remain on the right; a rule with a margin
            // of 8 makes the crop 8.
            const int r = atLeastZero((long long)sensorWidth - unsignedOf(border) - 1);
            if (!rule)
                cropRight = r;
            else
                cropRight = rule->rightConstant ? rule->right : atLeastZero((long long)r - rule->right);
        }
    }
    node = sensor.GetDataNode("SensorHeight");
    if (present(node)) {
        sensorHeight = int(unsignedOf(node));
        const PDataNode border = sensor.GetDataNode("SensorBottomBorder");
        if (present(border)) {
            const int b = atLeastZero((long long)sensorHeight - unsignedOf(border) - 1);
            // The computed value counts only for models without a rule.
            cropBottom = rule ? rule->bottom : b;
        }
    }
    node = sensor.GetDataNode("SensorLeftBorder");
    if (present(node)) {
        // Read as signed, so a border stored as a wrapped negative number gets its sign back
        // before the margin is subtracted.
        const int l = signedOf(node);
        cropLeft = rule ? atLeastZero((long long)l - rule->left) : l;
    }
    node = sensor.GetDataNode("SensorTopBorder");
    if (present(node)) {
        const int t = signedOf(node);
        cropTop = rule ? atLeastZero((long long)t - rule->top) : t;
    }
    node = sensor.GetDataNode("BlackMaskLeftBorder");
    if (present(node)) blackMaskLeft = uint32_t(signedOf(node));
    node = sensor.GetDataNode("BlackMaskTopBorder");
    if (present(node)) blackMaskTop = uint32_t(signedOf(node));
    node = sensor.GetDataNode("BlackMaskRightBorder");
    if (present(node)) blackMaskRight = uint32_t(signedOf(node));
    node = sensor.GetDataNode("BlackMaskBottomBorder");
    if (present(node)) blackMaskBottom = uint32_t(signedOf(node));

    // One zero edge is enough to discard all four, and they are rebuilt from the crop. This must
    // therefore follow the crop assignments above. Model 0x80000281 keeps its zeros.
    const bool anyZero =
        blackMaskLeft == 0 || blackMaskTop == 0 || blackMaskRight == 0 || blackMaskBottom == 0;
    if (anyZero && modelId != 0x80000281) {
        // A left crop of 142 gives a mask from column 71 to 74, and the rows run from the top crop
        // to the sensor height less the bottom crop.
        blackMaskLeft = uint32_t(cropLeft) / 2;
        blackMaskTop = uint32_t(cropTop);
        blackMaskRight = blackMaskLeft + 3;
        blackMaskBottom = uint32_t(sensorHeight - cropBottom);
    }
}

void Cr2FileStruct::ReadWhiteBalance(PContainerNode makerNote)
{
    // Each neutral is a green level over a colour's level, in single
    // precision; a zero level, or a record too short for its index, leaves
    // that neutral at 1.0 rather than sending an infinity to the development.
    const auto quotient = [](const PDataNode& node, int numerator, int denominator, double& target) {
        // Checking the larger index covers both reads. Without it a missing level would come back
        // as 0, and a missing numerator would make the neutral 0.
        if (node->values.size() <= std::max(numerator, denominator)) return;
        const uint32_t n = unsignedOf(node, numerator);
        const uint32_t d = unsignedOf(node, denominator);
        if (d == 0) return;
        target = double(float(n) / float(d));
    };

    const PDataNode balance = makerNote.GetDataNode("ColorBalance");
    if (present(balance)) {
        // The number of values identifies the record's layout and with it the position of the four
        // as-shot levels.
        const int n = balance->values.size();
        int first = -1;
        if (n == 582) {
            first = 25;
            // In this layout the colour temperature directly follows the four levels at 25 to 28.
            colorTempAsShot = static_cast<unsigned short>(unsignedOf(balance, 29));
        } else if (n == 653) {
            first = 34;
        } else if (n == 2560) {
            // This must be tested before the general case below, which would also match 2560 and
            // start at 63.
            first = 71;
        } else if (n > 131) {
            first = 63;
        }
        // Both outer levels must be non-zero, or neither neutral changes. The greens lie in the
        // middle: levels 2048, 1024, 1024, 1536 give 0.5 for the first colour and about 0.667 for
        // the third.
        if (first >= 0 && unsignedOf(balance, first) != 0 && unsignedOf(balance, first + 3) != 0) {
            quotient(balance, first + 1, first, asShotNeutral[0]);
            quotient(balance, first + 2, first + 3, asShotNeutral[2]);
        }
        // A ColorBalance node ends the search even when its size matched no layout;
        // CameraWhiteBalance is used only in its absence.
        return;
    }

    const PDataNode camera = makerNote.GetDataNode("CameraWhiteBalance");
    if (!present(camera)) return;
    // The starting index when ShotInfo carries no white balance setting; setting 1 leads to the
    // same place.
    int k = 10;
    const PContainerNode shot = makerNote.GetSubContainer("ShotInfo");
    if (shot) {
        const PDataNode setting = shot.GetDataNode("WhiteBalance");
        if (present(setting)) {
            static const int kIndex[18] = {2, 10, 18, 26, 34, 58, 66, 2, 2, 2, 2, 2, 2, 2, 42, 66, 74, 50};
            const uint32_t s = unsignedOf(setting);
            // Setting 4, for example, selects the levels at 34 to 37. Settings from 18 up lie
            // outside the table and use index 2.
            k = s < 18 ? kIndex[s] : 2;
        }
    }
    // Here the greens are the outer two of the four levels, unlike in ColorBalance, so the
    // numerators are k and k + 3.
    quotient(camera, k, k + 1, asShotNeutral[0]);
    quotient(camera, k + 3, k + 2, asShotNeutral[2]);
}

bool Cr2FileStruct::ReadMetaData(PContainerNode root)
{
    // The base pass comes first because every lookup below searches the tree under root.
    if (!TagsFileStruct::ReadMetaData(root)) return false;

    colorCount = 3;
    // Set before ReadWhiteBalance, which replaces only the first and third neutral and leaves them
    // alone when levels are missing. The green neutral stays 1.0.
    asShotNeutral.assign(3, 1.0);

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0) {
        PDataNode node = ifd0.GetDataNode("Orientation");
        if (present(node)) orientation = ValidOrientation(unsignedOf(node));
        node = ifd0.GetDataNode("Make");
        if (present(node)) make = textOf(node);
        node = ifd0.GetDataNode("Model");
        if (present(node)) model = textOf(node);
        node = ifd0.GetDataNode("ResolutionUnit");
        if (present(node)) resolutionUnit = static_cast<uint16_t>(unsignedOf(node));
        node = ifd0.GetDataNode("XResolution");
        if (present(node)) xResolution = node.GetValue(0).toDouble();
        node = ifd0.GetDataNode("YResolution");
        if (present(node)) yResolution = node.GetValue(0).toDouble();
    }

    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (exif) {
        PDataNode node = exif.GetDataNode("ExposureTime");
        if (present(node)) exposureTime = float(node.GetValue(0).toDouble());
        node = exif.GetDataNode("FNumber");
        if (present(node)) fNumber = float(node.GetValue(0).toDouble());
        node = exif.GetDataNode("FocalLength");
        if (present(node)) focalLength = float(node.GetValue(0).toDouble());
        node = exif.GetDataNode("ISOSpeedRatings");
        if (present(node)) iso = unsignedOf(node);
        node = exif.GetDataNode("MaxApertureValue");
        if (present(node)) apertureValue = float(node.GetValue(0).toDouble());
        // Read after MaxApertureValue so that the actual aperture wins when both tags exist.
        node = exif.GetDataNode("ApertureValue");
        if (present(node)) apertureValue = float(node.GetValue(0).toDouble());
    }

    const PContainerNode makerNote = root.FindContainer("TMP/MakerNote");
    // What was read from IFD0 and EXIF stays in the fields even though the result is false.
    if (!makerNote) return false;
    PDataNode node = makerNote.GetDataNode("ModelID");
    // Must precede ReadSensorInfo and the filter pattern lookup, which both select by model.
    if (present(node)) modelId = unsignedOf(node);
    const PContainerNode info = makerNote.GetSubContainer("CameraInfo");
    if (info) {
        node = info.GetDataNode("CameraOrientation");
        // The orientation from IFD0 is passed along, so IFD0 has to be handled before this.
        if (present(node)) orientation = OrientationOfCameraInfo(unsignedOf(node), orientation);
    }
    ReadSensorInfo(makerNote);
    ReadWhiteBalance(makerNote);
    const PContainerNode settings = makerNote.GetSubContainer("CameraSettings");
    if (settings) {
        node = settings.GetDataNode("LensType");
        if (present(node)) lensInfo = GetLensType(unsignedOf(node));
    }

    const PContainerNode raw = root.FindContainer("TMP/IFD3");
    if (!raw) return false;
    node = raw.GetDataNode("Compression");
    // A missing Compression tag counts as 1, uncompressed in TIFF, so no raw header is sought.
    const uint32_t compression = present(node) ? unsignedOf(node) : 1;
    bool headerRead = false;
    node = raw.GetDataNode("StripOffsets");
    if (compression == 6 && present(node)) {
        rawDataOffset = unsignedOf(node);
        if (Seek(rawDataOffset) && ReadHeader()) {
            // The frame size comes from the sensor record, and only the bit depth from the JPEG
            // header. It is taken before the slice layout can change sensorWidth.
            imageWidth = uint32_t(sensorWidth);
            imageHeight = uint32_t(sensorHeight);
            bitsPerSample = unsigned(samplePrecision);
            headerRead = true;
        }
    }
    // Without a segmentation tag, or with a count of 0, the frame is one slice of full width.
    sliceWidths.assign(1, imageWidth);
    node = raw.GetDataNode("RawImageSegmentation");
    if (present(node)) {
        // The three values are the number of equal slices, their width, and the width of one
        // further slice. With 2, 1728 and 1888 the slices are 1728, 1728 and 1888 wide, 5344 in
        // all.
        const uint32_t count = unsignedOf(node, 0);
        if (count > 0) {
            const uint32_t width = unsignedOf(node, 1);
            const uint32_t last = unsignedOf(node, 2);
            // A slice count the frame cannot hold, or an empty slice, is no
            // camera's layout: refuse it before any buffer is sized by it.
            const unsigned long long total = (unsigned long long)count * width + last;
            if (width == 0 || last == 0 || count > uint32_t(std::max(sensorWidth, 0))) throw damaged();
            // This limit also has to hold before total is narrowed to int below.
            if (total > (unsigned long long)RawMaxSide) throw RawTooLarge();
            sliceWidths.assign(count, width);
            sliceWidths.push_back(last);
            // From here sensorWidth is the sum of the slices and sizes the row buffer, while
            // imageWidth keeps the width from the sensor record.
            sensorWidth = int(total);
        }
    }
    // 14 bits give 16383. The mask keeps the shift below 32, where it would be undefined, and the
    // next line sets the level for depths of 32 and more.
    whiteLevel = static_cast<unsigned short>((1u << (bitsPerSample & 31)) - 1u);
    if (bitsPerSample >= 32) whiteLevel = 0xFFFF;
    // A sensor width above the int range can turn negative when stored. It must be refused before
    // the cast to size_t below, which would make it a huge size.
    if (sensorWidth < 0) throw damaged();
    if (sensorWidth > RawMaxSide) throw RawTooLarge();
    rowBuffer.assign(std::size_t(sensorWidth), 0);
    // The index starts one past the last sample of the buffer, not at its first.
    rowReadIndex = uint32_t(sensorWidth);

    calibrationTemperature1 = 2850.0;
    calibrationTemperature2 = 6500.0;
    // Starts as the identity matrix, which leaves the colours unscaled.
    analogBalance.resize(int(colorCount), int(colorCount));
    for (unsigned r = 0; r < colorCount; ++r)
        for (unsigned c = 0; c < colorCount; ++c)
            analogBalance.at(int(r), int(c)) = r == c ? 1.0 : 0.0;
    // For 15-bit data the white balance moves into the matrix: a neutral of 0.5 becomes a gain of
    // 2.0. The neutrals are then reset to 1.0 so that the same correction is not carried twice.
    if (bitsPerSample == 15) {
        for (unsigned i = 0; i < colorCount; ++i)
            analogBalance.at(int(i), int(i)) = 1.0 / asShotNeutral[i];
        asShotNeutral[0] = 1.0;
        asShotNeutral[2] = 1.0;
        // Has to come before the crop is applied below. The black mask has already been worked out
        // with the earlier value.
        cropBottom = 0;
    }

    const CropRule* rule = cropRuleOf(modelId);
    const uint32_t word = rule ? rule->pattern : kRggb;
    // Entry i takes bits 2i and 2i + 1 of the word, so kRggb unpacks to 0, 1, 1, 2 four times
    // over.
    cfaPattern.resize(16);
    for (int i = 0; i < 16; ++i)
        cfaPattern[i] = char((word >> (2 * i)) & 3);
    MovingMosaic();

    // Without a raw header there is no frame to crop; the decode refuses
    // such a file, but the metadata stays readable.
    if (headerRead) {
        // Computed in signed 64-bit so that crops larger than the frame give a negative number,
        // which is refused, instead of a huge unsigned width.
        const long long width = (long long)imageWidth - cropLeft - cropRight;
        const long long height = (long long)imageHeight - cropTop - cropBottom;
        if (width < 1 || height < 1) throw damaged();
        imageWidth = uint32_t(width);
        imageHeight = uint32_t(height);
        // Checks the cropped size, so it has to follow the two assignments above.
        CheckRawGeometry(*this, int(imageWidth), int(imageHeight));
    }
    return true;
}

// A shorter pass that fills only the summary. It reports the full sensor size without any crop,
// and it overwrites the same members that ReadMetaData sets.
bool Cr2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!TagsFileStruct::ReadMetaData(root)) return false;
    orientation = 1;
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0) {
        const PDataNode node = ifd0.GetDataNode("Orientation");
        if (present(node)) orientation = ValidOrientation(unsignedOf(node));
    }
    const PContainerNode makerNote = root.FindContainer("TMP/MakerNote");
    if (!makerNote) return false;
    const PContainerNode camera = makerNote.GetSubContainer("CameraInfo");
    if (camera) {
        const PDataNode node = camera.GetDataNode("CameraOrientation");
        if (present(node)) {
            const uint32_t v = unsignedOf(node);
            // Codes 0, 1 and 2 of the camera record stand for upright and the two quarter turns,
            // orientations 1, 6 and 8. Any other code keeps the orientation from IFD0.
            if (v == 0) orientation = 1;
            if (v == 1) orientation = 6;
            if (v == 2) orientation = 8;
        }
    }
    const PContainerNode sensor = makerNote.GetSubContainer("SensorInfo");
    if (sensor) {
        PDataNode node = sensor.GetDataNode("SensorWidth");
        if (present(node)) imageWidth = unsignedOf(node);
        node = sensor.GetDataNode("SensorHeight");
        if (present(node)) imageHeight = unsignedOf(node);
    }
    const PContainerNode raw = root.FindContainer("TMP/IFD3");
    if (!raw) return false;
    PDataNode node = raw.GetDataNode("Compression");
    const uint32_t compression = present(node) ? unsignedOf(node) : 1;
    if (compression == 6) {
        node = raw.GetDataNode("StripOffsets");
        if (present(node)) rawDataOffset = unsignedOf(node);
        // The header is read only for its sample precision; if the seek or the header fails,
        // bitsPerSample keeps its earlier value.
        if (Seek(rawDataOffset) && ReadHeader()) bitsPerSample = unsigned(samplePrecision);
    }
    info.width = int32_t(imageWidth);
    info.height = int32_t(imageHeight);
    // Orientations 5 to 8 exchange the axes, so a 6000 by 4000 sensor with orientation 6 is
    // reported as 4000 by 6000.
    if (orientation > 4) std::swap(info.width, info.height);
    info.bitsPerSample = int32_t(bitsPerSample);
    info.samplesPerPixel = 1;
    info.colorSpace = 2;
    // info is already filled when this yields false, whereas the earlier returns leave it
    // untouched.
    return imageWidth != 0 && imageHeight != 0 && bitsPerSample != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
