// Documents, flat planes and masks loaded from TIFF files made in the test:
// plain multi-page files, files with mask pages, and layered files with a
// private layer directory.
#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// Spec gives pages this size unless a test overrides it. 70 is no multiple of 8, so a row of
// one-bit samples ends in a padded byte, and both numbers are even, so HalfRgb gets exactly 35 x
// 33.
constexpr quint32 W = 70, H = 66; // crosses a tile edge

// The numbers go into the file as TIFF tag values: photometric 0 and 1 are grey, 2 is RGB, 4 is a
// transparency mask. In subfileType, bit 1 means reduced image, bit 2 page and bit 4 mask; -1
// stands for a page that doesn't state its kind.
PageSpec Spec(int photometric, quint16 samples, int subfileType = -1, quint16 bits = 8)
{
    PageSpec spec;
    spec.width = W;
    spec.height = H;
    spec.samples = samples;
    spec.bits = bits;
    spec.photometric = photometric;
    spec.subfileType = subfileType;
    return spec;
}

// The value is a byte, not a sample: a 16-bit page filled with 0x80 holds samples of 0x8080.
Page Filled(const PageSpec& spec, quint8 value)
{
    // Rows are rounded up to whole bytes. 70 RGB pixels of 8 bits take 210 bytes, and 70 one-bit
    // samples take (70 + 7) / 8 = 9.
    const quint32 rowBytes = (spec.width * spec.samples * spec.bits + 7) / 8;
    return {spec, Rows(spec.height, rowBytes, [=](quint32, quint32) { return value; })};
}

// The tests that wrap their file in WithPrivateDirectory set privateDirectory on the first page
// and leave it off the later ones.
Page Rgb(quint8 value, int subfileType = -1, bool privateDirectory = false)
{
    PageSpec spec = Spec(2, 3, subfileType);
    spec.privateDirectory = privateDirectory;
    return Filled(spec, value);
}

// Kind 6 is page and mask together (2 + 4). The photometric can be changed so that a page claims
// to be a mask by its kind while its samples are declared as plain grey.
Page Mask(quint8 value, int photometric = 4)
{
    return Filled(Spec(photometric, 1, 6), value);
}

// The document and the active ids are filled in only when ok is true, so a test has to assert ok
// before it follows the document pointer.
struct Loaded
{
    bool ok = false;
    QString error;
    QString warning;
    shared_ptr<DocumentData> document;
    QList<unsigned> active;
};

// Each call uses its own format object and its own copy of the bytes, so loads share no state
// through them. Error and warning are read out here because the format object ends with the
// function.
Loaded Load(const QByteArray& bytes, ProgressData* progress = nullptr)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    FileFormatTiff format;
    snapshots_t snapshots;
    Loaded out;
    out.ok = format.LoadData(&device, snapshots, progress);
    out.error = format.LastError();
    out.warning = format.LoadWarning();
    if (out.ok) {
        // This can't be an ASSERT, which needs a function returning void. However many pages the
        // file has, one snapshot is expected, and its document and selection are the ones handed
        // to the test.
        EXPECT_EQ(snapshots.snapshots.size(), 1);
        out.document = snapshots.snapshots.front().document;
        out.active = snapshots.snapshots.front().ActiveLayers().layerIds;
    }
    return out;
}

// The pointers are borrowed from the group, so the loaded document must outlive them. Index 0 is
// the front child, which is the topmost layer.
std::vector<const Layer*> Children(const LayerGroup& group)
{
    std::vector<const Layer*> out;
    for (const auto& child : group.children())
        out.push_back(child.get());
    return out;
}

// The names come in child order, front first, so an expected list reads from the top layer down,
// the reverse of the page order.
QStringList Names(const LayerGroup& group)
{
    QStringList names;
    for (const Layer* layer : Children(group))
        names << layer->name();
    return names;
}

TEST(TiffDocumentTest, SinglePageGivesOneActiveNormalLayer)
{
    const Loaded loaded = Load(BuildTiff({Rgb(90)}));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const DocumentData& doc = *loaded.document.get();
    EXPECT_EQ(doc.size(), (SizeT<int>{int(W), int(H)}));
    EXPECT_EQ(doc.channelType(), ChannelTypeUInt8);
    EXPECT_EQ(doc.channelSet(), ChannelSet::standardChannels(ColorSpaceRGB, true));
    const auto children = Children(*doc.root().get());
    ASSERT_EQ(children.size(), 1u);
    const Layer* layer = children.front();
    EXPECT_EQ(layer->name(), QStringLiteral("Layer 1"));
    EXPECT_EQ(layer->LayerType(), LayerTypeRaster);
    EXPECT_EQ(layer->combiner()->Mode(), LayerCombiner::eMode(2));
    EXPECT_FLOAT_EQ(layer->combiner()->Opacity(), 1.0f);
    EXPECT_FALSE(layer->mask());
    EXPECT_FALSE(layer->combinerFilter());
    // The selection holds layer ids rather than positions, so the expected value is taken from the
    // layer that was loaded.
    EXPECT_EQ(loaded.active, QList<unsigned>{layer->id()});
    const auto* raster = static_cast<const RasterLayer*>(layer);
    // The cast is unchecked and relies on the raster type expected a few lines above. Index 0 is
    // the first sample of the first pixel, which must come through as the 90 the page was filled
    // with.
    EXPECT_EQ(Samples<quint8>(*raster->plane().constData())[0], 90);
    QImage thumbnail;
    EXPECT_TRUE(doc.GetThumbnail(ThumbnailContent, 0, thumbnail, 256));
    EXPECT_FALSE(thumbnail.isNull());
}

// Names count in page order while new layers go in at the front: the third page is named Layer 3
// and is the first child. With no selection stored in the file, that front layer is the active
// one.
TEST(TiffDocumentTest, PagesBecomeLayersInReverseChildOrder)
{
    const Loaded three = Load(BuildTiff({Rgb(10), Rgb(20), Rgb(30)}));
    ASSERT_TRUE(three.ok) << qPrintable(three.error);
    const LayerGroup& root = *three.document.get()->root().get();
    EXPECT_EQ(Names(root), (QStringList{"Layer 3", "Layer 2", "Layer 1"}));
    EXPECT_EQ(three.active, QList<unsigned>{Children(root).front()->id()});
}

// The document's layers merged by the compositing graph, as the workspace
// shows them.
PixelPlane Merged(const shared_ptr<DocumentData>& document)
{
    Document::Detail::cSceneGraph graph;
    // The tree is built first, and the result is read only after Validate. It is returned by value
    // because the graph ends with this function.
    graph.BuildTree(document, 0, document->activeLayers());
    graph.UpdateInitLayerPtr();
    graph.Validate();
    return graph.result;
}

// Pages of 8-bit RGB, 8-bit grey and 16-bit RGB: every page is a layer of
// the document's own format, each blends its alpha, and the merge is the
// opaque top page.
TEST(TiffDocumentTest, PagesOfOtherSpacesAndDepthsBecomeOpaqueLayersOfTheDocumentsFormat)
{
    // The kind is spelled out as -1 only to reach the bit depth behind it.
    PageSpec deep = Spec(2, 3, -1, 16);
    // The first page, 8-bit RGB, sets the document's format, and the other two must be converted
    // to it. In the grey page photometric 1 makes 255 white.
    const Loaded mixed = Load(BuildTiff({Rgb(10), Filled(Spec(1, 1), 255), Filled(deep, 0x80)}));
    ASSERT_TRUE(mixed.ok) << qPrintable(mixed.error);
    const DocumentData& doc = *mixed.document.get();
    const auto layers = Children(*doc.root().get());
    ASSERT_EQ(Names(*doc.root().get()), (QStringList{"Layer 3", "Layer 2", "Layer 1"}));
    for (const Layer* layer : layers) {
        SCOPED_TRACE(layer->name().toStdString());
        EXPECT_EQ(layer->blendChannels(), doc.channelSet());
        const PixelPlane& plane = *static_cast<const RasterLayer*>(layer)->plane().constData();
        EXPECT_EQ(plane.channelSet(7), doc.channelSet());
        EXPECT_EQ(ChannelType(plane.colorChannelType()), ChannelTypeUInt8);
    }
    // The grey page's white is the document's white, whatever the profiles.
    const PixelPlane& grey = *static_cast<const RasterLayer*>(layers[1])->plane().constData();
    // These are the four samples of the first pixel, alpha included. The limit of 254 leaves one
    // step for rounding in the colour conversion.
    const std::vector<quint8> white = Samples<quint8>(grey);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GE(white[i], 254) << i;

    // Every 16-bit sample is 0x8080, which is 128 in 8 bits.
    const PixelPlane merged = Merged(mixed.document);
    // Size and sample count are asserted first because the loop below steps through the samples in
    // fours: 70 * 66 * 4 = 18480.
    ASSERT_EQ(merged.size(), doc.size());
    const std::vector<quint8> pixels = Samples<quint8>(merged);
    ASSERT_EQ(pixels.size(), size_t(W) * H * 4);
    // 0x8080 is 32896, and 32896 / 257 is exactly 128, so no tolerance is needed. The lower layers
    // hold 10 and about 255, so either one showing through would change the value. ASSERT stops at
    // the first bad pixel instead of reporting up to 4620 of them.
    for (size_t p = 0; p < pixels.size(); p += 4) {
        ASSERT_EQ(pixels[p + 3], 255) << "pixel " << p / 4 << " is not opaque";
        ASSERT_EQ(pixels[p], 128) << "pixel " << p / 4;
    }

    // A single page merges to itself, opaque.
    const Loaded single = Load(BuildTiff({Rgb(90)}));
    ASSERT_TRUE(single.ok) << qPrintable(single.error);
    const std::vector<quint8> alone = Samples<quint8>(Merged(single.document));
    ASSERT_EQ(alone.size(), size_t(W) * H * 4);
    EXPECT_EQ(alone[0], 90);
    EXPECT_EQ(alone[3], 255);
    // The last sample is the alpha of the last pixel, so opacity is checked at both ends of the
    // picture, in different tiles.
    EXPECT_EQ(alone[alone.size() - 1], 255);
}

// A page of half the first page's size, 35 x 33, of the given kind.
Page HalfRgb(quint8 value, int subfileType)
{
    // The kind is a required argument here because it alone decides whether the smaller page
    // becomes a layer, a named leftover or a silent reduced image.
    PageSpec spec = Spec(2, 3, subfileType);
    spec.width = W / 2;
    spec.height = H / 2;
    return Filled(spec, value);
}

// Pages that say they are pages open as layers of their own size; pages that
// say nothing (or kind 0) and differ in size from the first are taken for its
// reduced images, which open as no layer: the load names them. A page that
// says it is a reduced image is one, and no word is said of it.
TEST(TiffDocumentTest, PagesOfAnotherSizeAreLayersOfTheirOwnSizeOrNamedAsNotOpened)
{
    struct Case
    {
        const char* name;
        std::vector<Page> pages;
        QStringList layers;
        // The warning numbers the pages of the file from 1, while layer names count the layers
        // opened. In the "kind 0" case pages 1 and 3 open as Layer 1 and Layer 2, and pages 2 and
        // 4 are the ones named. An empty string means that no warning is expected.
        const char* warning;
    } cases[] = {
        {"declared pages", {Rgb(10, 2), HalfRgb(20, 2)}, {"Layer 2", "Layer 1"}, ""},
        {"no kind",
         {Rgb(10), HalfRgb(20, -1)},
         {"Layer 1"},
         "Pages of another size than the image were not opened: 2"},
        {"kind 0",
         {Rgb(10, 0), HalfRgb(20, 0), Rgb(30, 0), HalfRgb(40, 0)},
         {"Layer 2", "Layer 1"},
         "Pages of another size than the image were not opened: 2, 4"},
        {"declared reduced image", {Rgb(10), HalfRgb(20, 1)}, {"Layer 1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(BuildTiff(c.pages));
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        const DocumentData& doc = *loaded.document.get();
        // The document keeps the first page's size even where a smaller page opens as a layer.
        EXPECT_EQ(doc.size(), (SizeT<int>{int(W), int(H)}));
        EXPECT_EQ(Names(*doc.root().get()), c.layers);
        EXPECT_EQ(loaded.warning.toStdString(), c.warning);
    }

    const Loaded declared = Load(BuildTiff({Rgb(10, 2), HalfRgb(20, 2)}));
    ASSERT_TRUE(declared.ok);
    const auto layers = Children(*declared.document.get()->root().get());
    ASSERT_EQ(layers.size(), 2u);
    // The front child is the second page, the one of half size.
    const auto* half = static_cast<const RasterLayer*>(layers.front());
    EXPECT_EQ(half->plane()->size(), (SizeT<int>{int(W / 2), int(H / 2)}));
    // The smaller page keeps its own 35 x 33 pixels and sits in the top left corner; it is neither
    // scaled up nor centred.
    EXPECT_EQ(half->offset(), (PointT<int>{0, 0}));
    EXPECT_EQ(Samples<quint8>(*half->plane().constData())[0], 20);
}

TEST(TiffDocumentTest, MaskPageBecomesTheMaskOfThePageBeforeIt)
{
    // page 1, page 2 followed by its transparency mask (Gray 77)
    const Loaded loaded = Load(BuildTiff({Rgb(10, 2), Rgb(20, 2), Mask(77)}));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const auto children = Children(*loaded.document.get()->root().get());
    ASSERT_EQ(children.size(), 2u) << "the mask page is no layer";
    const Layer* masked = children.front();
    EXPECT_EQ(masked->name(), QStringLiteral("Layer 2"));
    ASSERT_TRUE(masked->mask());
    EXPECT_EQ(masked->mask().constData()->size(), (SizeT<int>{int(W), int(H)}));
    // Samples reads planes, so the mask's single channel is wrapped as a grey plane to get at its
    // values.
    const PixelPlane maskPlane(*masked->mask().constData(), ChannelGray);
    EXPECT_EQ(Samples<quint8>(maskPlane)[0], 77);
    // A mask shows in two places, the mask itself and the Mask entry among the blend channels.
    // Both must be present on the masked layer and absent on the other.
    EXPECT_TRUE(masked->blendChannels().hasChannels(ChannelSet(1, ChannelMask)));
    EXPECT_FALSE(masked->thumbnails(/*mask=*/true).isEmpty());
    EXPECT_FALSE(children.back()->mask());
    EXPECT_FALSE(children.back()->blendChannels().hasChannels(ChannelSet(1, ChannelMask)));
}

TEST(TiffDocumentTest, SampleTypeFollowsTheBitDepth)
{
    PageSpec floats = Spec(2, 3, -1, 32);
    // Sample format 3 is IEEE floating point in TIFF. The 32 bits alone would not tell floats from
    // integers.
    floats.sampleFormat = 3;
    const Loaded loaded = Load(BuildTiff({Filled(floats, 0)}));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    EXPECT_EQ(loaded.document.get()->channelType(), ChannelTypeFloat);
}

// Builds the fields of one layer record. Owner 0 puts the layer at the root, and type 0 is a
// group, which gets kind 0 where the other types get kind 2, a page. The blend channel bytes 2, 3
// and 4 come back as red, green and blue.
TIFFLayerRecordFields Record(qint32 id, qint32 owner, qint32 type, const char* name)
{
    TIFFLayerRecordFields f;
    f.layerId = id;
    f.ownerId = owner;
    f.layerType = type;
    f.name = name;
    f.newSubfileType = type == 0 ? 0 : 2;
    f.blendChannels = QByteArray("\x02\x03\x04", 3);
    return f;
}

TEST(TiffDocumentTest, LayeredFileRebuildsGroupsSettingsAndSelection)
{
    // records in export order: group 5 holding "Back" and "Front" (children
    // written last first), then a text layer whose owner is no open group
    TIFFLayerRecordFields group = Record(5, 0, 0, "Group");
    group.opacity = 0.5;
    TIFFLayerRecordFields front = Record(7, 5, 1, "Front");
    // The four bytes are 10, 20, 230 and 250. The first must arrive as blackLow and the last as
    // whiteHigh. No range is given for the underlying layer, which must therefore stay neutral,
    // and Back, with no range at all, must get no filter.
    front.sourceRange = QByteArray("\x0A\x14\xE6\xFA", 4);
    front.blendModeKey = 43;
    TIFFLayerRecordFields back = Record(6, 5, 1, "Back");
    // Back is the only record selected and is not the topmost layer of the document, so the active
    // list shows that the stored selection is used rather than the fallback to the front layer.
    back.selected = 1;
    back.locks = 2;
    back.blendChannels = QByteArray("\x02\x03\x04\x0E", 4); // Mask, but no mask page follows
    // No record has id 42, so the layer must land at the root instead of being lost. As the last
    // record it also ends up in front of the group.
    TIFFLayerRecordFields text = Record(9, 42, 3, "Caption");
    const QByteArray file =
        WithPrivateDirectory(BuildTiff({Rgb(1, 2, true), Rgb(2, 2), Rgb(3, 2)}),
                             {RecordTags(group), RecordTags(front), RecordTags(back), RecordTags(text)});
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const LayerGroup& root = *loaded.document.get()->root().get();
    EXPECT_EQ(Names(root), (QStringList{"Caption", "Group"}));
    const Layer* caption = Children(root)[0];
    EXPECT_EQ(caption->LayerType(), LayerTypeRaster) << "a text layer opens as its rendered page";
    // The cast gives null when the child is not a group, which the next line catches before the
    // pointer is used.
    const auto* g = dynamic_cast<const LayerGroup*>(Children(root)[1]);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->combiner()->Opacity(), 0.5f);
    EXPECT_EQ(Names(*g), (QStringList{"Back", "Front"})) << "adding at the front restores the saved order";
    const Layer* backLayer = Children(*g)[0];
    const Layer* frontLayer = Children(*g)[1];
    EXPECT_EQ(backLayer->locks(), 2u);
    EXPECT_EQ(backLayer->blendChannels(), ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue))
        << "Mask without a mask page is dropped";
    EXPECT_FALSE(backLayer->combinerFilter());
    ASSERT_TRUE(frontLayer->combinerFilter());
    EXPECT_EQ(frontLayer->combinerFilter()->thisLayer.blackLow, 10);
    EXPECT_EQ(frontLayer->combinerFilter()->thisLayer.whiteHigh, 250);
    EXPECT_TRUE(frontLayer->combinerFilter()->underlyingLayer.IsNeutral());
    EXPECT_EQ(frontLayer->combiner()->Mode(), LayerCombiner::eMode(43));
    EXPECT_EQ(loaded.active, QList<unsigned>{backLayer->id()});
    EXPECT_EQ(Samples<quint8>(*static_cast<const RasterLayer*>(frontLayer)->plane().constData())[0], 1);
}

// "A sheet feeder's pages": each page's description and packet are its
// own. The merged picture is the top layer's, the last page's, and so is the
// document's metadata; the first page's stand with the other pages', which
// every save names as left out. A layered file of the program's own keeps
// the document's metadata in its first directory.
TEST(TiffDocumentTest, TheDocumentsMetadataIsThatOfTheTopPage)
{
    std::vector<Page> pages;
    for (int i = 1; i <= 3; ++i) {
        Page page = Rgb(quint8(10 * i), 2);
        page.spec.description = "Sheet " + QByteArray::number(i);
        // The packets differ in their digit alone, so comparing the bytes tells which page a
        // packet came from.
        page.spec.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" + QByteArray::number(i) + "</x:xmpmeta>";
        pages.push_back(page);
    }
    const Loaded three = Load(BuildTiff(pages));
    ASSERT_TRUE(three.ok) << qPrintable(three.error);
    const shared_ptr<MetaData>& metadata = three.document->metaData();
    ASSERT_TRUE(metadata);
    EXPECT_EQ(Samples<quint8>(Merged(three.document))[0], 30);
    EXPECT_EQ(metadata->GetSection("/TMP/IFD0")->GetValue("ImageDescription").toString(), "Sheet 3");
    EXPECT_EQ(metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), pages[2].spec.xmp);
    // With three pages the first and the last trade places: IFD0 holds the third page's data, IFD2
    // the first page's, and IFD1 stays with the second.
    EXPECT_EQ(metadata->GetSection("/TMP/IFD2")->GetValue("ImageDescription").toString(), "Sheet 1");
    EXPECT_EQ(metadata->GetSection("/TMP/IFD1")->GetValue("ImageDescription").toString(), "Sheet 2");
    // The question is put to a fresh format object, so the answer has to come from the metadata
    // and not from anything the loading object kept.
    EXPECT_TRUE(FileFormatTiff().LeftOutParts(metadata).contains("OtherPages"));

    // Pages alike in all they say leave nothing out.
    for (Page& page : pages) {
        // Only the description and the packet are made equal. The pages still differ in their
        // pixels, 10, 20 and 30, which must not count as something left out.
        page.spec.description = "Sheet";
        page.spec.xmp = pages[0].spec.xmp;
    }
    const Loaded alike = Load(BuildTiff(pages));
    ASSERT_TRUE(alike.ok) << qPrintable(alike.error);
    EXPECT_FALSE(FileFormatTiff().LeftOutParts(alike.document->metaData()).contains("OtherPages"));

    // The second page becomes the top layer, B, yet IFD0 must still give the first page's
    // description. With a private layer directory the first and last pages are not exchanged as
    // they are in a plain multi-page file.
    Page first = Rgb(1, 2, true), second = Rgb(2, 2);
    first.spec.description = "Document";
    second.spec.description = "Layer";
    const Loaded layered = Load(WithPrivateDirectory(
        BuildTiff({first, second}), {RecordTags(Record(1, 0, 1, "A")), RecordTags(Record(2, 0, 1, "B"))}));
    ASSERT_TRUE(layered.ok) << qPrintable(layered.error);
    EXPECT_EQ(Names(*layered.document->root().get()), (QStringList{"B", "A"}));
    EXPECT_EQ(layered.document->metaData()->GetSection("/TMP/IFD0")->GetValue("ImageDescription").toString(),
              "Document");
}

TEST(TiffDocumentTest, ArtisticRecordRendersItsHolderAtTheDocumentSize)
{
    // one artistic record with texture scale 0.25 and a constant paint bump
    TIFFLayerRecordFields art = Record(3, 0, 6, "Paint");
    art.selected = 1;
    // The record's usual tags come first, and the two artistic ones are appended to the same
    // directory.
    std::vector<PDataNode> tags = RecordTags(art);
    // The bump data carries its own width and height, which are the document's here. The length of
    // 2 is passed explicitly for the closing bytes.
    const QByteArray bump = QByteArray(1, char(0x18)) + Le32(W) + Le32(H) + QByteArray("\x08\x42", 2);
    // In TIFF, field type 5 is a rational and type 1 a byte. The scale is one value; the bump's
    // count is the length of its data.
    tags.push_back(Tag(61473, 5, 1, 0.25));
    tags.push_back(Tag(61480, 1, quint32(bump.size()), bump));
    const Loaded loaded = Load(WithPrivateDirectory(BuildTiff({Rgb(1, 2, true)}), {tags}));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const auto children = Children(*loaded.document.get()->root().get());
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(children[0]->LayerType(), LayerTypeArtistic);
    const auto* artistic = static_cast<const ArtisticLayer*>(children[0]);
    ASSERT_TRUE(artistic->dataHolder());
    const ArtisticLayer::sDataHolder& holder = *artistic->dataHolder().constData();
    EXPECT_FLOAT_EQ(holder.textureScale, 0.25f);
    EXPECT_EQ(holder.visualPlane.size(), (SizeT<int>{int(W), int(H)}));
    ASSERT_TRUE(holder.paintBump);
    EXPECT_EQ(loaded.active, QList<unsigned>{artistic->id()});
}

// Neither record is marked as selected. The load must not end with an empty selection, so the
// front layer is made active, as in a file without a layer directory.
TEST(TiffDocumentTest, DirectorySelectingNoLayerStillOpensWithTheTopmostActive)
{
    const QByteArray file =
        WithPrivateDirectory(BuildTiff({Rgb(1, 2, true), Rgb(2, 2)}),
                             {RecordTags(Record(1, 0, 1, "A")), RecordTags(Record(2, 0, 1, "B"))});
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const LayerGroup& root = *loaded.document.get()->root().get();
    EXPECT_EQ(Names(root), (QStringList{"B", "A"}));
    EXPECT_EQ(loaded.active, QList<unsigned>{Children(root).front()->id()});
}

TEST(TiffDocumentTest, LoadPlaneLeavesANullMetadataPointerAndBoundsTheThumbnail)
{
    PageSpec big = Spec(2, 3);
    // Both sides exceed the limit of 256, so a thumbnail passed on at full size would fail the
    // check below.
    big.width = 600;
    big.height = 300;
    QByteArray bytes = BuildTiff({Filled(big, 40)});
    QBuffer device(&bytes);
    FileFormatTiff format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    QImage thumbnail;
    ASSERT_TRUE(format.LoadPlane(&device, plane, profile, metadata, &thumbnail, nullptr));
    // A null pointer on entry means that the caller wants no metadata, and the load must not
    // create any. The second load passes an existing object and expects it to be filled.
    EXPECT_FALSE(metadata);
    EXPECT_EQ(plane.size(), (SizeT<int>{600, 300}));
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 256);
    EXPECT_FALSE(thumbnail.isNull());

    shared_ptr<MetaData> filled(new MetaData);
    PixelPlane again;
    // The same device is used again, so the load must work from whatever state the first one left
    // it in. The thumbnail pointer may be null.
    ASSERT_TRUE(format.LoadPlane(&device, again, profile, filled, nullptr, nullptr));
    EXPECT_TRUE(filled->IsExistSection("/STD"));
}

// A document's thumbnail is made from the page its layer decodes, and must
// be the picture the thumbnail read of the same file gives.
struct ThumbnailCase
{
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<quint16> orientations; // one page each, 0: no tag
    bool smallReduced;                 // a 64-pixel reduced image after the pages
};

class TiffDocumentThumbnail : public testing::TestWithParam<ThumbnailCase>
{
};

TEST_P(TiffDocumentThumbnail, MatchesTheThumbnailReadOfTheFile)
{
    std::vector<Page> pages;
    int shade = 0;
    for (quint16 orientation : GetParam().orientations) {
        PageSpec spec = Spec(2, 3);
        // Wide enough that the layer's preview is half the page, which the
        // thumbnail read never uses.
        spec.width = 1100;
        spec.height = 130;
        spec.orientation = orientation;
        ++shade;
        // The pattern changes along both axes and from page to page, so a missed turn or a wrong
        // page shows. i counts bytes in the row, and the sum wraps at 256: byte 10 of row 1 on
        // page 3 gives 70 + 3 + 120 = 193.
        pages.push_back({spec, Rows(spec.height, spec.width * 3, [=](quint32 y, quint32 i) {
                             return quint8(i * 7 + y * 3 + shade * 40);
                         })});
    }
    if (GetParam().smallReduced) {
        // Kind 1 marks a reduced image. At 64 pixels it is below the 256 asked for, and its flat
        // 200 would stand out from the pattern if it were used for either thumbnail.
        PageSpec reduced = Spec(2, 3, 1);
        reduced.width = 64;
        reduced.height = 28;
        pages.push_back(Filled(reduced, 200));
    }
    QByteArray bytes = BuildTiff(pages);
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    QImage fromDocument;
    ASSERT_TRUE(loaded.document.get()->GetThumbnail(ThumbnailContent, 0, fromDocument, 256));

    QBuffer device(&bytes);
    FileFormatTiff format;
    QImage read;
    ASSERT_TRUE(format.LoadThumbnail(&device, read, 256, nullptr));
    ASSERT_FALSE(read.isNull());
    // Images of different pixel formats don't compare equal in Qt, so both are brought to one
    // format to compare the pixels alone.
    EXPECT_EQ(fromDocument.convertToFormat(QImage::Format_ARGB32),
              read.convertToFormat(QImage::Format_ARGB32));
}

// Orientations 6 and 8 are quarter turns and 3 is a half turn. In the three-page case only the
// middle page is turned, so using its orientation for the last page's picture would show.
INSTANTIATE_TEST_SUITE_P(Pages, TiffDocumentThumbnail,
                         testing::Values(ThumbnailCase{"OnePage", {0}, false},
                                         ThumbnailCase{"OnePageTurned", {6}, false},
                                         ThumbnailCase{"ThreePagesTheLastServes", {0, 8, 0}, false},
                                         ThumbnailCase{"ReducedImageTooSmall", {3}, true}),
                         [](const testing::TestParamInfo<ThumbnailCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- LoadMask ----

struct MaskCase
{
    bool ok;
    SharedPtr<DataChannel> mask;
    QString error;
};

// The mask pointer is taken by value, so whatever LoadMask does to it reaches the test through the
// result and not through the caller's own pointer. It is returned after a failure too, which lets
// a test check that the pixels were left as they were.
MaskCase LoadMaskOf(const QByteArray& bytes, SharedPtr<DataChannel> mask)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    FileFormatTiff format;
    MaskCase out;
    out.ok = format.LoadMask(&device, mask);
    out.mask = mask;
    out.error = format.LastError();
    return out;
}

// The tests expect a new channel to read 0, so any other value after a load comes from the file.
SharedPtr<DataChannel> Channel(int w = int(W), int h = int(H))
{
    return SharedPtr<DataChannel>(new DataChannel(SizeT<int>{w, h}, ChannelTypeUInt8));
}

quint8 First(const SharedPtr<DataChannel>& channel)
{
    return Samples<quint8>(PixelPlane(*channel.constData(), ChannelGray))[0];
}

TEST(TiffMaskTest, SecondMaskPageIsTakenWhenTheFirstHasAnotherSize)
{
    PageSpec small = Spec(4, 1, 6);
    // 10 pixels wide instead of 70: the first mask page can't fit the channel, and the search must
    // go on to the page with 99.
    small.width = 10;
    const MaskCase loaded = LoadMaskOf(BuildTiff({Rgb(1), Filled(small, 11), Mask(99)}), Channel());
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(First(loaded.mask), 99);
}

TEST(TiffMaskTest, PagesThatAreNoMaskAreRefusedAndLeaveTheChannel)
{
    // These pages have the mask kind, 6, and the right size, but grey photometrics. The kind alone
    // must not be enough, and the 99 must not reach the channel.
    for (int photometric : {0, 1}) {
        const MaskCase loaded = LoadMaskOf(BuildTiff({Rgb(1), Mask(99, photometric)}), Channel());
        EXPECT_FALSE(loaded.ok) << photometric;
        EXPECT_EQ(First(loaded.mask), 0) << photometric;
    }
    EXPECT_FALSE(LoadMaskOf(BuildTiff({Rgb(1)}), Channel()).ok) << "no mask page";
    // a mask page of a sample layout that no loader reads
    const MaskCase refused = LoadMaskOf(BuildTiff({Rgb(1), Filled(Spec(4, 1, 6, 7), 1)}), Channel());
    EXPECT_FALSE(refused.ok) << "errors are caught, not thrown";
    EXPECT_EQ(refused.error, QStringLiteral("Unsupported color space!"));
}

TEST(TiffMaskTest, SharedChannelIsCopiedBeforeTheExchange)
{
    SharedPtr<DataChannel> mask = Channel();
    // A second owner of the same channel. If the load wrote into the shared pixels, First(other)
    // would give 99 as well.
    const SharedPtr<DataChannel> other = mask;
    const MaskCase loaded = LoadMaskOf(BuildTiff({Rgb(1), Mask(99)}), mask);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(First(loaded.mask), 99);
    EXPECT_EQ(First(other), 0) << "the other owner keeps the old pixels";
}

TEST(TiffMaskTest, OneBitMaskReadsAsZeroAnd255)
{
    PageSpec bits = Spec(4, 1, 6, 1);
    // Each row is 9 bytes, and only the top bit of the first is set. The highest bit is the
    // leftmost pixel, so pixel 0 is on and pixel 1 off; a reader that copied the bits unscaled
    // would give 1 instead of 255.
    Page page{bits, Rows(H, (W + 7) / 8, [](quint32, quint32 i) { return quint8(i == 0 ? 0x80 : 0); })};
    const MaskCase loaded = LoadMaskOf(BuildTiff({Rgb(1), page}), Channel());
    ASSERT_TRUE(loaded.ok);
    const auto values = Samples<quint8>(PixelPlane(*loaded.mask.constData(), ChannelGray));
    EXPECT_EQ(values[0], 255);
    EXPECT_EQ(values[1], 0);
    // The channel must still have 8-bit samples after the load, although the page has one bit per
    // sample.
    EXPECT_EQ(loaded.mask.constData()->type(), ChannelTypeUInt8);
}

} // namespace
