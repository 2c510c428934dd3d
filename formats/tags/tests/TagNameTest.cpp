// The name tables and the naming operations: table sizes and spellings, the
// fallback name, which table serves which directory, and the four rows of the
// main table that also rewrite their node.
#include "formats/tags/TagNames.h"
#include "formats/tags/tests/TagTestSupport.h"

#include <QCryptographicHash>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace TagTest;

namespace {

template <typename Row> QByteArray Digest(TableView<Row> table, std::function<QByteArray(const Row&)> line)
{
    QByteArray text;
    for (const Row& row : table)
        text += line(row);
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

QByteArray TagLine(const TagName& row)
{
    return QByteArray::number(row.id) + ' ' + row.name + '\n';
}

// The digests are of the "id name" lines of the published tables: a changed
// letter anywhere (these names are lookup keys in stored files) fails here.
TEST(TagNameTables, SizesOrderAndSpellings)
{
    struct Table
    {
        const char* name;
        TableView<TagName> rows;
        std::size_t size;
        int distinctNames;
        const char* digest;
    };
    for (const Table& t :
         {Table{"main", MainTagNames(), 338, 330, "b1feab885c22c851526be70056f506cd1859484f"},
          Table{"GPS", GpsTagNames(), 32, 32, "7cb9596f0f231438baa88458c9a81dcecf1d2190"},
          Table{"private", QorvaTagNames(), 24, 24, "26d1f303680398820ed9007f3f107ca666fe5e8c"}}) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.rows.size, t.size);
        QSet<QByteArray> names;
        quint32 previous = 0;
        bool first = true;
        for (const TagName& row : t.rows) {
            EXPECT_TRUE(first || row.id > previous) << "not sorted at " << row.id;
            previous = row.id;
            first = false;
            names.insert(row.name);
        }
        EXPECT_EQ(names.size(), t.distinctNames);
        EXPECT_EQ(Digest<TagName>(t.rows, TagLine), t.digest);
    }
    const QByteArray iptc = Digest<IptcDataset>(IptcDatasets(), [](const IptcDataset& row) {
        return QByteArray::number(row.id) + ' ' + row.name + ' ' + (row.written ? "true" : "false") + '\n';
    });
    EXPECT_EQ(IptcDatasets().size, 68u);
    EXPECT_EQ(iptc, "768cb654a9fd8749f6e76ce43476802110078e62");
}

enum class Table
{
    Main,
    Gps,
    Qorva,
    MakerNote,
    Dng
};

struct NameCase
{
    Table table;
    quint32 id;
    const char* name;
};

class NamingTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(NamingTest, NamesByItsOwnTableOrFallsBack)
{
    const NameCase c = GetParam();
    Engine e(QByteArray(), II);
    PDataNode node;
    node.SetAttribute("Id", int(c.id));
    switch (c.table) {
    case Table::Main:
        e.tags->SetDescription(node);
        break;
    case Table::Gps:
        e.tags->SetGPSDescription(node);
        break;
    case Table::Qorva:
        e.tags->SetQorvaDescription(node);
        break;
    case Table::MakerNote:
        e.tags->SetMakerNoteDescription(node);
        break;
    case Table::Dng:
        e.tags->SetDNGDescription(node);
        break;
    }
    EXPECT_EQ(node->name.toStdString(), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NamingTest,
    ::testing::Values(
        NameCase{Table::Main, 50000, "Unknown (50000)"}, NameCase{Table::Main, 0, "Unknown (0)"},
        NameCase{Table::Main, 1, "InteroperabilityIndex"}, NameCase{Table::Main, 271, "Make"},
        NameCase{Table::Main, 263, "Thresholding"}, NameCase{Table::Main, 33723, "IPTCNAA"},
        NameCase{Table::Main, 34665, "Exif IFD Pointer"}, NameCase{Table::Main, 34853, "GPSIFD"},
        NameCase{Table::Main, 40965, "InteroperabilityIFD"}, NameCase{Table::Main, 37387, "FlashEnergy"},
        NameCase{Table::Main, 41483, "FlashEnergy"}, NameCase{Table::Main, 65535, "DCSHueShiftValues"},
        NameCase{Table::Gps, 0, "GPSVersionID"}, NameCase{Table::Gps, 31, "GPSHPositioningError"},
        NameCase{Table::Gps, 32, "Unknown (32)"}, NameCase{Table::Gps, 271, "Unknown (271)"},
        NameCase{Table::Qorva, 61443, "LayerID"}, NameCase{Table::Qorva, 61482, "ArtisticTextureBump"},
        NameCase{Table::Qorva, 61454, "Unknown (61454)"},
        NameCase{Table::Qorva, 51071, "QorvaPrivateDirectory"}, NameCase{Table::Qorva, 271, "Make"},
        NameCase{Table::MakerNote, 271, "Unknown (271)"}, NameCase{Table::Dng, 1, "Unknown (1)"}));

// A GeoTIFF's georeference and GDAL's tags keep the reader's names in the
// tree (stored files look nodes up by them) and are shown by their users'
// names; every other name is shown as it stands.
TEST(ShownTagName, NumbersOtherStandardsNameAreShownByThoseNames)
{
    Engine e(QByteArray(), II);
    PDataNode node;
    node.SetAttribute("Id", 33550);
    e.tags->SetDescription(node);
    EXPECT_EQ(node->name, "Unknown (33550)");
    const struct
    {
        const char* read;
        const char* shown;
    } cases[] = {
        {"Unknown (33550)", "ModelPixelScale"},
        {"Unknown (33922)", "ModelTiepoint"},
        {"Unknown (34264)", "ModelTransformation"},
        {"Unknown (34735)", "GeoKeyDirectory"},
        {"Unknown (34736)", "GeoDoubleParams"},
        {"Unknown (34737)", "GeoAsciiParams"},
        {"Unknown (42112)", "GDAL_METADATA"},
        {"Unknown (42113)", "GDAL_NODATA"},
        {"Unknown (50000)", "Unknown (50000)"},
        {"Unknown (33550", "Unknown (33550"},
        {"Unknown (x)", "Unknown (x)"},
        {"PageName", "PageName"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownTagName(c.read), QByteArray(c.shown)) << c.read;
}

// "A data node with an ASCII date value": the three date rows end with one
// date-time value, "Type" 14 and "Length" 1, valid or not.
TEST(SetDescription, DateRowsBecomeDateTimes)
{
    struct Case
    {
        quint32 id;
        QByteArray text;
        QDateTime expected;
    };
    const QDateTime may(QDate(2011, 5, 12), QTime(14, 3, 59), Qt::UTC);
    for (const Case& c : {Case{306, QByteArray("2011:05:12 14:03:59", 20), may},
                          Case{36867, QByteArray("2011:05:12 14:03:59"), may},
                          Case{36868, QByteArray("2011-05-12 14:03:59", 20), QDateTime()},
                          Case{306, QByteArray("0000:00:00 00:00:00", 20), QDateTime()},
                          Case{306, QByteArray("2011:05:12 14:03:59 extra"), QDateTime()}}) {
        SCOPED_TRACE(c.text.constData());
        Engine e(QByteArray(), II);
        PDataNode node;
        node.SetAttribute("Id", int(c.id));
        node.SetAttribute("Type", 2);
        node.SetAttribute("Length", 20u);
        node.AddValue(c.text);
        e.tags->SetDescription(node);
        ASSERT_EQ(node->values.size(), 1);
        EXPECT_EQ(node.GetValue(0).userType(), int(QMetaType::QDateTime));
        EXPECT_EQ(node.GetValue(0).toDateTime(), c.expected);
        EXPECT_EQ(node.GetAttribute("Type").toInt(), 14);
        EXPECT_EQ(node.GetAttribute("Length").toInt(), 1);
    }
}

// "IPTC-NAA as LONG words, as UNDEFINED bytes and as BYTEs": the parser gets
// the block's byte position and byte size in each case.
TEST(SetDescription, IptcNaaGivesTheBlockPositionAndSize)
{
    struct Case
    {
        quint16 type;
        quint32 count;
        quint64 expectedOffset;
        quint32 expectedLength;
    };
    for (const Case& c : {Case{4, 10, 4096, 40}, Case{7, 40, 4096, 40}, Case{1, 33, 4096, 33}}) {
        SCOPED_TRACE(c.type);
        Builder b(MM);
        b.At(8).Entry(33723, c.type, c.count, 4096).At(4096 + 40).U8(0);
        Engine e(b.data(), MM);
        e.tags->Seek(8);
        PDataNode node;
        e.tags->GetTiffTag(node, 0);
        e.tags->SetDescription(node);
        EXPECT_EQ(node->name, "IPTCNAA");
        EXPECT_EQ(node.GetAttribute("Offset").toULongLong(), c.expectedOffset);
        EXPECT_EQ(node.GetAttribute("Length").toUInt(), c.expectedLength);
    }
}

} // namespace
