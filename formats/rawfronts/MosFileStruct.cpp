// The MOS structure's Leaf readers: the maker note's packet lists (text,
// numbers, located planes, raw bytes and nested lists) and the EXIF values
// of the XMP packet.
#include "formats/rawfronts/MosFileStruct.h"

#include "formats/jpeg/XmlReadingCost.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawStructHelpers.h"
#include "pixels/spline/SplineFunc.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace RawStruct;

namespace {

constexpr int kNameSize = 40;
// A record's header is two 32-bit words, the 40-byte name and a 32-bit size: 4 + 4 + 40 + 4 = 52.
// The lists subtract it from their remaining length along with the data, so it must match what
// ReadPacketHeader consumes.
constexpr qint64 kHeaderSize = 52;

// A piece that is not a whole decimal number becomes 0 and is not dropped, so later values keep
// their index. The empty piece that split leaves after a final newline also turns into a 0.
int integerOf(const QByteArray& piece)
{
    bool ok = false;
    const int v = piece.toInt(&ok, 10);
    return ok ? v : 0;
}

// RGGB, GRBG, BGGR, GBRG, twice: four 2-bit codes a byte, lowest first.
const quint8 kLeafCfaPatterns[8] = {0x94, 0x61, 0x16, 0x49, 0x94, 0x61, 0x16, 0x49};

struct SerialModel
{
    uint32_t key;
    const char* model;
};

// Keyed by the CRC-32 of the first five bytes of the back's serial number.
const SerialModel kLeafSerialModels[] = {
    {0x13975883, "Aptus-II 8"},   {0x155C9A68, "Aptus-II 10"}, {0x1A8DA1E7, "Aptus-II 12"},
    {0x3037C5B4, "Aptus-II 10R"}, {0x7639F7B0, "Aptus-II 5"},  {0xA3F89DCF, "Aptus 22"},
    {0xB8402CF2, "AFi-II 7"},
};

// The line-pairing shifts the image reader can take.
constexpr uint32_t kMaxRowsData = 32;

// The tone table of the back's (x, y) list, whose last value is the top
// of the curve; empty for a list whose x values do not rise strictly or
// whose top is 0, which leaves the engine's own curve.
std::vector<unsigned short> leafToneCurve(const QList<QVariant>& tones)
{
    // The list must not be empty, since its last element is read at once; ReadMetaData checks this
    // before the call.
    const int n = tones.size();
    const unsigned top = tones[n - 1].toUInt();
    if (top == 0) return {};
    // Both coordinates are divided by the top value, so the point (top, top) lands on (1, 1). With
    // a top of 255, the pair 51, 102 becomes (0.2, 0.4) and the table gets 256 entries.
    const float scale = float(top);
    std::vector<Detail::PointT<float>> points;
    for (int i = 0; i < n; i += 2) {
        const float x = float(tones[i].toUInt()) / scale;
        // In a list of odd length the last x has no partner and takes 0 as its y.
        const float y = i + 1 < n ? float(tones[i + 1].toUInt()) / scale : 0.0f;
        if (!points.empty() && !(x > points.back().x)) return {};
        points.emplace_back(x, y);
    }
    // A longer curve keeps its first 65536 entries.
    const unsigned length = std::min<unsigned>(unsigned(scale + 1.0f), 65536u);
    std::vector<unsigned short> table(length, 0);
    GUI::SplineFunc<unsigned short>(points, table, int(length), int(length));
    return table;
}

} // namespace

// Checks the byte-order word before any tag is read. A null device, a FileFormatError while the
// word is read, and a word other than the two TIFF orders all end in the same translated error.
MosFileStruct::MosFileStruct(QIODevice* device) : TagsRawStruct(device, 0x4949, 100, 100, 2)
{
    const auto fail = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create MosFileStruct!"));
    };
    if (!device) throw fail();
    quint16 order = 0;
    try {
        order = ReadFormat();
    } catch (const FileFormatError&) {
        throw fail();
    }
    if (order != 0x4949 && order != 0x4D4D) throw fail();
    // The format check has moved the position, so the next reader is put back at the start of the
    // file.
    Seek(0);
}

MosFileStruct::~MosFileStruct() = default;

// Gives the Leaf tag its own name in the tree and leaves the naming of the other tags to the base
// class.
void MosFileStruct::SetDescription(PDataNode node)
{
    if (node.GetAttribute("Id").toUInt() == 34310)
        node->name = "LeafMakerNote";
    else
        TagsFileStruct::SetDescription(node);
}

// Builds the tag tree first, then fills the sensor fields from IFD0, the maker note and the XMP
// values in turn. Fields get defaults before the lookups, because an absent tag leaves its field
// untouched. Returns false only when the base pass fails; implausible sizes or too little data
// throw.
bool MosFileStruct::ReadMetaData(PContainerNode root)
{
    const ReadBudget::Scope packets(m_budget, ReadBudget::NamedTwice(Size()),
                                    std::numeric_limits<qint64>::max());
    if (!TagsFileStruct::ReadMetaData(root)) return false;
    // Has to follow the tag pass, which puts the XMP packet into IFD0, and come before the EXIF
    // container is looked up further down.
    ReadExif(root);

    colorCount = 3;
    orientation = 1;
    bitsPerSample = 16;
    make = QStringLiteral("Leaf");
    whiteLevel = 65535;
    rowsData = 0;
    quint64 dataOffset = 0;

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0) {
        PDataNode entry = ifd0.GetDataNode("BitsPerSample");
        if (Present(entry)) {
            bitsPerSample = entry.GetValue(0).toUInt();
            // The largest value the bit depth can hold: 14 bits give 16383 and 16 bits give 65535.
            // The test for 32 is needed because shifting a 32-bit one by 32 or more is undefined;
            // from 16 bits up the cast leaves 65535.
            whiteLevel = (unsigned short)(bitsPerSample >= 32 ? 0xFFFFFFFFu : (1u << bitsPerSample) - 1u);
        }
        entry = ifd0.GetDataNode("ImageWidth");
        if (Present(entry)) sensorWidth = int(entry.GetValue(0).toUInt());
        entry = ifd0.GetDataNode("ImageLength");
        if (Present(entry)) sensorHeight = int(entry.GetValue(0).toUInt());
        entry = ifd0.GetDataNode("TileOffsets");
        if (Present(entry)) dataOffset = entry.GetValue(0).toUInt();
        entry = ifd0.GetDataNode("Compression");
        if (Present(entry)) compression = uint16_t(entry.GetValue(0).toUInt());
    }

    unsigned mosaicIndex = 0;
    unsigned rawRotation = 0;
    unsigned rotationAngle = 0;
    // The maker note's outer records keep their full names, while names inside nested lists have
    // lost everything up to their first underscore. These lookups depend on that difference
    // between ReadMakerNote and ReadLeafList.
    const PContainerNode makerNote = root.FindContainer("TMP/MakerNote");
    if (makerNote) {
        PDataNode entry = makerNote.GetDataNode("Rows_data");
        if (Present(entry)) rowsData = entry.GetValue(0).toUInt();
        const PContainerNode camera = makerNote.GetSubContainer("camera_profile");
        const PContainerNode capture = camera ? camera.GetSubContainer("capture_profile") : PContainerNode();
        if (capture) {
            entry = capture.GetDataNode("serial_number");
            if (Present(entry)) {
                // The key is stored even when no row of the table matches; in that case the model
                // name stays as it was.
                modelId = CameraBytesKey(entry.GetValue(0).toByteArray().left(5));
                for (const SerialModel& row : kLeafSerialModels)
                    if (row.key == modelId) model = QString::fromLatin1(row.model);
            }
            entry = capture.GetDataNode("mosaic_pattern");
            // The position of the 1 in the list selects the pattern, and the last 1 wins if there
            // are several. The exclusive-or maps positions 0, 1, 2, 3 to 0, 1, 3, 2, which fits
            // the order of the pattern table, where a quarter turn is one step.
            if (Present(entry))
                for (int i = 0; i < entry->values.size(); ++i)
                    if (entry->values[i].toUInt() == 1) mosaicIndex = unsigned(i ^ (i >> 1));
            entry = capture.GetDataNode("raw_data_rotation");
            if (Present(entry)) rawRotation = entry.GetValue(0).toUInt();
        }
        const PContainerNode image = camera ? camera.GetSubContainer("image_profile") : PContainerNode();
        if (image) {
            const PContainerNode shoot = image.GetSubContainer("shoot_setup");
            const PContainerNode setup = shoot ? shoot.GetSubContainer("capture_setup") : PContainerNode();
            if (setup) {
                const PContainerNode neutals = setup.GetSubContainer("neutals");
                const PDataNode neutrals = neutals ? neutals.GetDataNode("neutrals") : PDataNode();
                if (neutals && Present(neutrals)) {
                    // Four numbers form two ratios, for multipliers 0 and 2; multiplier 1 is not
                    // touched. The values 200, 100, 150, 100 give 2.0 and 1.5.
                    const float a = float(neutrals.GetValue(0).toUInt());
                    const float b = float(neutrals.GetValue(1).toUInt());
                    const float c = float(neutrals.GetValue(2).toUInt());
                    const float d = float(neutrals.GetValue(3).toUInt());
                    // A zero divisor leaves its multiplier as it was.
                    if (b != 0) multipliers[0] = a / b;
                    if (d != 0) multipliers[2] = c / d;
                }
                const PContainerNode curve = setup.GetSubContainer("tone_curve");
                const PDataNode tones = curve ? curve.GetDataNode("tones") : PDataNode();
                if (curve && Present(tones) && !tones->values.isEmpty()) {
                    std::vector<unsigned short> table = leafToneCurve(tones->values);
                    // Swapped in only when the list gave a usable table, so a rejected list cannot
                    // wipe the existing curve.
                    if (!table.empty()) toneCurve.swap(table);
                }
            }
            entry = image.GetDataNode("rotation_angle");
            if (Present(entry)) rotationAngle = entry.GetValue(0).toUInt();
        }
    }

    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (exif) {
        PDataNode entry = exif.GetDataNode("ExposureTime");
        if (Present(entry)) exposureTime = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FNumber");
        if (Present(entry)) fNumber = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("FocalLength");
        if (Present(entry)) focalLength = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("ISOSpeedRatings");
        if (Present(entry)) iso = entry.GetValue(0).toUInt();
        entry = exif.GetDataNode("MaxApertureValue");
        if (Present(entry)) apertureValue = float(entry.GetValue(0).toDouble());
        // Read after MaxApertureValue so that it takes precedence when the packet has both.
        entry = exif.GetDataNode("ApertureValue");
        if (Present(entry)) apertureValue = float(entry.GetValue(0).toDouble());
        entry = exif.GetDataNode("Gamma");
        if (Present(entry)) gamma = entry.GetValue(0).toDouble();
    }

    // The rotation still to be applied is the image's angle less the one the raw data already has.
    // An image angle of 270 with a raw rotation of 90 leaves 180, which is orientation 3; a
    // difference that is not 90, 180 or 270 gives 1.
    const uint32_t turn = uint32_t(rotationAngle) - uint32_t(rawRotation);
    orientation = turn == 180 ? 3 : turn == 270 ? 8 : turn == 90 ? 6 : 1;

    // Kept inside the table: a pattern list longer than four or a rotation
    // of a full turn or more would run past it.
    const unsigned index = (mosaicIndex + (rawRotation / 2) / 45) % 8;
    // The multiplication repeats the byte four times, giving sixteen 2-bit codes, or eight rows of
    // two columns. For 0x94 the word is 0x94949494 and the codes run 0, 1, 1, 2 over and over.
    const uint32_t word = uint32_t(kLeafCfaPatterns[index]) * 0x01010101u;
    cfaPattern.resize(16);
    for (int k = 0; k < 16; ++k)
        cfaPattern[k] = char((word >> (2 * k)) & 3);

    calibrationTemperature1 = 2850.0;
    calibrationTemperature2 = 6500.0;
    asShotNeutral.assign(colorCount, 1.0);
    // The neutral is the reciprocal of the multipliers, so this must come after the maker note has
    // set them: a multiplier of 2.0 gives 0.5.
    for (unsigned i = 0; i < colorCount && i < 4; ++i)
        asShotNeutral[i] = 1.0 / double(multipliers[i]);
    visibleHeight = uint32_t(sensorHeight - cropTop - cropBottom);
    visibleWidth = uint32_t(sensorWidth - cropLeft - cropRight);

    // The value comes straight from the maker note, so it is refused here, before the pixels are
    // read; 31 is the highest that passes.
    if (rowsData >= kMaxRowsData)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    CheckRawGeometry(*this, int(visibleWidth), int(visibleHeight));
    // Plain samples take two bytes; Leaf's lossless JPEG at least a bit.
    RawStruct::CheckHeldData(*this, uint32_t(std::min<quint64>(dataOffset, 0xffffffffu)), sensorWidth,
                             sensorHeight, compression == 1 ? 2.0 : 1.0 / 8);
    // Done last, because the pass must leave the device at the start of the raw data, taken from
    // the first tile offset.
    if (!Seek(dataOffset)) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    return true;
}

bool MosFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    return RawStruct::SensorImageInfo(*this, info);
}

void MosFileStruct::SetMatrix()
{
    SetCameraMatrices(*this, MosMatrixTable());
}

// The lower-case e is exempt so that a number in exponent form, such as 1.5e-3, still counts as
// numeric. A single other letter anywhere, a capital E included, makes the whole value text; empty
// data is not text.
bool MosFileStruct::IsTextValue(const QByteArray& data)
{
    for (char c : data)
        if (c != 'e' && QChar::fromLatin1(c).isLetter()) return true;
    return false;
}

// Never negative, even when the position lies past the end, so callers can compare sizes with it
// directly.
qint64 MosFileStruct::BytesLeft()
{
    return std::max<qint64>(Size() - Position(), 0);
}

// Looks at the next 32-bit word and puts the position back, so the caller can tell a nested list
// from plain data and still read the record from its start. With fewer than four bytes left it
// returns false and leaves word unchanged.
bool MosFileStruct::PeekWord(quint32& word)
{
    if (BytesLeft() < 4) return false;
    const qint64 at = Position();
    word = ReadLong();
    Seek(quint64(at));
    return true;
}

// Called before the bytes it accounts for are read. Going over the budget throws, and the list
// readers catch that to end their list. The state is taken before charging so that the warning
// appears on the first overrun and not again as the outer lists run into it.
void MosFileStruct::Charge(quint64 bytes)
{
    const bool spent = m_budget.Spent();
    if (m_budget.Charge(bytes)) return;
    if (!spent)
        qWarning("MOS: the maker note's packets name more bytes than the file holds; the rest are left out");
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// Reads one record header and leaves the position on the record's data. The name ends at its first
// zero byte, or fills all 40. On false the position may be inside the header, so callers stop
// their list and seek on their own.
bool MosFileStruct::ReadPacketHeader(QByteArray& name, quint32& size)
{
    if (ReadLong() != PacketMagic) return false;
    ReadLong();
    name = Read(kNameSize);
    if (name.size() != kNameSize) return false;
    const int end = name.indexOf('\0');
    if (end >= 0) name.truncate(end);
    size = ReadLong();
    // A size beyond the file ends the list before anything is allocated.
    return qint64(size) <= BytesLeft();
}

void MosFileStruct::ReadMakerNote(PContainerNode root, unsigned offset, unsigned length)
{
    // The position is restored at the end even after an exception, so that the caller carries on
    // where it was before the note.
    const qint64 kept = Position();
    const ReadBudget::Scope packets(m_budget, ReadBudget::NamedTwice(Size()),
                                    std::numeric_limits<qint64>::max());
    // Once the budget is spent, the notes named after it read nothing.
    if (m_budget.Spent()) return;
    try {
        if (Seek(offset)) {
            PContainerNode makerNote = TakeContainer(TakeContainer(root, "TMP"), "MakerNote");
            // The length is taken as signed, so one of 2147483648 or more turns negative and no
            // record is read.
            qint64 remaining = qint32(length);
            while (remaining > 0) {
                QByteArray name;
                quint32 size = 0;
                Charge(kHeaderSize);
                if (!ReadPacketHeader(name, size)) break;
                const qint64 data = Position();
                PDataNode node(name);
                bool made = true;
                // The order of these tests matters: a name holding both "info" and "_plane" is
                // read as a list of numbers, one per line.
                if (name.contains("info") || name.contains("Info")) {
                    Charge(size);
                    for (const QByteArray& piece : Read(size).split('\n'))
                        node.AddValue(integerOf(piece));
                } else if (name.contains("_plane")) {
                    // A plane is only located, not read: its absolute file offset and length are
                    // kept as attributes. Since its bytes are skipped, only the header is charged
                    // to the budget.
                    node.SetAttribute("Offset", uint(data));
                    node.SetAttribute("Length", uint(size));
                    Seek(quint64(data + size));
                } else if (name == "Rows_data") {
                    Charge(4);
                    // This value is a binary 32-bit word, not text like the info records. The seek
                    // that follows sets the start of the next record from the declared size,
                    // whatever was read here.
                    node.AddValue(uint(ReadLong()));
                    Seek(quint64(data + size));
                } else {
                    quint32 word = 0;
                    if (PeekWord(word) && word == PacketMagic) {
                        ReadLeafList(TakeContainer(makerNote, name), size, 1);
                        Seek(quint64(data + size));
                        // The nested list has its own container under the maker note, so the empty
                        // node made for this name must not be added as well.
                        made = false;
                    } else {
                        Charge(size);
                        node.AddValue(Read(size));
                    }
                }
                if (made) makerNote.AddNode(node);
                remaining -= qint64(size) + kHeaderSize;
            }
        }
    } catch (...) {
        // A record cut short ends the list; what it gave stays.
    }
    Seek(quint64(kept));
}

// Reads a nested list from the current position, with a budget scope of its own and nesting
// counted from 1.
void MosFileStruct::ReadLeafIFD(PContainerNode container, unsigned length)
{
    const ReadBudget::Scope packets(m_budget, ReadBudget::NamedTwice(Size()),
                                    std::numeric_limits<qint64>::max());
    ReadLeafList(container, length, 1);
}

// Reads the records of one list into container and calls itself for records that are lists.
// However it ends, the position is left at the list's declared end, so the parent goes on with the
// right sibling.
void MosFileStruct::ReadLeafList(PContainerNode container, unsigned length, int depth)
{
    const qint64 end = Position() + qint64(length);
    try {
        qint64 remaining = qint32(length);
        // Past the nesting limit the loop does not start: the container stays empty and the list
        // is skipped by the final seek. This bounds the recursion a file can cause.
        while (remaining > 0 && depth <= MaxPacketNesting) {
            QByteArray name;
            quint32 size = 0;
            Charge(kHeaderSize);
            if (!ReadPacketHeader(name, size)) break;
            const int cut = name.indexOf('_');
            // Drops the prefix up to the first underscore, so CaptProf_serial_number is stored as
            // serial_number, the name ReadMetaData looks up.
            if (cut >= 0) name = name.mid(cut + 1);
            const qint64 data = Position();
            // A record ends with its list at the latest. Read as declared, a
            // longer one would take in the bytes after the list, which the
            // list's next siblings read again, at every level of nesting.
            const qint64 held = std::clamp<qint64>(end - data, 0, qint64(size));
            quint32 word = 0;
            if (PeekWord(word) && word == PacketMagic) {
                ReadLeafList(TakeContainer(container, name), unsigned(held), depth + 1);
                Seek(quint64(data + held));
            } else {
                PDataNode node(name);
                Charge(quint64(held));
                const QByteArray bytes = Read(held);
                const QList<QByteArray> pieces = bytes.split('\n');
                // The type is chosen for the whole record, not for each line: one letter makes all
                // lines text, otherwise one point makes them all floats, otherwise they are
                // integers. So "0.5" and "1" on two lines become 0.5 and 1.0.
                if (IsTextValue(bytes)) {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(piece);
                } else if (bytes.contains('.')) {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(piece.toFloat());
                } else {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(integerOf(piece));
                }
                container.AddNode(node);
            }
            // Uses the declared size, not the shortened one, so a record that overruns the list
            // brings this to zero or below and ends the loop.
            remaining -= qint64(size) + kHeaderSize;
        }
    } catch (...) {
        // A record cut short ends the list at its declared end.
    }
    Seek(quint64(std::max<qint64>(end, 0)));
}

void MosFileStruct::ReadExif(PContainerNode root)
{
    // Created before the checks, so the tree has an EXIF container even when there is no packet to
    // read.
    PContainerNode exif = TakeContainer(root, "EXIF");
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (!ifd0) return;
    const PDataNode packet = ifd0.GetDataNode("XMLPacket");
    if (packet.isEmpty() || !packet.GetValue(0).isValid()) return;
    QByteArray bytes = packet.GetValue(0).toByteArray();
    // The values come from elements alone: a packet whose attributes or
    // namespace lookups would cost Qt's reader more than its bytes is read
    // without its attributes and its declarations, and so without namespace
    // processing, which would refuse the prefixes left unbound; the names
    // keep their prefixes all the same. What still stays past the bound (a
    // document type) gives no values.
    bool namespaces = true;
    if (!XmlWithinReaderBound(bytes)) {
        bytes = XmlWithoutAttributes(bytes);
        if (!XmlWithinReaderBound(bytes)) return;
        namespaces = false;
    }
    // The buffer works on bytes itself without copying it, so any stripping has to be finished
    // before this line and bytes must outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    xml.setNamespaceProcessing(namespaces);
    bool open = false;
    QByteArray current;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Malformed XML ends the reading, and the values gathered up to there stay.
        if (token == QXmlStreamReader::Invalid) break;
        if (token == QXmlStreamReader::StartElement) {
            // While an exif element is open, inner elements do not change the current name. The
            // text of an rdf:li inside exif:ISOSpeedRatings is therefore stored as
            // ISOSpeedRatings, and the end of the rdf:li does not close it.
            if (!open && xml.prefix() == QLatin1String("exif")) {
                current = xml.name().toLatin1();
                open = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (open && xml.qualifiedName().startsWith(QLatin1String("exif"))) {
                current.clear();
                open = false;
            }
        } else if (token == QXmlStreamReader::Characters && open) {
            const QString text = xml.text().toString().trimmed();
            // Skips the line breaks and indentation between nested elements, which would otherwise
            // become values of their own.
            if (text.isEmpty()) continue;
            const QByteArray b = text.toLatin1();
            PDataNode node(current);
            // Tested before the text check, because the T between date and time is a letter and
            // would keep the value a plain string.
            if (current == "DateTimeOriginal" || current == "DateTimeDigitized") {
                node.AddValue(QDateTime::fromString(text, Qt::ISODate));
            } else if (IsTextValue(b)) {
                node.AddValue(text);
            } else if (b.contains('/')) {
                for (const QByteArray& piece : b.split(' ')) {
                    const QList<QByteArray> parts = piece.split('/');
                    // Fractions become floats: 1/125 gives 0.008 and 28/10 gives 2.8. A piece
                    // without a slash in the same list is taken as it is.
                    node.AddValue(parts.size() == 1 ? parts[0].toFloat()
                                                    : parts[0].toFloat() / parts[1].toFloat());
                }
            } else {
                for (const QByteArray& piece : b.split(' '))
                    node.AddValue(integerOf(piece));
            }
            exif.AddNode(node);
        }
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
