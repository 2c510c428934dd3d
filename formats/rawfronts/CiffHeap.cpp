// The CIFF heaps of a CRW file walked into the node tree: one container per
// heap, one data node per record with its name, type and values, and the
// records that the walk re-expresses as named values.
#include "formats/rawfronts/CrwFileStruct.h"

#include "formats/rawfronts/RawStructHelpers.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Directories deeper than this are not followed: a file that nests heaps
// further is damaged, and the walk must stay bounded whatever it says.
const int kMaxHeapDepth = 8;
// A directory may name exactly 100 records; with 101, WalkHeap gives the heap up before it makes a
// container for it.
const unsigned kMaxEntries = 100;
// The width, height, aspect ratio, rotation and three depths of ImageInfo.
const quint64 kImageInfoBytes = 28;

// Returned rather than thrown, so the throw stands at the call. WalkHeap catches it like any
// FileFormatError: the heap being walked ends there and the records added before it stay.
FileFormatError badTag()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
}

FileFormatError readError()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

struct Name
{
    uint16_t id;
    const char* name;
};

const Name kNames[] = {
    {0x0000, "NullRecord"},
    {0x0001, "FreeBytes"},
    {0x0032, "ColorInfo1"},
    {0x080A, "RawMakeModel"},
    {0x080B, "FirmwareVersion"},
    {0x080C, "ComponentVersion"},
    {0x080D, "ROMOperationMode"},
    {0x0810, "OwnerName"},
    {0x0815, "ImageType"},
    {0x0816, "OriginalFileName"},
    {0x0817, "ThumbnailFileName"},
    {0x100A, "TargetImageType"},
    {0x1010, "ShutterReleaseMethod"},
    {0x1011, "ShutterReleaseTiming"},
    {0x1016, "ReleaseSetting"},
    {0x101C, "BaseISO"},
    {0x1028, "FlashInfo"},
    {0x1029, "FocalLength"},
    {0x102A, "ShotInfo"},
    {0x102C, "ColorInfo2"},
    {0x102D, "CameraSettings"},
    {0x1030, "WhiteSample"},
    {0x1031, "SensorInfo"},
    {0x1033, "CustomFunctions"},
    {0x1038, "PictureInfo"},
    {0x1093, "FileInfo"},
    {0x10A9, "WhiteBalanceTable"},
    {0x10AE, "ColorTemperature"},
    {0x10B4, "ColorSpace"},
    {0x10B5, "RawJpgInfo"},
    {0x1803, "ImageFormat"},
    {0x1804, "RecordID"},
    {0x1806, "SelfTimerTime"},
    {0x1807, "TargetDistanceSetting"},
    {0x180B, "SerialNumber"},
    {0x180E, "TimeStamp"},
    {0x1810, "ImageInfo"},
    {0x1813, "FlashInfo"},
    {0x1814, "MeasuredEV"},
    {0x1817, "FileNumber"},
    {0x1818, "ExposureInfo"},
    {0x1834, "ModelID"},
    {0x1835, "DecoderTable"},
    {0x183B, "SerialNumberFormat"},
    {0x2005, "RawData"},
    {0x2007, "JpgFromRaw"},
    {0x2008, "ThumbnailImage"},
    {0x2804, "ImageDescription"},
    {0x2807, "CameraObject"},
    {0x3002, "ShootingRecord"},
    {0x3003, "MeasuredInfo"},
    {0x3004, "CameraSpecification"},
    {0x300A, "ImageProps"},
    {0x300B, "EXIF"},
};

// The type comes from bits 0x3800 of the tag alone, so records missing from kNames are decoded
// too. Tag 0x102A masks to 0x1000 and gives 3, 16-bit values; 0x300A masks to 0x3000 and gives 13,
// a sub-heap. ReadCiffTag decodes 1 and 7 as one byte string, 2 as strings, 3 and 4 as integers
// and 11 as floats; for 13 and 15 it stores just the offset.
int typeOf(uint16_t tag)
{
    switch (tag & 0x3800) {
    case 0x0000:
        return 1;
    case 0x0800:
        return 2;
    case 0x1000:
        return 3;
    case 0x1800:
        return 4;
    case 0x2000:
        return 15;
    case 0x2800:
    case 0x3000:
        return 13;
    default:
        return 7;
    }
}

// Drops the two top bits, so a record kept inside its directory entry has the same id as one kept
// elsewhere in the heap: 0x5834 and 0x1834 both give 0x1834.
int idOf(const PDataNode& node)
{
    return node.GetAttribute("Id").toInt() & 0x3FFF;
}

// A record shorter than the index asked for gives 0, not an error, so the named nodes built from
// it are present even when the camera wrote fewer values.
unsigned valueOf(const PDataNode& node, int i)
{
    const QVariant v = node.GetValue(i);
    return v.isValid() ? v.toUInt() : 0u;
}

double doubleOf(const PDataNode& node, int i)
{
    const QVariant v = node.GetValue(i);
    return v.isValid() ? v.toDouble() : 0.0;
}

// The sub-container of that name in the heap's container, taken or made,
// named and added like a heap's own container.
PContainerNode subContainer(PContainerNode heap, const QByteArray& name)
{
    return TakeContainer(heap, name);
}

} // namespace

// The size has to match to the byte. These files have no byte-order word to test, so the length is
// all the constructor can go by.
bool CrwFileStruct::IsHeaderlessSize(qint64 size)
{
    static const qint64 sizes[] = {5298000,  6553440,  6573120,  6653280,  7710960,  9219600,  9243240,
                                   10341600, 10383120, 12945240, 15467760, 15534576, 15636240, 18653760};
    return std::find(std::begin(sizes), std::end(sizes), size) != std::end(sizes);
}

// Settles the byte order before anything else is read. The mark in the first two bytes wins; the
// size is looked at only when there is no mark, and such a file is read as little-endian.
CrwFileStruct::CrwFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949)
{
    const auto refuse = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create CrwFileStruct!"));
    };
    if (!device) throw refuse();
    quint16 word = 0;
    if (device->seek(0)) {
        const QByteArray first = device->peek(2);
        // Both accepted marks consist of two equal bytes, so the order in which the word is put
        // together does not matter. A file of fewer than two bytes leaves word at 0 and falls
        // through to the size test.
        if (first.size() == 2) word = quint16(quint8(first[0]) << 8 | quint8(first[1]));
    }
    if (word == 0x4949 || word == 0x4D4D) {
        SetByteOrder(word);
    } else if (IsHeaderlessSize(device->size())) {
        headerless = true;
        SetByteOrder(0x4949);
    } else {
        throw refuse();
    }
    device->seek(0);
    // A factor of 1 leaves a sample unchanged, so the multipliers are neutral until something sets
    // them.
    std::fill(std::begin(multipliers), std::end(multipliers), 1.0f);
}

CrwFileStruct::~CrwFileStruct() = default;

// Sets up the two allowances of one walk, the bytes read and the values kept, and starts at depth
// 1. WalkHeap turns damage and failed allocation into false, so the lines after it still run in
// those cases and lift both limits again. The count of heaps, m_heapBudget, is not refilled here
// and runs on over several calls.
bool CrwFileStruct::ReadIFD(PContainerNode parent, const QByteArray& name, uint32_t start, uint32_t length)
{
    // In a valid file no two records share bytes and every entry is a file's
    // ten bytes, so the walk never reads more than the file.
    m_budget.Start(std::max<qint64>(Size(), 0) + ReadBudget::Slack, std::numeric_limits<qint64>::max());
    m_valuesLeft = MaxValues;
    m_valuesWarned = false;
    const bool walked = WalkHeap(parent, name, start, length, 1);
    m_budget.Stop();
    m_valuesLeft = std::numeric_limits<qint64>::max();
    return walked;
}

// Call it before the bytes are read: when the budget does not cover them it throws, which ends the
// current heap in WalkHeap.
void CrwFileStruct::Charge(quint64 bytes)
{
    // Taken before the charge, so a budget that was already spent does not log the warning again.
    const bool spent = m_budget.Spent();
    if (m_budget.Charge(bytes)) return;
    if (!spent)
        qWarning("CRW: the heaps' records name more bytes than the file holds; the rest are left out");
    throw badTag();
}

// Walks one heap: its last four bytes hold the directory's offset from the heap's start, and the
// directory is a count word followed by ten-byte entries. With start 26 and length 1000, the
// offset is read at 1022; if it is 900, the directory lies at 926 and its first entry at 928. On
// damage it returns false but leaves the nodes already added in the tree.
bool CrwFileStruct::WalkHeap(PContainerNode parent, const QByteArray& name, uint32_t start, uint32_t length,
                             int depth)
{
    // A sub-heap is walked while the caller is halfway through its own entries, which are read one
    // after another from the stream position. Each return therefore goes through restore; without
    // it the caller would go on reading at the end of the sub-heap's directory.
    const qint64 saved = Position();
    const auto restore = [&](bool result) {
        Seek(quint64(std::max<qint64>(saved, 0)));
        return result;
    };
    try {
        // Below four bytes there is no room for the directory offset, and the subtraction two
        // lines on would point before the heap. The heap budget bounds the total number of heaps,
        // which depth alone does not: with 100 entries per directory, a few levels could already
        // name millions.
        if (length < 4 || m_heapBudget <= 0) return restore(false);
        --m_heapBudget;
        quint64 cursor = quint64(start) + length - 4;
        const quint64 directory = quint64(start) + ReadLong(cursor);
        cursor = directory;
        const unsigned count = ReadWord(cursor);
        // Too many records counts as damage, while an empty directory is a valid heap with nothing
        // to add; it returns true and makes no container.
        if (count > kMaxEntries) return restore(false);
        if (count == 0) return restore(true);

        PContainerNode heap = parent.GetSubContainer(name);
        // Records join a container of this name if the parent already has one. A new one is added
        // to the parent before its entries are read, so whatever is read ahead of a damaged entry
        // is kept. The top heap, passed in as "IFD", gets the name "IFD0".
        if (!heap) {
            heap->name = name == "IFD" ? QByteArray("IFD0") : name;
            heap.SetAttribute("IFD", uint32_t(directory));
            parent.AddNode(heap);
        }
        // The count was read through a cursor, so the stream itself still has to be moved to the
        // first entry, just behind the count word. From here on the loop needs cursor reads to
        // leave the stream position alone.
        if (!Seek(directory + 2))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
        for (unsigned i = 0; i < count; ++i) {
            PDataNode node;
            // False means that the allowance of values is used up. The entry's ten bytes have been
            // read by then, so the stream stands at the next one and the loop can go on.
            if (!ReadCiffTag(node, start, quint64(start) + length)) continue;
            const int id = idOf(node);
            switch (id) {
            case 0x0032: {
                // One byte string: the words of the camera's colour data.
                const QVariant only = node.GetValue(0);
                // A record stored inside its entry carries a number instead of a byte string and
                // is kept as it was read, in the else branch.
                if (only.isValid() && !node.GetValue(1).isValid() && only.type() == QVariant::ByteArray) {
                    const QByteArray bytes = only.toByteArray();
                    // The byte string's one value was taken; its words are
                    // values of their own.
                    if (!TakeValues(quint64(bytes.size() / 2))) break;
                    PDataNode words("ColorInfo1");
                    words.SetAttribute("Id", 0x32);
                    words.SetAttribute("Type", 3);
                    words.SetAttribute("Length", uint32_t(bytes.size() / 2));
                    // An odd last byte has no partner and is dropped, which agrees with the Length
                    // of size / 2. In a little-endian file the bytes 34 12 become 0x1234.
                    for (int w = 0; w + 1 < bytes.size(); w += 2) {
                        const quint8 a = quint8(bytes[w]);
                        const quint8 b = quint8(bytes[w + 1]);
                        words.AddValue(qint32(IsBigEndian() ? (a << 8 | b) : (b << 8 | a)));
                    }
                    heap.AddNode(words);
                } else {
                    heap.AddNode(node);
                }
                break;
            }
            case 0x080A:
                // The record's first two strings become nodes of their own; a missing second
                // string gives an empty Model.
                heap.AddNode(PDataNode("Make", node.GetValue(0).toString()));
                heap.AddNode(PDataNode("Model", node.GetValue(1).toString()));
                break;
            case 0x102A: {
                PContainerNode shot = subContainer(heap, "ShotInfo");
                shot.AddNode(PDataNode("WhiteBalance", valueOf(node, 7)));
                shot.AddNode(PDataNode("AutoRotate", valueOf(node, 27)));
                break;
            }
            case 0x102D:
                subContainer(heap, "CameraSettings").AddNode(PDataNode("LensType", valueOf(node, 22)));
                break;
            case 0x1031: {
                static const char* const names[] = {"SensorWidth",          "SensorHeight",
                                                    "SensorLeftBorder",     "SensorTopBorder",
                                                    "SensorRightBorder",    "SensorBottomBorder",
                                                    "BlackMaskLeftBorder",  "BlackMaskTopBorder",
                                                    "BlackMaskRightBorder", "BlackMaskBottomBorder"};
                // Runs parallel to names: entry k is the index in the record of the value called
                // names[k]. Indexes 3 and 4 are passed over, so SensorLeftBorder, k = 2, is value
                // 5. A change to one array needs the same change to the other and to the loop's
                // 10.
                static const int values[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
                PContainerNode sensor = subContainer(heap, "SensorInfo");
                for (int k = 0; k < 10; ++k)
                    sensor.AddNode(PDataNode(names[k], valueOf(node, values[k])));
                break;
            }
            case 0x1810: {
                const quint64 offset = node.GetAttribute("Offset").toULongLong();
                // ReadCiffTag has stored nothing but the offset of this record, so its range is
                // tested here and its bytes are charged here, before ReadImageInfo reads its seven
                // four-byte fields. A record that runs past the heap ends the walk of this heap.
                if (offset + kImageInfoBytes > quint64(start) + length) throw badTag();
                Charge(kImageInfoBytes);
                ReadImageInfo(heap, node);
                break;
            }
            case 0x1813: {
                PContainerNode flash = subContainer(heap, "FlashInfo");
                flash.AddNode(PDataNode("FlashGuideNumber", doubleOf(node, 0)));
                flash.AddNode(PDataNode("FlashThreshold", doubleOf(node, 1)));
                break;
            }
            case 0x1818: {
                PContainerNode exposure = subContainer(heap, "ExposureInfo");
                exposure.AddNode(PDataNode("ExposureCompensation", doubleOf(node, 0)));
                exposure.AddNode(PDataNode("ShutterSpeedValue", doubleOf(node, 1)));
                exposure.AddNode(PDataNode("ApertureValue", doubleOf(node, 2)));
                break;
            }
            default:
                if (node.GetAttribute("Type").toInt() == 13) {
                    // A sub-heap must lie inside this heap and be smaller
                    // than it, and the nesting is bounded: a record that
                    // leads back to its own or an enclosing heap fails like
                    // any broken sub-heap, and this heap goes on.
                    const quint64 subStart = node.GetAttribute("Offset").toULongLong();
                    const quint64 subLength = node.GetAttribute("Length").toULongLong();
                    // In a heap at 26 of length 1000, a sub-heap at 126 may be 900 bytes long and
                    // end with its parent at 1026; one of 901 bytes is left out. Requiring it to
                    // be strictly shorter makes the lengths shrink at each level.
                    const bool inside = subStart >= start && subLength < length &&
                                        subStart + subLength <= quint64(start) + length;
                    if (inside && depth < kMaxHeapDepth)
                        WalkHeap(heap, node->name, uint32_t(subStart), uint32_t(subLength), depth + 1);
                } else {
                    heap.AddNode(node);
                }
                break;
            }
        }
    } catch (const FileFormatError&) {
        return restore(false);
    } catch (const std::bad_alloc&) {
        // Running out of memory on one record is treated like damage: this heap stops and an
        // enclosing one carries on.
        return restore(false);
    }
    return restore(true);
}

// Needs Id and Length to be set already. The type first follows from the tag and is then replaced
// for the records whose content differs from what their tag bits say.
void CrwFileStruct::SetDescription(PDataNode node)
{
    const int tag = node.GetAttribute("Id").toInt() & 0xFFFF;
    const int id = tag & 0x3FFF;
    node.SetAttribute("Type", typeOf(uint16_t(tag)));
    QByteArray name;
    // The one id whose name depends on its size. Length still counts bytes at this point, so 32
    // means 32 bytes.
    if (id == 0x0805) {
        name = node.GetAttribute("Length").toUInt() == 32 ? "FileDescription" : "UserComment";
    } else {
        for (const Name& entry : kNames)
            if (entry.id == id) name = entry.name;
    }
    // The whole tag is printed, not the masked id, so the flag bits stay visible: 0x5099 is named
    // "Unknown (0x5099)".
    if (name.isEmpty()) name = "Unknown (0x" + QByteArray::number(tag, 16) + ")";
    node->name = name;
    // The tag bits of these five records give type 4. Four of them are decoded as floats instead;
    // 0x1810 mixes integers and a float, so it gets the type that keeps just its offset and is
    // read by ReadImageInfo.
    if (id == 0x1807 || id == 0x1813 || id == 0x1814 || id == 0x1818)
        node.SetAttribute("Type", 11);
    else if (id == 0x1810)
        node.SetAttribute("Type", 15);
}

// Reads one entry at the stream position with the end of the file as the limit instead of a heap's
// end. Outside ReadIFD the allowance of values is practically unlimited, so the result is not
// looked at; a damaged record still throws.
void CrwFileStruct::GetCiffTag(PDataNode node, int32_t start)
{
    ReadCiffTag(node, uint32_t(start), quint64(std::max<qint64>(Size(), 0)));
}

// Takes a record's values whole or not at all. The first record that does not fit empties the
// allowance: with 100 left, a record of 150 is refused, and a later one of 10 is refused as well.
// A count of 0 still passes, and the warning is logged once per walk.
bool CrwFileStruct::TakeValues(quint64 count)
{
    if (count <= quint64(m_valuesLeft)) {
        m_valuesLeft -= qint64(count);
        return true;
    }
    if (!m_valuesWarned)
        qWarning("CRW: the heaps' records hold more values than one file may keep; the rest are left out");
    m_valuesWarned = true;
    m_valuesLeft = 0;
    return false;
}

// Reads one ten-byte entry at the stream position: a tag, then either eight bytes of data or a
// size and an offset from start. Returns false only when the values are not allowed any more, and
// throws when the record's bytes do not fit before end or cannot be read.
bool CrwFileStruct::ReadCiffTag(PDataNode node, uint32_t start, quint64 end)
{
    Charge(10);
    const quint16 tag = ReadWord();
    node.SetAttribute("Id", qint32(tag));
    // Bit 0x4000 says that the value sits in the entry itself. Each branch below uses up eight
    // bytes, as 1 + 7, 2 + 6, 4 + 4 or 8, so that the next entry starts where it should.
    if (tag & 0x4000) {
        node.SetAttribute("Length", uint32_t(1));
        SetDescription(node);
        switch (tag & 0x3800) {
        case 0x0000:
            node.SetValue(qint32(GetChar()));
            Skip(7);
            break;
        case 0x1000:
            node.SetValue(qint32(ReadWord()));
            Skip(6);
            break;
        case 0x1800:
            node.SetValue(quint32(ReadLong()));
            Skip(4);
            break;
        default:
            Skip(8);
            break;
        }
        return true;
    }
    const quint32 size = ReadLong();
    // Stored in bytes for now, because SetDescription tests the byte size; the last lines of this
    // method turn it into a count of values.
    node.SetAttribute("Length", size);
    SetDescription(node);
    const quint64 position = quint64(start) + ReadLong();
    const int type = node.GetAttribute("Type").toInt();
    // Inside the heap, which lies inside the file.
    const qint64 fileSize = Size();
    const quint64 limit = fileSize < 0 ? 0 : std::min(end, quint64(fileSize));
    // Written as a subtraction so that a huge size cannot wrap around: with limit 1000 and
    // position 990, a size of 20 is compared with 10 and refused. The last bound keeps the size
    // within the int that QByteArray takes.
    const bool fits = position <= limit && size <= limit - position && size <= 0x7FFFFFF0u;
    // Only the records whose bytes become values cost their bytes.
    const bool read = type == 1 || type == 2 || type == 3 || type == 4 || type == 7 || type == 11;
    if (fits && read) Charge(size);
    quint64 cursor = position;
    switch (type) {
    case 1:
    case 7: {
        // Checked against the file before anything is allocated: a crafted
        // size must not cost its memory.
        if (!fits) throw badTag();
        if (!TakeValues(1)) return false;
        QByteArray bytes(int(size), '\0');
        if (ReadBuffer(reinterpret_cast<quint8*>(bytes.data()), qint64(size), cursor) != qint64(size))
            throw badTag();
        node.SetValue(bytes);
        break;
    }
    case 2: {
        if (!fits) throw readError();
        QByteArray bytes(int(size), '\0');
        if (ReadBuffer(reinterpret_cast<quint8*>(bytes.data()), qint64(size), cursor) != qint64(size))
            throw readError();
        // One value per string: the count is known before any is made.
        if (!TakeValues(quint64(std::count(bytes.cbegin(), bytes.cend(), '\0')))) return false;
        // A string is made at each zero byte, so "AB", 0, "CD", 0 gives two values, while text
        // behind the last zero gives none. That matches the count of zeros taken from the
        // allowance above.
        int from = 0;
        for (int at = 0; at < bytes.size(); ++at) {
            if (bytes[at] != '\0') continue;
            node.AddValue(QString::fromLatin1(bytes.constData() + from, at - from));
            from = at + 1;
        }
        break;
    }
    case 3:
    case 4:
    case 11: {
        if (!fits) throw readError();
        // The record is read at once and decoded here: a read per value
        // costs a seek and a refill of the device's buffer each.
        const unsigned width = type == 3 ? 2 : 4;
        if (!TakeValues(size / width)) return false;
        // The remainder of an uneven size is dropped: 7 bytes of 16-bit values give 3 values from
        // 6 bytes. The buffer can start uninitialized because a short read throws before it is
        // used.
        QByteArray bytes(int(size - size % width), Qt::Uninitialized);
        if (ReadBuffer(reinterpret_cast<quint8*>(bytes.data()), qint64(bytes.size()), cursor) != bytes.size())
            throw readError();
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
        const bool big = IsBigEndian();
        for (int at = 0; at < bytes.size(); at += int(width)) {
            if (type == 3) {
                node.AddValue(
                    qint32(big ? qFromBigEndian<quint16>(p + at) : qFromLittleEndian<quint16>(p + at)));
                continue;
            }
            const quint32 word = big ? qFromBigEndian<quint32>(p + at) : qFromLittleEndian<quint32>(p + at);
            if (type == 4) {
                node.AddValue(word);
            } else {
                float value;
                // The word already has the host's byte order; copying its bits keeps the float as
                // stored, where a cast would convert the integer's value.
                std::memcpy(&value, &word, sizeof value);
                node.AddValue(value);
            }
        }
        break;
    }
    default:
        // An absolute file position, stored without a range test; WalkHeap tests it before it
        // enters a sub-heap or reads ImageInfo.
        node.SetAttribute("Offset", position);
        break;
    }
    // From here Length counts values: 24 bytes are 12 values of type 3 or 6 of type 4 or 11. A
    // sub-heap keeps its byte length, which WalkHeap passes on as the length to walk.
    if (type == 3)
        node.SetAttribute("Length", size / 2);
    else if (type == 4 || type == 11)
        node.SetAttribute("Length", size / 4);
    else
        node.SetAttribute("Length", size);
    return true;
}

// The caller must have checked and charged the record's 28 bytes. One cursor moves through the
// fields, so the order of these lines is the layout of the record and cannot be changed; the third
// field is a float and the fourth is signed.
void CrwFileStruct::ReadImageInfo(PContainerNode parent, PDataNode record)
{
    PContainerNode info = TakeContainer(parent, "ImageInfo");
    quint64 cursor = record.GetAttribute("Offset").toULongLong();
    info.AddNode(PDataNode("ImageWidth", quint32(ReadLong(cursor))));
    info.AddNode(PDataNode("ImageHeight", quint32(ReadLong(cursor))));
    info.AddNode(PDataNode("PixelAspectRatio", ReadFloat(cursor)));
    info.AddNode(PDataNode("Rotation", qint32(ReadLong(cursor))));
    info.AddNode(PDataNode("ComponentBitDepth", quint32(ReadLong(cursor))));
    info.AddNode(PDataNode("ColorBitDepth", quint32(ReadLong(cursor))));
    info.AddNode(PDataNode("ColorBW", quint32(ReadLong(cursor))));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
