// The strokes file: the bytes and chunks it is written with, what the shared
// reader refuses, and export and import through the window's dialogs,
// including a file made for another size, a write that fails and the folders
// the dialogs start in.
#include "app/mainwindow/StrokesFile.h"
#include "app/mainwindow/tests/WindowFixture.h"

#include "app/batch/BatchRetouchThread.h"
#include "pixels/identity/AppVars.h"
#include "pixels/testsupport/Fixtures.h"
#include "pixels/testsupport/OnModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <unistd.h>

#include <random>

namespace {

using namespace Qorva;
using MainWindowTest::OnModal;
using MainWindowTest::WindowFixture;
using Qorva::BatchRetouchThread;
using Qorva::Document::Filters::StrokeExcluded;
using Qorva::Document::Filters::StrokeSelected;

// A file that cannot be opened gives the same empty result as an empty file, so tests compare with
// contents that are not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure. The file is closed when the function returns, so a reader
// called next finds all the bytes.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The chunks of a PNG file by type (the first of each type).
QMap<QByteArray, QByteArray> chunks(const QByteArray& png)
{
    QMap<QByteArray, QByteArray> out;
    // The walk starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte checksum, so it takes 12 bytes more than its data: a header chunk of 13
    // bytes at 8 puts the next chunk at 33.
    for (int at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        // Later chunks of a type already seen are passed over, so for image data split into
        // several chunks the map holds just the first piece.
        if (!out.contains(type)) out.insert(type, png.mid(at + 8, int(length)));
        at += 12 + int(length);
    }
    return out;
}

quint32 crc32Of(const QByteArray& bytes)
{
    // The CRC-32 that PNG uses, worked bit by bit from the low end. Subtracting the low bit from
    // zero gives a mask of all ones or all zeros, so the polynomial is applied only when the bit
    // shifted out was 1.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out(4, 0);
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    // The checksum covers the type and the data but not the length, so the two are joined before
    // it is computed.
    const QByteArray body = QByteArray(type) + data;
    out += body;
    QByteArray crc(4, 0);
    qToBigEndian<quint32>(crc32Of(body), crc.data());
    return out + crc;
}

// A palette PNG whose header claims the size and whose data is one empty row.
QByteArray claimedSizePng(quint32 width, quint32 height)
{
    // The 13 bytes are width, height, depth, colour type, and then compression, filter and
    // interlace, which stay zero. The chunks carry correct checksums, so a reader does not stop at
    // a damaged header before it sees the claimed size.
    QByteArray header(13, 0);
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;
    header[9] = 3;
    // The length is passed because the literal contains zero bytes; without it the array would end
    // at the first of them.
    const QByteArray palette("\0\0\0\xff\0\0\0\xff\0", 9);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("PLTE", palette) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

QString fixture(const char* name)
{
    // Cleaned as the file dialog hands it back.
    return Qorva::TestSupport::FixturePath(QStringLiteral("pngsuite/png/") + QLatin1String(name));
}

// --- The file itself --------------------------------------------------------------

struct MapCase
{
    int width;
    int height;
    enum Fill
    {
        Zeros,
        ThreeValues,
        Random
    } fill;
};

// Each case writes a map with the window's writer and reads it back with the batch reader, so the
// two must agree on the format.
class StrokesFileRoundTrip : public ::testing::TestWithParam<MapCase>
{
};

TEST_P(StrokesFileRoundTrip, WritesAnIndexedPngThatReadsBackByteForByte)
{
    const MapCase c = GetParam();
    std::vector<unsigned char> bytes(std::size_t(c.width) * std::size_t(c.height), 0);
    // The fixed seed gives the same pattern in every run, so a failure can be repeated.
    std::mt19937 random(7);
    // ThreeValues counts 0, 1, 2 over the whole array and not per row. With a width of 65 the
    // second row therefore starts at 65 % 3 = 2, and a row shifted by mistake shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = c.fill == MapCase::Zeros ? 0 : c.fill == MapCase::ThreeValues ? i % 3 : random() % 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marks.larkfen"));
    ASSERT_TRUE(StrokesFile::write(path, WindowFixture::mapOf(c.width, c.height, bytes)));

    DataStorage::DataChannel back;
    ASSERT_TRUE(BatchRetouchThread::readMask(path, back));
    ASSERT_EQ(back.width(), c.width);
    ASSERT_EQ(back.height(), c.height);
    EXPECT_TRUE(WindowFixture::bytesOf(back) == bytes);

    // Any viewer shows red marks and green protection on transparency.
    const QMap<QByteArray, QByteArray> parts = chunks(readAll(path));
    // A chunk that is absent gives an empty array, so the size is asserted before single bytes are
    // read.
    const QByteArray ihdr = parts.value("IHDR");
    ASSERT_EQ(ihdr.size(), 13);
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr.constData()), quint32(c.width));
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr.constData() + 4), quint32(c.height));
    EXPECT_EQ(int(ihdr[8]), 8); // depth
    EXPECT_EQ(int(ihdr[9]), 3); // palette
    EXPECT_EQ(parts.value("PLTE"), QByteArray("\0\0\0\xff\0\0\0\xff\0", 9));
    const QByteArray trns = parts.value("tRNS");
    // PNG allows this chunk to be shorter than the palette, and entries left out count as opaque.
    // So one entry is enough, and further ones must be 255.
    ASSERT_GE(trns.size(), 1);
    EXPECT_EQ(trns[0], '\0');
    for (int i = 1; i < trns.size(); ++i)
        EXPECT_EQ(quint8(trns[i]), 255);
}

// The sizes lie on both sides of 64 and just past 128, besides a single pixel and a map of 12
// million, so partial blocks at the right and bottom edges are covered as well as whole ones.
INSTANTIATE_TEST_SUITE_P(
    Maps, StrokesFileRoundTrip,
    ::testing::Values(MapCase{1, 1, MapCase::ThreeValues}, MapCase{63, 65, MapCase::ThreeValues},
                      MapCase{65, 63, MapCase::Random}, MapCase{129, 130, MapCase::Random},
                      MapCase{129, 130, MapCase::Zeros}, MapCase{4000, 3000, MapCase::Random}));

TEST(StrokesFileReader, TakesGreyAndSmallPalettesAsMapsAndRefusesTheRest)
{
    LARKFEN_REQUIRE_FIXTURES("pngsuite/png");
    DataStorage::DataChannel map;
    EXPECT_TRUE(BatchRetouchThread::readMask(fixture("basn0g08.png"), map)); // 8-bit grey
    EXPECT_EQ(map.width(), 32);
    EXPECT_TRUE(BatchRetouchThread::readMask(fixture("basn3p04.png"), map)); // 4-bit palette
    // One empty side is enough for a refusal. Of the large sizes, 1.2 billion pixels pass and 10
    // billion, more than 32 bits can count, do not.
    EXPECT_FALSE(BatchRetouchThread::maskSizeAllowed(0, 5));
    EXPECT_FALSE(BatchRetouchThread::maskSizeAllowed(100000, 100000));
    EXPECT_TRUE(BatchRetouchThread::maskSizeAllowed(40000, 30000));
}

// --- Through the window ----------------------------------------------------------

// What the file dialog showed, and the answer it was given.
struct DialogSeen
{
    QString caption;
    QString startFolder;
    QString proposed;
    QStringList filters;
};

// The window's commands open modal dialogs and return only when these are closed. The fixture
// therefore answers the dialogs from handlers and keeps what they showed, for the test to check
// afterwards.
class Strokes : public WindowFixture
{
protected:
    // Runs the command with its file dialog answered by path (empty: cancelled)
    // and keeps the texts of the message box it shows, if any.
    void run(void (PluginUI::*command)(), const QString& path)
    {
        // Cleared before each run, so an empty boxText afterwards means that this command showed
        // no message, not that an older one was kept.
        seen = DialogSeen();
        boxTitle.clear();
        boxText.clear();
        // Both handlers have to be in place before the command is called, since control does not
        // come back here while a dialog is open.
        OnModal<QFileDialog> dialog([this, path](QFileDialog* d) {
            seen.caption = d->windowTitle();
            seen.startFolder = d->directory().absolutePath();
            seen.proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
            seen.filters = d->nameFilters();
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            // If the path cannot be selected the dialog is cancelled, so the command ends and the
            // test fails on its checks instead of waiting.
            if (!Qorva::TestSupport::selectInFileDialog(d, path)) {
                d->reject();
                return;
            }
            // QFileDialog makes done() protected, but it is public in QDialog, so the call goes
            // through the base. It also passes by the checks in accept(), which would hold back a
            // file that does not exist; the missing file case needs that.
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
        OnModal<QMessageBox> box([this](QMessageBox* b) {
            boxTitle = b->windowTitle();
            boxText = b->text();
            boxIcon = b->icon();
            b->button(QMessageBox::Ok)->click();
        });
        (w.get()->*command)();
        // The count covers this run alone and is 0 when the command returned without asking for a
        // file.
        dialogs = dialog.count;
    }
    QString settingPath() const
    {
        return MainWindowSupport::settings().value(QStringLiteral("strokeFilePath")).toString();
    }

    DialogSeen seen;
    int dialogs = 0;
    QString boxTitle;
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
};

TEST_F(Strokes, ExportThenImportRestoresTheMapAndProposesTheDocumentsName)
{
    // The name has two dots to show that only the last suffix is replaced: photo.v1.png is
    // proposed as photo.v1.larkfen.
    openPhoto(63, 65, QStringLiteral("photo.v1.png"));
    std::vector<unsigned char> marks(63 * 65);
    // Runs of seven equal values, 0 then 1 then 2, so all three values occur in the map.
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i] = (i / 7) % 3;
    ASSERT_TRUE(w->filter()->setStrokeMap(mapOf(63, 65, marks)));
    // Confirms that the filter holds the marks before the export; otherwise a later mismatch could
    // come from setting them.
    ASSERT_TRUE(strokeBytes() == marks);

    // No suffix typed: the toolkit's dialog does not add it.
    const QString target = folder.filePath(QStringLiteral("marks"));
    run(&PluginUI::my_btnStrokeSave_clicked, target);
    EXPECT_EQ(seen.caption, QCoreApplication::translate("Larkfen", "Export Strokes"));
    EXPECT_EQ(seen.proposed, QStringLiteral("photo.v1.larkfen"));
    EXPECT_EQ(seen.filters, QStringList{QCoreApplication::translate("Larkfen", "Strokes") +
                                        QStringLiteral(" (*.larkfen)")});
    EXPECT_TRUE(boxText.isEmpty()) << qPrintable(boxText);
    // The setting keeps the path that was really written, with the suffix added, and not the one
    // picked in the dialog.
    EXPECT_EQ(settingPath(), target + QStringLiteral(".larkfen"));
    ASSERT_TRUE(QFile::exists(target + QStringLiteral(".larkfen")));

    // The map is wiped first, so the marks found after the import can only have come from the
    // file.
    ASSERT_TRUE(w->filter()->setStrokeMap(mapOf(63, 65, std::vector<unsigned char>(63 * 65, 0))));
    run(&PluginUI::my_btnStrokeLoad_clicked, target + QStringLiteral(".larkfen"));
    EXPECT_EQ(seen.caption, QCoreApplication::translate("Larkfen", "Import Strokes"));
    // The last strokes file's folder is where the next dialog starts.
    EXPECT_EQ(seen.startFolder, QDir(folder.path()).canonicalPath());
    EXPECT_TRUE(boxText.isEmpty()) << qPrintable(boxText);
    EXPECT_TRUE(strokeBytes() == marks);

    // A cancelled dialog changes nothing.
    run(&PluginUI::my_btnStrokeLoad_clicked, QString());
    // The dialog did open, so it is the cancelling that left the map alone and not a command that
    // did nothing.
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(strokeBytes() == marks);
}

TEST_F(Strokes, ImportOntoAnotherSizeStretchesByPixelCentresAndShowsTheStrokes)
{
    openPhoto(5, 3);
    // Strokes are hidden first, so the checks at the end prove that the import turned them on.
    w->showStroke(false);
    ASSERT_FALSE(w->btnShowStroke->isChecked());
    const QString path = folder.filePath(QStringLiteral("two.larkfen"));
    ASSERT_TRUE(StrokesFile::write(path, mapOf(2, 2, {1, 2, 0, 1})));

    run(&PluginUI::my_btnStrokeLoad_clicked, path);
    ASSERT_EQ(strokeMap().width(), 5);
    ASSERT_EQ(strokeMap().height(), 3);
    // Columns 0 1 | 2 3 4 come from source columns 0 | 1, rows 0 | 1 2 from rows 0 | 1.
    const std::vector<unsigned char> expected = {1, 1, 2, 2, 2, //
                                                 0, 0, 1, 1, 1, //
                                                 0, 0, 1, 1, 1};
    // Column x takes source column (x + 0.5) * 2 / 5, rounded down: 0.2 and 0.6 give 0, while 1.0,
    // 1.4 and 1.8 give 1. Rows use (y + 0.5) * 2 / 3, so 0.33 gives 0, and 1.0 and 1.67 give 1.
    EXPECT_TRUE(strokeBytes() == expected);
    EXPECT_TRUE(w->btnShowStroke->isChecked());
    EXPECT_TRUE(w->filter()->getParamValue(Document::Filters::LarkfenUI::ParamStrokeVisible).toBool());
}

TEST_F(Strokes, RefusedFilesShowTheReadErrorAndLeaveTheMap)
{
    LARKFEN_REQUIRE_FIXTURES("pngsuite/png");
    openPhoto(20, 10);
    // The document is marked all over with one value and the good file holds the other, so even a
    // few bytes taken from the truncated copy would show.
    std::vector<unsigned char> marks(200, StrokeSelected);
    ASSERT_TRUE(w->filter()->setStrokeMap(mapOf(20, 10, marks)));
    const QString good = folder.filePath(QStringLiteral("good.larkfen"));
    ASSERT_TRUE(StrokesFile::write(good, mapOf(20, 10, std::vector<unsigned char>(200, StrokeExcluded))));
    const QByteArray goodBytes = readAll(good);

    const struct
    {
        const char* name;
        QString path;
        QByteArray bytes; // written to path unless empty
    } cases[] = {
        {"RGB", fixture("basn2c08.png"), {}},
        {"RGBA", fixture("basn6a08.png"), {}},
        {"one-bit palette", fixture("basn3p01.png"), {}},
        {"truncated", folder.filePath(QStringLiteral("cut.larkfen")), goodBytes.left(goodBytes.size() / 2)},
        {"not PNG", folder.filePath(QStringLiteral("text.larkfen")), QByteArray("these are not strokes\n")},
        {"missing", folder.filePath(QStringLiteral("gone.larkfen")), {}},
        {"zero size", folder.filePath(QStringLiteral("zero.larkfen")), claimedSizePng(0, 7)},
        {"absurd size", folder.filePath(QStringLiteral("huge.larkfen")), claimedSizePng(100000, 100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without bytes are either fixtures that already exist or the missing file, which
        // must not be created here.
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(writeAll(c.path, c.bytes));
        }
        run(&PluginUI::my_btnStrokeLoad_clicked, c.path);
        EXPECT_EQ(boxTitle, QStringLiteral("Larkfen"));
        EXPECT_EQ(boxText, QStringLiteral("Read error of file:\n %1").arg(c.path));
        EXPECT_EQ(boxIcon, QMessageBox::Critical);
        // The cases share one document, so each refusal must leave the map as it was for the next
        // case too.
        EXPECT_TRUE(strokeBytes() == marks);
        // Stored before reading, whatever comes of it.
        EXPECT_EQ(settingPath(), c.path);
    }
}

TEST_F(Strokes, AWriteThatFailsKeepsWhatWasThere)
{
    openPhoto(20, 10);
    ASSERT_TRUE(w->filter()->setStrokeMap(mapOf(20, 10, std::vector<unsigned char>(200, StrokeSelected))));
    const QString expectedTitle = QStringLiteral("Larkfen");

    // A folder of that name cannot be replaced by the file: it stays with its contents.
    const QString taken = folder.filePath(QStringLiteral("taken.larkfen"));
    ASSERT_TRUE(QDir().mkpath(taken));
    ASSERT_TRUE(writeAll(taken + QStringLiteral("/inside"), "kept"));
    // The target exists as a folder, so the write fails even for a user who may write everywhere.
    run(&PluginUI::my_btnStrokeSave_clicked, taken);
    EXPECT_EQ(boxTitle, expectedTitle);
    EXPECT_EQ(boxText, QStringLiteral("Write error of file:\n %1").arg(taken));
    EXPECT_EQ(readAll(taken + QStringLiteral("/inside")), QByteArray("kept"));
    // Hidden files are counted too, so a temporary file left behind by the failed write would make
    // this 2. The folder in the way is not a file and does not count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // the photograph
    // As with the import, the path is stored even though the command failed.
    EXPECT_EQ(settingPath(), taken);

    // Permissions do not hold the superuser back, so the rest could not fail as expected. The part
    // above does not depend on them and has already run.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    QDir(folder.path()).mkdir(QStringLiteral("locked"));
    const QString path = folder.filePath(QStringLiteral("locked/old.larkfen"));
    ASSERT_TRUE(writeAll(path, QByteArray("old contents")));
    // The folder can be listed and entered, but nothing in it can be created or renamed. The old
    // file itself stays writable, so writing straight into it would succeed; the expected error
    // shows that the new contents first go to another file in the folder.
    ASSERT_TRUE(
        QFile::setPermissions(folder.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    run(&PluginUI::my_btnStrokeSave_clicked, path);
    // Write permission is given back before the checks, so the temporary folder can be removed
    // whatever their outcome.
    QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(boxTitle, expectedTitle);
    EXPECT_EQ(boxText, QStringLiteral("Write error of file:\n %1").arg(path));
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden).size(),
              1);
}

TEST_F(Strokes, NothingWithoutADocument)
{
    // No photograph is opened here. That the export did nothing shows in the file that was not
    // made, and the dialog count speaks for the import, which ran last.
    run(&PluginUI::my_btnStrokeSave_clicked, folder.filePath(QStringLiteral("x.larkfen")));
    run(&PluginUI::my_btnStrokeLoad_clicked, folder.filePath(QStringLiteral("x.larkfen")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.larkfen"))));
}

TEST_F(Strokes, ProposedNamesAndStartFolders)
{
    QSettings& settings = MainWindowSupport::settings();
    const QString key = QStringLiteral("strokeFilePath");
    settings.remove(key);
    const QString appFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              QStringLiteral("/QORVA/") + AppVars::applicationName();
    // The folder is removed first, so finding it below proves that asking for the start folder
    // creates it.
    QDir(appFolder).removeRecursively();
    EXPECT_EQ(folderForSettingsKey(key), appFolder);
    EXPECT_TRUE(QFileInfo(appFolder).isDir());
    EXPECT_EQ(StrokesFile::proposedPath(QStringLiteral("photo.jpg")),
              appFolder + QStringLiteral("/photo.larkfen"));
    EXPECT_EQ(StrokesFile::proposedPath(QStringLiteral("photo")), appFolder + QStringLiteral("/.larkfen"));

    const QString canonical = QDir(folder.path()).canonicalPath();
    ASSERT_TRUE(writeAll(folder.filePath(QStringLiteral("here.larkfen")), "x"));
    // For a file that exists the folder comes back resolved, so the extra dot in the path is gone.
    settings.setValue(key, folder.path() + QStringLiteral("/./here.larkfen"));
    EXPECT_EQ(folderForSettingsKey(key), canonical);
    // For a path that is gone the folder part is returned as written, though that folder does not
    // exist either.
    settings.setValue(key, folder.path() + QStringLiteral("/deleted/gone.larkfen"));
    EXPECT_EQ(folderForSettingsKey(key), folder.path() + QStringLiteral("/deleted"));
    // A stored path that is itself a folder is returned whole; its last part is not cut off.
    settings.setValue(key, folder.path());
    EXPECT_EQ(folderForSettingsKey(key), folder.path());
}

} // namespace
