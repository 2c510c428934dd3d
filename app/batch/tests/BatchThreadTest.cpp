// The batch thread with a stub job over small folders the tests write: the
// scan, the names and formats of the results, the failures that skip a
// folder, cancelling, progress, the remaining-time texts and the quotes
// around the names the report gives.
#include "app/batch/BatchThread.h"
#include "app/batch/tests/BatchTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace BatchTest;
using Qorva::BatchThread;
using Qorva::Document::FileFormat::FileFormatManager;

// One row of the table below: a count of seconds and the exact text it must give. The text is
// compared as UTF-8, whole and not by parts.
struct TimeCase
{
    std::int64_t seconds;
    const char* text;
};

// Adds nothing to the base; TEST_P needs a class of its own that carries the parameter type, and
// the suite takes its name from it.
class RemainingTime : public testing::TestWithParam<TimeCase>
{
};

TEST_P(RemainingTime, TextAtTheBoundariesOfEachUnit)
{
    EXPECT_EQ(BatchThread::remainingTimeText(GetParam().seconds), QString::fromUtf8(GetParam().text));
}

// The values stand on both sides of 60, 3600 and 86400 seconds. The unit is chosen from the
// seconds before any rounding: 86399 is below a day, so it stays in hours, and its 1439.98 minutes
// round up to 1440, which reads "24 hour(s) 0 min". 95400 is a day and 9000 seconds, 2.5 hours,
// shown as 3. The minute form rounds nothing: 3599 gives 59 min 59 sec.
INSTANTIATE_TEST_SUITE_P(Units, RemainingTime,
                         testing::Values(TimeCase{0, "Time remain: 0 sec"},
                                         TimeCase{59, "Time remain: 59 sec"},
                                         TimeCase{60, "Time remain: 1 min 0 sec"},
                                         TimeCase{3599, "Time remain: 59 min 59 sec"},
                                         TimeCase{3600, "Time remain: 1 hour(s) 0 min"},
                                         TimeCase{7500, "Time remain: 2 hour(s) 5 min"},
                                         TimeCase{86399, "Time remain: 24 hour(s) 0 min"},
                                         TimeCase{86400, "Time remain: 1 day(s) 0 hour(s)"},
                                         TimeCase{95400, "Time remain: 1 day(s) 3 hour(s)"}));

// The arguments are the elapsed milliseconds, the bytes in all and the bytes done; the result is
// in whole seconds. The first case is 1000 * (400 - 100) / 100 = 3000 ms.
TEST(RemainingSeconds, ScalesElapsedTimeByTheBytesLeftAndNeedsBytesDone)
{
    // 1 s for a quarter: 3 s to go; 1.5 s for a half: 1.5 rounds away from zero.
    EXPECT_EQ(BatchThread::remainingSeconds(1000, 400, 100), 3);
    EXPECT_EQ(BatchThread::remainingSeconds(1500, 200, 100), 2);
    // With no bytes done there is no rate to scale and the division would be by zero, so -1 stands
    // for "no estimate yet". A caller must tell it from 0, which is a real remaining time.
    EXPECT_EQ(BatchThread::remainingSeconds(5000, 100, 0), -1);
}

TEST(TargetExtension, ModeZeroKeepsWhatTheManagerSavesAndGivesTiffElse)
{
    FileFormatManager manager;
    // targetExtension takes the question "can this be saved?" as a function, so the expectations
    // of mode 0 follow the formats the real manager writes and not a list kept here.
    auto canSave = [&manager](const QString& e) {
        return manager.IsSupportedExtension(e, FileFormatManager::SaveAction);
    };
    // The extension comes back with its dot. Mode 0 returns it in the case the name had (".JPG",
    // ".Tiff"), or ".tif" when the manager cannot save it or the name has none. The other modes
    // ignore the source's own extension: 1 to 3 give ".jpg", 4 ".tif" and 5 ".png".
    const struct
    {
        int mode;
        const char* name;
        const char* extension;
    } cases[] = {{0, "IMG_1.JPG", ".JPG"}, {0, "a.png", ".png"},   {0, "b.Tiff", ".Tiff"},
                 {0, "c.bmp", ".bmp"},     {0, "raw.dng", ".tif"}, {0, "raw.CR2", ".tif"},
                 {0, "noext", ".tif"},     {1, "a.png", ".jpg"},   {2, "a.tif", ".jpg"},
                 {3, "a.bmp", ".jpg"},     {4, "a.jpg", ".tif"},   {5, "a.jpg", ".png"}};
    for (const auto& c : cases)
        EXPECT_EQ(BatchThread::targetExtension(c.mode, QString::fromUtf8(c.name), canSave), c.extension)
            << c.mode << " " << c.name;
}

// Gives each test its own temporary folder with an empty "src" and "dst", helpers to fill the
// source and run a batch on it, and a log of the labels emitted. Tests that need another layout,
// such as results beside the sources, pass their own target to run().
class BatchFolder : public testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps googletest from running the test body, so no test works on a
    // folder that was not made.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        source = tmp.filePath("src");
        target = tmp.filePath("dst");
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(target));
    }

    // Writes a picture below the source folder, making the folders its relative path names; the
    // extension picks the format. The seed, 0 to 49, comes from the hash of the name, so pictures
    // mostly differ, though two names may share one. The ASSERT leaves this helper alone: the
    // calling test records the failure and goes on.
    void image(const QString& relative, int width = 40, int height = 30)
    {
        const QString path = source + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeImage(path, picture(width, height, false, int(qHash(relative) % 50))))
            << qPrintable(path);
    }

    // Sets the thread up from the fixture, collects its labels and returns when the batch has
    // ended. A null `to` means the fixture's target folder; an empty string that is not null would
    // be passed on as it is. poll is called on the test's thread while the batch works.
    void run(BatchThread& thread, int mode, bool subdirs, const QString& to = QString(),
             const std::function<void()>& poll = {})
    {
        thread.sourceDir = source;
        thread.targetDir = to.isNull() ? target : to;
        thread.subdirScan = subdirs;
        thread.saveMode = mode;
        // The receiver lives on the test's thread, so labels emitted by the batch thread are
        // queued and reach the log when runToEnd processes events. Without that event loop the log
        // would stay empty.
        QObject::connect(&thread, &BatchThread::setLabelText, &receiver,
                         [this](int num, const QString& text) { labels.add(num, text); });
        runToEnd(thread, poll);
    }

    // Picks the "Processing n of m" texts out of label 1 and cuts the "1:" in front of them. Other
    // texts on label 1 are dropped, so the tests that compare this list do not depend on them.
    QStringList processingLabels()
    {
        QStringList out;
        for (const QString& entry : labels.take())
            if (entry.startsWith("1:Processing")) out << entry.mid(2);
        return out;
    }

    // Deletes the whole tree when the fixture goes. It is declared first and so destroyed last,
    // after the members that refer to paths in it.
    QTemporaryDir tmp;
    QString source;
    QString target;
    QObject receiver;
    LabelLog labels;
};

// Pins three things at once: which entries the scan takes, the order it visits them in, and the
// ids it hands back for telling sources from targets.
TEST_F(BatchFolder, ScanGoesDepthFirstAndSkipsHiddenAndLinkedFolders)
{
    image("IMG_1.JPG");
    image("b.png");
    image(".hidden.png");
    image("a/one.png");
    image("B/two.png");
    image("c/d/three.png");
    image(".hid/four.png");
    ASSERT_TRUE(writeText(source + "/notes.txt", "text"));
    // Three links with three outcomes: one to a picture is listed as a file, one whose target is
    // gone is left out, and one to a folder is not entered, so "a" appears once.
    ASSERT_TRUE(QFile::link(source + "/b.png", source + "/link.png"));
    ASSERT_TRUE(QFile::link(source + "/gone.png", source + "/broken.png"));
    ASSERT_TRUE(QFile::link(source + "/a", source + "/lnk"));

    FileFormatManager manager;
    const QStringList patterns =
        BatchThread::namePatterns(manager.SupportedExtensions(FileFormatManager::LoadAction));
    EXPECT_TRUE(patterns.contains("*.jpg"));
    // One entry may hold several patterns, parted by spaces or semicolons, and a blank entry gives
    // none.
    EXPECT_EQ(BatchThread::namePatterns({"*.jpg *.jpeg", "*.tif;*.tiff", " "}),
              QStringList({"*.jpg", "*.jpeg", "*.tif", "*.tiff"}));

    // Filled by the scan when it is passed; the last call of this test leaves it out.
    std::set<BatchThread::FileId> ids;
    const auto nodes = BatchThread::scanFolders(source, /*subdirs=*/true, patterns, &ids);
    QStringList order;
    for (const auto& node : nodes) {
        QStringList names;
        for (const QFileInfo& f : node.files)
            names << f.fileName();
        // Writes a folder as its path below the source, then its files. The root becomes an empty
        // path, hence "=b.png,...". Both paths are canonical, since the temporary folder may
        // itself be reached through a link and the cut by length would then be off.
        order << node.dir.canonicalPath().mid(QDir(source).canonicalPath().size()) + "=" + names.join(',');
    }
    // Files go up by name and sibling folders go down, both without regard to case: b.png stands
    // before IMG_1.JPG, and the folders run c, B, a. A parent comes before its children. "/c"
    // holds no picture itself and is still a node, which is what lets a batch rebuild folders
    // without files.
    EXPECT_EQ(order, QStringList(
                         {"=b.png,IMG_1.JPG,link.png", "/c=", "/c/d=three.png", "/B=two.png", "/a=one.png"}));
    // The ids cover folders as well as files. For a linked picture, all the ids that idsAt gives
    // for the path must be in the set, so that writing through the link counts as touching a
    // source.
    BatchThread::FileId id;
    ASSERT_TRUE(BatchThread::fileId(source + "/c/d", id));
    EXPECT_TRUE(ids.count(id));
    for (const auto& fid : BatchThread::idsAt(source + "/link.png"))
        EXPECT_TRUE(ids.count(fid));

    EXPECT_EQ(BatchThread::scanFolders(source, /*subdirs=*/false, patterns).size(), 1u);
}

// The tests set the folders by hand here because run() would put the fixture's source in place of
// the refused one.
TEST_F(BatchFolder, RefusedFoldersAndAnEmptyScanOpenNoRangeAndWriteNothing)
{
    ASSERT_TRUE(writeText(source + "/notes.txt", "no image"));
    const struct
    {
        // Each row but the last has one bad folder, so the order in which source and target are
        // checked is left open. In the last row both folders are good and the source holds just a
        // text file.
        QString from, to, error;
    } cases[] = {{"", target, "Invalid source folder name"},
                 {tmp.filePath("missing"), target, "Invalid source folder name"},
                 {source, "", "Invalid target folder name"},
                 {source, tmp.filePath("missing"), "Invalid target folder name"},
                 {source, target, "There are no files of supported types"}};
    for (const auto& c : cases) {
        StubThread thread;
        thread.sourceDir = c.from;
        thread.targetDir = c.to;
        runToEnd(thread);
        EXPECT_EQ(thread.errorText, c.error) << qPrintable(c.from) << " " << qPrintable(c.to);
        EXPECT_FALSE(thread.result);
        // An empty stack means that no progress range was left open by the early return.
        EXPECT_TRUE(thread.progress.isolationStack.isEmpty());
        EXPECT_EQ(thread.calls, 0);
    }
    EXPECT_TRUE(allFiles(target).isEmpty());
}

// The same fixture with the save mode as parameter; WithParamInterface adds GetParam() to a
// fixture that already derives from Test.
class SaveModes : public BatchFolder, public testing::WithParamInterface<int>
{
};

// The batch's thread, whose fills may start the worker pool, works below
// the thread that started it, as a Run does, but never more than five nice
// steps away.
TEST_F(BatchFolder, ItsThreadWorksBelowTheStartersButNearIt)
{
    image("a.png");
    StubThread thread;
    run(thread, 0, /*subdirs=*/false);
    // The stub stores the nice value from inside its job, so without a call it would still be the
    // initial -100.
    ASSERT_EQ(thread.calls, 1);
    // On Linux a nice value belongs to a thread, so the thread id and not the process id asks for
    // the caller's own.
    const int starter = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    // A higher nice value means a lower priority, and 19 is the highest. A starter at 0 allows 1
    // to 5; a starter at 17 allows 18 and 19; a starter already at 19 allows just 19, which the
    // bounds of 18 and 19 express.
    EXPECT_GT(thread.nice, std::min(18, starter));
    EXPECT_LE(thread.nice, std::min(19, starter + 5));
}

// Runs one source of each format through the mode and checks names, real formats, labels and,
// where nothing may be lost, the pixels.
TEST_P(SaveModes, NamesAndFormatsInAnotherFolder)
{
    const int mode = GetParam();
    image("IMG_1.JPG", 40, 30);
    image("b.png", 41, 30);
    image("c.tif", 42, 30);
    StubThread thread;
    run(thread, mode, /*subdirs=*/false);
    EXPECT_TRUE(thread.result) << qPrintable(thread.errorText);
    EXPECT_TRUE(thread.errorText.isEmpty());

    // Indexed by mode. Row 0 keeps the name as it is, with its capital extension. Rows 1 to 3 are
    // alike because those modes differ in JPEG quality, not in names. The part after the colon is
    // read from the file's first bytes, so a wrong format under a right name fails.
    const char* const expected[6][3] = {
        {"IMG_1.JPG:jpeg", "b.png:png", "c.tif:tiff"},  {"IMG_1.jpg:jpeg", "b.jpg:jpeg", "c.jpg:jpeg"},
        {"IMG_1.jpg:jpeg", "b.jpg:jpeg", "c.jpg:jpeg"}, {"IMG_1.jpg:jpeg", "b.jpg:jpeg", "c.jpg:jpeg"},
        {"IMG_1.tif:tiff", "b.tif:tiff", "c.tif:tiff"}, {"IMG_1.png:png", "b.png:png", "c.png:png"}};
    QStringList got;
    for (const QString& name : allFiles(target))
        got << name + ":" + formatOf(target + "/" + name);
    QStringList want;
    for (const char* e : expected[mode])
        want << e;
    // Both lists are sorted alike, so the comparison is about which files exist and not about
    // their order.
    want.sort(Qt::CaseInsensitive);
    got.sort(Qt::CaseInsensitive);
    EXPECT_EQ(got, want);
    for (const QString& name : allFiles(target))
        EXPECT_EQ(readImage(target + "/" + name).height(), 30) << qPrintable(name);
    EXPECT_EQ(processingLabels(),
              QStringList({"Processing 1 of 3", "Processing 2 of 3", "Processing 3 of 3"}));
    // Lossless modes keep every pixel of a job that changes nothing.
    if (mode == 0 || mode == 4 || mode == 5) {
        for (const QString& name : allFiles(target)) {
            const QString stem = name.left(name.lastIndexOf('.'));
            for (const QString& s : allFiles(source)) {
                // Finds the source by its stem; the dot keeps a stem from matching a longer name.
                // The JPEG source is passed over: in mode 0 its result is encoded as JPEG again,
                // which loses detail.
                if (s.startsWith(stem + ".") && !s.endsWith(".JPG")) {
                    EXPECT_EQ(readImage(target + "/" + name), readImage(source + "/" + s))
                        << qPrintable(name);
                }
            }
        }
    }
}

// Range leaves its end out: the modes are 0 to 5, one for each row of the expected table.
INSTANTIATE_TEST_SUITE_P(Modes, SaveModes, testing::Range(0, 6));

// The three JPEG modes go down in quality from 1 to 3. File size stands for quality, on one
// textured picture large enough for the sizes to part.
TEST_F(BatchFolder, JpegModesSetTheirQuality)
{
    image("a.png", 200, 150);
    qint64 sizes[3];
    for (int mode = 1; mode <= 3; ++mode) {
        StubThread thread;
        run(thread, mode, false);
        ASSERT_TRUE(thread.result) << qPrintable(thread.errorText);
        // Read before the next round, because the three modes write to the same a.jpg.
        sizes[mode - 1] = QFileInfo(target + "/a.jpg").size();
    }
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
}

// When target and source are one folder, results take a suffix after the stem, even where the new
// extension alone would avoid a clash, as with b.jpg.
TEST_F(BatchFolder, InPlaceWritesBesideTheSourcesAndKeepsThem)
{
    image("a.png");
    image("b.jpg");
    const QByteArray a = sha256(source + "/a.png"), b = sha256(source + "/b.jpg");
    StubThread first;
    // The trailing slash makes the two paths differ as text, so comparing the strings would miss
    // that they are the same folder.
    run(first, 5, false, source + "/");
    EXPECT_TRUE(first.result) << qPrintable(first.errorText);
    EXPECT_EQ(allFiles(source), QStringList({"a.png", "a_Larkfen.png", "b.jpg", "b_Larkfen.png"}));

    // Through a link to the folder it is still the same folder. The results
    // of the first run are sources now: a.png and b.jpg would write over
    // them, their own results go beside them.
    const QByteArray aResult = sha256(source + "/a_Larkfen.png"), bResult = sha256(source + "/b_Larkfen.png");
    ASSERT_TRUE(QFile::link(source, tmp.filePath("alias")));
    StubThread second;
    // Inverted colours make the results of this run differ from those of the first, so a write
    // over them would change their hashes.
    second.invert = true;
    run(second, 5, false, tmp.filePath("alias"));
    EXPECT_FALSE(second.result);
    // Both a.png and b.jpg are refused, and the text left is that of the later one. A refused
    // target does not stop the folder: a_Larkfen.png and b_Larkfen.png, sources now, still get
    // their results.
    EXPECT_EQ(second.errorText,
              "Target file is a source file '" + QDir(source).canonicalPath() + "/b_Larkfen.png'");
    EXPECT_EQ(allFiles(source), QStringList({"a.png", "a_Larkfen.png", "a_Larkfen_Larkfen.png", "b.jpg",
                                             "b_Larkfen.png", "b_Larkfen_Larkfen.png"}));
    EXPECT_EQ(sha256(source + "/a.png"), a);
    EXPECT_EQ(sha256(source + "/b.jpg"), b);
    EXPECT_EQ(sha256(source + "/a_Larkfen.png"), aResult);
    EXPECT_EQ(sha256(source + "/b_Larkfen.png"), bResult);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

// The target folder is itself part of the scanned tree, so the results of one run are sources of
// the next.
TEST_F(BatchFolder, TargetInsideTheSourceTreeNeverOverwritesASource)
{
    image("x.png");
    const QString out = source + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    StubThread first;
    first.invert = true;
    run(first, 5, true, out);
    ASSERT_TRUE(first.result) << qPrintable(first.errorText);
    const QByteArray written = sha256(out + "/x.png");

    // Now out/x.png is a source of the batch and also the target of x.png.
    StubThread second;
    second.invert = true;
    run(second, 5, true, out);
    EXPECT_FALSE(second.result);
    EXPECT_EQ(second.errorText, "Target file is a source file '" + QDir(out).canonicalPath() + "/x.png'");
    EXPECT_EQ(sha256(out + "/x.png"), written);
    // out/x.png lies in the subfolder "out" of the source, so its own result goes to the same
    // subfolder of the target: out/out/x.png. The refusal of x.png has not ended the batch.
    EXPECT_TRUE(QFile::exists(out + "/out/x.png"));
}

TEST_F(BatchFolder, SubFoldersAreRebuiltEmptyOnesIncluded)
{
    image("a.png");
    image("s1/b.png");
    image("s2/c.png");
    ASSERT_TRUE(QDir().mkpath(source + "/s1/empty"));
    // Without subfolders s1 and s2 are neither read nor made in the target.
    StubThread flat;
    run(flat, 0, false);
    EXPECT_EQ(allFiles(target), QStringList({"a.png"}));

    StubThread deep;
    run(deep, 0, true);
    // a.png is still there from the run before. A target file that is no source is simply written
    // over and is not an error.
    EXPECT_TRUE(deep.result) << qPrintable(deep.errorText);
    EXPECT_EQ(allFiles(target), QStringList({"a.png", "s1/b.png", "s2/c.png"}));
    // Checked on its own because allFiles lists files and would not show an empty folder.
    EXPECT_TRUE(QFileInfo(target + "/s1/empty").isDir());
}

TEST_F(BatchFolder, AFolderThatCannotBeMadeEndsTheBatch)
{
    image("a.png");
    image("s1/b.png");
    image("s2/c.png");
    // s2 comes before s1; a file stands where its folder should go.
    ASSERT_TRUE(writeText(target + "/s2", "in the way"));
    StubThread thread;
    run(thread, 0, true);
    EXPECT_FALSE(thread.result);
    EXPECT_EQ(thread.errorText, "Cannot create folder '" + QDir(target).canonicalPath() + "/s2'");
    // The root's a.png was written before the failure, while s1/b.png is missing. Unlike a picture
    // that fails, which costs the rest of its folder, a folder that cannot be made ends everything
    // after it.
    EXPECT_EQ(allFiles(target), QStringList({"a.png", "s2"}));
    EXPECT_TRUE(thread.progress.isolationStack.isEmpty());
}

TEST_F(BatchFolder, ALoadFailureSkipsTheRestOfItsFolderOnly)
{
    image("good/d.png");
    image("bad/a.png");
    ASSERT_TRUE(writeText(source + "/bad/b.jpg", "this is no photograph"));
    image("bad/c.png");
    StubThread thread;
    run(thread, 0, true);
    EXPECT_FALSE(thread.result);
    // Loads the same file here to learn the manager's message, so the test does not fix its
    // wording but does require that the batch passes it on with the path in quotes.
    FileFormatManager manager;
    manager.SetSilentMode(true);
    Qorva::DataStorage::PixelPlane plane;
    FileFormatManager::MetaDataPtr metadata;
    ASSERT_FALSE(manager.LoadPlane(source + "/bad/b.jpg", plane, metadata, nullptr, nullptr));
    // The text names the file, which the manager's own text does not.
    ASSERT_FALSE(manager.LastError().isEmpty());
    EXPECT_EQ(thread.errorText,
              manager.LastError() + " '" + QFileInfo(source + "/bad/b.jpg").canonicalFilePath() + "'");
    // No temporary file is left, and the text file stays.
    EXPECT_EQ(allFiles(target), QStringList({"bad/a.png", "good/d.png"}));
    EXPECT_TRUE(QFile::exists(source + "/bad/b.jpg"));
    // "good" is visited before "bad", so the files begun are d.png, a.png and b.jpg. c.png counts
    // in the total of 4 but is never begun, hence no fourth text.
    EXPECT_EQ(processingLabels(),
              QStringList({"Processing 1 of 4", "Processing 2 of 4", "Processing 3 of 4"}));

    // The report names the file and what is wrong with it, then what was
    // written and what was left.
    const QStringList report = thread.reportText().split('\n');
    // The four lines are the error text, the finding about the file, the files written, and those
    // not written.
    ASSERT_EQ(report.size(), 4) << qPrintable(thread.reportText());
    EXPECT_EQ(report[0], thread.errorText);
    EXPECT_TRUE(
        report[1].contains(QDir::toNativeSeparators(QFileInfo(source + "/bad/b.jpg").absoluteFilePath())))
        << qPrintable(report[1]);
    EXPECT_TRUE(report[1].contains("is not a picture")) << qPrintable(report[1]);
    EXPECT_EQ(report[2], "Processed 2 of 4 files: good/d.png, bad/a.png");
    // The file that failed is listed together with the one skipped after it.
    EXPECT_EQ(report[3], "Not processed: bad/b.jpg, bad/c.png");
}

// The quotes of a language that is not English, as its catalogue gives them.
class GermanQuotes : public QTranslator
{
public:
    // A QTranslator that has loaded no catalogue reports itself as empty, and installTranslator
    // returns false for an empty one. The ASSERT in the test below needs this override.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Answers for the quoted-name pattern alone, in the context the batch uses. Elsewhere a
        // null string tells Qt to go on to the next translator or the source text, so the other
        // messages stay in English.
        if (qstrcmp(context, "Batching") == 0 && qstrcmp(source, "'%1'") == 0)
            return QString::fromUtf8("\u201e%1\u201c");
        return QString();
    }
};

TEST_F(BatchFolder, TheNamesInTheReportTakeTheQuotesOfTheLanguage)
{
    // A folder that cannot be made and a file that is no picture: both named.
    image("s1/a.png");
    ASSERT_TRUE(writeText(target + "/s1", "in the way"));
    GermanQuotes german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    StubThread folderThread;
    run(folderThread, 0, true);
    // Clears both folders for the second half, so that the unreadable b.jpg is the one thing the
    // next batch meets.
    QDir(source).removeRecursively();
    QDir(target).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(target) && QDir().mkpath(source));
    ASSERT_TRUE(writeText(source + "/b.jpg", "this is no photograph"));
    StubThread fileThread;
    run(fileThread, 0, false);
    // Taken off before the checks: the quotes are already in errorText, put there while the batch
    // ran.
    QCoreApplication::removeTranslator(&german);

    const QString folder = QDir(target).canonicalPath() + "/s1";
    // Just the end is compared, so the quotes around the full path are pinned and the wording
    // before them is not.
    EXPECT_TRUE(folderThread.errorText.endsWith(QString::fromUtf8("\u201e%1\u201c").arg(folder)))
        << qPrintable(folderThread.errorText);
    EXPECT_TRUE(fileThread.errorText.endsWith(
        QString::fromUtf8("\u201e%1\u201c").arg(QFileInfo(source + "/b.jpg").canonicalFilePath())))
        << qPrintable(fileThread.errorText);
}

TEST_F(BatchFolder, AReportOfManyFilesLeftNamesTheFirstTenAndCountsTheRest)
{
    // The empty first file fails the only folder: nothing is written.
    ASSERT_TRUE(writeText(source + "/a.jpg", ""));
    // The padding to two digits gives b01 to b12, so that name order is also number order. With
    // a.jpg that makes 13 files, of which ten are named and 13 - 10 = 3 are counted.
    for (int i = 1; i <= 12; ++i)
        image(QString("b%1.png").arg(i, 2, 10, QChar('0')));
    StubThread thread;
    run(thread, 0, false);
    EXPECT_FALSE(thread.result);
    EXPECT_TRUE(allFiles(target).isEmpty());
    const QStringList report = thread.reportText().split('\n');
    ASSERT_EQ(report.size(), 4) << qPrintable(thread.reportText());
    EXPECT_TRUE(report[1].contains("is empty (0 bytes)")) << qPrintable(report[1]);
    // With nothing written the line ends in a full stop instead of a colon and a list.
    EXPECT_EQ(report[2], "Processed 0 of 13 files.");
    EXPECT_EQ(report[3],
              "Not processed: a.jpg, b01.png, b02.png, b03.png, b04.png, b05.png, b06.png, b07.png, "
              "b08.png, b09.png and 3 more");
}

// The stub fails at width 41, which is b.png alone. c.png could be processed but comes after it in
// the same folder, so it is left out, while the folder "two" is not affected.
TEST_F(BatchFolder, AJobFailureSkipsItsFolderAndItsTextOutlivesLaterSuccesses)
{
    image("one/a.png", 40);
    image("one/b.png", 41);
    image("one/c.png", 40);
    image("two/d.png", 40);
    StubThread thread;
    thread.failWidth = 41;
    run(thread, 0, true);
    EXPECT_FALSE(thread.result);
    EXPECT_EQ(thread.errorText, "job failed '" + QFileInfo(source + "/one/b.png").canonicalFilePath() + "'");
    EXPECT_EQ(allFiles(target), QStringList({"one/a.png", "two/d.png"}));
}

TEST_F(BatchFolder, EachFolderThatStoppedShortSaysWhichEarlierFileStoppedItAndWhy)
{
    // "bad": the second file is no picture; "job": the job fails at the
    // second; "last": only the last file fails, which leaves nothing behind;
    // "good" goes through.
    image("bad/a.png");
    ASSERT_TRUE(writeText(source + "/bad/b.jpg", "this is no photograph"));
    image("bad/c.png");
    image("bad/d.png");
    image("job/e.png", 40);
    image("job/f.png", 41);
    image("job/g.png", 40);
    image("last/h.png");
    ASSERT_TRUE(writeText(source + "/last/i.jpg", ""));
    image("good/j.png");
    StubThread thread;
    thread.failWidth = 41;
    run(thread, 0, true);
    EXPECT_FALSE(thread.result);
    // "last" gives no entry, since no file came after the one that failed, and "good" had no
    // failure.
    ASSERT_EQ(thread.skippedFiles.size(), 2u);
    // Depth first, the last name first: "job" comes before "bad".
    EXPECT_EQ(
        thread.skippedText().split('\n'),
        QStringList(
            {"Skipped because job/f.png, before them in their folder, could not be processed: job/g.png",
             "Skipped because bad/b.jpg, before them in their folder, could not be read: bad/c.png, "
             "bad/d.png"}));
    // The report itself stays as it was; every skipped file is among its
    // files not processed.
    for (const BatchThread::sSkippedFiles& skipped : thread.skippedFiles)
        for (const QString& file : skipped.files)
            EXPECT_TRUE(thread.unprocessedFiles.contains(file)) << qPrintable(file);

    // A batch without such a folder has nothing to say.
    StubThread clean;
    // "last" stays, with its empty i.jpg. So this batch still has a file that fails, but none
    // skipped on account of it, which is the difference the empty text shows.
    QDir(source + "/bad").removeRecursively();
    QDir(source + "/job").removeRecursively();
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    run(clean, 0, true);
    EXPECT_TRUE(clean.skippedFiles.empty());
    EXPECT_EQ(clean.skippedText(), QString());
}

TEST_F(BatchFolder, SaveOptionsThatCannotBeMadeAreAFailureNotASave)
{
    // JPEG cannot hold a side above 65535.
    image("wide.png", 70000, 1);
    // Sorts after wide.png in the same folder. It could be saved as JPEG, so its absence from the
    // target shows that a failed save skips the rest of the folder as a failed load does.
    image("z.png");
    StubThread thread;
    run(thread, 1, false);
    EXPECT_FALSE(thread.result);
    EXPECT_FALSE(thread.errorText.isEmpty());
    EXPECT_TRUE(thread.errorText.endsWith("wide.png'")) << qPrintable(thread.errorText);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

TEST_F(BatchFolder, CancelFromTheStatusLineStopsBeforeThatFileIsWritten)
{
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        image(name);
    // At n = 1 the batch stops before any job has run; at n = 3 two files are complete. The label
    // for file n is emitted before its job, hence n - 1 calls and n - 1 results.
    for (int n : {1, 3}) {
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        StubThread thread;
        const QString at = QString("Processing %1 of 4").arg(n);
        // Direct: runs on the batch thread as the text is emitted.
        QObject::connect(
            &thread, &BatchThread::setLabelText, &thread,
            [&thread, at](int num, const QString& text) {
                if (num == 1 && text == at) thread.setCancel();
            },
            Qt::DirectConnection);
        run(thread, 5, false);
        EXPECT_FALSE(thread.result);
        // A cancelled batch is told from a failed one by this: result is false in both, but
        // cancelling leaves no error text.
        EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
        EXPECT_EQ(thread.calls, n - 1);
        EXPECT_EQ(allFiles(target).size(), n - 1) << allFiles(target).join(',').toStdString();
        EXPECT_TRUE(thread.progress.isolationStack.isEmpty());
    }
}

TEST_F(BatchFolder, APausedBatchWritesNothingUntilResumedOrCancelled)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        image(name);
    // Both ways out of a pause. In the second round the pause itself is not lifted, so setCancel
    // alone must wake the batch; otherwise runToEnd would wait for a thread that does not finish.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled while paused" : "resumed");
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        StubThread thread;
        // Direct: the pause falls on the batch thread as the second file begins.
        QObject::connect(
            &thread, &BatchThread::setLabelText, &thread,
            [&thread](int num, const QString& text) {
                if (num == 1 && text == "Processing 2 of 3") thread.setPaused(true);
            },
            Qt::DirectConnection);
        QElapsedTimer held;
        bool released = false;
        run(thread, 5, false, QString(), [&] {
            // Idle until the first result is on disk, and again once the batch has been let go,
            // when more files are expected.
            if (released || allFiles(target).size() < 1) return;
            if (!held.isValid()) held.start();
            EXPECT_EQ(allFiles(target).size(), 1) << "written while paused";
            // From the first sight of that file, each poll of the next 500 ms checks that no
            // second one has appeared.
            if (held.elapsed() < 500) return;
            released = true;
            if (cancel)
                thread.setCancel();
            else
                thread.setPaused(false);
        });
        // Shows that the pause was really held for its time; a batch that ran through without
        // pausing could end before the release.
        EXPECT_TRUE(released);
        // Resumed, the second file and the third follow. Cancelled, the file at which the pause
        // fell is not written either.
        EXPECT_EQ(allFiles(target).size(), cancel ? 1 : 3);
        EXPECT_EQ(thread.result, !cancel);
        EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    }
}

TEST_F(BatchFolder, ProgressRisesWithinRangeAndTimeShowsFromTheSecondImageOfAFolder)
{
    image("a.png", 200, 100);
    image("b.png", 100, 100);
    image("c.png", 300, 100);
    image("sub/d.png", 100, 50);
    image("sub/e.png", 100, 50);
    StubThread thread;
    thread.progress.displayRange = 10000;
    std::vector<int> seen;
    // Samples the progress from the test's thread while the batch thread advances it. How many
    // samples there are depends on timing, so the checks below ask for order and bounds and not
    // for single values.
    run(thread, 4, true, QString(), [&] { seen.push_back(thread.progress.displayValue()); });
    ASSERT_TRUE(thread.result) << qPrintable(thread.errorText);
    // One more sample after the end, so that seen is not empty when front() and back() are called.
    seen.push_back(thread.progress.displayValue());
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_GE(seen.front(), 0);
    EXPECT_LE(seen.back(), 10000);
    EXPECT_GT(seen.back(), 0);

    // Keeps the label numbers alone, one digit per label, in the order they came.
    QStringList kinds;
    for (const QString& entry : labels.take()) {
        if (entry.startsWith("2:")) {
            EXPECT_TRUE(entry.startsWith("2:Time remain: ")) << qPrintable(entry);
        }
        if (entry.startsWith("3:")) {
            EXPECT_TRUE(QFileInfo(entry.mid(2)).isAbsolute());
        }
        kinds << entry.left(1);
    }
    // Per image: status, path, then the time from the second image of its folder on.
    EXPECT_EQ(kinds.join(""), "1"
                              "13"
                              "132"
                              "132"
                              "13"
                              "132");
}

} // namespace
