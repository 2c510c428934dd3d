// The public PNG suite: every valid file against its expected pixels, the
// corrupt files against their messages, and interlaced files against their
// plain twins at every reduction.
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngFileStruct.h"
#include "formats/png/tests/PngTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace pngtest;

namespace {

QStringList SuiteFiles(const QString& pattern)
{
    // Returns bare names without the folder, sorted by name, so the callers put "png/" in front
    // before they read.
    return QDir(SuitePath("png")).entryList({pattern}, QDir::Files, QDir::Name);
}

// The values lie flat, four per pixel. A JSON file that is missing or malformed gives an empty
// vector, which the size check of the caller turns into a failure.
std::vector<int> Expected(const QString& base)
{
    const QJsonArray array = QJsonDocument::fromJson(ReadFile(SuitePath("json/" + base + ".json"))).array();
    std::vector<int> values;
    for (const QJsonValue& v : array)
        values.push_back(v.toInt());
    return values;
}

} // namespace

TEST(PngSuite, EveryValidFileEqualsItsExpectedPixels)
{
    LARKFEN_REQUIRE_FIXTURES("pngsuite");
    // The pattern leaves out names that begin with x, which the next test takes. The exact count
    // makes an incomplete fixture folder fail instead of passing on fewer files.
    const QStringList files = SuiteFiles("[!x]*.png");
    ASSERT_EQ(files.size(), 161);
    for (const QString& name : files) {
        const QString base = name.chopped(4);
        SCOPED_TRACE(base.toStdString());
        const QByteArray bytes = ReadFile(SuitePath("png/" + name));
        const Loaded loaded = Load(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const std::vector<int> expected = Expected(base);
        const std::vector<int> actual = Samples(loaded.plane);
        // Samples() gives two values per pixel for a grey plane and four otherwise, while the JSON
        // has four in both cases. This flag picks the step through the actual values.
        const bool gray = loaded.plane.channelSet(1).colorSpace() == ColorSpaceGray;
        const size_t pixels = size_t(loaded.plane.width()) * size_t(loaded.plane.height());
        // An assertion, not an expectation, because the loop below indexes expected up to pixels *
        // 4 - 1.
        ASSERT_EQ(expected.size(), pixels * 4);
        EXPECT_TRUE(loaded.warning.isEmpty()) << loaded.warning.toStdString();
        int mismatches = 0;
        // Stops after five differing pixels in a file, so that one broken decoder path does not
        // flood the log.
        for (size_t p = 0; p < pixels && mismatches < 5; ++p) {
            const int* e = &expected[p * 4];
            int a[4];
            if (gray) {
                // The grey value stands for red, green and blue: the pair 80, 255 is compared as
                // 80, 80, 80, 255.
                a[0] = a[1] = a[2] = actual[p * 2];
                a[3] = actual[p * 2 + 1];
            } else {
                std::copy(&actual[p * 4], &actual[p * 4] + 4, a);
            }
            const int want[4] = {e[0], e[1], e[2], e[3]};
            if (!std::equal(a, a + 4, want)) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << p << ": " << a[0] << "," << a[1] << "," << a[2] << "," << a[3]
                              << " expected " << want[0] << "," << want[1] << "," << want[2] << ","
                              << want[3];
            }
        }
    }
}

TEST(PngSuite, CorruptFilesGiveTheirMessages)
{
    LARKFEN_REQUIRE_FIXTURES("pngsuite");
    const std::pair<const char*, const char*> cases[] = {
        {"xs1n0g01", "Bad File Format"},     {"xs2n0g01", "Bad File Format"},
        {"xs4n0g01", "Bad File Format"},     {"xs7n0g01", "Bad File Format"},
        {"xcrn0g04", "Bad File Format"},     {"xlfn0g04", "Bad File Format"},
        {"xc1n0g08", "Invalid color type!"}, {"xc9n2c08", "Invalid color type!"},
        {"xd0n2c08", "Invalid bit depth!"},  {"xd3n2c08", "Invalid bit depth!"},
        {"xd9n2c08", "Invalid bit depth!"},  {"xdtn0g01", "Missing 'IDAT' chunk!"},
        {"xhdn0g08", "CRC error!"},          {"xcsn0g01", "CRC error!"},
    };
    // Ties the folder to the table above, which has 14 entries: a corrupt file added to the folder
    // fails here until it gets its own line and message.
    ASSERT_EQ(SuiteFiles("x*.png").size(), 14);
    for (const auto& c : cases) {
        const Loaded loaded = Load(ReadFile(SuitePath(QString("png/") + c.first + ".png")));
        EXPECT_FALSE(loaded.ok) << c.first;
        EXPECT_EQ(loaded.error.toStdString(), c.second) << c.first;
    }
}

TEST(PngSuite, InterlacedEqualsPlainAtEveryFactorAndInTheTwoPlaneRead)
{
    LARKFEN_REQUIRE_FIXTURES("pngsuite");
    const QStringList interlacedFiles = SuiteFiles("basi*.png");
    ASSERT_FALSE(interlacedFiles.isEmpty());
    for (const QString& name : interlacedFiles) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray interlaced = ReadFile(SuitePath("png/" + name));
        QString plainName = name;
        // The twins differ in the fourth letter only: basi0g01.png is compared with basn0g01.png.
        plainName[3] = 'n';
        const QByteArray plain = ReadFile(SuitePath("png/" + plainName));
        for (unsigned factor : {1u, 2u, 4u, 8u}) {
            PixelPlane a, b;
            for (auto [bytes, plane] :
                 {std::pair<const QByteArray*, PixelPlane*>{&interlaced, &a}, {&plain, &b}}) {
                // Each read gets its own buffer and PngFileStruct, so it starts at the first byte
                // and shares no state with the twin's read. ReadHeader() comes before the pixels.
                QBuffer device;
                device.setData(*bytes);
                device.open(QIODevice::ReadOnly);
                PngFileStruct file(&device);
                file.ReadHeader();
                file.ReadScaledImage(*plane, factor, nullptr);
            }
            ASSERT_EQ(a.size().width, b.size().width);
            EXPECT_EQ(Samples(a), Samples(b)) << "factor " << factor;
        }
        for (unsigned target : {1u, 8u, 16u, 64u}) {
            // The interlaced file fills full and reduced in one call; the plain file is read once,
            // at the factor that call is expected to choose for the target.
            PixelPlane full, reduced, expected;
            for (const QByteArray* bytes : {&interlaced, &plain}) {
                QBuffer device;
                device.setData(*bytes);
                device.open(QIODevice::ReadOnly);
                PngFileStruct file(&device);
                file.ReadHeader();
                // Compares addresses, not contents: the loop runs over pointers to the two arrays.
                if (bytes == &interlaced) {
                    file.ReadImage(full, reduced, target, nullptr);
                } else {
                    // Starts at 8 and halves while both reduced sides stay below the target, at
                    // most down to 1. For a 32 by 32 image, target 1 keeps 8 (32 / 8 = 4), target
                    // 8 gives 4, target 16 gives 2, and target 64 ends at 1.
                    unsigned f = 8;
                    for (int i = 0; i < 3 && file.width / f < target && file.height / f < target; ++i)
                        f /= 2;
                    file.ReadScaledImage(expected, f, nullptr);
                }
            }
            EXPECT_EQ(Samples(reduced), Samples(expected)) << "target " << target;
            // The full plane keeps its size whatever the target is; only the second plane is
            // reduced.
            EXPECT_EQ(full.width(), 32);
        }
    }
}
