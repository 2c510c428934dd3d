// The search through the formats: the format of the extension first, every
// other one while each answers "Bad File Format", the file rewound before
// each try; the file's dates and name written into what was read.
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/ManagerTestSupport.h"
#include "formats/manager/tests/RawRowsFormat.h"

#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using Manager = FileFormatManager;
using MetaDataPtr = FileFormatBase::MetaDataPtr;
using test::ProbeFormat;
using test::RawRowsFormat;

// Two formats that refuse everything ahead of one that reads raw rows.
class ProbingTest : public ::testing::Test
{
protected:
    // The three formats go in as A, B, raw rows. The two probes share the tries list, while the
    // raw rows format is given no list and so never shows up in it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        aaa = new ProbeFormat("aaa", "A (*.aaa)", &tries);
        bbb = new ProbeFormat("bbb", "B (*.bbb)", &tries);
        rows = new RawRowsFormat();
        manager.reset(new Manager({aaa, bbb, rows}));
        manager->SetSilentMode(true);
    }

    // Writes the plane as a raw rows file at the path.
    void writeRows(const QString& path, const DataStorage::PixelPlane& plane)
    {
        // An ASSERT in a helper returns from the helper only. A write that fails here is reported,
        // but the calling test runs on and may then fail at its load as well.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        FileFormatBase::OptionsPtr options(
            new FileSaveOptionsBase(rows, BaseCapsFlags(), LostFeaturesFlags()));
        options->SetPlane(plane);
        options->SetTargetDevice(&file);
        // Saved by the format itself and not through the manager, so the extension of the path
        // plays no part. That is what lets a test store raw rows under a name ending in .bbb or
        // .aaa.
        ASSERT_TRUE(rows->Save(options, nullptr));
    }

    QTemporaryDir dir;
    // Names of the probes in the order they were asked, added up over all loads of a test unless
    // it clears them.
    std::vector<QString> tries;
    ProbeFormat* aaa = nullptr;
    ProbeFormat* bbb = nullptr;
    RawRowsFormat* rows = nullptr;
    // Declared last and so destroyed first, while the tries list that the probes were given a
    // pointer to still exists.
    std::unique_ptr<Manager> manager;
};

TEST_F(ProbingTest, WrongExtensionLoadsAfterTheOthersRefuseAndEachTryStartsAtZero)
{
    // The content is raw rows but the name claims B, so the right format is reached only after
    // both probes have refused.
    const QString path = dir.filePath("picture.bbb");
    const DataStorage::PixelPlane plane = test::gradientPlane();
    writeRows(path, plane);

    snapshots_t snapshots;
    ASSERT_TRUE(manager->LoadData(path, snapshots, nullptr)) << qPrintable(manager->LastError());
    // The refusals met on the way must leave no text behind once a later format succeeds.
    EXPECT_TRUE(manager->LastError().isEmpty());
    // B was named by the extension and tried first; it read on, yet A began at 0.
    EXPECT_EQ(tries, (std::vector<QString>{"bbb", "aaa"}));
    EXPECT_EQ(bbb->positions, std::vector<qint64>{0});
    EXPECT_EQ(aaa->positions, std::vector<qint64>{0});
    // The format of the extension stays at the front of the manager's list after the load,
    // although another one read the file. The list's order therefore depends on the loads before.
    EXPECT_EQ(manager->Formats().front(), bbb);

    ASSERT_EQ(snapshots.snapshots.size(), 1);
    const auto& children = snapshots.snapshots.front().document->root()->children();
    ASSERT_EQ(children.size(), 1u);
    const auto* layer = dynamic_cast<const RasterLayer*>(children.front().get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "Background");
    EXPECT_EQ(test::samples(*layer->plane(), DataStorage::ChannelGreen),
              test::samples(plane, DataStorage::ChannelGreen));
}

// The extension .rows puts the raw rows format first. Its error differs from the bad format text,
// so the search must end there and neither probe may be asked.
TEST_F(ProbingTest, DamagedFileStopsTheSearchWithItsFormatsText)
{
    const QString whole = dir.filePath("whole.rows");
    writeRows(whole, test::gradientPlane());
    QByteArray bytes = test::readAll(whole);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    QByteArray huge = bytes;
    // The first write detaches huge from bytes, so the other cases still cut an undamaged file.
    // Read as a little-endian number, ff ff ff 7f is 0x7fffffff, or 2147483647, the largest
    // positive 32-bit int.
    huge[8] = char(0xff), huge[9] = char(0xff), huge[10] = char(0xff), huge[11] = char(0x7f);
    // The first case loses only its last 100 bytes, so the failure comes while rows are read. The
    // last keeps bytes 0 to 11 and so ends right after the four bytes that the huge case
    // overwrites.
    const Case cases[] = {
        {"truncated rows", bytes.left(bytes.size() - 100), "Read error!"},
        {"huge width", huge, "Damaged file!"},
        {"header cut short", bytes.left(12), "Read error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("broken.rows");
        ASSERT_TRUE(test::writeFile(path, c.bytes));
        // Without this, a probe asked in an earlier case would fail the later ones too.
        tries.clear();
        snapshots_t snapshots;
        EXPECT_FALSE(manager->LoadData(path, snapshots, nullptr));
        EXPECT_EQ(manager->LastError(), c.error);
        EXPECT_TRUE(tries.empty()) << "no format after the one that found damage";
        EXPECT_TRUE(snapshots.snapshots.isEmpty());
    }
}

TEST_F(ProbingTest, RecoverableDamageOpensWithTheFormatsWarningWhichTheNextLoadClears)
{
    // A accepts with a warning; B, tried second, accepts a later file whole.
    aaa->accept = true;
    aaa->plane = test::gradientPlane();
    aaa->warning = FileFormatBase::IncompleteImageText();
    const QString path = dir.filePath("cut.aaa");
    ASSERT_TRUE(test::writeFile(path, QByteArray("AAAAAAAAAA")));

    // The same file goes through both entry points, since a document load and a plane load must
    // each report the warning.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "document" : "plane");
        bool loaded;
        if (load == 0) {
            snapshots_t snapshots;
            loaded = manager->LoadData(path, snapshots, nullptr);
        } else {
            DataStorage::PixelPlane plane;
            MetaDataPtr metadata(new MetaData);
            loaded = manager->LoadPlane(path, plane, metadata, nullptr, nullptr);
        }
        ASSERT_TRUE(loaded);
        // A warning goes with a successful load, so it has its own text and must not show up as an
        // error.
        EXPECT_TRUE(manager->LastError().isEmpty());
        EXPECT_EQ(manager->LastWarning(), FileFormatBase::IncompleteImageText());
    }

    // A keeps its warning text but no longer accepts, and B has none set. An empty warning after
    // the next load thus shows that the manager dropped the earlier one.
    aaa->accept = false;
    bbb->accept = true;
    bbb->plane = test::gradientPlane();
    const QString whole = dir.filePath("whole.bbb");
    ASSERT_TRUE(test::writeFile(whole, QByteArray("BBBBBBBBBB")));
    snapshots_t snapshots;
    ASSERT_TRUE(manager->LoadData(whole, snapshots, nullptr));
    EXPECT_TRUE(manager->LastWarning().isEmpty());
}

// The search has to recognise a refusal by the text as currently translated. A comparison with the
// English words would take the German refusal for damage and stop at A.
TEST_F(ProbingTest, TranslatedBadFormatMessageStillContinuesTheSearch)
{
    ASSERT_TRUE(QFileInfo(LARKFEN_LRELEASE).isExecutable()) << "lrelease is needed: " << LARKFEN_LRELEASE;
    const QString ts = QString::fromLocal8Bit(qgetenv("LARKFEN_TEST_DATA")) + "/probe_de.ts";
    const QString qm = dir.filePath("probe_de.qm");
    QProcess lrelease;
    lrelease.start(LARKFEN_LRELEASE, {"-silent", ts, "-qm", qm});
    ASSERT_TRUE(lrelease.waitForFinished(30000));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().constData();

    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are locals that outlast it.
    int argc = 1;
    char name[] = "formats_manager_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTranslator translator;
    ASSERT_TRUE(translator.load(qm));
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Checks that the translation is really in force. Otherwise the search below would run on the
    // English text and prove nothing.
    ASSERT_EQ(FileFormatBase::BadFileFormatText(), "Falsches Dateiformat");

    const QString path = dir.filePath("picture.aaa");
    writeRows(path, test::gradientPlane());
    DataStorage::PixelPlane plane;
    // Left null on purpose of the call below: a plane load has to cope without a metadata object
    // from the caller.
    FileFormatBase::MetaDataPtr metadata;
    EXPECT_TRUE(manager->LoadPlane(path, plane, metadata, nullptr, nullptr))
        << qPrintable(manager->LastError());
    EXPECT_EQ(tries, (std::vector<QString>{"aaa", "bbb"}));
    // 65 x 65 is the size gradientPlane gives when called without arguments.
    EXPECT_EQ(plane.size(), SizeT<int>(65, 65));

    // Everything refused: the translated text is the error.
    const QString junk = dir.filePath("junk.aaa");
    ASSERT_TRUE(test::writeFile(junk, "not an image at all"));
    EXPECT_FALSE(manager->LoadPlane(junk, plane, metadata, nullptr, nullptr));
    EXPECT_EQ(manager->LastError(), "Falsches Dateiformat");
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(ProbingTest, ImageFactsNeitherRewindNorChangeTheLastError)
{
    snapshots_t snapshots;
    // A missing file leaves an open error, which then serves as a marker: any later call that
    // touched the last error would replace or clear it.
    EXPECT_FALSE(manager->LoadData(dir.filePath("missing.rows"), snapshots, nullptr));
    const QString openError = manager->LastError();
    EXPECT_FALSE(openError.isEmpty());

    const QString junk = dir.filePath("junk.aaa");
    ASSERT_TRUE(test::writeFile(junk, "0123456789abcdef"));
    ImageInfoStruct info;
    EXPECT_FALSE(manager->GetImageInfo(junk, info));
    EXPECT_EQ(manager->LastError(), openError);
    // A read five bytes on; B found the device where A left it.
    EXPECT_EQ(aaa->positions, std::vector<qint64>{0});
    EXPECT_EQ(bbb->positions, std::vector<qint64>{5});

    const QString path = dir.filePath("picture.rows");
    // Unequal sides, so that a swapped width and height would be noticed.
    writeRows(path, test::gradientPlane(70, 20));
    EXPECT_TRUE(manager->GetImageInfo(path, info));
    EXPECT_EQ(info.width, 70);
    EXPECT_EQ(info.height, 20);
    EXPECT_EQ(info.samplesPerPixel, 4);
    EXPECT_EQ(manager->LastError(), openError);
}

TEST_F(ProbingTest, LoadByPathWritesTheFilesDatesAndName)
{
    const QString path = dir.filePath("dated.bbb");
    ASSERT_TRUE(test::writeFile(path, "any bytes"));
    bbb->accept = true;
    bbb->plane = test::gradientPlane(10, 10);
    // Both times are taken after the write and before the loads, so they are the ones the manager
    // finds.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QDateTime born = QFileInfo(path).birthTime();

    // Without a recorded date: the file's times.
    snapshots_t snapshots;
    ASSERT_TRUE(manager->LoadData(path, snapshots, nullptr));
    const MetaDataPtr plain = snapshots.snapshots.front().document->metaData();
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("DateTime").toDateTime(), modified);
    // Not every file system records a birth time. Where it is invalid, the creation date has to be
    // absent rather than present and empty.
    EXPECT_EQ(plain->GetSection("/STD")->IsExistValue("CreationDate"), born.isValid());
    if (born.isValid()) {
        EXPECT_EQ(plain->GetSection("/STD")->GetValue("CreationDate").toDateTime(), born);
    }
    EXPECT_EQ(plain->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);

    // With the date the picture was taken, the second load appended.
    bbb->metadata = MetaDataPtr(new MetaData);
    // The EXIF form has colons in the date, and the value must come out as a real date and time.
    // It also has to win over the file's birth time, which is the moment of this test run.
    bbb->metadata.data()->rwGetSection("/EXIF").data()->SetValue("DateTimeOriginal",
                                                                 QStringLiteral("2009:06:14 10:11:12"));
    // The same snapshots object is passed again, so the list grows to two and the new document is
    // the last.
    ASSERT_TRUE(manager->LoadData(path, snapshots, nullptr));
    ASSERT_EQ(snapshots.snapshots.size(), 2);
    const MetaDataPtr taken = snapshots.snapshots.last().document->metaData();
    EXPECT_EQ(taken->GetSection("/STD")->GetValue("CreationDate").toDateTime(),
              QDateTime(QDate(2009, 6, 14), QTime(10, 11, 12)));
    EXPECT_EQ(taken->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);
    EXPECT_FALSE(bbb->metadata->IsExistSection("/STD")) << "the format's metadata is written copy-on-write";

    // A plane load gets the same, and the profile the format read.
    bbb->profile = DataStorage::ProfilePtr();
    DataStorage::PixelPlane plane;
    MetaDataPtr metadata;
    // The pointer goes in null and comes back holding the metadata that the checks below read.
    ASSERT_TRUE(manager->LoadPlane(path, plane, metadata, nullptr, nullptr));
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("CreationDate").toDateTime(),
              QDateTime(QDate(2009, 6, 14), QTime(10, 11, 12)));

    // Through a device: no file times and no name.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    snapshots_t fromDevice;
    ASSERT_TRUE(manager->LoadData(&file, "bbb", fromDevice, nullptr));
    const MetaDataPtr deviceMetadata = fromDevice.snapshots.front().document->metaData();
    EXPECT_FALSE(deviceMetadata->IsExistSection("/TMP/FileHints"));
    EXPECT_FALSE(deviceMetadata->GetSection("/STD")->IsExistValue("DateTime"));
    // A strict choice by extension: an unknown one is refused outright.
    EXPECT_FALSE(manager->LoadData(&file, "xyz", fromDevice, nullptr));
    EXPECT_EQ(manager->LastError(), "Bad File Format");
}

TEST_F(ProbingTest, ThumbnailSearchGoesOnPastFormatsWithoutThumbnails)
{
    const QString path = dir.filePath("thumb.aaa");
    ASSERT_TRUE(test::writeFile(path, "0123456789"));
    bbb->thumbnail = QImage(4, 3, QImage::Format_RGB32);
    QImage thumbnail;
    // The 4 x 3 picture comes back at its own size although 128 is asked for, so a smaller
    // thumbnail is not enlarged.
    EXPECT_TRUE(manager->LoadThumbnail(path, thumbnail, 128, nullptr));
    EXPECT_EQ(thumbnail.size(), QSize(4, 3));
    EXPECT_EQ(bbb->positions, std::vector<qint64>{0});

    // A's empty answer without a text does not end the search for sizes.
    aaa->positions.clear();
    bbb->positions.clear();
    // With no sizes set on either probe the answer is empty, yet both must have been asked, each
    // from position 0.
    EXPECT_TRUE(manager->GetThumbnailSizes(path).empty());
    EXPECT_EQ(aaa->positions, std::vector<qint64>{0});
    EXPECT_EQ(bbb->positions, std::vector<qint64>{0});
    bbb->thumbnailSizes = {SizeT<int>(160, 120)};
    EXPECT_EQ(manager->GetThumbnailSizes(path), std::list<SizeT<int>>{SizeT<int>(160, 120)});

    EXPECT_FALSE(manager->LoadThumbnail(dir.filePath("missing.aaa"), thumbnail, 128, nullptr));
    EXPECT_FALSE(manager->LastError().isEmpty());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
