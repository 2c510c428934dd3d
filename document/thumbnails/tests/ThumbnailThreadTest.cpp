// Thumbnail jobs: where a plane lands in its picture, the background outside
// it, one rendering per coalesced job, and the document version a job keeps
// alive until it is released.
#include "document/thumbnails/ThumbnailThread.h"
#include "pixels/testsupport/EventualAssert.h"

#include "document/model/LayerGroup.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdint>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::Detail;

namespace {

// An opaque red RGBA plane, or a one-channel plane of the id at full value.
PixelPlane filled(const SizeT<int>& size, int id = 0)
{
    // Id 0 selects the four colour channels; any other id becomes the single channel of the plane.
    const ChannelSet channels =
        id ? ChannelSet(1, id) : ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
    PixelPlane plane(channels, ChannelTypeUInt8, size);
    const std::uint8_t full = 255, zero = 0;
    // Green and blue get 0 and every other channel 255, which makes the four-channel plane opaque
    // red and a mask plane full white, distinct from the black expected outside it.
    for (const Channel c : channels)
        plane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, size.width, size.height),
                                            c == ChannelGreen || c == ChannelBlue ? &zero : &full);
    return plane;
}

ThumbnailThread::sJob job(eThumbnailType type, const PixelPlane& plane, const SizeT<int>& size,
                          const PointT<int>& offset)
{
    // Leaves document and object at their defaults; the Render tests work without them, and the
    // queue test sets them itself.
    ThumbnailThread::sJob j;
    j.type = type;
    j.plane = plane;
    j.size = size;
    j.offset = offset;
    return j;
}

// Calls Render directly, with no worker or event loop, and probes pixels on both sides of the
// layer's edges.
TEST(ThumbnailRender, LayerSitsInItsPlaceAtTheDocumentScale)
{
    // 500 x 250 at (500, 500) in 1000 x 1000: a 128 x 64 picture at (128, 128).
    const QImage image = ThumbnailThread::Render(
        job(ThumbnailContent, filled(SizeT<int>(500, 250)), SizeT<int>(1000, 1000), PointT<int>(500, 500)));
    // The longer document side maps to 256, a scale of 0.256: offset 500 becomes 128, width 500
    // becomes 128 and height 250 becomes 64. The layer therefore covers columns 128 to 255 and
    // rows 128 to 191.
    ASSERT_EQ(image.size(), QSize(256, 256));
    // The four probes are the pixel diagonally before the first corner, the first and the last
    // covered pixel, and the first row below. A placement error of one pixel towards any of them
    // shows up.
    EXPECT_EQ(qAlpha(image.pixel(127, 127)), 0);
    EXPECT_EQ(image.pixel(128, 128), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(255, 191), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(128, 192)), 0);
}

TEST(ThumbnailRender, BackgroundsAndSizes)
{
    struct Case
    {
        const char* name;
        eThumbnailType type;
        PixelPlane plane;
        SizeT<int> size;
        PointT<int> offset;
        QSize expected;
        QPoint outside; // a pixel outside the plane, or (-1, -1)
        QRgb background;
    };
    // Each row gives a job and the expected picture. Cutting, for example: offset 900 scales to
    // 230.4, so only the last columns and rows of the 256 x 256 picture are covered and (10, 10)
    // stays background.
    const Case cases[] = {
        {"mask outside is opaque black", ThumbnailMask, filled(SizeT<int>(100, 100), ChannelMask),
         SizeT<int>(400, 400), PointT<int>(0, 0), QSize(256, 256), QPoint(200, 200), qRgba(0, 0, 0, 255)},
        {"document-size plane gives 256", ThumbnailContent, filled(SizeT<int>(600, 300)),
         SizeT<int>(600, 300), PointT<int>(0, 0), QSize(256, 128), QPoint(-1, -1), 0},
        {"small plane keeps its size", ThumbnailContent, filled(SizeT<int>(100, 50)), SizeT<int>(100, 50),
         PointT<int>(0, 0), QSize(100, 50), QPoint(-1, -1), 0},
        {"empty plane gives the background", ThumbnailSelection, PixelPlane(), SizeT<int>(300, 300),
         PointT<int>(0, 0), QSize(256, 256), QPoint(5, 5), qRgba(0, 0, 0, 255)},
        {"past the edge is cut", ThumbnailContent, filled(SizeT<int>(300, 300)), SizeT<int>(1000, 1000),
         PointT<int>(900, 900), QSize(256, 256), QPoint(10, 10), qRgba(255, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        // The checks below are EXPECTs labelled with the case name, so one failing row does not
        // hide the others.
        const QImage image = ThumbnailThread::Render(job(c.type, c.plane, c.size, c.offset));
        EXPECT_EQ(image.size(), c.expected) << c.name;
        // A plane that fills its picture leaves no outside pixel to probe, hence the (-1, -1)
        // marker. The comparison covers the whole pixel, so the colour under a transparent
        // background counts too.
        if (c.outside.x() >= 0) {
            EXPECT_EQ(image.pixel(c.outside), c.background) << c.name;
        }
    }
}

// Collects what the thread delivers. Q_OBJECT in a source file is why the generated .moc is
// included at the end.
class Receiver : public QObject
{
    Q_OBJECT

public:
    std::vector<QImage> images;
    std::vector<const void*> objects;

public slots:
    void SignalFromThumbnailThread(int, const void* data)
    {
        // The signal carries the job as an untyped pointer. The slot copies out the image and the
        // object's address and keeps no pointer to the job itself.
        const auto* j = static_cast<const ThumbnailThread::sJob*>(data);
        images.push_back(j->image);
        objects.push_back(j->object);
    }
};

TEST(ThumbnailThread, QueuedJobsOfOneLayerRenderOnceTheNewerPlaneAndKeepTheirVersion)
{
    // Two jobs for one layer object queued while the thread is disabled.
    Receiver receiver;
    // Declared after the receiver and so destroyed before it, which keeps the receiver alive for
    // as long as the thread object exists.
    ThumbnailThread thread;
    // Starting disabled lets both jobs wait in the queue together; an enabled thread could finish
    // the first before the second arrives and deliver two images.
    thread.InitJobContext(&receiver, SLOT(SignalFromThumbnailThread(int, const void*)), /*enable=*/false);
    shared_ptr<DocumentData> version(new DocumentData);
    QObject layer;
    ThumbnailThread::sJob first =
        job(ThumbnailContent, filled(SizeT<int>(40, 40)), SizeT<int>(100, 100), PointT<int>(0, 0));
    first.document = version;
    // The same object address in both jobs marks them as work for one layer.
    first.object = &layer;
    ThumbnailThread::sJob second =
        job(ThumbnailContent, filled(SizeT<int>(100, 100)), SizeT<int>(100, 100), PointT<int>(0, 0));
    second.document = version;
    second.object = &layer;
    thread.FillJobData(&first);
    thread.FillJobData(&second);
    // The history drops the version; the job still holds it.
    QPointer<DocumentData> watch(const_cast<DocumentData*>(version.get()));
    version = shared_ptr<DocumentData>();
    // The local jobs hold references too. Once these are dropped, only what the thread took over
    // in FillJobData can keep the version alive, which the next check relies on.
    first.document = second.document = shared_ptr<DocumentData>();
    EXPECT_FALSE(watch.isNull());
    thread.SetEnableJobContext(true);
    // The ASSERT form ends the test on a timeout, so images[0] is not read from an empty vector.
    ASSERT_EVENTUALLY(receiver.images.size() == size_t(1), 5000);
    thread.WaitEndProcessing();
    EXPECT_EQ(receiver.images[0].size(), QSize(100, 100));
    EXPECT_EQ(receiver.objects[0], &layer);
    thread.StopJobContext();
    // The version must be gone once the finished jobs are released, so the null check comes after
    // this call.
    thread.ReleaseFinishedJobs();
    EXPECT_TRUE(watch.isNull());
}

} // namespace

// The worker's blocking signal needs the GUI thread's event loop.
int main(int argc, char** argv)
{
    // Runs first because it removes the test flags it recognises from argv before Qt reads the
    // rest.
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "ThumbnailThreadTest.moc"
