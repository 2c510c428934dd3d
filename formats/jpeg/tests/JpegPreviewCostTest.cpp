// What a JPEG decode costs before it starts: the EXIF thumbnail taken only
// where it costs less than the picture's own reduced decode, and the weight
// every decode puts on the memory budget of the thread that runs it.
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "pixels/core/MemoryBudget.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;
using namespace jpegcrafted;
using Qorva::DataStorage::MemoryBudget;

namespace {

QByteArray flatGrey(int width, int height, char value,
                    const std::function<void(jpeg_compress_struct&)>& adjust = {})
{
    return encode(width, height, 1, JCS_GRAYSCALE, QByteArray(width * height, value), adjust);
}

// A flat picture of 220, arithmetic-coded: a few hundred bytes at any size.
QByteArray declaredFlat(int side)
{
    return flatGrey(side, side, char(220), [](jpeg_compress_struct& info) { info.arith_code = TRUE; });
}

// Whether the picture shows the thumbnail: the thumbnails here are black,
// the pictures are not.
bool showsThumbnail(const QImage& image)
{
    return !image.isNull() && qGray(image.pixel(image.width() / 2, image.height() / 2)) == 0;
}

// A thumbnail stands for its picture only where it is no larger than the
// picture and decoding it whole costs less than the picture's own decode
// reduced for the size asked: where it does not, the file dialog and the
// window's preview take the picture itself, scaled, and the thumbnail is not
// listed. One of the picture's sides never costs less, whatever its coding,
// while a small one, or one that spares a progressive picture's
// coefficients, does.
TEST(JpegThumbnail, AThumbnailIsTakenOnlyWhereNoLargerAndCheaperThanThePictureReduced)
{
    const auto progression = [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); };
    const QByteArray small = encode(320, 240, 3, JCS_RGB, pattern(320, 240, 3));
    const QByteArray progressiveColour =
        encode(512, 512, 3, JCS_RGB, QByteArray(512 * 512 * 3, char(230)), progression);
    struct Case
    {
        const char* name;
        QByteArray picture;
        QByteArray thumbnail;
        bool taken;
    } cases[] = {
        {"320 x 240, a 256 x 192 thumbnail", small, flatGrey(256, 192, 0), true},
        {"320 x 240, a thumbnail of its sides in grey", small, flatGrey(320, 240, 0), true},
        {"320 x 240, a 321 x 240 thumbnail", small, flatGrey(321, 240, 0), false},
        {"320 x 240, a 320 x 241 thumbnail", small, flatGrey(320, 241, 0), false},
        {"320 x 240, a 640 x 480 thumbnail", small, flatGrey(640, 480, 0), false},
        {"2048² flat, a progressive arithmetic thumbnail of its sides", declaredFlat(2048),
         flatGrey(2048, 2048, 0,
                  [](jpeg_compress_struct& info) {
                      jpeg_simple_progression(&info);
                      info.arith_code = TRUE;
                  }),
         false},
        {"2048² flat, a sequential thumbnail of its sides", declaredFlat(2048), flatGrey(2048, 2048, 0),
         false},
        {"2048² flat, a 256² thumbnail", declaredFlat(2048), flatGrey(256, 256, 0), true},
        {"a progressive 512² picture, a sequential thumbnail of its sides", progressiveColour,
         flatGrey(512, 512, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.thumbnail.size(), 60000);
        QByteArray file = withExifThumbnail(c.picture, c.thumbnail);
        FileFormatJpeg format;
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).size(), c.taken ? 2u : 1u);
        QImage thumbnail;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 256, nullptr))
            << format.LastError().toStdString();
        EXPECT_EQ(showsThumbnail(thumbnail), c.taken);
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 256);
        QImage preview;
        DataStorage::PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr));
        EXPECT_EQ(showsThumbnail(preview), c.taken);
    }
}

// Each walk of a progression counts: a thumbnail of many scans costs each
// of them over its blocks, so a file of a flat 2048² picture and a 1000²
// thumbnail of one DC and one AC scan lists the thumbnail (it costs less
// than the picture at 1/2), one of a hundred scans does not: the picture
// reduced is the cheaper thumbnail then.
TEST(JpegThumbnail, EveryScanOfTheThumbnailCountsAgainstThePicture)
{
    struct Case
    {
        int emptyScans;
        std::size_t sizes;
    } cases[] = {{0, 2}, {98, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptyScans);
        QByteArray file =
            withExifThumbnail(declaredFlat(2048), progressiveDeclaring(1000, 1000, c.emptyScans, true));
        FileFormatJpeg format;
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer).size(), c.sizes);
        QImage thumbnail;
        // At the thumbnail's own side, as the dialog asks for the size listed.
        ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 1000, nullptr))
            << format.LastError().toStdString();
        // The picture is 220 throughout, the thumbnail's one block 128.
        EXPECT_EQ(qGray(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)) == 220, c.sizes == 1);
    }
}

// Inside a worker's scope each decode asks for its plane at the scale
// decoded and, for a file of several scans, the coefficients of its whole
// frame, before the decoder holds any of them.
TEST(JpegDecodeWeight, EachDecodeWeighsItsPlaneAndItsFramesCoefficients)
{
    const auto progression = [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); };
    struct Case
    {
        const char* name;
        QByteArray file;
        std::uint64_t weight;
    } cases[] = {
        {"sequential grey 512², at 1/8", flatGrey(512, 512, 90), 64 * 64},
        {"progressive grey 512², at 1/8", flatGrey(512, 512, 90, progression), 64 * 64 + 512 * 512 * 2},
        {"progressive colour 4:2:0 512², at 1/8",
         encode(512, 512, 3, JCS_RGB, pattern(512, 512, 3), progression),
         64 * 64 * 3 + (512 * 512 + 2 * 256 * 256) * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBudget budget(std::uint64_t(1) << 40);
        std::vector<std::uint64_t> grants;
        budget.setGrantHook([&](std::uint64_t bytes, std::uint64_t) { grants.push_back(bytes); });
        QByteArray file = c.file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        FileFormatJpeg format;
        QImage thumbnail;
        {
            MemoryBudget::Scope scope(budget, nullptr);
            ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 64, nullptr))
                << format.LastError().toStdString();
        }
        EXPECT_EQ(grants, std::vector<std::uint64_t>{c.weight});
        EXPECT_EQ(budget.held(), 0u);
    }
}

// A decode waiting for room gives up when its job is stopped, as a
// cancelled load does; one past the whole budget does not wait at all and
// is refused for its size.
TEST(JpegDecodeWeight, ADecodeWaitingForTheBudgetEndsWithItsJobAndOnePastItIsRefused)
{
    MemoryBudget budget(10000);
    std::atomic<bool> release{false};
    std::thread holder([&] {
        MemoryBudget::Scope scope(budget, nullptr);
        MemoryBudget::Grant grant(9000);
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    while (budget.held() != 9000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // 4,096 bytes at 1/8: they fit the budget, not beside what is held.
    QByteArray file = flatGrey(512, 512, 90);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    FileFormatJpeg format;
    QImage thumbnail;
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    {
        MemoryBudget::Scope scope(budget, &stop);
        EXPECT_FALSE(format.LoadThumbnail(&buffer, thumbnail, 64, nullptr));
    }
    stopper.join();
    EXPECT_EQ(format.LastError(), QStringLiteral("Canceled by user"));
    // 512 KiB of coefficients: past the budget, refused while 9,000 are held.
    QByteArray progressive =
        flatGrey(512, 512, 90, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); });
    QBuffer progressiveBuffer(&progressive);
    progressiveBuffer.open(QIODevice::ReadOnly);
    std::atomic<bool> never{false};
    {
        MemoryBudget::Scope scope(budget, &never);
        EXPECT_FALSE(format.LoadThumbnail(&progressiveBuffer, thumbnail, 64, nullptr));
        EXPECT_TRUE(scope.refused());
    }
    EXPECT_EQ(format.LastError(), QStringLiteral("The picture is too large to open!"));
    release = true;
    holder.join();
    EXPECT_EQ(budget.held(), 0u);
}

} // namespace
