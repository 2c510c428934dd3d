// The layer export: record order and owners over nested groups, the layer's
// settings in its record, pages of the document's size with the pixels at
// the layer's place, mask pages, the kinds that give nothing, and pages that
// share the layer's aligned tiles instead of copying them.
#include "document/model/AdjustLayer.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/VectorLayer.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffLayerVisitor.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// The layer gets its own PixelPlane object, so several layers can be made from one plane; the copy
// still refers to the same tiles, which the tile-sharing test at the end relies on. The caller
// receives a bare pointer and is expected to pass it to AddLayer.
RasterLayer* Raster(const QString& name, const PixelPlane& plane, const PointT<int>& offset = {0, 0})
{
    auto* layer = new RasterLayer;
    layer->SetName(name);
    layer->SetPlane(RasterLayer::PlanePtr(new PixelPlane(plane)));
    layer->SetOffset(offset);
    return layer;
}

// Walks the tree from the root, which gives no record of its own: three layers in it yield three
// records. The ids in active decide which records are marked as selected. The list is returned by
// value and so outlives the visitor.
std::vector<TIFFLayerStruct> Export(const DocumentData& document, const QList<unsigned>& active = {})
{
    TiffLayerVisitor visitor(document.size(), active, document.profile(), document.channelSet(),
                             document.channelType());
    document.root()->Accept(&visitor);
    return visitor.Records();
}

// Reads one element as quint8, so it fits 8-bit channels alone.
quint8 At(const PixelPlane& plane, int id, int x, int y)
{
    return plane.channelReadOnly(id)->getElementT<quint8>(PointT<int>(x, y));
}

TEST(TiffLayerExport, TopLevelLayersComeLastFirst)
{
    // Child order A, B, C.
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(32, 32));
    const PixelPlane plane = FlatPlane(ColorSpaceRGB, true, SizeT<int>(32, 32), 9);
    // AddLayer puts a new layer in front of its siblings, so adding C, B, A gives the child order
    // A, B, C. The export walks that list from its end and starts with C again.
    for (const char* name : {"C", "B", "A"})
        AddLayer(*document.data(), Raster(QString::fromLatin1(name), plane), 0, 0);
    const std::vector<TIFFLayerStruct> records = Export(*document);
    ASSERT_EQ(records.size(), 3u);
    const char* expected[] = {"C", "B", "A"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[size_t(i)].name, QString::fromLatin1(expected[i]));
        EXPECT_EQ(records[size_t(i)].ownerId, 0);
        EXPECT_EQ(records[size_t(i)].newSubfileType, 2u);
        EXPECT_EQ(records[size_t(i)].layerType, 1);
    }
}

TEST(TiffLayerExport, GroupPrecedesItsChildrenWhichItOwns)
{
    // Root in child order: Z (10), then group G (7) holding X (8), Y (9).
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(16, 16));
    DocumentData& doc = *document.data();
    const PixelPlane plane = FlatPlane(ColorSpaceRGB, true, SizeT<int>(16, 16), 1);
    auto* group = new LayerGroup;
    group->SetName("G");
    // The group has to be in the document before its children, which name its id 7 as their owner.
    // As later additions go in front, Z ends up before G, and X before Y.
    AddLayer(doc, group, 0, 7);
    AddLayer(doc, Raster("Z", plane), 0, 10);
    AddLayer(doc, Raster("Y", plane), 7, 9);
    AddLayer(doc, Raster("X", plane), 7, 8);
    const std::vector<TIFFLayerStruct> records = Export(doc);
    ASSERT_EQ(records.size(), 4u);
    // The group's record comes before those of its children although the siblings are walked last
    // first: G, then Y and X inside it, then Z. A reader thus knows an owner before it meets the
    // first layer that refers to it.
    EXPECT_EQ(records[0].layerId, 7);
    EXPECT_EQ(records[0].ownerId, 0);
    EXPECT_EQ(records[0].layerType, 0);
    EXPECT_EQ(records[0].newSubfileType, 0u);
    EXPECT_FALSE(records[0].plane);
    // The default differs by kind: 1 for a group and, as the settings test shows, 2 for a raster
    // layer.
    EXPECT_EQ(records[0].blendModeKey, 1) << "a group without combiner passes through";
    EXPECT_EQ(records[1].layerId, 9);
    EXPECT_EQ(records[1].ownerId, 7);
    EXPECT_EQ(records[2].layerId, 8);
    EXPECT_EQ(records[2].ownerId, 7);
    EXPECT_EQ(records[3].layerId, 10);
    EXPECT_EQ(records[3].ownerId, 0) << "the owner is restored after the group";
}

TEST(TiffLayerExport, SettingsOfTheLayerGoIntoItsRecord)
{
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(16, 16));
    DocumentData& doc = *document.data();
    const PixelPlane plane = FlatPlane(ColorSpaceRGB, true, SizeT<int>(16, 16), 1);
    RasterLayer* plain = Raster("plain", plane);
    RasterLayer* set = Raster("set", plane);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(LayerCombiner::eMode(11));
    combiner.data()->SetOpacityCoeff(0.25f);
    set->SetCombiner(combiner);
    Layer::FilterPtr filter(new LayerCombinerFilter);
    // Three of the limits are set and the rest keep their defaults, so the expected ranges below
    // also show that an untouched black limit is 0 and an untouched white limit 255.
    filter.data()->thisLayer.blackLow = 10;
    filter.data()->thisLayer.whiteHigh = 200;
    filter.data()->underlyingLayer.blackHigh = 30;
    set->SetCombinerFilter(filter);
    set->SetCommonVisible(false);
    set->SetLayerLocks(5);
    set->SetBlendChannels(ChannelSet(2, ChannelRed, ChannelAlpha));
    AddLayer(doc, plain, 0, 0);
    // With 0 as its last argument AddLayer picks the id itself and returns it. That id goes into
    // the active list, so this layer alone must come out as selected.
    const unsigned id = AddLayer(doc, set, 0, 0);
    const std::vector<TIFFLayerStruct> records = Export(doc, {id});
    ASSERT_EQ(records.size(), 2u);
    // Child order set, plain: visited last first.
    const TIFFLayerStruct& p = records[0];
    EXPECT_EQ(p.blendModeKey, 2) << "a layer without combiner is Normal";
    EXPECT_FLOAT_EQ(p.opacity, 1.0f);
    EXPECT_FALSE(p.selected);
    const TIFFLayerStruct& s = records[1];
    EXPECT_EQ(s.blendModeKey, 11);
    EXPECT_FLOAT_EQ(s.opacity, 0.25f);
    // The order in the record is blackLow, blackHigh, whiteLow, whiteHigh. Four different values
    // make a swapped pair visible.
    EXPECT_EQ(s.blendSourceRange, (std::array<quint8, 4>{{10, 0, 255, 200}}));
    EXPECT_EQ(s.blendDestinationRange, (std::array<quint8, 4>{{0, 30, 255, 255}}));
    // The state is copied whole, and its lowest bit is the visible flag that was cleared above.
    EXPECT_EQ(quint32(s.state), set->state());
    EXPECT_EQ(s.state & 1, 0) << "hidden";
    EXPECT_EQ(s.locks, 5);
    EXPECT_EQ(s.blendChannels, ChannelSet(2, ChannelRed, ChannelAlpha));
    EXPECT_TRUE(s.selected);
}

TEST(TiffLayerExport, LayerLandsAtItsOffsetInADocumentSizedPage)
{
    // 100 x 50 at (-20, 10) in 300 x 200.
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(300, 200));
    const PixelPlane plane = PatternPlane(ColorSpaceRGB, true, SizeT<int>(100, 50));
    AddLayer(*document.data(), Raster("L", plane, PointT<int>(-20, 10)), 0, 0);
    const std::vector<TIFFLayerStruct> records = Export(*document);
    ASSERT_EQ(records.size(), 1u);
    const PixelPlane& page = *records[0].plane;
    ASSERT_EQ(page.size(), SizeT<int>(300, 200));
    // The channels come from the layer's plane but the profile from the document.
    EXPECT_EQ(page.channelSet(7), plane.channelSet(7));
    EXPECT_EQ(page.profile(), document->profile());
    // Misses are counted and checked once, so a layer in the wrong place gives one failure instead
    // of thousands.
    int misses = 0;
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 3)
            for (int id : {int(ChannelRed), int(ChannelAlpha)}) {
                // The first 20 columns fall off the left edge, so columns 0 to 79 and rows 10 to
                // 59 are covered, and page pixel (0, 10) is layer pixel (20, 0). Elsewhere alpha
                // must be 0 too, which keeps the rest of the page transparent.
                const bool inside = x < 80 && y >= 10 && y < 60;
                const quint8 want = inside ? At(plane, id, x + 20, y - 10) : 0;
                misses += At(page, id, x, y) != want;
            }
    EXPECT_EQ(misses, 0);
}

TEST(TiffLayerExport, MaskPageFollowsItsLayerAtTheMaskOffset)
{
    const SizeT<int> size(40, 20);
    DataChannel ramp(size, ChannelTypeUInt8);
    for (int x = 0; x < size.width; ++x) {
        // Column x holds x + 1, so a 0 in the page can only mean a place the mask doesn't cover,
        // and any other value names the column it came from.
        const quint8 v = quint8(x + 1);
        ramp.fillRect(RectT<int>(x, 0, x + 1, size.height), &v);
    }
    for (int dx : {5, -5}) {
        shared_ptr<DocumentData> document = NewDocument(size);
        RasterLayer* layer = Raster("L", FlatPlane(ColorSpaceRGB, true, size, 3));
        layer->SetMask(Layer::MaskPtr(new DataChannel(ramp)));
        layer->SetMaskOffset(PointT<int>(dx, 0));
        const unsigned id = AddLayer(*document.data(), layer, 0, 0);
        const std::vector<TIFFLayerStruct> records = Export(*document);
        ASSERT_EQ(records.size(), 2u);
        const TIFFLayerStruct& mask = records[1];
        // In TIFF's NewSubfileType 2 marks a page and 4 a transparency mask, so 6 is both. The
        // mask has the layer's id as its own and as its owner, which ties it to the record before
        // it.
        EXPECT_EQ(mask.newSubfileType, 6u);
        EXPECT_EQ(mask.layerId, qint32(id));
        EXPECT_EQ(mask.ownerId, qint32(id));
        EXPECT_TRUE(mask.name.isEmpty());
        ASSERT_TRUE(mask.plane);
        EXPECT_EQ(mask.plane->channelSet(7), ChannelSet(1, ChannelGray));
        for (int x = 0; x < size.width; ++x) {
            // With an offset of 5 columns 0 to 4 are empty and column 39 shows 35. With -5 column
            // 0 shows 6, column 34 shows 40 and the last five are empty.
            const int source = x - dx;
            const quint8 want = source >= 0 && source < size.width ? quint8(source + 1) : 0;
            EXPECT_EQ(At(*mask.plane, ChannelGray, x, 7), want) << "offset " << dx << " column " << x;
        }
    }
}

TEST(TiffLayerExport, AdjustmentAndVectorLayersGiveNothing)
{
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(16, 16));
    AddLayer(*document.data(), new AdjustLayer, 0, 0);
    AddLayer(*document.data(), new VectorLayer, 0, 0);
    // These layers leave no placeholder behind, so a record's index can't be used as a position in
    // the document.
    EXPECT_TRUE(Export(*document).empty());
}

TEST(TiffLayerExport, LayerWithoutPixelsGetsATransparentPageOfTheDocumentsChannels)
{
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(20, 10));
    auto* empty = new RasterLayer;
    empty->SetName("empty");
    AddLayer(*document.data(), empty, 0, 0);
    const std::vector<TIFFLayerStruct> records = Export(*document);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].plane);
    // Without a plane of its own the layer can't supply the channels, so they are taken from the
    // document.
    EXPECT_EQ(records[0].plane->channelSet(7), document->channelSet());
    EXPECT_EQ(records[0].plane->size(), SizeT<int>(20, 10));
    // Starts at 1 so that the 0 checked below must have been written by isMonotone.
    quint8 value = 1;
    EXPECT_TRUE(records[0].plane->channelReadOnly(ChannelAlpha)->isMonotone(&value));
    EXPECT_EQ(value, 0);
}

TEST(TiffLayerExport, AlignedLayerSharesItsTiles)
{
    // 128 x 128 at (64, 128) in 320 x 320: every page tile is the layer's or zero.
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(320, 320));
    const PixelPlane plane = PatternPlane(ColorSpaceRGB, true, SizeT<int>(128, 128));
    AddLayer(*document.data(), Raster("L", plane, PointT<int>(64, 128)), 0, 0);
    const std::vector<TIFFLayerStruct> records = Export(*document);
    ASSERT_EQ(records.size(), 1u);
    const DataChannel& page = *records[0].plane->channelReadOnly(ChannelGreen);
    const DataChannel& source = *plane.channelReadOnly(ChannelGreen);
    // Tiles are 64 pixels a side, so the layer starts at tile column 1 and row 2. With five tiles
    // across the page, page tile 11 must be layer tile 0 and page tile 17 layer tile 3. Pointers
    // are compared, not contents, because a copy with equal pixels would also pass a comparison of
    // values.
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx)
            EXPECT_EQ(page.pointer_by_number((ty + 2) * page.tilesAcross() + tx + 1),
                      source.pointer_by_number(ty * source.tilesAcross() + tx));
}

TEST(TiffLayerExport, FinalizeKeepsTheListWhenNeitherLayersNorPrivateDataAreUsed)
{
    FileFormatTiff format;
    shared_ptr<DocumentData> document = NewDocument(SizeT<int>(16, 16));
    AddLayer(*document.data(), Raster("L", FlatPlane(ColorSpaceRGB, true, SizeT<int>(16, 16), 1)), 0, 0);
    const PixelPlane merged = FlatPlane(ColorSpaceRGB, true, SizeT<int>(16, 16), 1);
    const snapshots_t snapshots = Snapshots(document, {});
    struct Case
    {
        uint32_t used;
        size_t records;
    } cases[] = {{0, 1}, {FileSaveOptionsBase::UsedLayers, 1}, {FileSaveOptionsBase::UsedQorvaSpecific, 1}};
    for (const Case& c : cases) {
        SmartPtr<FileSaveOptionsBase> options =
            format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, merged.size(),
                                           CapLayers | CapQorvaSpecific, LostFeaturesFlags());
        options->SetUsedOptions(c.used);
        auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
        // The sentinel shows whether the list was touched. With no option used it stays; with
        // either option the list is replaced, not extended, so the size is 1 in each case and the
        // name alone tells the outcomes apart.
        TIFFLayerStruct sentinel;
        sentinel.name = "kept";
        tiff->layers.Records().push_back(sentinel);
        format.FinalizeSaveOptions(options, snapshots, merged);
        ASSERT_EQ(tiff->layers.Records().size(), c.records) << c.used;
        EXPECT_EQ(tiff->layers.Records()[0].name, c.used ? QString("L") : QString("kept")) << c.used;
    }
}

} // namespace
