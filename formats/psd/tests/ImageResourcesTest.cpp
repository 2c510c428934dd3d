// The image-resources section: the worked byte layouts of the resources the
// writer emits, the reader's walk over names, pads and damaged blocks, and a
// whole section written and read back.
#include "formats/psd/tests/PsdTestSupport.h"

#include "document/metadata/MetaData.h"
#include "pixels/testsupport/Fixtures.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// One resource block with a name and the data as given (padded here).
QByteArray Block(quint16 id, const QByteArray& data, const QByteArray& name = QByteArray())
{
    Bytes b;
    b.U32(0x3842494D).U16(id).U8(quint8(name.size())).Raw(name);
    // The length byte counts as part of the name field: "ab" takes 1 + 2 bytes and a pad, "abc"
    // fills 4 bytes without one, and an empty name takes 2.
    if (name.size() % 2 == 0) b.U8(0);
    // The stored size leaves out the pad after odd data, so a reader must round it up to find the
    // next block: 11 bytes are stated as 11 and take 12.
    b.U32(quint32(data.size())).Raw(data);
    if (data.size() & 1) b.U8(0);
    return b.data;
}

// Puts the four-byte length in front of the blocks. The length does not count itself, so the next
// section begins at 4 plus the stated value.
QByteArray Section(const QByteArray& blocks)
{
    return Bytes().U32(quint32(blocks.size())).Raw(blocks).data;
}

// Builds the metadata that WriteGuideLines takes: positions as text, each ended by a semicolon. A
// null string leaves its key unset, which is not the same as setting an empty text.
shared_ptr<MetaData> Guides(const QString& horizontal, const QString& vertical = QString())
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* section = metadata.data()->rwGetSection("/QORVA").data();
    if (!horizontal.isNull()) section->SetValue("GuidelinesHorz", horizontal);
    if (!vertical.isNull()) section->SetValue("GuidelinesVert", vertical);
    return metadata;
}

// Data of block 1005. Each resolution is a whole part and a fraction in 65536ths: 118 and 7209
// give about 118.11. The unit is 1 per inch or 2 per centimetre, one less than the value kept in
// m_resolutionUnit.
QByteArray Resolution(quint16 xWhole, quint16 xFraction, quint16 xUnit, quint16 yWhole, quint16 yFraction,
                      quint16 yUnit)
{
    return Bytes()
        .U16(xWhole)
        .U16(xFraction)
        .U16(xUnit)
        .U16(3)
        .U16(yWhole)
        .U16(yFraction)
        .U16(yUnit)
        .U16(3)
        .data;
}

TEST(PsdResolution, WrittenBytesForWholeAndFractionalResolutions)
{
    struct Case
    {
        double resolution;
        qint32 unit;
        const char* data;
    };
    // The fraction is cut, not rounded: 0.11 * 65536 = 7208.96 is stored as 7208 (1c28), while 0.5
    // gives 32768 (8000) exactly.
    for (const Case& c : {
             Case{72.0, 2, "00480000000100030048000000010003"},
             Case{300.5, 2, "012c800000010003012c800000010003"},
             Case{118.11, 3,
                  "00761c2800020003"
                  "00761c2800020003"},
         }) {
        Memory m;
        m.psd->m_xResolution = m.psd->m_yResolution = c.resolution;
        m.psd->m_resolutionUnit = c.unit;
        EXPECT_EQ(m.psd->WriteResolutionInfo(), 28);
        EXPECT_EQ(m.data.left(12), Hex("3842494d03ed000000000010"));
        EXPECT_EQ(m.data.mid(12).toHex().toStdString(), c.data) << c.resolution;

        Memory r(Section(m.data));
        EXPECT_TRUE(r.psd->ReadImageResources(0, PContainerNode()));
        // A cut fraction loses less than one 65536th, so that step is the tolerance.
        EXPECT_NEAR(r.psd->m_xResolution, c.resolution, 1.0 / 65536) << c.resolution;
        EXPECT_EQ(r.psd->m_resolutionUnit, c.unit);
    }
}

TEST(PsdResolution, VerticalUnitIsBroughtIntoTheHorizontalOne)
{
    // 118.11 per centimetre across, 300 per inch down.
    Memory m(Section(Block(1005, Resolution(118, 7209, 2, 300, 0, 1))));
    ASSERT_TRUE(m.psd->ReadImageResources(0, PContainerNode()));
    EXPECT_EQ(m.psd->m_resolutionUnit, 3);
    EXPECT_NEAR(m.psd->m_xResolution, 118.11, 1e-4);
    // One unit is kept for both axes, so the vertical value is converted: 300 per inch is about
    // 118.11 per centimetre.
    EXPECT_DOUBLE_EQ(m.psd->m_yResolution, 300 / 2.54);

    Memory n(Section(Block(1005, Resolution(300, 0, 1, 118, 0, 2))));
    ASSERT_TRUE(n.psd->ReadImageResources(0, PContainerNode()));
    EXPECT_EQ(n.psd->m_resolutionUnit, 2);
    EXPECT_DOUBLE_EQ(n.psd->m_yResolution, 118 * 2.54);
}

// Positions are stored in 32nds, followed by a direction byte of 1 for horizontal and 0 for
// vertical: 20.5 * 32 = 656 gives 00000290 and then 01.
TEST(PsdGuides, WrittenPositionsSizesAndPads)
{
    struct Case
    {
        const char* name;
        shared_ptr<MetaData> metadata;
        qint64 written;
        const char* guides; // the entries after the 16-byte head, pad included
    };
    // Out of range positions are clamped: -3 becomes 0, and 200000000 * 32, which passes 32 bits,
    // is held at ffffffff. An entry that is no number is dropped without ending the list.
    for (const Case& c : {
             Case{"two horizontal", Guides("10;20.5;"), 12 + 26, "00000140010000029001"},
             Case{"one guide pads", Guides("10;"), 12 + 22, "000001400100"},
             Case{"vertical after horizontal", Guides("1;", "2;"), 12 + 26, "00000020010000004000"},
             Case{"entry that is no number", Guides("abc;10;"), 12 + 22, "000001400100"},
             Case{"negative and huge clamped", Guides("-3;", "200000000;"), 12 + 26, "0000000001ffffffff00"},
             Case{"no numbers at all", Guides("abc;"), 0, ""},
             Case{"no section", shared_ptr<MetaData>(), 0, ""},
         }) {
        Memory m;
        EXPECT_EQ(m.psd->WriteGuideLines(c.metadata), c.written) << c.name;
        EXPECT_EQ(m.data.size(), c.written) << c.name;
        // Without this the count below would be taken from 0 - 28 and wrap to a huge unsigned
        // value.
        if (c.written == 0) continue;
        // The pad vanishes in the division: one guide writes 34 bytes, and (34 - 28) / 5 is 1.
        const quint32 count = quint32(c.written - 12 - 16) / 5;
        EXPECT_EQ(m.data.mid(8, 4), Bytes().U32(16 + 5 * count).data) << c.name;
        EXPECT_EQ(m.data.mid(12, 16), Bytes().U32(1).U32(576).U32(576).U32(count).data) << c.name;
        EXPECT_EQ(m.data.mid(28).toHex().toStdString(), c.guides) << c.name;
    }
}

TEST(PsdGuides, WrittenGuidesReadBackIntoTheQorvaContainer)
{
    Memory m;
    // These positions are whole 32nds (0.125 is 4 of them), so the text comes back unchanged.
    m.psd->WriteGuideLines(Guides("10;20.5;", "0.125;"));
    Memory r(Section(m.data));
    PContainerNode tree;
    ASSERT_TRUE(r.psd->ReadImageResources(0, tree));
    PContainerNode qorva = tree.GetSubContainer("QORVA");
    EXPECT_EQ(qorva.GetDataNode("GuidelinesHorz").GetValue(0).toString(), "10;20.5;");
    EXPECT_EQ(qorva.GetDataNode("GuidelinesVert").GetValue(0).toString(), "0.125;");
}

TEST(PsdGuides, CountBoundsTheEntriesAndShortBlocksGiveNone)
{
    // Three entries stored, two counted; then a block too short for the head.
    const QByteArray entries = Bytes().U32(320).U8(0).U32(640).U8(0).U32(960).U8(0).data;
    const QByteArray guides = Bytes().U32(1).U32(576).U32(576).U32(2).Raw(entries).data;
    Memory m(Section(Block(1032, guides) + Block(1032, Hex("0000000100")) + Block(1046, Hex("0007"))));
    PContainerNode tree;
    ASSERT_TRUE(m.psd->ReadImageResources(0, tree));
    PContainerNode qorva = tree.GetSubContainer("QORVA");
    // The third entry, 960 / 32 = 30, is past the count, and the short second block leaves the
    // first one's guides in place.
    EXPECT_EQ(qorva.GetDataNode("GuidelinesVert").GetValue(0).toString(), "10;20;");
    EXPECT_TRUE(qorva.GetDataNode("GuidelinesHorz").isEmpty());
    EXPECT_EQ(m.psd->m_indexedColorCount, 7);
}

TEST(PsdResources, NamesAndOddSizesArePaddedToEvenFields)
{
    // Each named block is followed by the one after it only if the name and
    // data pads were stepped over.
    struct Case
    {
        const char* name;
        int nameField;
    };
    for (const Case& c : {Case{"abc", 4}, Case{"ab", 4}, Case{"", 2}, Case{"a", 2}}) {
        const QByteArray first = Block(1046, Hex("000c"), c.name);
        EXPECT_EQ(first.size(), 4 + 2 + c.nameField + 4 + 2) << c.name;
        const QByteArray odd = Block(2000, Hex("0102030405060708090a0b")); // 11 bytes and a pad
        EXPECT_EQ(odd.size(), 12 + 12);
        Memory m(Section(first + odd + Block(1047, Hex("0003"))));
        ASSERT_TRUE(m.psd->ReadImageResources(0, PContainerNode())) << c.name;
        EXPECT_EQ(m.psd->m_indexedColorCount, 12) << c.name;
        EXPECT_EQ(m.psd->m_transparencyIndex, 3) << c.name;
    }
}

TEST(PsdResources, IptcBlockOfElevenBytesIsPaddedAndParsed)
{
    // One dataset 2:05 (object name) of six bytes: 5 + 6 = 11 bytes.
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("IPTC").data()->SetValue("ObjectName", "abcdef");
    Memory m;
    // The result counts the pad; the stored size checked below does not.
    EXPECT_EQ(m.psd->WriteIPTC(metadata), 12 + 11 + 1);
    EXPECT_EQ(m.data.mid(8, 4), Hex("0000000b"));
    EXPECT_EQ(m.data.mid(12), Hex("1c0205000661626364656600"));

    Memory r(Section(m.data + Block(1047, Hex("0001"))));
    PContainerNode tree;
    ASSERT_TRUE(r.psd->ReadImageResources(0, tree));
    EXPECT_TRUE(bool(tree));
    EXPECT_EQ(r.psd->m_transparencyIndex, 1);
}

// The records' digest stands beside them, so that XMP-aware readers take
// them as written with the packet: the MD5 of the records as written.
TEST(PsdResources, IptcRecordsAreFollowedByTheirDigest)
{
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("IPTC").data()->SetValue("ObjectName", "abcdef");
    Memory m;
    EXPECT_EQ(m.psd->WriteIptcDigest(metadata), 28);
    EXPECT_EQ(m.data.left(12), Hex("3842494d0425000000000010"));
    // The hash takes the 11 record bytes alone, without the block head or the pad. Hashing the
    // padded data that WriteIPTC emits would give another value.
    EXPECT_EQ(m.data.mid(12),
              QCryptographicHash::hash(Hex("1c02050006616263646566"), QCryptographicHash::Md5));

    Memory none;
    // Without records no block is written at all, rather than the digest of empty data.
    EXPECT_EQ(none.psd->WriteIptcDigest(shared_ptr<MetaData>(new MetaData)), 0);
    EXPECT_TRUE(none.data.isEmpty());
}

TEST(PsdResources, WalkEndsAsEachDamagedOrEndingBlockSays)
{
    struct Case
    {
        const char* name;
        QByteArray section;
        bool result;
        qint16 transparency; // read from a block before or after the damage
    };
    const QByteArray before = Block(1047, Hex("0005"));
    // A signature that differs in its last byte counts as a normal end, while a block or head that
    // runs out gives false. In the third case a block of 52 bytes is cut to 30, which leaves 18 of
    // its 40 data bytes.
    for (const Case& c : {
             Case{"empty section", Section(QByteArray()), false, -1},
             Case{"no signature ends with true", Section(before + Bytes().U32(0x3842494E).Zeros(8).data),
                  true, 5},
             Case{"block longer than the section",
                  Section(before + Block(1039, QByteArray(40, 'x')).left(30)), false, 5},
             Case{"icc size beyond the file",
                  Bytes().U32(0x7FFFFFFF).Raw(before).U32(0x3842494D).U16(1039).U16(0).U32(0x7FFFFFF0).data,
                  false, 5},
             Case{"cut off in a block head", Section(before + Hex("3842494d03")), false, 5},
             Case{"unknown ids skipped", Section(Block(4000, QByteArray(9, 'x')) + before), true, 5},
         }) {
        Memory m(c.section + Hex("00000000"));
        EXPECT_EQ(m.psd->ReadImageResources(0, PContainerNode()), c.result) << c.name;
        EXPECT_EQ(m.psd->m_transparencyIndex, c.transparency) << c.name;
        EXPECT_TRUE(m.psd->m_iccData.isEmpty()) << c.name;
        // Taken from the stated length, not from the number of bytes present, because one case
        // states 0x7FFFFFFF. The quint8 casts keep bytes above 0x7f from being extended with their
        // sign.
        const quint32 length = quint32(quint8(c.section[0])) << 24 | quint8(c.section[1]) << 16 |
                               quint8(c.section[2]) << 8 | quint8(c.section[3]);
        // The start of the next section follows from the stated length even where the walk
        // returned false.
        EXPECT_EQ(m.psd->m_layerAndMaskPosition, 4 + quint64(length)) << c.name;
    }
}

TEST(PsdResources, ThumbnailShorterThanItsHeaderIsSkipped)
{
    // The filler is 1 rather than 0, so that a header read in part would show in the format field.
    Memory m(Section(Block(1036, QByteArray(20, '\x01')) + Block(1047, Hex("0002"))));
    m.psd->FindThumbnailResource(0);
    EXPECT_TRUE(m.psd->m_thumbnailData.isEmpty());
    EXPECT_EQ(m.psd->m_thumbnailHeader.format, 0u);
    EXPECT_EQ(m.psd->m_transparencyIndex, 2);
}

TEST(PsdResources, ThumbnailWalkReadsOnlyWhatAThumbnailNeeds)
{
    Memory m(Section(Block(1005, Resolution(300, 0, 1, 300, 0, 1)) + Block(1053, Hex("0000000000000002")) +
                     Block(1024, Hex("0003"))));
    m.psd->FindThumbnailResource(0);
    // The block says 300, so 72 shows that this walk left it unread. The target layer of 3 is
    // passed over in the same way.
    EXPECT_EQ(m.psd->m_xResolution, 72.0);
    EXPECT_EQ(m.psd->m_targetLayer, 0);
    EXPECT_EQ(m.psd->m_alphaIdentifiers, (std::set<quint32>{0, 2}));
    // An RGB image with two extra channels: the first is the transparency.
    m.psd->m_colorSpace = ColorSpaceRGB;
    m.psd->m_channels = 5;
    EXPECT_TRUE(m.psd->HasMergedTransparency());
}

TEST(PsdResources, WholeSectionWrittenReadsBack)
{
    for (bool layers : {false, true}) {
        // Two other bytes come first, so the section starts at 2 and a position wrongly counted
        // from 0 would show.
        Memory m(Hex("abcd"));
        m.psd->Seek(2);
        PsdFileStruct& w = *m.psd;
        // The fraction .25 is 16384 / 65536, so the value survives the fixed-point form and can be
        // compared as equal.
        w.m_xResolution = 150.25;
        w.m_yResolution = 150.25;
        w.m_resolutionUnit = 3;
        w.m_targetLayer = 2;
        w.m_iccData = QByteArray("profile!", 8);
        w.m_thumbnailData = QByteArray("\xff\xd8jpeg\xff\xd9", 8);
        // The fields agree with one another: 160 pixels of 3 bytes make 480 a row, 120 rows make
        // 57600, and 8 is the length of the data above.
        w.m_thumbnailHeader = {1, 160, 120, 480, 57600, 8, 24, 1};
        w.m_alphaIdentifiers = {0, 9};
        w.m_activeLayers = {7, 3};
        PContainerNode exif("IFD0");
        exif.AddNode(PDataNode("Orientation", 6));
        w.WriteImageResources(Guides("4;"), exif, layers);
        const qint64 end = w.Position();
        // After the length is patched the position must be back at the end, or whatever is written
        // next would overwrite the blocks.
        EXPECT_EQ(end, m.data.size());
        // The patched length covers exactly the blocks.
        EXPECT_EQ(Bytes().U32(quint32(end - 6)).data, m.data.mid(2, 4));

        Memory r(m.data);
        PContainerNode tree;
        ASSERT_TRUE(r.psd->ReadImageResources(2, tree)) << layers;
        const PsdFileStruct& p = *r.psd;
        EXPECT_EQ(p.m_layerAndMaskPosition, quint64(end));
        EXPECT_DOUBLE_EQ(p.m_xResolution, 150.25);
        EXPECT_EQ(p.m_resolutionUnit, 3);
        EXPECT_EQ(p.m_iccData, w.m_iccData);
        EXPECT_EQ(p.m_thumbnailData, w.m_thumbnailData);
        EXPECT_EQ(p.m_thumbnailHeader.widthBytes, 480u);
        EXPECT_EQ(p.m_thumbnailHeader.planes, 1);
        EXPECT_EQ(p.m_alphaIdentifiers, w.m_alphaIdentifiers);
        // Without layers the selection is not written, so the reader keeps its defaults of 0 and
        // an empty set.
        EXPECT_EQ(p.m_targetLayer, layers ? 2 : 0);
        EXPECT_EQ(p.m_activeLayers, layers ? w.m_activeLayers : std::set<quint32>());
        EXPECT_EQ(tree.GetSubContainer("QORVA").GetDataNode("GuidelinesHorz").GetValue(0).toString(), "4;");
        EXPECT_EQ(tree.FindContainer("TMP/IFD0").GetDataNode("Orientation").GetUIntValue(0), 6u) << layers;
        EXPECT_TRUE(m.data.contains(Hex("3842494d040b0000"))) << "the web address block";
    }
}

TEST(PsdResources, SuiteResolutionFiles)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    for (const char* name : {"300dpi.psd", "300dpi.psb"}) {
        QFile file(PsdFixtures() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        PsdFileStruct psd(&file, 1);
        psd.ReadFileHeader();
        // The order matters: the colour mode data begin after the 26-byte file header, and they
        // are read before m_resourcesPosition is used below.
        psd.ReadColorModeData(26);
        EXPECT_TRUE(psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode())) << name;
        EXPECT_DOUBLE_EQ(psd.m_xResolution, 300.0) << name;
        EXPECT_DOUBLE_EQ(psd.m_yResolution, 300.0) << name;
        // More than 4 past the start means a section with content, and the next one must begin
        // inside the file.
        EXPECT_GT(psd.m_layerAndMaskPosition, psd.m_resourcesPosition + 4);
        EXPECT_LT(psd.m_layerAndMaskPosition, quint64(file.size()));
    }
}

} // namespace
