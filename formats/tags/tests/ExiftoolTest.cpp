// The tag engine against exiftool, run at test time: blocks written from
// generated metadata (every writable IFD0 and EXIF row but the pointers, in
// both byte orders, and every writable IPTC dataset) inside a small JPEG are
// read back tag id by tag id and validated; the reader is compared with
// exiftool on the EXIF and IPTC blocks of the PSD test files and the PNG
// suite's eXIf file. scripts/setup.sh installs exiftool and ImageMagick.
#include "formats/tags/Rational.h"
#include "formats/tags/TAG.h"
#include "formats/tags/TagNames.h"
#include "formats/tags/tests/TagTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace TagTest;
using Qorva::Document::MetaData;
using Qorva::Document::MetaDataSection;
using Qorva::Document::shared_ptr;

namespace {

// /usr/bin is searched before the PATH. The result is empty when neither place has the program,
// and RunTool turns that into a test failure.
QString Tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    return path.isEmpty() ? QStandardPaths::findExecutable(name) : path;
}

// Both expectations are non-fatal, so a missing or hanging program marks the test as failed but
// the call still returns whatever reached standard output. Callers must therefore cope with empty
// output.
QByteArray RunTool(const QString& program, const QStringList& args)
{
    EXPECT_FALSE(program.isEmpty()) << "tool missing: install it with scripts/setup.sh";
    QProcess p;
    p.start(program, args);
    // The limit is in milliseconds, two minutes here. Qt's default of 30 seconds could be short
    // for a run over a long file list.
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return p.readAllStandardOutput();
}

// -G1 prefixes each key with its group, as in "IFD0:Make", and -D turns each tag into an object
// with "id" and "val", which is what the tests look up. -n turns off print conversion and -b
// delivers binary data as "base64:" text. The array holds one object per file. Output that does
// not parse gives an empty array, whose at(0).toObject() is an empty object.
QJsonArray ExiftoolJson(const QStringList& files)
{
    const QByteArray out = RunTool(
        Tool("exiftool"), QStringList{"-j", "-n", "-G1", "-D", "-u", "-b", "-charset", "iptc=Latin"} + files);
    return QJsonDocument::fromJson(out).array();
}

// exiftool's value as text: numbers in full precision, strings as they are.
QString Text(const QJsonValue& v)
{
    // 17 significant digits are enough to carry a double through text and back unchanged.
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    return v.toVariant().toString();
}

// The counts must match before values are compared. The tolerance is relative above magnitude 1
// and absolute below it: with 1e-9, a value of 1000 may differ by 1e-6 and a value of 0.5 by 1e-9.
// A tolerance of 0 demands equality.
bool SameNumbers(const QStringList& ours, const QString& theirs, double tolerance)
{
    const QStringList parts = theirs.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != ours.size()) return false;
    for (int i = 0; i < parts.size(); ++i) {
        const double a = ours[i].toDouble();
        const double b = parts[i].toDouble();
        // Infinities need their own test. With a infinite and b finite, both the difference and
        // the scaled tolerance are infinite, so the comparison below would not see a mismatch.
        if (std::isinf(a) || std::isinf(b)) {
            if (a != b) return false;
        } else if (std::fabs(a - b) > tolerance * std::max(1.0, std::fabs(a))) {
            return false;
        }
    }
    return true;
}

// Works on its own copy. Zeros inside the data stay, and an array of nothing but zeros becomes
// empty.
QByteArray WithoutTrailingZeros(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

// Compares a tag node's values with exiftool's rendering of the same tag:
// rationals within 1e-9, dates as text, ASCII without its trailing zero bytes,
// undefined bytes as exiftool's base64 or its text.
// exiftool converts the APEX values even under -n.
double ExiftoolValueConv(int id, double v)
{
    // The stored exponent is converted the way exiftool does it before the two are compared: 3
    // under id 37377 becomes 2^-3 = 0.125, and 4 under 37378 or 37381 becomes 2^2 = 4. Other ids
    // pass through unchanged.
    switch (id) {
    case 37377:
        return std::fabs(v) < 100 ? std::pow(2.0, -v) : 0.0;
    case 37378:
    case 37381:
        return std::pow(2.0, v / 2);
    default:
        return v;
    }
}

// order: the byte order of the block the node was read from, 0 when not known.
::testing::AssertionResult Agrees(const PDataNode& node, const QJsonValue& theirs, quint16 order = 0)
{
    const QString value = Text(theirs);
    // The type of the first value selects the comparison for the whole node. Dates and byte arrays
    // are judged by this one value, while anything else is compared as a list of numbers over all
    // values.
    const QVariant first = node.GetValue(0);
    const int id = node.GetAttribute("Id").toInt();
    bool ok = false;
    if (id == 41730 && order != 0 && first.toByteArray().size() >= 4) {
        // exiftool lists the CFA pattern's columns and rows, SHORTs of the
        // block's order, and then its colours.
        const QByteArray bytes = first.toByteArray();
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
        const bool big = order == MM;
        // The bytes 00 02 00 02 00 01 01 02 give "2 2 0 1 1 2" when read as MM. Read as II, the
        // first two numbers would be 512, so the block's order has to be known here; without it
        // the node falls through to the byte array branch.
        QStringList numbers{
            QString::number(big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p)),
            QString::number(big ? qFromBigEndian<quint16>(p + 2) : qFromLittleEndian<quint16>(p + 2))};
        for (char c : bytes.mid(4))
            numbers << QString::number(quint8(c));
        ok = SameNumbers(numbers, value, 0);
    } else if (first.userType() == QMetaType::QDateTime) {
        ok = first.toDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")) == value;
    } else if (first.userType() == QMetaType::QByteArray) {
        QByteArray bytes = first.toByteArray();
        // A user comment starts with the name of its character set.
        if (id == 37510 && bytes.startsWith(QByteArray("ASCII\0\0\0", 8))) bytes = bytes.mid(8);
        // The base64 form is compared byte for byte, trailing zeros included. Plain text may match
        // as Latin-1, as UTF-8 or as space-separated hex, because the same bytes can be rendered
        // in more than one way.
        if (value.startsWith(QStringLiteral("base64:")))
            ok = QByteArray::fromBase64(value.mid(7).toLatin1()) == bytes;
        else
            ok = QString::fromLatin1(WithoutTrailingZeros(bytes)) == value ||
                 WithoutTrailingZeros(bytes) == value.toUtf8() || bytes.toHex(' ') == value.toLatin1();
        // This is a second attempt after the text forms have failed, and it is closed to type 2,
        // TIFF's ASCII. Just the first Length bytes count. The cast to quint8 keeps 0xF0 at 240
        // where a signed char would give a negative number.
        if (!ok && node.GetAttribute("Type").toInt() != 2) {
            // exiftool lists small undefined and byte values as numbers.
            QStringList numbers;
            for (char c : bytes.left(int(node.GetAttribute("Length").toUInt())))
                numbers << QString::number(quint8(c));
            ok = SameNumbers(numbers, value, 0);
        }
    } else {
        // The conversion is applied to our side, since exiftool's value arrives already converted.
        QStringList numbers;
        for (const QVariant& v : node->values)
            numbers << QString::number(ExiftoolValueConv(id, v.toDouble()), 'g', 17);
        ok = SameNumbers(numbers, value, 1e-9);
    }
    // The message lists our values as read, without ExiftoolValueConv, so for the converted ids
    // the two sides can look further apart than the comparison found them.
    if (ok) return ::testing::AssertionSuccess();
    QStringList ours;
    for (const QVariant& v : node->values)
        ours << ValueText(v);
    return ::testing::AssertionFailure()
           << node->name.constData() << ": ours " << ours.join(',').toStdString() << ", exiftool "
           << value.toStdString();
}

// ---- writer ---------------------------------------------------------------

QVariant GeneratedValue(const TAG& row)
{
    // Tags with a prescribed content are served first. After that the order of the tests decides:
    // types is a bit mask, and a row that allows several types gets the first match of date,
    // ASCII, undefined and finally numbers.
    const quint32 types = row.types;
    const int id = row.tag;
    switch (id) {
    case 36864:
        return QByteArray("0231");
    case 40960:
        return QByteArray("0100");
    case 2:
        return QByteArray("0100");
    case 37510:
        // The length is given because the text contains zero bytes: 8 for the character set name
        // plus 9 for "a comment". Agrees takes the first 8 off again.
        return QByteArray("ASCII\0\0\0a comment", 17);
    case 42016:
        return QString("0123456789abcdef0123456789abcdef");
    case 40964:
        return QString("SND00001.WAV");
    case 1:
        return QString("R98");
    case 41728: // a digital still camera
        return QByteArray("\x03", 1);
    case 41729: // directly photographed
        return QByteArray("\x01", 1);
    case 41730: // red, green / green, blue; the counts in the other order for one of the blocks
        return QByteArray("\0\x02\0\x02\0\x01\x01\x02", 8);
    default:
        break;
    }
    if (types & TagDate) return QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), Qt::UTC);
    if (types & TagAscii) return QString("Text %1").arg(id);
    // Holds a zero and a byte above 0x7F to exercise binary handling. It ends in a nonzero byte,
    // so removing trailing zeros loses nothing.
    if (types & TagUndefined) return QByteArray("\x01\x02\x03\xF0\x00\x7F", 6);
    // A row with a count of 0 gets three values.
    const int count = row.count == 0 ? 3 : int(row.count);
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        // Fractions are quarters and eighths, which a double holds exactly. For id 282 the
        // rational list starts with 88 / 8 + 0.5 = 11.5 and goes on with 11.625, while a signed
        // one would start with -9.25. No generated value is zero, and signed ones are negative so
        // that a lost sign shows up.
        if (types & TagSRational)
            list << -(double((id + i) % 13) + 0.25);
        else if (types & TagRational)
            list << double((id + i) % 97) / 8.0 + 0.5;
        else
            list << i + 1; // 1 is a valid value of every enumerated SHORT row
    }
    // A single value is handed over bare, several as a list.
    return count == 1 ? list.first() : QVariant(list);
}

// The writer test applies this on both sides: such rows are not generated, and exiftool's entries
// for them are not compared. The counts only add up while the two uses agree.
bool IsPointer(quint16 tag)
{
    return tag == 34665 || tag == 34853 || tag == 40965;
}

// The EXIF rows travel as a container nested inside IFD0. The pointer rows are left out because
// their values would be file offsets, which generated metadata cannot know.
PContainerNode GeneratedIfd0()
{
    PContainerNode ifd0("IFD0");
    for (const TAG& row : Ifd0TagTable)
        if (!IsPointer(row.tag)) ifd0.AddNode(PDataNode(row.name, GeneratedValue(row)));
    PContainerNode exif("EXIF");
    for (const TAG& row : ExifTagTable)
        if (!IsPointer(row.tag)) exif.AddNode(PDataNode(row.name, GeneratedValue(row)));
    ifd0.AddNode(exif);
    return ifd0;
}

// Values are chosen by dataset name. The reading test calls this again to learn what was written,
// so the result has to be the same on each call.
shared_ptr<MetaData> GeneratedIptc()
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* iptc = metadata.data()->rwGetSection("IPTC").data();
    // Values that fit the formats IIM gives each dataset.
    const std::map<QByteArray, QVariant> special = {
        {"ModelVersion", 4},
        {"RecordVersion", 4},
        {"FileFormat", 1},
        {"FileFormatVersion", 2},
        {"ARMIdentifier", 1},
        {"ARMVersion", 2},
        {"ObjDataPreviewFileFormat", 3},
        {"ObjDataPreviewFileFormatVer", 1},
        {"EnvelopeNumber", "12345678"},
        {"EnvelopePriority", "5"},
        {"Urgency", "5"},
        {"DateSent", QDate(2012, 3, 4)},
        {"TimeSent", QTime(10, 15, 30)},
        {"ServiceIdentifier", "SVC"},
        {"ProductID", "product"},
        {"UNO", "1234567890abcdef"},
        {"ObjectTypeReference", "01:text"},
        {"ObjectAttributeReference", "001:Current"},
        {"EditStatus", "edit"},
        {"EditorialUpdate", "01"},
        {"SubjectReference", "IPTC:01000000"},
        {"Category", "abc"},
        {"SupplementalCategory", QVariantList{"one", "two"}},
        {"Keywords", QVariantList{QString::fromUtf8("caf\xC3\xA9"), "b", "c"}},
        {"ContentLocationCode", "DEU"},
        {"ObjectCycle", "a"},
        {"Country code", "DEU"},
        {"ImageType", "3P"},
        {"ImageOrientation", "L"},
        {"LanguageIdentifier", "de"},
        {"AudioType", "1A"},
        {"AudioSamplingRate", "044100"},
        {"AudioSamplingResolution", "16"},
        {"AudioDuration", "000130"},
        {"ActionAdvised", "01"},
        {"RasterizedCaption", QByteArray(7360, '\x55')},
    };
    for (const IptcDataset& row : IptcDatasets()) {
        if (!row.written) continue;
        // The special values take precedence over the rules by name below. A name in neither group
        // gets "v" and the low byte of its id, so an id of 0x0278 yields "v120", which tells most
        // datasets apart in a failure message.
        const auto it = special.find(row.name);
        QVariant value;
        if (it != special.end())
            value = it->second;
        else if (QByteArray(row.name).contains("Date"))
            value = QDate(2012, 3, 4);
        else if (QByteArray(row.name).contains("Time"))
            value = QTime(10, 15, 30);
        else
            value = QString("v%1").arg(row.id & 0xFF);
        iptc->SetValue(row.name, value);
    }
    return metadata;
}

// Builds one JPEG marker segment: 0xFF, the marker and a big-endian length that counts its own two
// bytes but not the marker. A payload of 300 bytes is written with length 302, bytes 01 2E. The
// payload must not exceed 65533 bytes, the most that two length bytes can express.
QByteArray Segment(quint8 marker, const QByteArray& payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    const int length = payload.size() + 2;
    s.append(char(length >> 8)).append(char(length & 0xFF));
    return s + payload;
}

// Leaves base.jpg in dir and returns its bytes. The versioned ImageMagick name is preferred, with
// plain "convert" as the fallback.
QByteArray SmallJpeg(const QString& dir)
{
    const QString path = dir + "/base.jpg";
    RunTool(Tool("convert-im6.q16").isEmpty() ? Tool("convert") : Tool("convert-im6.q16"),
            {"-size", "8x8", "xc:gray", path});
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// What WriteJpeg produced: the two bare blocks, without their JPEG wrapping, and the path of the
// file that contains them.
struct Written
{
    // Starts at the TIFF header, without the "Exif" prefix of the segment, so that the engine can
    // read it directly.
    QByteArray tiff;
    QByteArray iptc;
    QString file;
};

// The order applies to the TIFF block alone. The blocks are built first, then wrapped and spliced
// into a real image, so exiftool reads the same bytes the caller gets back.
Written WriteJpeg(const QString& dir, quint16 order)
{
    Written w;
    Builder header(order);
    header.Header(8);
    Sink out(order, header.data());
    std::vector<unsigned> offsets;
    EXPECT_GT(TagsFileStruct::SaveTiffIfd(GeneratedIfd0(), *out.stream, offsets, 0), 0);
    w.tiff = out.data;

    // IPTC data is big-endian, so this sink is MM in both runs of the parameterized tests.
    Sink iptc(MM);
    EXPECT_GT(iptc.stream->WriteIPTC(GeneratedIptc()), 0);
    w.iptc = iptc.data;
    // A Photoshop image resource: the signature, id 0x0404 and an empty name padded to two bytes.
    // The big-endian data length follows, so 1000 bytes are announced as 00 00 03 E8.
    QByteArray resource("8BIM\x04\x04\0\0", 8);
    const int n = w.iptc.size();
    resource.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    resource += w.iptc;
    // Resources are padded to an even size, but the length field keeps the unpadded count.
    if (n % 2) resource.append('\0');

    const QByteArray jpeg = SmallJpeg(dir);
    // The first two bytes are the start-of-image marker, which has to stay in front. The EXIF
    // segment (0xE1) and the Photoshop segment (0xED) go right behind it, then the rest of the
    // image. The length 14 includes the zero that ends "Photoshop 3.0".
    const QByteArray spliced = jpeg.left(2) + Segment(0xE1, QByteArray("Exif\0\0", 6) + w.tiff) +
                               Segment(0xED, QByteArray("Photoshop 3.0", 14) + resource) + jpeg.mid(2);
    w.file = dir + (order == II ? "/ii.jpg" : "/mm.jpg");
    // The destructor closes and flushes the file on return, before a caller starts exiftool on it.
    QFile f(w.file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(spliced);
    return w;
}

// The parameter is the byte order of the TIFF block, II or MM.
class ExiftoolWriterTest : public ::testing::TestWithParam<quint16>
{
};

// Every written IFD0 and EXIF entry is found by exiftool under its id with
// the same value, and exiftool finds nothing else there.
TEST_P(ExiftoolWriterTest, ReadsBackEveryWrittenTag)
{
    // The directory is deleted with this object, so it has to outlive the exiftool run.
    QTemporaryDir dir;
    const Written w = WriteJpeg(dir.path(), GetParam());
    const QJsonObject tags = ExiftoolJson({w.file}).at(0).toObject();

    Engine e(w.tiff, GetParam());
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    std::map<std::pair<QString, int>, PDataNode> ours;
    int written = 0;
    for (const auto& [group, container] :
         {std::pair<QString, PContainerNode>{"IFD0", root.FindContainer("TMP/IFD0")},
          std::pair<QString, PContainerNode>{"ExifIFD", root.GetSubContainer("EXIF")}})
        for (const PDataNode& node : container->dataNodes) {
            // The key includes the group, so an id is looked up in the directory it was found in.
            // A second node with the same key would raise the count without entering the map, and
            // the final comparison of counts would fail.
            ours.emplace(std::make_pair(group, node.GetAttribute("Id").toInt()), node);
            ++written;
        }
    // The subtracted rows are the pointers that GeneratedIfd0 skips, two in IFD0 and one in EXIF.
    // Adding a pointer row to a table means changing this as well as IsPointer.
    EXPECT_EQ(written, int(Ifd0TagRows - 2 + ExifTagRows - 1));

    int compared = 0;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        // Keys look like "IFD0:Make". "SourceFile" has no colon, comes back whole and is dropped
        // by the next test.
        const QString group = it.key().section(':', 0, 0);
        if (group != "IFD0" && group != "ExifIFD") continue;
        const int id = it.value().toObject().value("id").toInt();
        if (IsPointer(quint16(id))) continue;
        const auto found = ours.find({group, id});
        if (found == ours.end()) {
            ADD_FAILURE() << "exiftool found " << it.key().toStdString() << " that was not written";
            continue;
        }
        EXPECT_TRUE(Agrees(found->second, it.value().toObject().value("val"), GetParam()))
            << it.key().toStdString();
        ++compared;
    }
    // The loop proves that exiftool's tags are among ours. Equal counts prove the other direction,
    // that none of ours is missing from its list.
    EXPECT_EQ(compared, written);
}

TEST_P(ExiftoolWriterTest, ReadsBackEveryIptcDataset)
{
    QTemporaryDir dir;
    const Written w = WriteJpeg(dir.path(), GetParam());
    const QJsonObject tags = ExiftoolJson({w.file}).at(0).toObject();

    // What was written, by dataset number (records 1 and 2 share exiftool's
    // group): dates and times as their digits.
    std::multimap<int, QString> expected;
    const shared_ptr<MetaData> metadata = GeneratedIptc();
    const MetaDataSection::Ptr& section = metadata->GetSection("IPTC");
    for (const MetaDataSection::Entry& entry : section->values()) {
        unsigned id = 0;
        // Entries without a dataset number cannot be matched with exiftool's and are passed over.
        if (!GetIPTCId(entry, id)) continue;
        const QVariantList values = entry.value.userType() == QMetaType::QVariantList
                                        ? entry.value.toList()
                                        : QVariantList{entry.value};
        for (const QVariant& v : values) {
            // A time gets "0000" for its zone, so 10:15:30 is expected as "1015300000". That
            // equals exiftool's "10:15:30+00:00" once the separators are removed.
            const QString text = v.userType() == QMetaType::QDate   ? v.toDate().toString("yyyyMMdd")
                                 : v.userType() == QMetaType::QTime ? v.toTime().toString("HHmmss") + "0000"
                                 : v.userType() == QMetaType::QByteArray
                                     ? QString::fromLatin1(v.toByteArray())
                                     : v.toString();
            // Only the low byte is the key, so datasets of records 1 and 2 with the same number
            // share it. Hence the multimap.
            expected.emplace(int(id & 0xFF), text);
        }
    }
    EXPECT_EQ(expected.size(), 67u + 2 + 1); // 67 datasets, two more keywords and one more category

    static const QRegularExpression separators(QStringLiteral("[:+-]"));
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (!it.key().startsWith("IPTC:")) continue;
        const int number = it.value().toObject().value("id").toInt();
        QString value = Text(it.value().toObject().value("val"));
        const QJsonValue raw = it.value().toObject().value("val");
        QStringList values;
        // A dataset with several values, such as the keywords, can arrive as a JSON array. Both
        // forms are brought to one list.
        if (raw.isArray())
            for (const QJsonValue& v : raw.toArray())
                values << Text(v);
        else
            values << value;
        for (const QString& v : values) {
            bool found = false;
            for (auto [a, b] = expected.equal_range(number); a != b; ++a) {
                QString mine = a->second;
                QString theirs = v;
                // Separators are removed only if our text is all digits. Values such as "01:text"
                // have a colon of their own and must be compared with it.
                const bool dateOrTime = theirs.contains(':') && mine.contains(QRegularExpression("^\\d+$"));
                if (dateOrTime) theirs.remove(separators);
                // The numeric form lets "044100" match 44100, for values that exiftool reports
                // without leading zeros.
                if (mine == theirs || QString::number(mine.toInt()) == theirs) {
                    // Each expected value can be used up once, so repeated values must be reported
                    // as often as they were written. The erase invalidates the iterator, which is
                    // why the loop is left at once.
                    expected.erase(a);
                    found = true;
                    break;
                }
            }
            EXPECT_TRUE(found) << it.key().toStdString() << " = " << v.toStdString();
        }
    }
    // What is still here was matched by nothing in exiftool's output.
    for (const auto& [number, text] : expected)
        ADD_FAILURE() << "exiftool did not report dataset " << number << " = " << text.toStdString();
}

TEST_P(ExiftoolWriterTest, ValidatesWithOnlyTheListedWarnings)
{
    QTemporaryDir dir;
    const Written w = WriteJpeg(dir.path(), GetParam());
    // The generated metadata leaves these required tags out on purpose: they
    // describe compressed image data that a metadata test has no reason to fake.
    const QStringList allowed = {
        "Missing required JPEG ExifIFD tag 0x9101 ComponentsConfiguration",
        "Missing required JPEG ExifIFD tag 0xa000 FlashpixVersion",
        "Missing required JPEG IFD0 tag 0x0213 YCbCrPositioning",
    };
    // -a keeps repeated tags, so that several warnings are listed one per line and not reduced to
    // a single one.
    const QString out = QString::fromUtf8(RunTool(Tool("exiftool"), {"-validate", "-warning", "-a", w.file}));
    // Without this check, empty output would have no lines to judge and the test would pass.
    ASSERT_TRUE(out.contains("Validate")) << out.toStdString();
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        // Takes everything after the first colon, so further colons in a message survive.
        const QString text = line.section(':', 1).trimmed();
        if (text.startsWith("[minor] ")) {
            ADD_FAILURE() << line.toStdString();
            continue;
        }
        if (line.startsWith("Validate") && text == "1 Warnings") continue;
        // The match is on the whole text. The list permits its warnings but does not require them
        // to appear.
        bool listed = false;
        for (const QString& a : allowed)
            listed = listed || text == a;
        if (!line.startsWith("Validate")) {
            EXPECT_TRUE(listed) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ExiftoolWriterTest, ::testing::Values(II, MM),
                         [](const auto& info) { return std::string(info.param == II ? "II" : "MM"); });

// ---- reader ---------------------------------------------------------------

QString FixturesDir()
{
    return Qorva::TestSupport::FixturesFolder();
}

struct Extracted
{
    QString source;
    QByteArray exif;
    QByteArray iptc;
};

// The output pattern rebuilds the source's directory below tempDir and puts the extension into the
// name: /a/b.psd goes to /a/b_psd.exif there, apart from the block of /a/b.psb. The stem below
// must follow the same pattern. Sources should be absolute paths, because the stem uses the
// absolute directory while %d repeats the one given.
std::vector<Extracted> ExtractBlocks(const QString& tempDir, const QStringList& sources)
{
    // One exiftool run per kind writes every file's block to its own file.
    for (const char* kind : {"EXIF", "IPTC"})
        RunTool(Tool("exiftool"), QStringList{"-q", "-b", QString("-") + kind, "-W",
                                              tempDir + "/%d%f_%e." + QString(kind).toLower()} +
                                      sources);
    std::vector<Extracted> blocks;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        const QString stem =
            tempDir + "/" + info.absolutePath() + "/" + info.completeBaseName() + "_" + info.suffix();
        Extracted x{source, {}, {}};
        QFile exif(stem + ".exif");
        // A file that cannot be opened counts as "no such block", and the array stays empty.
        // Sources with neither block are dropped.
        if (exif.open(QIODevice::ReadOnly)) x.exif = exif.readAll();
        QFile iptc(stem + ".iptc");
        if (iptc.open(QIODevice::ReadOnly)) x.iptc = iptc.readAll();
        if (!x.exif.isEmpty() || !x.iptc.isEmpty()) blocks.push_back(x);
    }
    return blocks;
}

// A failed ASSERT leaves just this function, so the caller goes on to the next source.
void CompareExif(const Extracted& x, const QJsonObject& tags)
{
    SCOPED_TRACE(x.source.toStdString());
    Engine e(x.exif, II);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    // Maps exiftool's group names to the places where the reader puts the same directories. Groups
    // not listed here are ignored.
    const std::map<QString, PContainerNode> groups = {
        {"IFD0", root.FindContainer("TMP/IFD0")},
        {"IFD1", root.FindContainer("TMP/IFD1")},
        {"ExifIFD", root.GetSubContainer("EXIF")},
        {"GPS", root.GetSubContainer("GPS")},
        {"InteropIFD", root.FindContainer("EXIF/Interoperability")},
    };
    int ourCount = 0;
    for (const auto& [group, container] : groups)
        for (const PDataNode& node : container->dataNodes)
            if (node.GetAttribute("Id").isValid()) ++ourCount;
    int compared = 0;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const QString group = it.key().section(':', 0, 0);
        const auto g = groups.find(group);
        if (g == groups.end()) continue;
        const QJsonValue id = it.value().toObject().value("id");
        if (!id.isDouble()) continue;
        const int tag = id.toInt();
        // The ids of IsPointer and 330 are not compared. A node of ours with such an id would
        // still be counted above, so the equality at the end also expects the reader to keep none.
        if (tag == 34665 || tag == 34853 || tag == 40965 || tag == 330) continue;
        const PDataNode node = g->second.GetDataNode("Id", tag);
        if (node.isEmpty()) {
            ADD_FAILURE() << "we lack " << it.key().toStdString();
            continue;
        }
        // No byte order is passed, so id 41730 is compared through the byte array branch.
        EXPECT_TRUE(Agrees(node, it.value().toObject().value("val"))) << it.key().toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, ourCount);
}

void CompareIptc(const Extracted& x, const QJsonObject& tags)
{
    SCOPED_TRACE(x.source.toStdString());
    Engine e(x.iptc, MM);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ParseIPTC(root, 0, unsigned(x.iptc.size())));
    // exiftool shows a repeated dataset once: every dataset number we read
    // must be among its tags, and each of its values among ours.
    std::map<int, QStringList> ours;
    const PContainerNode iptc = root.GetSubContainer("IPTC");
    for (const PDataNode& node : iptc->dataNodes)
        for (const QVariant& v : node->values)
            ours[int(node.GetAttribute("Id").toUInt() & 0xFF)]
                << (v.userType() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray())
                                                          : v.toString());
    std::set<int> seen;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (!it.key().startsWith("IPTC:")) continue;
        const int number = it.value().toObject().value("id").toInt();
        // Looking up a number we never read inserts an empty list, so the check fails here. As the
        // number is also added to seen, the loop below does not report it a second time.
        EXPECT_TRUE(ours[number].contains(Text(it.value().toObject().value("val"))))
            << it.key().toStdString() << ": ours " << ours[number].join(',').toStdString();
        seen.insert(number);
    }
    for (const auto& [number, values] : ours)
        EXPECT_TRUE(seen.count(number)) << "exiftool lacks dataset " << number;
}

TEST(ExiftoolReader, AgreesOnThePsdAndPngFixtures)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools");
    LARKFEN_REQUIRE_FIXTURES("pngsuite/png");
    const QString fixtures = FixturesDir();
    QStringList sources;
    QDirIterator files(fixtures + "/psd-tools", {"*.psd", "*.psb"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        sources << files.next();
    // Directory iteration has no fixed order. Sorting keeps the runs and their failure output
    // comparable.
    sources.sort();
    sources << fixtures + "/pngsuite/png/exif2c08.png";
    QTemporaryDir dir;
    const std::vector<Extracted> blocks = ExtractBlocks(dir.path(), sources);
    // Stops the test if extraction yields little or nothing, since the loops below would then have
    // nothing to disagree on.
    ASSERT_GE(blocks.size(), 50u);

    QStringList withBlocks;
    for (const Extracted& x : blocks)
        withBlocks << x.source;
    const QJsonArray all = ExiftoolJson(withBlocks);
    std::map<QString, QJsonObject> bySource;
    // Both this key and the lookup below go through absoluteFilePath, so differently written paths
    // to one file still meet.
    for (const QJsonValue& v : all)
        bySource[QFileInfo(v.toObject().value("SourceFile").toString()).absoluteFilePath()] = v.toObject();
    int exifBlocks = 0;
    int iptcBlocks = 0;
    for (const Extracted& x : blocks) {
        // A source that exiftool did not report gives an empty object here, which the next line
        // turns into a fatal failure.
        const QJsonObject tags = bySource[QFileInfo(x.source).absoluteFilePath()];
        ASSERT_FALSE(tags.isEmpty()) << x.source.toStdString();
        if (!x.exif.isEmpty()) {
            CompareExif(x, tags);
            ++exifBlocks;
        }
        if (!x.iptc.isEmpty()) {
            CompareIptc(x, tags);
            ++iptcBlocks;
        }
    }
    // Counted per kind, because the check on the number of sources would also hold if one kind of
    // block were missing altogether.
    EXPECT_GT(exifBlocks, 50);
    EXPECT_GT(iptcBlocks, 20);
}

} // namespace
