// The default document of a flat image: the layer's name by its alpha, the
// mask, appended snapshots, the file's dates, and uniform tiles settled.
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/tests/TestFormat.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/store/DataChannel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// A format whose LoadPlane hands out a given plane, optionally with a mask
// and a thumbnail.
class PlaneFormat : public test::ScriptedFormat
{
public:
    // Set by the test before LoadData. A default-constructed plane is empty and makes LoadPlane
    // report failure.
    PixelPlane plane;
    bool withMask = false;
    QImage thumbnail;

    // Ignores the device, which is why the tests can pass null for it. The metadata must already
    // be allocated by the caller, as it is written through at once; the "/EXIF" entry lets a test
    // see that it reaches the document. The thumbnail is handed out only when asked for.
    bool LoadPlane(QIODevice*, PixelPlane& out, ProfilePtr&, MetaDataPtr& metadata, QImage* thumb,
                   ProgressData*) const override
    {
        out = plane;
        metadata.data()->rwGetSection("/EXIF").data()->SetValue("Make", QStringLiteral("Test"));
        if (thumb) *thumb = thumbnail;
        return !plane.size().isEmpty();
    }
    // The caller must supply an allocated mask; this fills just its 8 x 8 corner and sets no size,
    // so the size a test finds on the layer's mask comes from the loader. Returning false means
    // the image has no mask.
    bool LoadMask(QIODevice*, SharedPtr<DataChannel>& mask) const override
    {
        if (!withMask) return false;
        const uint8_t v = 128;
        mask.data()->fillRect(RectT<int>(0, 0, 8, 8), &v);
        return true;
    }
};

// The colour channels stay as constructed, because only the alpha decides the layer's name. A
// non-null onePixel changes the alpha at (64, 64) alone.
template <class T> PixelPlane rgba(int type, T alpha, const T* onePixel)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), type, SizeT<int>(65, 65));
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &alpha);
    if (onePixel) plane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(64, 64, 65, 65), onePixel);
    return plane;
}

// The pointer is borrowed from the snapshot's document, so the snapshot must outlive its use. It
// is null when the layer is not a RasterLayer. The count uses EXPECT because gtest's ASSERT macros
// need a function returning void.
const RasterLayer* onlyLayer(const SnapshotInfo& snapshot)
{
    const auto& children = snapshot.document->root()->children();
    EXPECT_EQ(children.size(), 1u);
    return dynamic_cast<const RasterLayer*>(children.front().get());
}

TEST(DocumentLoadingTest, LayerNameFollowsTheAlpha)
{
    const uint8_t a8 = 255;
    const uint16_t a16 = 65535, almost16 = 65534;
    const float aF = 1.0f;
    // A double alpha of 1.0 still gives "Layer 0", although CollectFeatures counts the same alpha
    // as opaque. The name follows a rule of its own, which accepts 8-bit, 16-bit and float.
    const double aD = 1.0;
    struct Case
    {
        const char* name;
        PixelPlane plane;
        const char* layer;
    };
    // "Background" needs an alpha channel that is opaque in every pixel. One pixel at 65534 of
    // 65535 is enough for "Layer 0", and so is having no alpha channel at all.
    const Case cases[] = {
        {"8-bit opaque", rgba<uint8_t>(ChannelTypeUInt8, a8, nullptr), "Background"},
        {"16-bit opaque", rgba<uint16_t>(ChannelTypeUInt16, a16, nullptr), "Background"},
        {"16-bit one pixel at 65534", rgba<uint16_t>(ChannelTypeUInt16, a16, &almost16), "Layer 0"},
        {"float opaque", rgba<float>(ChannelTypeFloat, aF, nullptr), "Background"},
        {"double opaque", rgba<double>(ChannelTypeDouble, aD, nullptr), "Layer 0"},
        {"no alpha",
         PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(5, 5)),
         "Layer 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneFormat format;
        format.plane = c.plane;
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(nullptr, snapshots, nullptr));
        ASSERT_EQ(snapshots.snapshots.size(), 1);
        // Loading chooses no snapshot: the index keeps its unset value of -1, even though the list
        // now has an entry.
        EXPECT_EQ(snapshots.activeIndex, -1);
        const SnapshotInfo& s = snapshots.snapshots.front();
        EXPECT_TRUE(s.name.isEmpty());
        const RasterLayer* layer = onlyLayer(s);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->name(), c.layer);
        // The layer shares the loaded plane's data instead of holding a converted or copied one.
        EXPECT_TRUE(layer->plane()->fastIsClone(c.plane));
        EXPECT_FALSE(layer->mask());
        EXPECT_TRUE(layer->blendChannels() == s.document->channelSet());
        EXPECT_TRUE(s.document->channelSet() == c.plane.channelSet(7));
        EXPECT_EQ(s.document->channelType(), c.plane.colorChannelType());
        EXPECT_EQ(s.document->size(), c.plane.size());
        EXPECT_TRUE(s.document->metaData()->IsExistSection("/EXIF"));
        EXPECT_TRUE(layer->combiner());
        // The new layer must be the document's single active layer, so the expected state is built
        // from its id.
        ActiveLayers expected;
        expected.SetSingleActiveLayer(layer->id());
        EXPECT_TRUE(s.ActiveLayers() == expected);
    }
}

TEST(DocumentLoadingTest, MaskJoinsTheBlendChannelsAndSecondLoadAppends)
{
    PlaneFormat format;
    format.plane =
        PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(20, 10));
    format.withMask = true;
    format.thumbnail = QImage(4, 2, QImage::Format_RGB32);
    format.thumbnail.fill(Qt::red);
    snapshots_t snapshots;
    ASSERT_TRUE(format.LoadData(nullptr, snapshots, nullptr));
    // A copy, not a reference: the second load appends to the list and may move its elements. The
    // copy also keeps the document for the comparison by address further down.
    const SnapshotInfo first = snapshots.snapshots.front();
    const RasterLayer* layer = onlyLayer(first);
    ASSERT_TRUE(layer->mask());
    EXPECT_EQ(layer->mask()->size(), SizeT<int>(20, 10));
    ChannelSet expected = first.document->channelSet();
    // The mask belongs to the layer alone. The document's channel set does not include it, so it
    // is added here before comparing.
    expected |= ChannelSet(1, ChannelMask);
    EXPECT_TRUE(layer->blendChannels() == expected);
    QImage stored;
    // The one thumbnail from LoadPlane must be found both under 0 and under the layer's own id.
    EXPECT_TRUE(first.document->GetThumbnail(ThumbnailContent, 0, stored, 4));
    EXPECT_TRUE(first.document->GetThumbnail(ThumbnailContent, layer->id(), stored, 4));

    // Loading into a list that is already filled adds a second entry at the end and leaves the
    // first document in place as the same object.
    ASSERT_TRUE(format.LoadData(nullptr, snapshots, nullptr));
    ASSERT_EQ(snapshots.snapshots.size(), 2);
    EXPECT_EQ(snapshots.snapshots.front().document.get(), first.document.get());

    // A failing LoadPlane leaves the list alone.
    format.plane = PixelPlane();
    EXPECT_FALSE(format.LoadData(nullptr, snapshots, nullptr));
    EXPECT_EQ(snapshots.snapshots.size(), 2);
}

TEST(DocumentLoadingTest, TimeTags)
{
    const QDateTime fileCreated(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime fileModified(QDate(2021, 6, 7), QTime(8, 9, 10));

    shared_ptr<MetaData> empty(new MetaData);
    // Invalid dates write no values, but the "/STD" section is created all the same.
    SetTimeTags(empty, QDateTime(), QDateTime());
    ASSERT_TRUE(empty->IsExistSection("/STD"));
    EXPECT_TRUE(empty->GetSection("/STD")->values().empty());

    shared_ptr<MetaData> plain(new MetaData);
    // With no dates in the metadata, the file's own times fill both entries.
    SetTimeTags(plain, fileCreated, fileModified);
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("CreationDate").toDateTime(), fileCreated);
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("DateTime").toDateTime(), fileModified);

    shared_ptr<MetaData> camera(new MetaData);
    camera.data()->rwGetSection("/EXIF").data()->SetValue("DateTimeOriginal",
                                                          QStringLiteral("2019:05:04 13:14:15"));
    camera.data()
        ->rwGetSection("/TMP/IFD0")
        .data()
        ->SetValue("DateTime", QStringLiteral("2019:05:05 10:00:00"));
    // A second holder of the same metadata. SetTimeTags must separate camera from it before
    // writing, or the new section would appear here too.
    const shared_ptr<MetaData> shared = camera;
    SetTimeTags(camera, fileCreated, fileModified);
    // The dates read from the image win over the file's times: "DateTimeOriginal" becomes the
    // creation date and the first directory's "DateTime" the modification date, both parsed from
    // their colon-separated text.
    EXPECT_EQ(camera->GetSection("/STD")->GetValue("CreationDate").toDateTime(),
              QDateTime(QDate(2019, 5, 4), QTime(13, 14, 15)));
    EXPECT_EQ(camera->GetSection("/STD")->GetValue("DateTime").toDateTime(),
              QDateTime(QDate(2019, 5, 5), QTime(10, 0, 0)));
    EXPECT_FALSE(shared->IsExistSection("/STD")) << "another holder's metadata is not changed";

    // Null metadata is accepted and stays null; no object is made to hold the dates.
    shared_ptr<MetaData> none;
    SetTimeTags(none, fileCreated, fileModified);
    EXPECT_FALSE(none);
}

TEST(DocumentLoadingTest, CaptureDateIsNeverTheFileTime)
{
    const QDateTime fileCreated(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime taken(QDate(2019, 5, 4), QTime(13, 14, 15));

    // No date in the file: the file's time stands in "/STD", but is no capture date.
    shared_ptr<MetaData> plain(new MetaData);
    // A value in "/STD" alone does not prove a capture date, since SetTimeTags puts the file's
    // time in the same place. CaptureDate has to tell the two apart.
    SetTimeTags(plain, fileCreated, QDateTime());
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("CreationDate").toDateTime(), fileCreated);
    EXPECT_FALSE(CaptureDate(plain).isValid());
    // A date set afterwards, say by a user, is one.
    plain.data()->rwGetSection("/STD").data()->SetValue("CreationDate", taken);
    EXPECT_EQ(CaptureDate(plain), taken);

    // An empty date in the file is none either.
    shared_ptr<MetaData> empty(new MetaData);
    // The key is present but its date is invalid, so checking for the key alone would not be
    // enough.
    empty.data()->rwGetSection("/EXIF").data()->SetValue("DateTimeOriginal", QDateTime());
    SetTimeTags(empty, fileCreated, QDateTime());
    EXPECT_FALSE(CaptureDate(empty).isValid());

    shared_ptr<MetaData> camera(new MetaData);
    camera.data()->rwGetSection("/EXIF").data()->SetValue("DateTimeOriginal",
                                                          QStringLiteral("2019:05:04 13:14:15"));
    SetTimeTags(camera, fileCreated, QDateTime());
    EXPECT_EQ(CaptureDate(camera), taken);

    // A document made in the program, never loaded from a file.
    shared_ptr<MetaData> made(new MetaData);
    // Without a call to SetTimeTags, a date in "/STD" counts as the capture date directly.
    made.data()->rwGetSection("/STD").data()->SetValue("CreationDate", taken);
    EXPECT_EQ(CaptureDate(made), taken);
    EXPECT_FALSE(CaptureDate(shared_ptr<MetaData>()).isValid());
}

TEST(DocumentLoadingTest, CheckMonotoneSettlesUniformTiles)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                     SizeT<int>(130, 70));
    const uint8_t v = 255;
    const uint8_t other = 3;
    // Written tile by tile through private tiles, as a reader does.
    for (int id : {ChannelRed, ChannelAlpha}) {
        DataChannel* channel = plane.channelReadWrite(id);
        for (int i = 0; i < channel->tileCount(); ++i) {
            DataChannel::TileReadWrite tile(channel, i);
            // Fills the tile's whole buffer, including samples beyond the plane's edge, so that
            // edge tiles are uniform throughout as well.
            std::fill_n(tile.prepareForWrite(), DataChannel::TileSide * DataChannel::TileSide, v);
        }
    }
    // One sample of 3 among the 255s makes the first red tile mixed, while the other red tiles
    // stay uniform.
    plane.channelReadWrite(ChannelRed)->fillRect(RectT<int>(0, 0, 1, 1), &other);
    const PixelPlane source = plane;
    CheckMonotone(plane);
    const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha);
    uint8_t value = 0;
    for (int i = 0; i < alpha->tileCount(); ++i) {
        // The value is written only for the test to read back after a true result; each alpha tile
        // must report 255.
        EXPECT_TRUE(alpha->peekTileMonotoneValue(i, &value)) << i;
        EXPECT_EQ(value, 255);
    }
    const DataChannel* red = plane.channelReadOnly(ChannelRed);
    EXPECT_FALSE(red->isTileMonotone(0));
    EXPECT_TRUE(red->peekTileMonotoneValue(1, &value));
    // Uniform tiles of equal value are one shared tile.
    EXPECT_EQ(alpha->pointer_by_number(0), alpha->pointer_by_number(1));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
