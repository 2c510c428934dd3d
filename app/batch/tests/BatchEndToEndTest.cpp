// The retouching batch over real photographs: a folder tree made from
// Debian's mate-backgrounds by ImageMagick (JPEG, PNG with and without alpha,
// BMP, 8-bit TIFF, a same-stem pair, a linked file, a text file named x.jpg
// alone in its folder, a hidden folder, a linked folder, an empty folder), a
// strokes file with a marked rectangle, and every save mode, with and
// without sub-folders, in place and into another folder.
#include "app/batch/BatchRetouchThread.h"
#include "app/batch/tests/BatchTestSupport.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/store/ChannelOperations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace BatchTest;
using Qorva::BatchRetouchThread;
using Qorva::SizeT;
using Qorva::DataStorage::DataChannel;
using Qorva::Document::Filters::StrokeSelected;

// The closing slash is needed because file names are appended to this string directly.
const char* const kBackgrounds = "/usr/share/backgrounds/mate/nature/";

// Runs one ImageMagick conversion and waits for it. A failure is reported here with the tool's own
// error output and also returned, so that callers can stop with ASSERT_TRUE.
bool magick(const QStringList& arguments)
{
    QProcess convert;
    // The backgrounds are large; decoding them near the wanted size is much quicker.
    convert.start(QStringLiteral("convert"), QStringList{"-define", "jpeg:size=240x160"} + arguments);
    // The wait comes first because exit status and code mean nothing until the process has ended.
    // A program that never started, or one still running after two minutes, makes the wait return
    // false.
    const bool ok = convert.waitForFinished(120000) && convert.exitStatus() == QProcess::NormalExit &&
                    convert.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "convert " << qPrintable(arguments.join(' ')) << ": "
                      << convert.readAllStandardError().constData() << " "
                      << qPrintable(convert.errorString());
    return ok;
}

// Where the results go. The values also index the names in caseName, so both must keep the same
// order.
enum Placement
{
    Elsewhere,
    // The source folder itself, spelled with a trailing slash.
    InPlaceSlash,
    // The source folder reached through a symbolic link. Comparing path strings alone would take
    // it for another folder.
    InPlaceLink,
};

using Case = std::tuple<int, bool, Placement>;

// Builds a fresh source tree for each parameter set, so no case sees the results of another.
class RealPhotographs : public testing::TestWithParam<Case>
{
protected:
    // A failed ASSERT here keeps the test body from running on an incomplete tree.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QString(kBackgrounds) + "Garden.jpg"))
            << "the setup script installs mate-backgrounds";
        src = tmp.filePath("src");
        dst = tmp.filePath("dst");
        // mkpath makes missing parents too, so "sub" comes into being with "sub/empty".
        for (const QString& d : {src, dst, src + "/text", src + "/sub/empty", src + "/.hidden"})
            ASSERT_TRUE(QDir().mkpath(d));
        const QString bg = kBackgrounds;
        // The "!" forces the exact size whatever the picture's proportions.
        ASSERT_TRUE(magick({bg + "Garden.jpg", "-resize", "120x80!", "-quality", "90", src + "/photo.jpg"}));
        // Shares its stem with photo.jpg, so both claim one result name in every mode that sets
        // the extension.
        ASSERT_TRUE(magick({bg + "Dune.jpg", "-resize", "120x80!", src + "/photo.png"}));
        ASSERT_TRUE(magick({bg + "Aqua.jpg", "-resize", "100x70!", "BMP3:" + src + "/bitmap.bmp"}));
        ASSERT_TRUE(magick(
            {bg + "Wood.jpg", "-resize", "90x60!", "-depth", "8", "-compress", "none", src + "/eight.tif"}));
        ASSERT_TRUE(magick({bg + "LadyBird.jpg", "-resize", "110x75!", "-alpha", "set", "-channel", "A",
                            "-evaluate", "set", "80%", "+channel", "PNG32:" + src + "/alpha.png"}));
        ASSERT_TRUE(magick({bg + "Storm.jpg", "-resize", "80x60!", src + "/sub/leaf.jpg"}));
        ASSERT_TRUE(magick({bg + "Blinds.jpg", "-resize", "64x48!", src + "/.hidden/h.jpg"}));
        ASSERT_TRUE(magick({bg + "RainDrops.jpg", "-resize", "70x50!", tmp.filePath("outside.jpg")}));
        ASSERT_TRUE(QFile::link(tmp.filePath("outside.jpg"), src + "/linked.jpg"));
        // Makes leaf.jpg reachable by a second path. The expected results hold it once, under
        // "sub".
        ASSERT_TRUE(QFile::link(src + "/sub", src + "/lnkdir"));
        ASSERT_TRUE(writeText(src + "/text/x.jpg", "a text, not a photograph"));
        ASSERT_TRUE(QFile::link(src, tmp.filePath("alias")));
        strokes = tmp.filePath("marks.larkfen");
        // The marks cover 40 to 60 % of the width and 30 to 60 % of the height. On a 120 x 80
        // photograph that is x 48 to 71 and y 24 to 47, well clear of the borders.
        ASSERT_TRUE(writeStrokes(strokes, 300, 200, QRect(120, 60, 60, 60)));

        // Taken once the tree is complete and before the batch runs; the test later compares
        // against it and uses its names to tell sources from results.
        for (const QString& name : allFiles(src)) {
            const QString path = src + "/" + name;
            before[name] = {sha256(path), QFileInfo(path).lastModified()};
        }
    }

    // What each source gives in this case: result name, relative to the folder it lands in.
    std::map<QString, QString> expectedResults(int mode, bool recursive, bool inPlace) const
    {
        const QStringList sources =
            recursive
                ? QStringList{"alpha.png", "bitmap.bmp", "eight.tif",   "linked.jpg",
                              "photo.jpg", "photo.png",  "sub/leaf.jpg"}
                : QStringList{"alpha.png", "bitmap.bmp", "eight.tif", "linked.jpg", "photo.jpg", "photo.png"};
        // Indexed by save mode. Entry 0 is not used, as mode 0 keeps the source's extension.
        const char* const extension[6] = {"", ".jpg", ".jpg", ".jpg", ".tif", ".png"};
        // Keyed by result name, so clashing sources merge: the six flat sources give six results
        // in mode 0 but five in mode 5, where both photos become photo.png.
        std::map<QString, QString> results;
        for (const QString& s : sources) {
            // Cutting at the last dot keeps the folder: in place and in mode 5, "sub/leaf.jpg"
            // becomes "sub/leaf_Larkfen.png".
            QString stem = s.left(s.lastIndexOf('.'));
            if (inPlace) stem += "_Larkfen";
            // Later sources of one stem write last: photo.png over photo.jpg.
            results[stem + (mode == 0 ? s.mid(s.lastIndexOf('.')) : QString(extension[mode]))] = s;
        }
        return results;
    }

    QTemporaryDir tmp;
    QString src, dst, strokes;
    std::map<QString, std::pair<QByteArray, QDateTime>> before;
};

TEST_P(RealPhotographs, EndToEnd)
{
    const int mode = std::get<0>(GetParam());
    const bool recursive = std::get<1>(GetParam());
    const Placement placement = std::get<2>(GetParam());
    const bool inPlace = placement != Elsewhere;

    BatchRetouchThread thread;
    // Read without a photograph's size, so the map stays 300 x 200 and is stretched to each image
    // separately.
    ASSERT_TRUE(BatchRetouchThread::readMask(strokes, thread.mask));
    thread.sourceDir = src;
    thread.targetDir = placement == Elsewhere      ? dst
                       : placement == InPlaceSlash ? src + "/"
                                                   : tmp.filePath("alias");
    thread.subdirScan = recursive;
    thread.saveMode = mode;
    runToEnd(thread);

    // The text file fails its folder; nothing else fails.
    if (recursive) {
        // Only the recursive scan enters "text" and meets x.jpg. The full list of results is still
        // checked below, so one folder's failure must not cost the others theirs.
        EXPECT_FALSE(thread.result);
        EXPECT_FALSE(thread.errorText.isEmpty());
    } else {
        EXPECT_TRUE(thread.result) << qPrintable(thread.errorText);
        EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    }

    // Every source keeps its bytes and its time.
    for (const auto& [name, facts] : before) {
        const QString path = src + "/" + name;
        EXPECT_EQ(sha256(path), facts.first) << qPrintable(name);
        // The time would show a source rewritten with identical bytes, which the hash cannot.
        EXPECT_EQ(QFileInfo(path).lastModified(), facts.second) << qPrintable(name);
    }

    // The link leads to src as well, so both in-place cases are looked up there.
    const QString root = inPlace ? src : dst;
    QStringList written;
    for (const QString& name : allFiles(root))
        if (!inPlace || !before.count(name)) written << name;
    const std::map<QString, QString> expected = expectedResults(mode, recursive, inPlace);
    QStringList want;
    for (const auto& entry : expected)
        want << entry.first;
    want.sort();
    // The lists are compared in order, so stray files, missing files and unexpected names all fail
    // here.
    EXPECT_EQ(written, want);
    if (recursive && !inPlace) {
        EXPECT_TRUE(QFileInfo(dst + "/sub/empty").isDir());
        EXPECT_TRUE(QFileInfo(dst + "/text").isDir());
        EXPECT_FALSE(QFileInfo(dst + "/.hidden").exists());
        EXPECT_FALSE(QFileInfo(dst + "/lnkdir").exists());
    }

    const DataChannel& mask = thread.mask;
    for (const auto& [result, source] : expected) {
        const QString path = root + "/" + result;
        const QImage out = readImage(path);
        ASSERT_FALSE(out.isNull()) << qPrintable(result);
        const QImage in = readImage(src + "/" + source);
        ASSERT_EQ(out.size(), in.size()) << qPrintable(result);
        // The format found in the file must match its extension, so a file merely renamed to the
        // wanted type fails.
        const QString suffix = result.mid(result.lastIndexOf('.') + 1).toLower();
        const QString format = formatOf(path);
        EXPECT_EQ(format, suffix == "jpg" ? "jpeg" : suffix == "tif" ? "tiff" : suffix) << qPrintable(result);
        // JPEG coding alters samples all over the picture, so an exact comparison would fail
        // there.
        if (mode != 5) continue;

        // Lossless: only the marked area, grown by the fill's reach, changes.
        const DataChannel map = BatchRetouchThread::strokeMapFor(mask, SizeT<int>(in.width(), in.height()));
        std::vector<unsigned char> marks(size_t(in.width()) * in.height());
        Qorva::DataStorage::getData(map, map.bounds(), marks.data(), unsigned(in.width()));
        // Starts empty and grows to the bounding box of all the marked pixels.
        QRect marked;
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x)
                if (marks[size_t(y) * in.width() + x] == StrokeSelected) marked |= QRect(x, y, 1, 1);
        // Without marks the checks below would say nothing about the retouching.
        ASSERT_FALSE(marked.isEmpty());
        // For the 120 x 80 photo.png, marks at x 48 to 71 give a reach of x 41 to 78.
        const QRect reach = marked.adjusted(-7, -7, 7, 7);
        // Compared as loaded: a colour conversion for display would blur the question.
        const Samples before = readSamples(src + "/" + source), after = readSamples(path);
        ASSERT_EQ(before.channels.size(), after.channels.size()) << qPrintable(result);
        // Pixels in the 7-pixel ring between the two rectangles count in neither, as they may
        // change or not.
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                // Here "before" is the source's samples and hides the fixture's member of that
                // name.
                const bool differs = before.differs(x, y, after);
                if (marked.contains(x, y)) changedInside += differs;
                if (!reach.contains(x, y)) changedOutside += differs;
            }
        // A filled pixel may happen to keep its old value, so a quarter is enough: more than 144
        // of the 576 marked in photo.png.
        EXPECT_GT(changedInside, marked.width() * marked.height() / 4) << qPrintable(result);
        EXPECT_EQ(changedOutside, 0) << qPrintable(result);
    }
}

// Test names must be unique and made of letters and digits, as in "Mode5RecursiveInPlaceLink".
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    const char* const places[] = {"Elsewhere", "InPlaceSlash", "InPlaceLink"};
    return "Mode" + std::to_string(std::get<0>(info.param)) +
           (std::get<1>(info.param) ? "Recursive" : "Flat") + places[std::get<2>(info.param)];
}

// Range leaves out its end, so the modes are 0 to 5, and 6 x 2 x 3 gives 36 cases.
INSTANTIATE_TEST_SUITE_P(Batch, RealPhotographs,
                         testing::Combine(testing::Range(0, 6), testing::Bool(),
                                          testing::Values(Elsewhere, InPlaceSlash, InPlaceLink)),
                         caseName);

} // namespace
