// New documents from a plane, from layers and from clipboard data, with the
// metadata of a new document; and the square thumbnail pictures.
#include "ClipboardTestSupport.h"

#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/UserCommands.h"
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"

#include <QImage>
#include <QPixmap>
#include <QSettings>

#include <gtest/gtest.h>

using namespace ClipboardTest;

namespace {

// Clears the settings the commands read, before and after each test.
class NewDocument : public testing::Test
{
protected:
    // Clearing on both sides keeps a test independent of settings left by an earlier one, and
    // leaves none of its own behind.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // The organisation and application names must be those the commands use, or the tests
        // would clear and write settings that nobody reads.
        QSettings s(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
        s.clear();
        s.sync();
    }
    static void set(const QString& key, const QVariant& value)
    {
        QSettings s(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
        s.setValue(key, value);
        // sync() writes the value out before the command under test opens the settings through an
        // object of its own.
        s.sync();
    }
};

// The keys keep the section's order, so comparing the result with a list checks the order of the
// entries as well as their presence.
std::vector<std::string> keysOf(const DocumentData& doc)
{
    std::vector<std::string> keys;
    for (const auto& entry : doc.metaData()->GetSection("/STD")->values())
        keys.push_back(entry.key.toStdString());
    return keys;
}

int standardInt(const DocumentData& doc, const char* key)
{
    // The value is read back as an integer, whatever type it was stored with.
    return doc.metaData()->GetSection("/STD")->GetValue(key).toInt();
}

} // namespace

// One row of the size table: a document size and the thumbnail size it must give.
struct FitCase
{
    SizeT<int> size;
    SizeT<int> expected;
};

class FitToThumbnail : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitToThumbnail, LongerSideBecomes128)
{
    // The longer side becomes 128 and the shorter one follows in proportion, rounded down: 300 x
    // 200 gives 200 * 128 / 300 = 85.3, so 85.
    EXPECT_EQ(UserCommands::FitDocumentSizeToThumbnailSize(GetParam().size, 128), GetParam().expected);
}

// The rows cover both orientations, a small size that is enlarged, and one whose longer side
// already fits. The thin 1 x 1000 document shows that a side may shrink to 0, and the empty size
// must come back empty although there is no longer side to divide by.
INSTANTIATE_TEST_SUITE_P(Sizes, FitToThumbnail,
                         testing::Values(FitCase{SizeT<int>(1000, 750), SizeT<int>(128, 96)},
                                         FitCase{SizeT<int>(750, 1000), SizeT<int>(96, 128)},
                                         FitCase{SizeT<int>(300, 200), SizeT<int>(128, 85)},
                                         FitCase{SizeT<int>(100, 100), SizeT<int>(128, 128)},
                                         FitCase{SizeT<int>(128, 50), SizeT<int>(128, 50)},
                                         FitCase{SizeT<int>(1, 1000), SizeT<int>(0, 128)},
                                         FitCase{SizeT<int>(0, 0), SizeT<int>(0, 0)}));

TEST(Thumbnails, PlaceToCenterCopiesRowsAndFramesThem)
{
    // A 100 x 60 image in a square of 128 starts at ((128 - 100) / 2, (128 - 60) / 2) = (14, 34)
    // and ends at (113, 93). The positions below follow from these corners.
    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 77));
    const QImage out =
        UserCommands::PlaceThumbnailToCenter(image, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(128, 128));
    // The frame is opaque and lies on the image's own outermost pixels, not around them: the
    // corner (14, 34) shows grey instead of the image's colour.
    const QRgb frame = qRgba(0x80, 0x80, 0x80, 255);
    EXPECT_EQ(out.pixel(14, 34), frame);
    EXPECT_EQ(out.pixel(113, 93), frame);
    EXPECT_EQ(out.pixel(60, 34), frame);
    EXPECT_EQ(out.pixel(113, 60), frame);
    // The pixmap may hold premultiplied pixels: colours within a step.
    for (QPoint p : {QPoint(15, 35), QPoint(112, 92)}) {
        const QRgb c = out.pixel(p);
        // With alpha 77 a green of 200 is stored premultiplied as about 60, and dividing again
        // gives about 199, hence the tolerance of 2. The alpha itself is not rounded and is
        // compared exactly.
        EXPECT_NEAR(qGreen(c), 200, 2) << "rows copied byte for byte";
        EXPECT_EQ(qAlpha(c), 77);
    }
    // The first three points lie one pixel outside the left, right and lower edges, so an image
    // placed one pixel off would be noticed.
    for (QPoint p : {QPoint(13, 34), QPoint(114, 93), QPoint(60, 94), QPoint(0, 0)})
        EXPECT_EQ(qAlpha(out.pixel(p)), 0) << "transparent outside";

    // A square image of the size comes back unframed.
    QImage square(128, 128, QImage::Format_ARGB32);
    // The corner pixel is the telling one, since a frame would have turned it grey.
    square.fill(Qt::red);
    EXPECT_EQ(UserCommands::PlaceThumbnailToCenter(square, 128)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32)
                  .pixel(0, 0),
              qRgba(255, 0, 0, 255));
}

TEST(Thumbnails, PlaceToCenterFitsLargeAndShallowImagesIntoTheSquare)
{
    // The indexed format makes the pixels palette entries, so blue in the result shows that the
    // colour table was applied, not the bytes copied.
    QImage wide(300, 100, QImage::Format_Indexed8);
    wide.setColorTable({qRgb(0, 0, 255)});
    wide.fill(0);
    const QImage out =
        UserCommands::PlaceThumbnailToCenter(wide, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(128, 128));
    // Scaled to 128 x 42 at (0, 43).
    EXPECT_EQ(out.pixel(64, 64), qRgb(0, 0, 255));
    // The height is 100 * 128 / 300 = 42.7, cut to 42, and the top is (128 - 42) / 2 = 43. The
    // image thus fills rows 43 to 84, and the frame is drawn on the scaled image.
    EXPECT_EQ(out.pixel(0, 43), qRgba(0x80, 0x80, 0x80, 255));
    EXPECT_EQ(out.pixel(127, 84), qRgba(0x80, 0x80, 0x80, 255));
    // Rows 42 and 85 are the neighbours of the image above and below and must stay transparent.
    EXPECT_EQ(qAlpha(out.pixel(64, 42)), 0);
    EXPECT_EQ(qAlpha(out.pixel(64, 85)), 0);
}

TEST(Thumbnails, ConstructShowsTheCheckerboardUnderTransparencyWithAFrame)
{
    // A fully transparent image leaves nothing but the background to see, so the samples read the
    // checkerboard directly.
    QImage clear(64, 64, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage out =
        UserCommands::ConstructThumbnail(clear, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(64, 64));
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    // The squares are 2 pixels wide: where x / 2 + y / 2 is even the pixel is grey, otherwise
    // white. (3, 3) gives 1 + 1 and is grey; (5, 6) gives 2 + 3 and is white.
    EXPECT_EQ(out.pixel(1, 1), grey);
    EXPECT_EQ(out.pixel(2, 1), white);
    EXPECT_EQ(out.pixel(1, 2), white);
    EXPECT_EQ(out.pixel(3, 3), grey);
    EXPECT_EQ(out.pixel(5, 6), white);
    // By the pattern (0, 0) would be the lighter grey, so the darker value shows that the frame is
    // drawn over the checkerboard.
    EXPECT_EQ(out.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(out.pixel(63, 40), qRgb(0x80, 0x80, 0x80));
}

TEST_F(NewDocument, FromPlaneAddsOpaqueAlphaAndTheScreenResolution)
{
    // The plane starts without alpha and with 16-bit samples, so the added channel has to take
    // over the type of the others.
    SharedPtr<PixelPlane> plane(new PixelPlane(rgb(), ChannelTypeUInt16, SizeT<int>(70, 65)));
    QImage thumbnail(8, 8, QImage::Format_ARGB32);
    thumbnail.fill(Qt::green);
    snapshots_t list;
    // The list already holds an entry, and the checks below expect one snapshot: the command
    // replaces the contents of the list rather than appending to it.
    list.snapshots.append(SnapshotInfo());
    // A resolution of 0 leaves the choice to the settings, and since SetUp cleared them the result
    // is 72.
    RasterLayer* layer = UserCommands::CreateDocument(list, plane, thumbnail, 0);

    ASSERT_EQ(list.snapshots.size(), 1);
    EXPECT_EQ(list.activeIndex, -1);
    const DocumentData& doc = *list.snapshots[0].document;
    EXPECT_TRUE(plane->hasChannel(ChannelAlpha)) << "the caller's plane gains it";
    EXPECT_EQ(plane->channelType(ChannelAlpha), ChannelTypeUInt16);
    // isMonotone writes one sample through the pointer, so the variable must have the channel's
    // sample type. Fully opaque is 65535 here.
    std::uint16_t opaque = 0;
    EXPECT_TRUE(plane->channelReadOnly(ChannelAlpha)->isMonotone(&opaque));
    EXPECT_EQ(opaque, 65535);
    EXPECT_EQ(doc.channelSet(), rgba());
    EXPECT_EQ(doc.channelType(), ChannelTypeUInt16);
    EXPECT_EQ(doc.size(), SizeT<int>(70, 65));
    ASSERT_EQ(doc.root()->children().size(), 1u);
    EXPECT_EQ(doc.root()->children().front().get(), layer);
    EXPECT_EQ(layer->name(), "Layer 1");
    EXPECT_EQ(layer->plane().get(), plane.get()) << "shared, not copied";

    EXPECT_EQ(standardInt(doc, "XResolution"), 72);
    EXPECT_EQ(standardInt(doc, "YResolution"), 72);
    EXPECT_EQ(standardInt(doc, "ResolutionUnit"), 2);
    std::vector<std::string> expected;
    // The author falls back to the user's real name, which may be empty on some machines, so the
    // expected list is built when the test runs.
    if (!Locations::getRealUserName().isEmpty()) expected.push_back("Author");
    for (const char* k : {"CreationDate", "XResolution", "YResolution", "ResolutionUnit"})
        expected.push_back(k);
    EXPECT_EQ(keysOf(doc), expected);
    QImage stored;
    // The one thumbnail given must be found under the new layer's id and under id 0 too.
    EXPECT_TRUE(doc.GetThumbnail(ThumbnailContent, layer->id(), stored, -1));
    EXPECT_TRUE(doc.GetThumbnail(ThumbnailContent, 0, stored, -1));
}

TEST_F(NewDocument, SettingsGiveAuthorCopyrightAndResolution)
{
    set("UserInfo/Author", "A. Painter");
    set("UserInfo/Copyright", "(c) A. Painter");
    set("Units/ScreenResolution", 96);
    SharedPtr<PixelPlane> plane(new PixelPlane(rgba(), ChannelTypeUInt8, SizeT<int>(8, 8)));
    snapshots_t list;
    UserCommands::CreateDocument(list, plane, QImage(), 0);
    const DocumentData& doc = *list.snapshots[0].document;
    EXPECT_EQ(keysOf(doc), std::vector<std::string>({"Author", "Copyright", "CreationDate", "XResolution",
                                                     "YResolution", "ResolutionUnit"}));
    EXPECT_EQ(doc.metaData()->GetSection("/STD")->GetValue("Author").toString(), "A. Painter");
    EXPECT_EQ(standardInt(doc, "XResolution"), 96);

    // The list is filled anew by this call, so the check below goes through the list again instead
    // of using doc, which referred to the earlier document.
    UserCommands::CreateDocument(list, plane, QImage(), 300);
    EXPECT_EQ(standardInt(*list.snapshots[0].document, "YResolution"), 300) << "the caller's resolution wins";
}

TEST_F(NewDocument, FromClipboardDataCutToTheSelection)
{
    // 4000 x 3000 RGB with a selection whose bounds are (1000, 500)-(1300, 700).
    shared_ptr<DocumentData> source =
        newDocument(SizeT<int>(4000, 3000), {patternRaster(1, SizeT<int>(4000, 3000), PointT<int>(0, 0))});
    // The selected box is small and far from the origin, so both the cutting and the shift to the
    // new document's origin show in the results.
    addActiveSelection(source, 2, rectRaster(SizeT<int>(4000, 3000), RectT<int>(1000, 500, 1300, 700), 255),
                       PointT<int>(0, 0));
    shared_ptr<MetaData> meta(new MetaData);
    MetaDataSection* section = meta.data()->rwGetSection("/STD").data();
    section->SetValue("XResolution", 300);
    section->SetValue("YResolution", 240);
    // The two resolutions differ from each other and from the default, and the unit is not the
    // default 2, so each value must have been copied from the source.
    section->SetValue("ResolutionUnit", 3);
    source.data()->SetMetaData(meta);
    ActiveLayers one;
    one.SetSingleActiveLayer(1);
    ClipboardMimeData data(nullptr, source, 2, rgb(), one);

    snapshots_t list;
    ASSERT_TRUE(UserCommands::CreateDocument(list, &data));
    const DocumentData& doc = *list.snapshots[0].document;
    EXPECT_EQ(doc.size(), SizeT<int>(300, 200));
    EXPECT_EQ(doc.channelSet(), source->channelSet());
    ASSERT_EQ(doc.root()->children().size(), 1u);
    const auto* layer = static_cast<const RasterLayer*>(doc.root()->children().front().get());
    // The bounds are compared in document coordinates because the layer's offset need not be zero.
    EXPECT_EQ(docBounds(layer), RectT<int>(0, 0, 300, 200));
    // The cut moves (1000, 500) to the origin, so position (7, 9) holds the source's (1007, 509).
    EXPECT_EQ(docAt(layer, ChannelRed, 7, 9), redAt(1007, 509));
    EXPECT_EQ(standardInt(doc, "XResolution"), 300);
    EXPECT_EQ(standardInt(doc, "YResolution"), 240);
    EXPECT_EQ(standardInt(doc, "ResolutionUnit"), 3);
}

TEST_F(NewDocument, FromOneColourChannelIsGrayAlphaWithoutProfile)
{
    shared_ptr<DocumentData> source =
        newDocument(SizeT<int>(40, 30), {patternRaster(1, SizeT<int>(40, 30), PointT<int>(0, 0))});
    ActiveLayers one;
    one.SetSingleActiveLayer(1);
    // The first argument of ChannelSet is the number of channels that follow. Selection id 0 means
    // that no selection limits the copy.
    ClipboardMimeData data(nullptr, source, 0, ChannelSet(1, ChannelGreen), one);
    snapshots_t list;
    ASSERT_TRUE(UserCommands::CreateDocument(list, &data));
    const DocumentData& doc = *list.snapshots[0].document;
    EXPECT_EQ(doc.channelSet(), ChannelSet(2, ChannelGray, ChannelAlpha));
    const auto* layer = static_cast<const RasterLayer*>(doc.root()->children().front().get());
    // At (17, 3) the source has red 66, green 17 and blue 3, so the value tells which channel
    // became the gray one.
    EXPECT_EQ(docAt(layer, ChannelGray, 17, 3), 17) << "the green of the source";
}

TEST_F(NewDocument, ResolutionWithoutItsUnitComesFromTheSettings)
{
    set("Units/ScreenResolution", 110);
    shared_ptr<DocumentData> source = newDocument(SizeT<int>(40, 30), {newRaster(1, SizeT<int>(40, 30), 3)});
    shared_ptr<MetaData> meta(new MetaData);
    // Neither a unit nor a YResolution is set, so the 300 cannot be interpreted, and the
    // resolution from the settings must replace it.
    meta.data()->rwGetSection("/STD").data()->SetValue("XResolution", 300);
    source.data()->SetMetaData(meta);
    ActiveLayers one;
    one.SetSingleActiveLayer(1);

    snapshots_t list;
    ASSERT_TRUE(UserCommands::CreateDocument(list, source, one, QStringLiteral("Copied")));
    const DocumentData& doc = *list.snapshots[0].document;
    EXPECT_EQ(standardInt(doc, "XResolution"), 110);
    EXPECT_EQ(standardInt(doc, "ResolutionUnit"), 2);
    ASSERT_EQ(doc.root()->children().size(), 1u);
    EXPECT_EQ(doc.root()->children().front()->name(), "Copied");

    // Data of another kind is refused before the list is touched. The 5 would show a change, since
    // a successful call sets activeIndex to -1.
    QMimeData other;
    snapshots_t untouched;
    untouched.activeIndex = 5;
    EXPECT_FALSE(UserCommands::CreateDocument(untouched, &other));
    EXPECT_EQ(untouched.activeIndex, 5);
}
