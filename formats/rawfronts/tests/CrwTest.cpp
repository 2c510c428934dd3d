// The CRW reader on files made by the test writer: the probe and the
// structure's byte order, the CIFF heap walk, the metadata and model
// settings, the Bayer and four-colour readers, the previews and the load
// pipeline with its failures.
#include "formats/rawfronts/tests/CrwWriter.h"
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;
using Qorva::TestSupport::MessageCapture;

namespace {

struct Opened : OpenedStruct<CrwFileStruct>
{
    using OpenedStruct::OpenedStruct;
    PContainerNode Exif() const { return root.FindContainer("TMP/ImageProps/EXIF"); }
};

CrwSpec spec(const std::function<void(CrwSpec&)>& change = {})
{
    CrwSpec s;
    if (change) change(s);
    return s;
}

QByteArray patternOf(uint32_t word)
{
    QByteArray p(16, '\0');
    for (int i = 0; i < 16; ++i)
        p[i] = char((word >> (2 * i)) & 3);
    return p;
}

std::vector<unsigned short> channelsOf(const PixelPlane& plane, const ChannelSet& channels)
{
    int n = 0;
    for (auto it = channels.begin(); it != channels.end(); ++it)
        ++n;
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * n);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 2 * n),
            PixelFormat(channels, ChannelTypeUInt16));
    return v;
}

std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    return channelsOf(plane, ChannelSet::standardChannels(ColorSpaceRGB, false));
}

const ChannelSet kGcmy(4, ChannelGreen, ChannelCyan, ChannelMagenta, ChannelYellow);

// A heap of the given records wrapped as the root heap of a file, walked
// into a fresh tree.
struct Walked
{
    Walked(const std::vector<CiffRecord>& records, bool big = false) : opened(CiffWriter(big).File(records))
    {
        ok = opened.file->ReadIFD(opened.root, "TMP", 26, uint32_t(opened.bytes.size() - 26));
        heap = opened.root.GetSubContainer("TMP");
    }
    Opened opened;
    bool ok = false;
    PContainerNode heap;
};

// ---------------------------------------------------------------- probe

TEST(CrwProbe, SignatureOrHeaderlessSize)
{
    FileFormatCRW crw;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } const cases[] = {
        {"II heap", MakeCrw(spec()), true},
        {"MM heap", MakeCrw(spec([](CrwSpec& s) { s.bigEndian = true; })), true},
        {"MM without signature", QByteArray("MM\0\0\0\x1aHEAPJPGM", 14) + QByteArray(100, '\0'), false},
        {"no mark", QByteArray(64, 'x'), false},
        {"MM of a headerless size", QByteArray("MM") + QByteArray(10383120 - 2, '\0'), true},
        {"zeros of a headerless size", QByteArray(10383120, '\0'), true},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        crw.SetLastError(QString());
        EXPECT_EQ(crw.CanLoadFile(&buffer), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(crw.LastError(), FileFormatBase::BadFileFormatText()) << c.name;
        }
    }
    EXPECT_FALSE(crw.CanLoadFile(nullptr));
}

TEST(CrwStruct, ByteOrderAndHeaderlessDumps)
{
    EXPECT_TRUE(Opened(MakeCrw(spec([](CrwSpec& s) { s.bigEndian = true; }))).file->IsBigEndian());
    EXPECT_FALSE(Opened(MakeCrw(spec())).file->IsBigEndian());
    Opened dump(QByteArray(9243240, '\x12'));
    EXPECT_TRUE(dump.file->headerless);
    EXPECT_FALSE(dump.file->IsBigEndian());
    QByteArray odd(9243241, '\x12');
    QBuffer buffer(&odd);
    buffer.open(QIODevice::ReadOnly);
    try {
        CrwFileStruct f(&buffer);
        FAIL() << "a file of no headerless size was taken";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Can not create CrwFileStruct!");
    }
    EXPECT_THROW(CrwFileStruct(nullptr), FileFormatError);
}

// ------------------------------------------------------------ heap walk

TEST(CiffHeap, EntryCountLimits)
{
    const CiffWriter w(false);
    // An empty directory: success, no container.
    Walked empty({});
    EXPECT_TRUE(empty.ok);
    EXPECT_FALSE(empty.heap);

    for (int count : {100, 101}) {
        std::vector<CiffRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(w.InEntryWord(uint16_t(0x1100 + i), uint16_t(i)));
        Walked walked(records);
        EXPECT_EQ(walked.ok, count == 100) << count;
        EXPECT_EQ(bool(walked.heap), count == 100) << count;
        if (count == 100) {
            EXPECT_EQ(walked.heap->dataNodes.size(), 100u);
        }
    }
}

TEST(CiffHeap, RecordsAreNamedTypedAndValued)
{
    const CiffWriter w(false);
    QByteArray cut("Canon\0Canon PowerShot Pro70\0tail", 32);
    Walked walked({
        CiffRecord::Data(0x4805 | 0x0800, QByteArray("abcdefgh")), // text in the entry (tag 0x4805)
        CiffRecord::Data(0x080A, QByteArray("Canon\0Canon PowerShot Pro70\0", 28)),
        CiffRecord::Data(0x0816, cut),
        CiffRecord::Data(0x1030, QByteArray("\1\0\2\0\3\0\4", 7)),
        CiffRecord::Data(0x0805, QByteArray(32, 'a')),
        w.InEntryWord(0x1029, 35),
        w.InEntryWord(0x1026, 7),
        w.InEntryLong(0x1834, 0x01290000),
        w.InEntryWord(0x101C, 100),
        w.InEntryWord(0x101C, 200),
        CiffRecord::Data(0x1031, w.Words({1, 2000, 1500})),
    });
    ASSERT_TRUE(walked.ok);
    const PContainerNode h = walked.heap;

    const PDataNode text = h.GetDataNode("UserComment");
    // Tag 0x4805 has the data type 0x0800 (text) stored in the entry.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.GetAttribute("Type").toInt(), 2);
    EXPECT_EQ(text.GetAttribute("Length").toUInt(), 1u);
    EXPECT_FALSE(text.GetValue(0).isValid());
    EXPECT_EQ(h.GetDataNode("FileDescription").GetAttribute("Length").toUInt(), 32u);
    EXPECT_EQ(h.GetDataNode("Make").GetValue(0).toString(), "Canon");
    EXPECT_EQ(h.GetDataNode("Model").GetValue(0).toString(), "Canon PowerShot Pro70");
    EXPECT_TRUE(h.GetDataNode("RawMakeModel").isEmpty());

    const PDataNode name = h.GetDataNode("OriginalFileName");
    EXPECT_EQ(name.GetValue(0).toString(), "Canon");
    EXPECT_EQ(name.GetValue(1).toString(), "Canon PowerShot Pro70");
    EXPECT_FALSE(name.GetValue(2).isValid());

    const PDataNode words = h.GetDataNode("WhiteSample");
    EXPECT_EQ(words.GetAttribute("Length").toUInt(), 3u);
    EXPECT_EQ(words.GetValue(2).toInt(), 3);
    EXPECT_FALSE(words.GetValue(3).isValid());

    EXPECT_EQ(h.GetDataNode("FocalLength").GetValue(0).toInt(), 35);
    EXPECT_EQ(h.GetDataNode("FocalLength").GetAttribute("Id").toInt(), 0x5029);
    EXPECT_EQ(h.GetDataNode("Unknown (0x5026)").GetValue(0).toInt(), 7);
    EXPECT_TRUE(h.GetDataNode("Unknown (0x1026)").isEmpty());
    EXPECT_EQ(h.GetDataNode("ModelID").GetValue(0).toUInt(), 0x01290000u);
    // The later of two records of one name.
    EXPECT_EQ(h.GetDataNode("BaseISO").GetValue(0).toInt(), 200);

    const PContainerNode sensor = h.GetSubContainer("SensorInfo");
    EXPECT_EQ(sensor.GetDataNode("SensorWidth").GetValue(0).toUInt(), 2000u);
    EXPECT_EQ(sensor.GetDataNode("SensorHeight").GetValue(0).toUInt(), 1500u);
    EXPECT_EQ(sensor.GetDataNode("SensorRightBorder").GetValue(0).toUInt(), 0u);
    EXPECT_TRUE(h.GetDataNode("SensorInfo").isEmpty());
}

TEST(CiffHeap, DescriptionsByIdAndFileDescriptionByLength)
{
    const CiffWriter w(false);
    struct Case
    {
        uint16_t tag;
        int length;
        const char* name;
        int type;
    } const cases[] = {
        {0x0805, 32, "FileDescription", 2},  {0x0805, 256, "UserComment", 2},
        {0x0032, 4, "ColorInfo1", 3},        {0x1807, 8, "TargetDistanceSetting", 11},
        {0x10A9, 4, "WhiteBalanceTable", 3}, {0x2005, 4, "RawData", 15},
        {0x0001, 4, "FreeBytes", 1},         {0x3801, 4, "Unknown (0x3801)", 7},
        {0x40AB, 0, "Unknown (0x40ab)", 1},
    };
    for (const Case& c : cases) {
        const CiffRecord r =
            c.tag & 0x4000 ? w.InEntryWord(c.tag, 1) : CiffRecord::Data(c.tag, QByteArray(c.length, '\1'));
        Walked walked({r});
        ASSERT_TRUE(walked.ok) << c.name;
        const PDataNode node = walked.heap.GetDataNode(c.name);
        EXPECT_FALSE(node.isEmpty()) << c.name;
        EXPECT_EQ(node.GetAttribute("Type").toInt(), c.type) << c.name;
    }
    // The forced float type: size / 4 values in the file's byte order.
    Walked floats({CiffRecord::Data(0x1807, w.Longs({0x40400000, 0x3F800000}))});
    EXPECT_FLOAT_EQ(floats.heap.GetDataNode("TargetDistanceSetting").GetValue(0).toFloat(), 3.0f);
    EXPECT_EQ(floats.heap.GetDataNode("TargetDistanceSetting").GetAttribute("Length").toUInt(), 2u);
}

TEST(CiffHeap, SiblingsNamingOneSubHeapAreWalkedWithinABudget)
{
    // Eight levels, each a heap of 100 entries that all name the heap below:
    // 100 to the eighth walks without a bound on the work.
    const CiffWriter w(false);
    QByteArray heap = w.Heap({w.InEntryWord(0x1029, 7)});
    for (int level = 0; level < 7; ++level) {
        QByteArray directory = w.Words({100});
        for (int i = 0; i < 100; ++i)
            directory += w.Words({0x300A}) + w.Longs({uint32_t(heap.size()), 0});
        heap = heap + directory + w.Longs({uint32_t(heap.size())});
    }
    const QByteArray file =
        QByteArray("II") + w.Longs({26}) + QByteArray("HEAPCCDR") + QByteArray(12, '\0') + heap;
    Opened o(file);
    EXPECT_TRUE(o.file->ReadIFD(o.root, "TMP", 26, uint32_t(heap.size())));
    PContainerNode inner = o.root.GetSubContainer("TMP");
    for (int level = 0; level < 7 && inner; ++level)
        inner = inner.GetSubContainer("ImageProps");
    EXPECT_EQ(inner.GetDataNode("FocalLength").GetValue(0).toInt(), 7);
}

const char kInnermost[] = "TMP/Unknown (0x3100)/Unknown (0x3100)/Unknown (0x3100)";

// Heaps nested three deep, ten entries to a directory, whose innermost
// records each name the whole innermost heap: every record lies inside its
// heap, but the walk meets the innermost heap once per path to it. What the
// records read is charged against one budget of about the file's size: the
// first path reads whole, and once the budget is spent (one warning) every
// heap fails at its next entry, the root heap too, keeping what it read.
TEST(CiffHeap, RecordsNamingOneHeapAgainAreReadWithinTheFilesSize)
{
    const NestedHeapsSpec s;
    const QByteArray file = MakeNestedHeaps(s);
    MessageCapture log;
    Opened o(file);
    EXPECT_FALSE(o.file->ReadIFD(o.root, "TMP", 26, uint32_t(file.size() - 26)));
    const PContainerNode first = o.root.FindContainer(kInnermost);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->dataNodes.size(), 10u);
    EXPECT_EQ(first.GetDataNode("Unknown (0x1109)")->values.size(), s.InnermostLength() / 2);
    EXPECT_LE(qint64(ValuesIn(o.root)) * 2, file.size() + ReadBudget::Slack);
    EXPECT_EQ(log.warnings().filter("CRW:").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(o.file->Position(), 0);
}

// A record lies inside its heap: one that ends with its heap reads, one a
// byte longer or naming the whole file fails its heap alone, as a record
// past the file's end does, and the heaps beside it are still walked.
TEST(CiffHeap, RecordsLieInsideTheirHeap)
{
    NestedHeapsSpec s;
    s.fanout = 2;
    for (const qint64 length :
         {qint64(s.InnermostLength()), qint64(s.InnermostLength()) + 1, qint64(s.RootLength())}) {
        SCOPED_TRACE(length);
        s.recordLength = length;
        const QByteArray file = MakeNestedHeaps(s);
        Opened o(file);
        EXPECT_TRUE(o.file->ReadIFD(o.root, "TMP", 26, uint32_t(file.size() - 26)));
        const PContainerNode inner = o.root.FindContainer(kInnermost);
        ASSERT_TRUE(inner);
        const bool inside = length == s.InnermostLength();
        EXPECT_EQ(inner->dataNodes.size(), inside ? 2u : 0u);
        if (inside) {
            EXPECT_EQ(inner.GetDataNode("Unknown (0x1101)")->values.size(), length / 2);
        }
        EXPECT_TRUE(o.root.FindContainer("TMP/Unknown (0x3101)/Unknown (0x3101)/Unknown (0x3101)"));
    }
}

// Records that fill a file many times the budget's slack, in the root heap
// and a sub-heap, read whole and without a warning.
TEST(CiffHeap, AFileFilledWithRecordsReadsWhole)
{
    MessageCapture log;
    std::vector<CiffRecord> inner;
    for (uint16_t i = 0; i < 4; ++i)
        inner.push_back(CiffRecord::Data(uint16_t(0x1100 + i), QByteArray(100000, '\1')));
    std::vector<CiffRecord> records = inner;
    records.push_back(CiffRecord::Heap(0x300A, inner));
    Walked walked(records);
    ASSERT_TRUE(walked.ok);
    EXPECT_EQ(ValuesIn(walked.opened.root), 8 * 50000);
    EXPECT_EQ(walked.heap.GetSubContainer("ImageProps").GetDataNode("Unknown (0x1103)")->values.size(),
              50000);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.all().join('\n').toStdString();
}

// A file that counts the bytes its reader takes, buffer refills included.
class CountingFile : public QFile
{
public:
    using QFile::QFile;
    qint64 taken = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 n = QFile::readData(data, size);
        taken += std::max<qint64>(n, 0);
        return n;
    }
};

// Records of words, 32-bit numbers, floats and texts are each read from the
// file once, whatever their number of values, and decode in the file's byte
// order: the file hands over about its own bytes, where a read per value
// refilled the file's read buffer once a value.
TEST(CiffHeap, RecordsOfValuesAreReadAtOnce)
{
    const int count = 20000;
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        const CiffWriter w(big);
        std::vector<uint32_t> numbers(count);
        for (int i = 0; i < count; ++i)
            numbers[std::size_t(i)] = uint32_t(i * 7 + 3);
        QByteArray floats;
        for (int i = 0; i < count; ++i) {
            const float f = float(i) + 0.5f;
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            floats += w.Longs({bits});
        }
        QByteArray texts;
        for (int i = 0; i < count; ++i)
            texts += QByteArray::number(i) + '\0';
        QByteArray file =
            w.File({CiffRecord::Data(0x1100, w.Words(numbers)), CiffRecord::Data(0x1900, w.Longs(numbers)),
                    CiffRecord::Data(0x1814, floats), CiffRecord::Data(0x0900, texts)});
        QTemporaryFile stored;
        ASSERT_TRUE(stored.open());
        ASSERT_EQ(stored.write(file), file.size());
        stored.close();
        CountingFile device(stored.fileName());
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        CrwFileStruct crw(&device);
        PContainerNode root;
        ASSERT_TRUE(crw.ReadIFD(root, "TMP", 26, uint32_t(file.size() - 26)));
        EXPECT_LE(device.taken, 2 * file.size());
        const PContainerNode heap = root.GetSubContainer("TMP");
        const PDataNode words = heap.GetDataNode("Unknown (0x1100)");
        const PDataNode longs = heap.GetDataNode("Unknown (0x1900)");
        const PDataNode measured = heap.GetDataNode("MeasuredEV");
        const PDataNode text = heap.GetDataNode("Unknown (0x900)");
        ASSERT_EQ(words->values.size(), count);
        ASSERT_EQ(longs->values.size(), count);
        ASSERT_EQ(measured->values.size(), count);
        ASSERT_EQ(text->values.size(), count);
        for (const int i : {0, 1, count / 2, count - 1}) {
            EXPECT_EQ(words.GetValue(i).toInt(), int(numbers[std::size_t(i)] & 0xFFFF));
            EXPECT_EQ(longs.GetValue(i).toUInt(), numbers[std::size_t(i)]);
            EXPECT_EQ(measured.GetValue(i).toFloat(), float(i) + 0.5f);
            EXPECT_EQ(text.GetValue(i).toString(), QString::number(i));
        }
        EXPECT_EQ(words.GetAttribute("Length").toUInt(), uint(count));
        EXPECT_EQ(crw.Position(), 0);
    }
}

// One walk keeps at most MaxValues values: a heap of that many reads whole;
// one value more leaves out the record that passes the bound (one warning),
// the rest of the heap is walked, and a file past it still opens. Text
// records count a value per string.
TEST(CiffHeap, ValuesPastTheBoundAreLeftOutAndTheFileOpens)
{
    const CiffWriter w(false);
    const int bound = int(CrwFileStruct::MaxValues);
    struct Case
    {
        const char* name;
        CiffRecord record;
        bool kept;
    } const cases[] = {
        {"words at the bound", CiffRecord::Data(0x1100, QByteArray(2 * (bound - 1), '\1')), true},
        {"words past it", CiffRecord::Data(0x1100, QByteArray(2 * bound, '\1')), false},
        {"texts at the bound", CiffRecord::Data(0x0900, QByteArray(bound - 1, '\0')), true},
        {"texts past it", CiffRecord::Data(0x0900, QByteArray(bound, '\0')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        Walked walked({w.InEntryWord(0x1029, 50), CiffRecord::Data(0x1101, w.Words({1})), c.record,
                       w.InEntryWord(0x101C, 5)});
        ASSERT_TRUE(walked.ok);
        const PDataNode big =
            walked.heap.GetDataNode(c.record.tag == 0x1100 ? "Unknown (0x1100)" : "Unknown (0x900)");
        EXPECT_EQ(big->values.size(), c.kept ? bound - 1 : 0);
        EXPECT_EQ(big.isEmpty(), !c.kept);
        EXPECT_EQ(walked.heap.GetDataNode("Unknown (0x1101)").GetValue(0).toInt(), 1);
        EXPECT_EQ(walked.heap.GetDataNode("FocalLength").GetValue(0).toInt(), 50);
        EXPECT_EQ(walked.heap.GetDataNode("BaseISO").GetValue(0).toInt(), 5);
        EXPECT_EQ(log.warnings().filter("CRW:").size(), c.kept ? 0 : 1) << log.all().join('\n').toStdString();
    }

    const QByteArray past = MakeCrw(
        spec([&](CrwSpec& s) { s.extraExif = {CiffRecord::Data(0x1100, QByteArray(2 * bound + 2, '\1'))}; }));
    MessageCapture log;
    FileFormatCRW crw;
    QByteArray bytes = past;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(crw.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << crw.LastError().toStdString();
    EXPECT_EQ(plane.width(), 64);
}

TEST(CiffHeap, ColorInfo1BytesBecomeWordsInTheFilesOrder)
{
    QByteArray bytes(768, '\0');
    bytes[0] = 0x12;
    bytes[1] = 0x34;
    Walked big({CiffRecord::Data(0x0032, bytes)}, true);
    const PDataNode node = big.heap.GetDataNode("ColorInfo1");
    EXPECT_EQ(node.GetAttribute("Type").toInt(), 3);
    EXPECT_EQ(node.GetAttribute("Length").toUInt(), 384u);
    EXPECT_EQ(node->values.size(), 384);
    EXPECT_EQ(node.GetValue(0).toInt(), 0x1234);
    Walked little({CiffRecord::Data(0x0032, bytes)}, false);
    EXPECT_EQ(little.heap.GetDataNode("ColorInfo1").GetValue(0).toInt(), 0x3412);
}

TEST(CiffHeap, SubHeapsNestAndBrokenOnesFailAlone)
{
    const CiffWriter w(false);
    // Camera object inside image properties: containers by record names.
    Walked nested({CiffRecord::Heap(0x300A, {CiffRecord::Heap(0x2807, {w.InEntryWord(0x101C, 5)})})});
    ASSERT_TRUE(nested.ok);
    EXPECT_EQ(nested.opened.root.FindContainer("TMP/ImageProps/CameraObject")
                  .GetDataNode("BaseISO")
                  .GetValue(0)
                  .toInt(),
              5);

    // A heap record that points back at the root heap and one too short for
    // its directory offset fail alone; a byte record longer than the file
    // fails the heap it is in.
    QByteArray file = CiffWriter(false).File(
        {w.InEntryWord(0x1029, 50), CiffRecord::Heap(0x300A, {}), CiffRecord::Heap(0x300B, {})});
    // Entry 1 (0x300A) at directory + 2 + 10 made the whole root heap.
    const int directory = 26 + int(qFromLittleEndian<quint32>(file.constData() + file.size() - 4));
    const int entry1 = directory + 2 + 10;
    qToLittleEndian<quint32>(quint32(file.size() - 26), file.data() + entry1 + 2);
    qToLittleEndian<quint32>(0, file.data() + entry1 + 6);
    // Entry 2 (0x300B): a heap too short to hold its directory offset.
    qToLittleEndian<quint32>(3, file.data() + entry1 + 10 + 2);
    Opened loops(file);
    EXPECT_TRUE(loops.file->ReadIFD(loops.root, "TMP", 26, uint32_t(file.size() - 26)));
    const PContainerNode root = loops.root.GetSubContainer("TMP");
    EXPECT_EQ(root.GetDataNode("FocalLength").GetValue(0).toInt(), 50);
    EXPECT_FALSE(root.GetSubContainer("ImageProps"));
    EXPECT_FALSE(root.GetSubContainer("EXIF"));
    EXPECT_EQ(loops.file->Position(), 0);

    QByteArray huge =
        CiffWriter(false).File({w.InEntryWord(0x1029, 50), CiffRecord::Data(0x0001, QByteArray(4, '\0'))});
    const int at = 26 + int(qFromLittleEndian<quint32>(huge.constData() + huge.size() - 4)) + 2 + 10;
    qToLittleEndian<quint32>(0x7FFFFFF0u, huge.data() + at + 2);
    Opened o(huge);
    EXPECT_FALSE(o.file->ReadIFD(o.root, "TMP", 26, uint32_t(huge.size() - 26)));
    // What was read before the damage stays.
    EXPECT_EQ(o.root.FindContainer("TMP").GetDataNode("FocalLength").GetValue(0).toInt(), 50);
    try {
        PDataNode node;
        o.file->Seek(quint64(at));
        o.file->GetCiffTag(node, 26);
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Bad TIFF tag!");
    }
}

// ------------------------------------------------------------- metadata

TEST(CrwMetaData, HeaderlessDumpsFromTheModelTable)
{
    Opened a470(QByteArray(9243240, '\0'));
    ASSERT_TRUE(a470.Read());
    const CrwFileStruct& f = *a470.file;
    EXPECT_EQ(f.make, "Canon");
    EXPECT_EQ(f.model, "Canon PowerShot A470");
    EXPECT_EQ(f.modelId, CameraModelKey("Canon PowerShot A470"));
    EXPECT_EQ(f.sensorWidth, 3152);
    EXPECT_EQ(f.sensorHeight, 2346);
    EXPECT_EQ(std::vector<int>({f.cropTop, f.cropLeft, f.cropRight, f.cropBottom}),
              std::vector<int>({6, 12, 44, 0}));
    EXPECT_EQ(f.width, 3096u);
    EXPECT_EQ(f.height, 2340u);
    EXPECT_EQ(f.bitsPerSample, 10u);
    EXPECT_EQ(f.whiteLevel, 1023);
    EXPECT_EQ(f.multipliers[0], 1.0f);
    EXPECT_TRUE(f.autoWhiteBalance);
    EXPECT_EQ(f.colorCount, 3u);
    EXPECT_EQ(f.asShotNeutral, std::vector<double>({1, 1, 1}));
    EXPECT_EQ(f.rawDataOffset, 0u);
    EXPECT_EQ(f.calibrationTemperature1, 2850.0);
    EXPECT_EQ(f.calibrationTemperature2, 6500.0);

    // Crop top 5, yet the pattern is not shifted; the balance is the table's.
    Opened a720(QByteArray(10341600, '\0'));
    ASSERT_TRUE(a720.Read());
    EXPECT_EQ(a720.file->cfaPattern, patternOf(0x94949494u));
    EXPECT_EQ(a720.file->cropTop, 5);
    EXPECT_EQ(a720.file->multipliers[0], 1.9f);
    EXPECT_EQ(a720.file->multipliers[2], 2.0f);
    EXPECT_FALSE(a720.file->autoWhiteBalance);
    EXPECT_DOUBLE_EQ(a720.file->asShotNeutral[0], 1.0 / double(1.9f));
}

TEST(CrwMetaData, ImagePropertiesCameraAndRotation)
{
    struct Case
    {
        int rotation;
        unsigned short orientation;
    } const cases[] = {{0, 1}, {90, 6}, {180, 3}, {270, 8}, {-90, 1}};
    for (const Case& c : cases) {
        Opened o(MakeCrw(spec([&](CrwSpec& s) {
            s.rotation = c.rotation;
            s.withSensorInfo = false;
            s.sensorWidth = 2064;
            s.sensorHeight = 8;
        })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->orientation, c.orientation) << c.rotation;
        // ImageWidth 2048 without SensorInfo: 16 columns more.
        EXPECT_EQ(o.file->sensorWidth, 2064);
    }
    Opened o(MakeCrw(spec([](CrwSpec& s) { s.lensType = 1; })));
    ASSERT_TRUE(o.Read());
    EXPECT_EQ(o.file->make, "Canon");
    EXPECT_EQ(o.file->model, "Canon EOS D60");
    EXPECT_EQ(o.file->modelId, CameraModelKey("Canon EOS D60"));
    EXPECT_EQ(o.file->iso, 100u);
    EXPECT_EQ(o.file->lensInfo, Cr2FileStruct::GetLensType(1));
    EXPECT_EQ(o.file->bitsPerSample, 10u);
    EXPECT_EQ(o.file->width, 64u);
    EXPECT_EQ(o.file->height, 48u);
    EXPECT_EQ(o.file->rawDataOffset, 26u + 0u);

    // ModelID replaces the CRC of the name.
    Opened id(MakeCrw(spec([](CrwSpec& s) { s.modelId = 0x80000170; })));
    ASSERT_TRUE(id.Read());
    EXPECT_EQ(id.file->modelId, 0x80000170u);
}

TEST(CrwMetaData, SensorBordersByModel)
{
    struct Case
    {
        uint32_t modelId;
        int left, top, right;
        int cropLeft, cropTop, cropRight, cropBottom;
    } const cases[] = {
        {0x01290000, 10, 20, 60, 0, 12, 0, 3},
        {0x01290000, 40, 8, 63, 28, 0, 0, 3},
        {0x03010000, 30, 20, 40, 6, 7, 7, 0},
        {0, 12, 6, 50, 4, 2, 5, 0},
    };
    for (const Case& c : cases) {
        Opened o(MakeCrw(spec([&](CrwSpec& s) {
            s.modelId = c.modelId;
            s.borders = {c.left, c.top, c.right, 40};
        })));
        ASSERT_TRUE(o.Read());
        const CrwFileStruct& f = *o.file;
        EXPECT_EQ(std::vector<int>({f.cropLeft, f.cropTop, f.cropRight, f.cropBottom}),
                  std::vector<int>({c.cropLeft, c.cropTop, c.cropRight, c.cropBottom}))
            << std::hex << c.modelId << " " << c.left;
        EXPECT_EQ(f.width, uint32_t(64 - c.cropLeft - c.cropRight));
    }
}

TEST(CrwMetaData, DecoderTableLowBitsAndModelRules)
{
    Opened o(MakeCrw(spec([](CrwSpec& s) {
        s.table = 2;
        s.decoderSkip = 26;
    })));
    ASSERT_TRUE(o.Read());
    EXPECT_EQ(o.file->huffmanTable, 2u);
    EXPECT_EQ(o.file->rawDataOffset, 26u + 26u);

    Opened low(MakeCrw(spec([](CrwSpec& s) { s.coding = CrwSpec::CompressedLowBits; })));
    ASSERT_TRUE(low.Read());
    EXPECT_EQ(low.file->bitsPerSample, 12u);
    EXPECT_EQ(low.file->whiteLevel, 4095);

    // The Pro70's data scans as if it had low bits; the model rule wins.
    Opened pro70(MakeCrw(spec([](CrwSpec& s) {
        s.model = "Canon PowerShot Pro70";
        s.coding = CrwSpec::CompressedLowBits;
    })));
    ASSERT_TRUE(pro70.Read());
    EXPECT_EQ(pro70.file->bitsPerSample, 10u);
    EXPECT_EQ(pro70.file->whiteLevel, 1023);
    EXPECT_TRUE(pro70.file->fourColors);
    EXPECT_EQ(pro70.file->colorCount, 4u);
    EXPECT_EQ(pro70.file->asShotNeutral.size(), 4u);
    EXPECT_EQ(pro70.file->cfaPattern, patternOf(0x2D878D27u));
}

TEST(CrwMetaData, HasLowbitsOnItsThreeInputs)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        bool lowBits;
    } const cases[] = {
        {"stuffed zero only", QByteArray(5, '\x11') + QByteArray("\xFF\x00", 2) + QByteArray(20000, '\x11'),
         false},
        {"no 0xFF", QByteArray(20000, '\x11'), true},
        {"0xFF 0x12 first", QByteArray("\xFF\x12", 2) + QByteArray(20000, '\x11'), true},
    };
    for (const Case& c : cases) {
        Opened o(QByteArray("II") + c.data);
        o.file->rawDataOffset = 2;
        EXPECT_EQ(o.file->HasLowbits(), c.lowBits) << c.name;
    }
    // Data that ends before the scan does is a read error.
    Opened cut(QByteArray("II") + QByteArray(100, '\x11'));
    EXPECT_THROW(cut.file->HasLowbits(), FileFormatError);
}

TEST(CrwMetaData, WhiteBalanceRecords)
{
    const CiffWriter w(false);
    std::vector<uint32_t> info1(384, 0);
    info1[36] = 512;
    info1[37] = 0;
    info1[38] = 256;
    info1[39] = 2048;
    std::vector<uint32_t> short1(60, 0); // value 0 not 0x0410: table "323457...", index 0: entry 3
    short1[40 + 12] = 100;
    short1[41 + 12] = 150;
    short1[42 + 12] = 300;
    short1[43 + 12] = 200;
    std::vector<uint16_t> info2four(64, 0);
    info2four[0] = 513;
    info2four[60] = 100;
    info2four[61] = 300;
    info2four[62] = 200;
    info2four[63] = 150;
    std::vector<uint16_t> info2three(64, 0);
    info2three[0] = 512;
    info2three[50] = 100;
    info2three[51] = 200;
    info2three[52] = 300;
    info2three[53] = 100;
    std::vector<uint16_t> table(34, 0);
    for (int i = 13; i <= 16; ++i)
        table[std::size_t(i)] = uint16_t(i * 10);

    struct Case
    {
        const char* name;
        std::function<void(CrwSpec&)> change;
        std::vector<float> multipliers;
        bool fourColors;
        unsigned short orientation;
    } const cases[] = {
        {"ColorInfo1 of 384 values",
         [&](CrwSpec& s) { s.extraExif = {CiffRecord::Data(0x0032, w.Words(info1))}; },
         {2.0f, 1.0f, 0.5f, 4.0f},
         false,
         1},
        {"ColorInfo1 by index",
         [&](CrwSpec& s) { s.extraExif = {CiffRecord::Data(0x0032, w.Words(short1))}; },
         {1.5f, 1.0f, 1.5f, 1.0f},
         false,
         1},
        {"ColorInfo1 by an index past its table",
         [&](CrwSpec& s) {
             s.whiteBalance = 40;
             s.extraExif = {CiffRecord::Data(0x0032, w.Words(short1))};
         },
         {1.5f, 1.0f, 1.5f, 1.0f},
         false,
         1},
        {"ColorInfo2 four colours turned",
         [&](CrwSpec& s) {
             s.colorInfo2 = info2four;
             s.rotation = 90;
         },
         {2.0f, 1.0f, 1.5f, 3.0f},
         true,
         1},
        {"ColorInfo2 three colours; ColorInfo1 of other length unused",
         [&](CrwSpec& s) {
             s.colorInfo2 = info2three;
             s.rotation = 90;
             s.extraExif = {CiffRecord::Data(0x0032, w.Words(short1))};
         },
         {2.0f, 1.0f, 3.0f, 1.0f},
         false,
         6},
        {"WhiteBalanceTable of 34 values, index 2: entry 3",
         [&](CrwSpec& s) {
             s.whiteBalance = 2;
             s.whiteBalanceTable = table;
         },
         {130.0f / 140.0f, 1.0f, 160.0f / 150.0f, 1.0f},
         false,
         1},
    };
    for (const Case& c : cases) {
        Opened o(MakeCrw(spec(c.change)));
        ASSERT_TRUE(o.Read()) << c.name;
        const CrwFileStruct& f = *o.file;
        EXPECT_EQ(std::vector<float>(f.multipliers, f.multipliers + 4), c.multipliers) << c.name;
        EXPECT_FALSE(f.autoWhiteBalance) << c.name;
        EXPECT_EQ(f.fourColors, c.fourColors) << c.name;
        EXPECT_EQ(f.colorCount, c.fourColors ? 4u : 3u) << c.name;
        EXPECT_EQ(f.orientation, c.orientation) << c.name;
        EXPECT_EQ(f.cfaPattern, patternOf(c.fourColors ? 0x78787878u : 0x94949494u)) << c.name;
    }
    // A zero numerator counts as neutral.
    std::vector<uint16_t> zero = info2three;
    zero[51] = 0;
    Opened o(MakeCrw(spec([&](CrwSpec& s) { s.colorInfo2 = zero; })));
    ASSERT_TRUE(o.Read());
    EXPECT_EQ(o.file->multipliers[0], 1.0f);
    EXPECT_EQ(o.file->asShotNeutral[0], 1.0);
}

TEST(CrwMetaData, MissingRawDataAndBrokenRootHeap)
{
    // Without RawData the metadata loads, the plane does not.
    Opened o(MakeCrw(spec([](CrwSpec& s) { s.withRawData = false; })));
    // The low-bit scan starts at offset 0 of the file: its header.
    ASSERT_TRUE(o.Read());
    try {
        o.file->SetCodec();
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Damaged file!");
    }
    QByteArray broken = MakeCrw(spec());
    qToLittleEndian<quint32>(0xFFFFFFF0u, broken.data() + broken.size() - 4);
    // A small file without raw data has no low bits to look for.
    Opened small(CiffWriter(false).File({CiffRecord::Heap(
        0x300A,
        {CiffRecord::Heap(0x2807, {CiffRecord::Data(0x080A, QByteArray("Canon\0Canon EOS D30\0", 20))})})}));
    ASSERT_TRUE(small.Read());
    EXPECT_EQ(small.file->model, "Canon EOS D30");
    EXPECT_EQ(small.file->bitsPerSample, 10u);
    Opened b(broken);
    EXPECT_FALSE(b.Read());
}

TEST(CrwMatrices, ByKeyFormAndPlaneCount)
{
    Opened o(MakeCrw(spec()));
    CrwFileStruct& f = *o.file;
    f.colorCount = 3;
    f.modelId = 0x80000170;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.at(0, 0), 8985 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(2, 2), 8266 / 10000.0);
    f.modelId = CameraModelKey("Canon PowerShot A620");
    EXPECT_EQ(f.modelId, 0xD2B20C12u);
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.at(0, 0), 15265 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(0, 0), 15265 / 10000.0);
    f.modelId = CameraModelKey("Canon PowerShot A470");
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.at(0, 0), 31336 / 10000.0);
    EXPECT_EQ(f.colorMatrix1.rows, 3);
    // Four planes: the Pro70's two 4 x 3 matrices, or the default over
    // three rows and a zero fourth.
    f.colorCount = 4;
    f.modelId = 0x65634619;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.rows, 4);
    EXPECT_EQ(f.colorMatrix1.at(3, 1), 7310 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(3, 1), 10873 / 10000.0);
    f.modelId = 1;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix2.at(2, 2), 14054 / 10000.0);
    EXPECT_EQ(f.colorMatrix2.at(3, 0), 0.0);
    // A four-row entry meeting three planes fills three rows.
    f.colorCount = 3;
    f.modelId = 0x65634619;
    f.SetMatrix();
    EXPECT_EQ(f.colorMatrix1.rows, 3);
    EXPECT_EQ(f.colorMatrix1.at(2, 2), 3781 / 10000.0);
}

TEST(CrwMatrices, EveryListedModel)
{
    Opened o(MakeCrw(spec()));
    CrwFileStruct& f = *o.file;
    using Pair = std::pair<std::vector<double>, std::vector<double>>;
    const auto matricesOf = [&](uint32_t key, unsigned planes) {
        f.colorCount = planes;
        f.modelId = key;
        f.SetMatrix();
        const int n = f.colorMatrix1.rows * f.colorMatrix1.columns;
        EXPECT_EQ(f.colorMatrix1.rows, int(planes));
        return Pair(std::vector<double>(f.colorMatrix1.data, f.colorMatrix1.data + n),
                    std::vector<double>(f.colorMatrix2.data, f.colorMatrix2.data + n));
    };
    const auto scaled = [](std::vector<int> v) {
        std::vector<double> d;
        for (int n : v)
            d.push_back(n / 10000.0);
        return d;
    };

    // One model of each family, with its daylight matrix in both slots;
    // four-colour rows are green, cyan, magenta, yellow.
    const struct
    {
        uint32_t key;
        unsigned planes;
        std::vector<int> daylight;
    } samples[] = {
        {0x01100000, 3, {9194, -2787, -1059, -8098, 15657, 2608, -2610, 3064, 7867}},
        {0x01380000, 3, {9976, -3810, -832, -7115, 14463, 2906, -901, 989, 7889}},
        {0x01140000, 3, {9900, -2771, -1324, -7072, 14229, 3140, -2790, 3344, 8861}},
        {0x01668000, 3, {6211, -1358, -896, -8557, 15766, 3012, -3001, 3507, 8567}},
        {0x03010000, 4, {-5912, 10768, 2288, -6153, 10897, 5944, 4612, -989, 4333, -2907, 12288, 624}},
        {0x04040000, 4, {-5686, 10300, 2223, -6128, 10783, 6163, 4725, -1157, 4383, -2688, 12093, 604}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.key);
        const Pair m = matricesOf(s.key, s.planes);
        EXPECT_EQ(m.first, scaled(s.daylight));
        EXPECT_EQ(m.second, scaled(s.daylight));
    }

    // Every listed key finds an entry of its own; only the 10D and the 300D
    // share one.
    const struct
    {
        uint32_t key;
        unsigned planes;
    } listed[] = {
        {0x01100000, 3}, {0x01110000, 3}, {0x01120000, 3}, {0x01140000, 3}, {0x01190000, 3}, {0x01210000, 3},
        {0x01290000, 3}, {0x01310000, 3}, {0x01370000, 3}, {0x01380000, 3}, {0x01390000, 3}, {0x01400000, 3},
        {0x01668000, 3}, {0x03010000, 4}, {0x04040000, 4}, {0x1FAAADF6, 3}, {0x65634619, 4}, {0x80000168, 3},
        {0x80000170, 3}, {0x84E8AB94, 3}, {0x9DF39AD5, 3}, {0xD2B20C12, 3}, {0xD3706625, 3}, {0xF99F5FD1, 3},
    };
    std::map<Pair, std::set<uint32_t>> byMatrices;
    for (const auto& l : listed) {
        const Pair m = matricesOf(l.key, l.planes);
        EXPECT_NE(m.first, matricesOf(0, l.planes).first) << std::hex << l.key;
        byMatrices[m].insert(l.key);
    }
    EXPECT_EQ(byMatrices.size(), std::size(listed) - 1);
    EXPECT_EQ(byMatrices[matricesOf(0x80000168, 3)], (std::set<uint32_t>{0x80000168, 0x80000170}));
}

// ------------------------------------------------------------- decoding

// The frame a spec writes when it gives no samples.
std::vector<unsigned short> frameOf(const CrwSpec& s)
{
    std::vector<unsigned short> v(std::size_t(s.sensorWidth) * s.sensorHeight);
    const bool low = s.coding == CrwSpec::CompressedLowBits;
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = (unsigned short)(low ? (i * 37 + 100) % 1023 * 4 + 3 : (i * 37 + 100) % 1023);
    return v;
}

TEST(CrwDecode, EveryCodingReadsBackItsSamplesAtTheirPatternColour)
{
    struct Case
    {
        const char* name;
        std::function<void(CrwSpec&)> change;
    } const cases[] = {
        {"compressed", {}},
        {"compressed big-endian, table 1",
         [](CrwSpec& s) {
             s.bigEndian = true;
             s.table = 1;
         }},
        {"compressed with low bits", [](CrwSpec& s) { s.coding = CrwSpec::CompressedLowBits; }},
        {"compressed, rows of 70 across blocks, table 2",
         [](CrwSpec& s) {
             s.sensorWidth = 70;
             s.table = 2;
         }},
        {"packed 10-bit of the Pro70 without SensorInfo",
         [](CrwSpec& s) {
             s.coding = CrwSpec::Packed10;
             s.model = "Canon PowerShot Pro70";
             s.withSensorInfo = false;
         }},
        {"cropped",
         [](CrwSpec& s) {
             s.modelId = 0x01290000;
             s.borders = {14, 13, 50, 40};
         }},
    };
    for (const Case& c : cases) {
        CrwSpec s = spec(c.change);
        const std::vector<unsigned short> frame = frameOf(s);
        Opened o(MakeCrw(s));
        ASSERT_TRUE(o.Read()) << c.name;
        CrwFileStruct& f = *o.file;
        f.SetCodec();
        PixelPlane plane;
        const bool gcmy = f.fourColors;
        if (gcmy)
            f.ReadGCMYImage(plane, nullptr);
        else
            f.ReadImage(plane, nullptr);
        ASSERT_EQ(plane.width(), int(f.width)) << c.name;
        ASSERT_EQ(plane.height(), int(f.height)) << c.name;
        const int n = gcmy ? 4 : 3;
        const std::vector<unsigned short> got =
            channelsOf(plane, gcmy ? kGcmy : ChannelSet::standardChannels(ColorSpaceRGB, false));
        int wrong = 0;
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                const int k = f.cfaPattern[(y & 7) * 2 + (x & 1)];
                const unsigned short want =
                    frame[std::size_t(y + f.cropTop) * s.sensorWidth + std::size_t(x + f.cropLeft)];
                for (int ch = 0; ch < n; ++ch)
                    wrong += got[(std::size_t(y) * plane.width() + x) * n + ch] != (ch == k ? want : 0);
            }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(f.blackLevels.size(), std::size_t(n)) << c.name;
    }
}

TEST(CrwDecode, RowsAboveTheImageAreCountedFromTheFirstRawRow)
{
    // Crop top 5: raw row 4 counts with pattern row 4 (red, green), raw row
    // 5 is image row 0 (red, green) as well; a value seen only in raw row 4's
    // green columns lands in the green histogram.
    CrwSpec s = spec([](CrwSpec& c) {
        c.modelId = 0x01290000;
        c.borders = {12, 13, 63, 47};
    });
    std::vector<unsigned short> frame(std::size_t(s.sensorWidth) * s.sensorHeight, 100);
    for (int x = 0; x < s.sensorWidth; ++x)
        frame[std::size_t(4) * s.sensorWidth + x] = 700;
    s.samples = frame;
    Opened o(MakeCrw(s));
    ASSERT_TRUE(o.Read());
    ASSERT_EQ(o.file->cropTop, 5);
    o.file->cfaPattern = patternOf(0x94949494u);
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage(plane, nullptr);
    const unsigned w = o.file->width;
    EXPECT_EQ(o.file->histograms[0][700], (w + 1) / 2);
    EXPECT_EQ(o.file->histograms[1][700], w / 2);
    EXPECT_EQ(o.file->histograms[2][700], 0u);
}

TEST(CrwDecode, HalfSizeReadsOnePixelPerBlock)
{
    // A 3 x 5 image: 1 x 2 pixels, the last column and row unused.
    CrwSpec s = spec([](CrwSpec& c) {
        c.sensorWidth = 3 + 9 + 8;
        c.sensorHeight = 5;
        // Image columns 8 to 10: the default rule takes 8 from the left
        // border, and the right border leaves 9 columns.
        c.borders = {16, 4, 2, -1};
    });
    std::vector<unsigned short> frame(std::size_t(s.sensorWidth) * s.sensorHeight);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = (unsigned short)(10 * i);
    s.samples = frame;
    Opened o(MakeCrw(s));
    ASSERT_TRUE(o.Read());
    ASSERT_EQ(o.file->width, 3u);
    ASSERT_EQ(o.file->height, 5u);
    const auto at = [&](int y, int x) { return frame[std::size_t(y) * s.sensorWidth + 8 + x]; };
    for (bool greenFirst : {false, true}) {
        o.file->cfaPattern = patternOf(greenFirst ? 0x61616161u : 0x94949494u);
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadScaledImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 1);
        ASSERT_EQ(plane.height(), 2);
        const std::vector<unsigned short> rgb = rgbOf(plane);
        if (greenFirst) {
            // (green, red) over (blue, green): A[s] and B[s + 1] averaged.
            EXPECT_EQ(rgb[0], at(0, 1));
            EXPECT_EQ(rgb[1], (at(0, 0) + at(1, 1)) / 2);
            EXPECT_EQ(rgb[2], at(1, 0));
        } else {
            EXPECT_EQ(rgb[0], at(0, 0));
            EXPECT_EQ(rgb[1], (at(0, 1) + at(1, 0)) / 2);
            EXPECT_EQ(rgb[2], at(1, 1));
        }
        EXPECT_EQ(rgb[3], greenFirst ? at(2, 1) : at(2, 0));
    }
}

TEST(CrwDecode, CutDataLeavesTheRestOfThePlaneZero)
{
    CrwSpec s;
    // Packed rows of 64 samples take 80 bytes: 10 rows survive.
    s.coding = CrwSpec::Packed10;
    s.truncateRawAt = 800;
    Opened o(MakeCrw(s));
    ASSERT_TRUE(o.Read());
    o.file->bitsPerSample = 10;
    o.file->headerless = true; // the packed decoder
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadImage(plane, nullptr);
    const std::vector<unsigned short> rgb = rgbOf(plane);
    const auto rowSum = [&](int y) {
        unsigned long sum = 0;
        for (int i = 0; i < 64 * 3; ++i)
            sum += rgb[std::size_t(y) * 64 * 3 + i];
        return sum;
    };
    EXPECT_GT(rowSum(9), 0u);
    EXPECT_EQ(rowSum(47), 0u);
    EXPECT_EQ(o.file->blackLevels.size(), 3u);
}

// ---------------------------------------------------------- four colours

TEST(CrwGcmy, HalfSizeBlocksTakeEverySite)
{
    CrwSpec s = spec([](CrwSpec& c) {
        c.coding = CrwSpec::Packed10;
        c.model = "Canon PowerShot Pro70";
        c.withSensorInfo = false;
        c.sensorWidth = 16 + 16;
        c.sensorHeight = 16;
    });
    const std::vector<unsigned short> frame = frameOf(s);
    Opened o(MakeCrw(s));
    ASSERT_TRUE(o.Read());
    // Pattern rows 0 and 1 of the Pro70: (yellow, cyan) over (magenta, green).
    o.file->SetCodec();
    PixelPlane plane;
    o.file->ReadScaledGCMYImage(plane, nullptr);
    ASSERT_EQ(plane.width(), 16);
    ASSERT_EQ(plane.height(), 8);
    const std::vector<unsigned short> g = channelsOf(plane, kGcmy);
    EXPECT_EQ(g[3], frame[0]);
    EXPECT_EQ(g[1], frame[1]);
    EXPECT_EQ(g[2], frame[std::size_t(s.sensorWidth)]);
    EXPECT_EQ(g[0], frame[std::size_t(s.sensorWidth) + 1]);
    // A block whose pattern names a colour twice keeps the later site and
    // leaves the missing colour 0.
    o.file->cfaPattern = patternOf(0x00000000u | (1u << 2));
    o.file->SetCodec();
    o.file->ReadScaledGCMYImage(plane, nullptr);
    const std::vector<unsigned short> twice = channelsOf(plane, kGcmy);
    EXPECT_EQ(twice[0], frame[std::size_t(s.sensorWidth) + 1]);
    EXPECT_EQ(twice[1], frame[1]);
    EXPECT_EQ(twice[2], 0);
    EXPECT_EQ(twice[3], 0);
}

TEST(CrwGcmy, AutomaticBalanceFromTheRanges)
{
    // Every colour of the 0x78787878 pattern: half its sites at 0 (black),
    // half at its range.
    const unsigned short range[4] = {1000, 2000, 1500, 500};
    CrwSpec s = spec([](CrwSpec& c) {
        c.coding = CrwSpec::Packed10;
        c.model = "Canon PowerShot Pro70";
        c.withSensorInfo = false;
        c.sensorWidth = 64 + 16;
        c.sensorHeight = 32;
    });
    const QByteArray pattern = patternOf(0x78787878u);
    for (int y = 0; y < s.sensorHeight; ++y)
        for (int x = 0; x < s.sensorWidth; ++x)
            s.samples.push_back((y / 2) % 2 ? 0 : range[int(pattern[(y & 7) * 2 + (x & 1)])] / 2);
    Opened o(MakeCrw(s));
    ASSERT_TRUE(o.Read());
    CrwFileStruct& f = *o.file;
    f.cfaPattern = pattern;
    ASSERT_TRUE(f.autoWhiteBalance);
    f.SetCodec();
    PixelPlane plane;
    f.ReadGCMYImage(plane, nullptr);
    // The 10-bit samples hold half of each range.
    EXPECT_EQ(std::vector<float>(f.multipliers, f.multipliers + 4),
              std::vector<float>({2.0f, 1.0f, 1.3333334f, 4.0f}));
    EXPECT_EQ(f.asShotNeutral, std::vector<double>({0.5, 1.0, 0.75, 0.25}));
    EXPECT_EQ(f.blackLevels, std::vector<unsigned short>({0, 0, 0, 0}));

    // Known balance: kept. A flat frame: neutral.
    f.autoWhiteBalance = false;
    f.multipliers[0] = 3.0f;
    f.SetCodec();
    f.ReadGCMYImage(plane, nullptr);
    EXPECT_EQ(f.multipliers[0], 3.0f);
    s.samples.assign(s.samples.size(), 300);
    Opened flat(MakeCrw(s));
    ASSERT_TRUE(flat.Read());
    flat.file->SetCodec();
    flat.file->ReadGCMYImage(plane, nullptr);
    EXPECT_EQ(std::vector<float>(flat.file->multipliers, flat.file->multipliers + 4),
              std::vector<float>({1, 1, 1, 1}));
}

// ------------------------------------------------------------- previews

TEST(CrwPreviews, SizesAndScaleChoice)
{
    QImage large(2048, 1360, QImage::Format_RGB32);
    large.fill(Qt::green);
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QByteArray largeJpeg = MakeJpeg(large, 50);

    Opened o(MakeCrw(spec([&](CrwSpec& s) { s.preview = largeJpeg; })));
    ASSERT_TRUE(o.Read());
    struct Case
    {
        unsigned size;
        int width, height;
    } const cases[] = {{160, 256, 170}, {600, 1024, 680}, {3000, 2048, 1360}};
    for (const Case& c : cases) {
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, c.size, nullptr)) << c.size;
        EXPECT_EQ(plane.width(), c.width) << c.size;
        EXPECT_EQ(plane.height(), c.height) << c.size;
    }

    Opened both(MakeCrw(spec([&](CrwSpec& s) {
        s.preview = largeJpeg;
        s.thumbnail = MakeJpeg(small);
    })));
    ASSERT_TRUE(both.Read());
    PixelPlane plane;
    ASSERT_TRUE(both.file->LoadThumbnail(both.root, plane, 160, nullptr));
    EXPECT_EQ(plane.width(), 160);
    ASSERT_TRUE(both.file->LoadThumbnail(both.root, plane, 161, nullptr));
    EXPECT_EQ(plane.width(), 256);
    const std::list<Qorva::SizeT<int>> sizes = both.file->GetSizesOfImages(both.root);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.front().width, 160);
    EXPECT_EQ(sizes.back().width, 2048);

    // A broken thumbnail is left out; a good preview still listed.
    Opened broken(MakeCrw(spec([&](CrwSpec& s) {
        s.preview = largeJpeg;
        s.thumbnail = QByteArray(64, '\x55');
    })));
    ASSERT_TRUE(broken.Read());
    const std::list<Qorva::SizeT<int>> one = broken.file->GetSizesOfImages(broken.root);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().width, 2048);

    // No preview: half the image, developed from the raw data.
    Opened none(MakeCrw(spec()));
    ASSERT_TRUE(none.Read());
    const std::list<Qorva::SizeT<int>> half = none.file->GetSizesOfImages(none.root);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half.front().width, 32);
    EXPECT_EQ(half.front().height, 24);
    ASSERT_TRUE(none.file->LoadThumbnail(none.root, plane, 160, nullptr));
    EXPECT_EQ(plane.width(), 32);
    EXPECT_EQ(plane.height(), 24);
}

// The previews stand for the raw frame: beside a sensor of 8,000 x 6,000
// declared over a few coded blocks, neither the preview nor the thumbnail is
// read, nor the raw data.
TEST(CrwPreviews, PreviewsOfAFrameItsDataCannotHoldAreNotRead)
{
    QImage large(2048, 1360, QImage::Format_RGB32);
    large.fill(Qt::green);
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::blue);
    Opened o(MakeCrw(spec([&](CrwSpec& s) {
        s.sensorWidth = 8000;
        s.sensorHeight = 6000;
        s.samples.assign(64, 100);
        s.preview = MakeJpeg(large, 50);
        s.thumbnail = MakeJpeg(small);
    })));
    ASSERT_TRUE(o.Read());
    for (const unsigned size : {160u, 600u}) {
        PixelPlane plane;
        EXPECT_FALSE(o.file->LoadThumbnail(o.root, plane, size, nullptr)) << size;
        EXPECT_EQ(plane.width(), 0) << size;
    }
}

// -------------------------------------------------------------- pipeline

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new MetaData};
    QImage thumbnail;
};

Loaded load(const FileFormatCRW& format, QByteArray bytes, ProgressData* progress = nullptr)
{
    Loaded l;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.metadata, &l.thumbnail, progress);
    return l;
}

TEST(CrwPipeline, DevelopsOpaqueSrgbUprightWithConstantResolution)
{
    FileFormatCRW crw;
    EXPECT_EQ(crw.FileFormatType(), FileTypeCRW);
    EXPECT_EQ(int(crw.BaseCaps()), 0);
    const QByteArray turned = MakeCrw(spec([](CrwSpec& s) {
        s.rotation = 270;
        s.sensorWidth = 40;
        s.sensorHeight = 24;
    }));
    ProgressData progress;
    const Loaded l = load(crw, turned, &progress);
    ASSERT_TRUE(l.ok) << crw.LastError().toStdString();
    EXPECT_TRUE(progress.isolationStack.isEmpty());
    EXPECT_EQ(l.plane.width(), 24);
    EXPECT_EQ(l.plane.height(), 40);
    EXPECT_TRUE(l.profile == FileFormatBase::StandardProfile(ColorSpaceRGB));
    const std::vector<unsigned short> alpha = channelsOf(l.plane, ChannelSet(1, ChannelAlpha));
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 65535), long(alpha.size()));
    const auto std = l.metadata->GetSection("/STD");
    EXPECT_EQ(std->GetValue("XResolution"), QVariant(72.0));
    EXPECT_EQ(std->GetValue("YResolution"), QVariant(72.0));
    EXPECT_EQ(std->GetValue("ResolutionUnit"), QVariant(2u));
    EXPECT_EQ(std->GetValue("Width").toInt(), 24);
    EXPECT_EQ(std->GetValue("Height").toInt(), 40);
    EXPECT_EQ(l.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat"), QVariant("CRW"));
    EXPECT_EQ(l.metadata->GetSection("/TMP/FILTER_Raw")->GetValue("Orientation").toInt(), 8);
    // No preview: the thumbnail is developed from the raw data.
    EXPECT_FALSE(l.thumbnail.isNull());

    QByteArray bytes = turned;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatBase::MetaDataPtr meta(new MetaData);
    ASSERT_TRUE(crw.LoadMetaInfo(&buffer, meta));
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), 24);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), 40);
    ImageInfoStruct info;
    ASSERT_TRUE(crw.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, 24);
    EXPECT_EQ(info.height, 40);
    EXPECT_EQ(info.bitsPerSample, 10);
    QImage thumbnail;
    ASSERT_TRUE(crw.LoadThumbnail(&buffer, thumbnail, 16, nullptr));
    EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 16);
    EXPECT_EQ(crw.GetThumbnailSizes(&buffer).size(), 1u);
}

TEST(CrwPipeline, FourColourSensorEndsAsOpaqueRgb)
{
    FileFormatCRW crw;
    const Loaded l = load(crw, MakeCrw(spec([](CrwSpec& s) {
                              s.coding = CrwSpec::Packed10;
                              s.model = "Canon PowerShot Pro70";
                              s.withSensorInfo = false;
                          })));
    ASSERT_TRUE(l.ok) << crw.LastError().toStdString();
    EXPECT_EQ(l.plane.width(), 64);
    const std::vector<unsigned short> alpha = channelsOf(l.plane, ChannelSet(1, ChannelAlpha));
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 65535), long(alpha.size()));
    EXPECT_TRUE(l.profile == FileFormatBase::StandardProfile(ColorSpaceRGB));
    EXPECT_FALSE(l.thumbnail.isNull());
}

TEST(CrwPipeline, FailuresLeaveTheirTextAndSavingIsRefused)
{
    FileFormatCRW crw;
    ProgressData stopped;
    stopped.stop = true;
    EXPECT_FALSE(load(crw, MakeCrw(spec()), &stopped).ok);
    EXPECT_EQ(crw.LastError(), FileFormatBase::CanceledByUserText());
    EXPECT_TRUE(stopped.isolationStack.isEmpty());

    // A root heap that cannot be walked: false, with a text the main window
    // can show.
    QByteArray broken = MakeCrw(spec());
    qToLittleEndian<quint32>(0xFFFFFFF0u, broken.data() + broken.size() - 4);
    crw.SetLastError("before");
    EXPECT_FALSE(load(crw, broken).ok);
    EXPECT_EQ(crw.LastError(), "Damaged file!");

    // Nothing of a failed load goes to the log.
    auto log = std::make_unique<Qorva::TestSupport::MessageCapture>();
    EXPECT_FALSE(load(crw, MakeCrw(spec([](CrwSpec& s) { s.withRawData = false; }))).ok);
    EXPECT_EQ(crw.LastError(), "Damaged file!");
    CrwSpec cut;
    cut.sensorWidth = 60000;
    cut.sensorHeight = 60000;
    cut.samples.assign(64, 0);
    EXPECT_FALSE(load(crw, MakeCrw(cut)).ok);
    EXPECT_EQ(crw.LastError(), "The picture is too large to open!");
    const int logged = log->all().size();
    log.reset();
    EXPECT_EQ(logged, 0);

    // A crop that leaves no column: no summary.
    QByteArray empty = MakeCrw(spec([](CrwSpec& s) { s.borders = {64 + 8, 0, -1, -1}; }));
    QBuffer buffer(&empty);
    ImageInfoStruct info;
    EXPECT_FALSE(crw.GetImageInfo(&buffer, info));

    EXPECT_FALSE(crw.Save(FileFormatBase::OptionsPtr(), nullptr));
    EXPECT_TRUE(crw.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, Qorva::SizeT<int>(8, 8),
                                            BaseCapsFlags(), LostFeaturesFlags()) == nullptr);
    EXPECT_TRUE(crw.CreateSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, Qorva::SizeT<int>(8, 8),
                                      BaseCapsFlags(), LostFeaturesFlags()) == nullptr);
}

TEST(CrwPipeline, HeaderlessDumpOpens)
{
    std::vector<unsigned short> frame(std::size_t(2400) * 1766);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = (unsigned short)(64 + (i % 2400) / 3);
    FileFormatCRW crw;
    const Loaded l = load(crw, MakeCrwDump(5298000, 2400, 1766, frame));
    ASSERT_TRUE(l.ok) << crw.LastError().toStdString();
    EXPECT_EQ(l.plane.width(), 2400 - 12 - 44);
    EXPECT_EQ(l.plane.height(), 1766 - 12);
}

} // namespace
