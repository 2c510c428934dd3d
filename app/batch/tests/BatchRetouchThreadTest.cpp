// The retouching batch: reading the strokes file, stretching the marks to
// each image, and the job's failures and cancels around the filter's Run.
#include "app/batch/BatchRetouchThread.h"
#include "app/batch/tests/BatchTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "formats/png/FileFormatPNG.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/qt/QImageBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace BatchTest;
using Qorva::BatchRetouchThread;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;
using Qorva::DataStorage::ProgressData;
using Qorva::Document::FileFormat::FileFormatPNG;
using Qorva::Document::Filters::StrokeSelected;

std::vector<unsigned char> samples(const DataChannel& channel)
{
    std::vector<unsigned char> out(size_t(channel.width()) * channel.height());
    Qorva::DataStorage::getData(channel, channel.bounds(), out.data(), unsigned(channel.width()));
    return out;
}

// The bounding box of the samples equal to 1, and their count.
QRect markedBox(const DataChannel& channel, int& count)
{
    const std::vector<unsigned char> s = samples(channel);
    QRect box;
    count = 0;
    for (int y = 0; y < channel.height(); ++y)
        for (int x = 0; x < channel.width(); ++x)
            if (s[size_t(y) * channel.width() + x] == StrokeSelected) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    return box;
}

TEST(StrokesFile, IndicesOfAnIndexedPngBecomeTheMask)
{
    QTemporaryDir tmp;
    QImage image(5, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)});
    const unsigned char rows[3][5] = {{0, 1, 2, 0, 1}, {1, 1, 1, 0, 0}, {2, 2, 0, 0, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, rows[y][x]);
    const QString path = tmp.filePath("marks.larkfen");
    ASSERT_TRUE(image.save(path, "PNG"));

    DataChannel mask;
    ASSERT_TRUE(BatchRetouchThread::readMask(path, mask));
    EXPECT_EQ(mask.size(), SizeT<int>(5, 3));
    EXPECT_EQ(mask.type(), int(Qorva::DataStorage::ChannelTypeUInt8));
    EXPECT_EQ(samples(mask), std::vector<unsigned char>(&rows[0][0], &rows[0][0] + 15));
}

TEST(StrokesFile, AnythingButAnIndexedOrGreyPngIsRefusedAndLeavesTheMask)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(picture(4, 4).save(tmp.filePath("rgb.larkfen"), "PNG"));
    ASSERT_TRUE(
        picture(4, 4).convertToFormat(QImage::Format_Grayscale8).save(tmp.filePath("gray.larkfen"), "PNG"));
    ASSERT_TRUE(writeText(tmp.filePath("text.larkfen"), "no picture"));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(tmp.filePath("indexed.jpg"), "JPEG"));
    for (const char* name : {"rgb.larkfen", "text.larkfen", "missing.larkfen", "indexed.jpg"}) {
        DataChannel mask(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
        EXPECT_FALSE(BatchRetouchThread::readMask(tmp.filePath(name), mask)) << name;
        EXPECT_EQ(mask.size(), SizeT<int>(2, 2)) << name;
    }
    // This toolkit reads 8-bit grey files as grey, where others read them
    // as indexed: their bytes are a map all the same.
    DataChannel mask;
    EXPECT_TRUE(BatchRetouchThread::readMask(tmp.filePath("gray.larkfen"), mask));
    EXPECT_EQ(mask.size(), SizeT<int>(4, 4));
}

// The map a strokes file declares is weighed against its compressed rows
// before the toolkit makes it, by the PNG format's own weighing: deflate
// makes at most 1,032 bytes of one, and the toolkit's decoder allocates the
// whole map and inflates every row it has before it finds the rest missing.
TEST(StrokesFile, AMapItsRowsCannotHoldIsRefusedBeforeDecoding)
{
    QTemporaryDir tmp;
    struct Case
    {
        const char* name;
        int width, height, rowsHeld;
        bool read;
    } const cases[] = {
        {"one row of 4000 x 4000 held: 16 MB from a few dozen bytes", 4000, 4000, 1, false},
        {"no row held", 300, 300, 0, false},
        {"every row held at deflate's best: a valid file near the bound", 4000, 4000, 4000, true},
        {"small and whole", 65, 63, 63, true},
    };
    for (const Case& c : cases) {
        const QString path = tmp.filePath("claim.larkfen");
        ASSERT_TRUE(writeText(path, strokesClaiming(c.width, c.height, c.rowsHeld))) << c.name;
        DataChannel mask(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(FileFormatPNG::ImageDataHoldsDeclaredSize(&file), c.read) << c.name;
        EXPECT_EQ(file.pos(), 0) << c.name;
        EXPECT_EQ(BatchRetouchThread::readMask(path, mask), c.read) << c.name;
        EXPECT_EQ(mask.size(), c.read ? SizeT<int>(c.width, c.height) : SizeT<int>(2, 2)) << c.name;
    }
}

TEST(StrokeMap, AMaskOfTheImageSizeIsUsedAsItIs)
{
    DataChannel mask(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    mask.fillRect(RectT<int>(60, 50, 120, 100), &one);
    EXPECT_TRUE(BatchRetouchThread::strokeMapFor(mask, SizeT<int>(300, 200)).fastIsClone(mask));
}

TEST(StrokeMap, AnotherSizeStretchesTheMarksToTheSameRelativePlaces)
{
    // Marked: x 60 to 119, y 50 to 99 of 300 x 200.
    DataChannel mask(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    mask.fillRect(RectT<int>(60, 50, 120, 100), &one);
    const struct
    {
        SizeT<int> size;
        QRect box;
    } cases[] = {{SizeT<int>(150, 100), QRect(QPoint(30, 25), QPoint(59, 49))},
                 {SizeT<int>(200, 300), QRect(QPoint(40, 75), QPoint(79, 149))},
                 {SizeT<int>(600, 400), QRect(QPoint(120, 100), QPoint(239, 199))}};
    for (const auto& c : cases) {
        const DataChannel map = BatchRetouchThread::strokeMapFor(mask, c.size);
        ASSERT_EQ(map.size(), c.size);
        int count = 0;
        EXPECT_EQ(markedBox(map, count), c.box) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(count, c.box.width() * c.box.height());
    }
}

// Lets a test call the job directly.
class OpenRetouch : public BatchRetouchThread
{
public:
    using BatchRetouchThread::makeImage;
};

TEST(RetouchJob, AStopFlagBeforeTheCallLeavesTheFilterAlone)
{
    OpenRetouch thread;
    thread.mask = DataChannel(SizeT<int>(10, 10), Qorva::DataStorage::ChannelTypeUInt8);
    thread.filter.errorText = "earlier";
    PixelPlane plane;
    Qorva::DataStorage::QImage2DataStorage(plane, picture(10, 10), false, false);
    ProgressData progress;
    progress.stop = true;
    QString error = "kept";
    EXPECT_FALSE(thread.makeImage(plane, progress, error));
    EXPECT_EQ(error, "kept");
    EXPECT_EQ(thread.filter.errorText, "earlier");
    EXPECT_EQ(thread.filter.workPlane.width(), 0);
    EXPECT_EQ(thread.filter.strokeMap.width(), 0);
}

class RetouchBatch : public testing::Test
{
protected:
    void SetUp() override
    {
        source = tmp.filePath("src");
        target = tmp.filePath("dst");
        QDir().mkpath(source);
        QDir().mkpath(target);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writeImage(source + QString("/p%1.png").arg(i), picture(120, 80, false, i)));
    }

    void run(BatchRetouchThread& thread)
    {
        thread.sourceDir = source;
        thread.targetDir = target;
        thread.saveMode = 5;
        runToEnd(thread);
    }

    QTemporaryDir tmp;
    QString source;
    QString target;
};

TEST_F(RetouchBatch, AnEmptyMaskFailsTheFirstImageAndSavesNothing)
{
    BatchRetouchThread thread;
    thread.mask = DataChannel(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    run(thread);
    EXPECT_FALSE(thread.result);
    // The filter's text, naming the image it failed on.
    EXPECT_EQ(thread.errorText, "No selection, please check the area for retouching '" +
                                    QFileInfo(source + "/p0.png").canonicalFilePath() + "'");
    EXPECT_TRUE(thread.progress.stop);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

// Raises the batch's stop flag after the Run has reported some of its work.
class CancelInRun : public BatchRetouchThread
{
public:
    struct Progress : ProgressData
    {
        ProgressData* outer = nullptr;
        int steps = 0;
        void addStep(int n) override
        {
            ProgressData::addStep(n);
            if (++steps == 3) {
                stop = true;
                outer->stop = true;
            }
        }
    };
    int stepsSeen = 0;

protected:
    bool makeImage(PixelPlane& plane, ProgressData& progress, QString& error) override
    {
        Progress inner;
        inner.outer = &progress;
        const bool ok = BatchRetouchThread::makeImage(plane, inner, error);
        stepsSeen = inner.steps;
        return ok;
    }
};

TEST_F(RetouchBatch, CancelDuringRunWritesNothingMore)
{
    CancelInRun thread;
    thread.mask = DataChannel(SizeT<int>(120, 80), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    thread.mask.fillRect(RectT<int>(30, 20, 70, 50), &one);
    run(thread);
    EXPECT_GE(thread.stepsSeen, 3);
    EXPECT_FALSE(thread.result);
    EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

} // namespace
