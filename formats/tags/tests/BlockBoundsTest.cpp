// What one TIFF block or resource block may cost: entries that all point at
// the same values, directories of more entries than any writer makes, chains
// that merge into one container, IPTC records named again and again, and
// resources of one id repeated thousands of times are cut at the block's
// bounds with a warning, while blocks within them read in full.
#include "formats/tags/tests/TagTestSupport.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

using namespace TagTest;
using Qorva::TestSupport::MessageCapture;

namespace {

int Values(const PContainerNode& c)
{
    int n = 0;
    for (const PDataNode& d : c->dataNodes)
        n += d->values.size();
    for (const PContainerNode& sub : c->containers)
        n += Values(sub);
    return n;
}

bool Warned(const MessageCapture& log, const char* text)
{
    for (const QString& w : log.warnings())
        if (w.contains(QLatin1String(text))) return true;
    return false;
}

// IFD0 of `entries` SHORT entries of distinct unknown tags, each declaring
// `count` values at the same offset, and those values.
QByteArray SharedValues(quint16 order, int entries, quint32 count)
{
    Builder b(order);
    b.Header(8).Directory(8, quint16(entries));
    const quint32 values = quint32(8 + 2 + 12 * entries + 4);
    for (int i = 0; i < entries; ++i)
        b.Entry(quint16(40000 + i), 3, count, values);
    b.U32(0);
    for (quint32 i = 0; i < count; ++i)
        b.U16(quint16(i));
    return b.data();
}

TEST(BlockBounds, OverlappingValuesAreWeighedAgainstTheBlock)
{
    for (quint16 order : {II, MM}) {
        // Three entries sharing their values are within the block's bounds and read in full.
        {
            MessageCapture log;
            Engine e(SharedValues(order, 3, 30000), order);
            PContainerNode root;
            ASSERT_TRUE(e.tags->ReadMetaData(root));
            const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
            ASSERT_EQ(ifd0->dataNodes.size(), 3u);
            for (const PDataNode& node : ifd0->dataNodes) {
                ASSERT_EQ(node->values.size(), 30000);
                EXPECT_EQ(node.GetValue(29999).toInt(), 29999);
            }
            EXPECT_TRUE(log.warnings().isEmpty());
        }
        // A thousand of them would make 30 million values of a 72 KB block.
        MessageCapture log;
        const QByteArray bytes = SharedValues(order, 1000, 30000);
        Engine e(bytes, order);
        PContainerNode root;
        ASSERT_TRUE(e.tags->ReadMetaData(root));
        const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
        EXPECT_GE(ifd0->dataNodes.size(), 2u);
        EXPECT_LE(qint64(Values(root)) * 2, 2 * bytes.size() + TagsFileStruct::BlockSlack);
        EXPECT_TRUE(Warned(log, "more values than their block holds"));
    }
}

// A directory of `count` inline entries of distinct tags that no table names.
Builder& Directory(Builder& b, int at, int count, quint16 firstTag = 1000)
{
    b.Directory(at, quint16(count));
    for (int i = 0; i < count; ++i)
        b.EntryShort(quint16(firstTag + i), 7);
    return b.U32(0);
}

TEST(BlockBounds, DirectoriesOfMoreEntriesThanAnyWriterMakesAreLeftOut)
{
    const int most = TagsFileStruct::MaxDirectoryEntries;
    struct Case
    {
        const char* name;
        int entries;
        bool exif;
        bool read;
    };
    for (const Case& c :
         {Case{"IFD0 at the bound", most, false, true}, Case{"IFD0 past the bound", most + 1, false, false},
          Case{"EXIF at the bound", most, true, true}, Case{"EXIF past the bound", most + 1, true, false}}) {
        SCOPED_TRACE(c.name);
        Builder b(II);
        b.Header(8);
        if (c.exif) {
            b.Directory(8, 1).Entry(34665, 4, 1, 26).U32(0);
            Directory(b, 26, c.entries);
        } else {
            Directory(b, 8, c.entries);
        }
        MessageCapture log;
        Engine e(b.data(), II);
        PContainerNode root;
        ASSERT_TRUE(e.tags->ReadMetaData(root));
        const PContainerNode read = c.exif ? root.GetSubContainer("EXIF") : root.FindContainer("TMP/IFD0");
        EXPECT_EQ(int(read->dataNodes.size()), c.read ? c.entries : 0);
        EXPECT_EQ(Warned(log, "more entries than a directory may hold"), !c.read);
    }

    // Declared, not present: 65,535 EXIF entries in a few bytes are refused before any is read.
    Builder b(MM);
    b.Header(8).Directory(8, 1).Entry(34665, 4, 1, 26).U32(0).Directory(26, 0xFFFF);
    MessageCapture log;
    Engine e(b.data(), MM);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    EXPECT_FALSE(root.GetSubContainer("EXIF"));
    EXPECT_TRUE(Warned(log, "more entries than a directory may hold"));
}

TEST(BlockBounds, AChainMergesNoMoreEntriesThanOneDirectoryMayHold)
{
    // Two GPS directories of 600 distinct entries each: the first is read, the second left out.
    Builder b(II);
    b.Header(8).Directory(8, 1).Entry(34853, 4, 1, 26).U32(0);
    const int second = 26 + 2 + 12 * 600 + 4;
    Directory(b, 26, 600, 1000);
    b.Next(26, 600, quint32(second));
    Directory(b, second, 600, 3000);
    MessageCapture log;
    Engine e(b.data(), II);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    EXPECT_EQ(root.GetSubContainer("GPS")->dataNodes.size(), 600u);
    EXPECT_TRUE(Warned(log, "more entries than a directory may hold"));
}

TEST(BlockBounds, IptcRecordsNamedAgainAndAgainAreParsedWithinTheBlock)
{
    // 900 IPTC-NAA entries name the same 200 keywords.
    Builder b(MM);
    const int entries = 900;
    const int records = 8 + 2 + 12 * entries + 4;
    b.Header(8).Directory(8, quint16(entries));
    for (int i = 0; i < entries; ++i)
        b.Entry(33723, 7, 200 * 9, quint32(records));
    b.U32(0);
    for (int i = 0; i < 200; ++i)
        b.Raw(Hex("1c0219000474657374"));
    MessageCapture log;
    Engine e(b.data(), MM);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    const int keywords = root.GetSubContainer("IPTC").GetDataNode("Keywords")->values.size();
    EXPECT_GE(keywords, 200);
    EXPECT_LE(keywords * 9, 2 * b.size() + TagsFileStruct::BlockSlack);
    EXPECT_TRUE(Warned(log, "more values than their block holds"));
}

TEST(BlockBounds, PhotoshopResourcesOfOneIdAreNumberedAndAllKept)
{
    const auto keys = [](const QByteArray& block) {
        Engine e(block, MM);
        PContainerNode root;
        e.tags->ReadPhotoshopResources(root);
        QList<QByteArray> names;
        for (const PDataNode& node : root.GetSubContainer("PhotoshopResources")->dataNodes)
            names << node->name;
        return names;
    };
    const QByteArray a = ImageResourceBytes(1000, "a");
    const QByteArray b = ImageResourceBytes(1005, "bb");
    EXPECT_EQ(keys(a + b + a + a + b), (QList<QByteArray>{"1000", "1005", "1000-2", "1000-3", "1005-2"}));

    // The block's bytes bound the resources: 3,000 of the smallest kind
    // (a header and one byte with its pad) are all kept, in order.
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += a;
    const QList<QByteArray> kept = keys(many);
    ASSERT_EQ(kept.size(), 3000);
    EXPECT_EQ(kept.last(), "1000-3000");
}

} // namespace
