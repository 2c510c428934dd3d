// Files saved by the TIFF format opened again through its reader: flat images
// of every colour space, alpha choice, compression, division, planar
// configuration and byte order pixel for pixel (JPEG within its loss), and a
// layered document with groups, masks, blend settings, a text layer and an
// artistic layer that opens with the same tree, settings and pixels.
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

// fontconfig keeps its caches until the process ends (the text layer's
// document loads fonts); they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its exact name, so it needs C linkage and must stay
    // outside the unnamed namespace. Each line of the string is one suppression, matched against
    // the frames of a leak's stack.
    return "leak:libfontconfig.so\n";
}

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// Text layers hold a text document, which needs the GUI application.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A platform chosen in the environment is kept; only an empty or unset variable falls back
        // to offscreen, which needs no display. It must be set before the application object is
        // built, as that is when Qt reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    }
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static members and not locals of SetUp.
    static int argc;
    static char name[];
    static char* argv[];
};
int GuiEnvironment::argc = 1;
char GuiEnvironment::name[] = "formats_tiff_tests";
char* GuiEnvironment::argv[] = {GuiEnvironment::name, nullptr};
// The variable exists only to make the call during static initialisation, before the tests run.
// GoogleTest takes ownership of the environment and deletes it, so nothing here may.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

PixelPlane Load(const QByteArray& bytes)
{
    // QBuffer wants a pointer to a non-const array. The copy shares its data with the argument, so
    // it costs little.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    FileFormatTiff format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    // Fatal assertions are only allowed in functions returning void, so a failed load is recorded
    // here and the plane is returned as it stands. The callers' size and sample checks then run on
    // that plane.
    EXPECT_TRUE(format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr))
        << format.LastError().toStdString();
    return plane;
}

// The samples of the given channels, pixel by pixel.
std::vector<quint8> Samples8(const PixelPlane& plane, const ChannelSet& channels)
{
    const PixelFormat format(channels, ChannelTypeUInt8);
    // The extra byte keeps data() pointing at real storage even for an empty plane and is dropped
    // again after the read. Rows are packed: 70 x 65 pixels with three channels give 13650
    // samples, at a stride of 210 bytes.
    std::vector<quint8> out(size_t(plane.width()) * plane.height() * format.count + 1);
    getData(plane, plane.bounds(), out.data(), unsigned(plane.width() * format.count), format);
    out.pop_back();
    return out;
}

// A smooth image, which JPEG keeps close.
PixelPlane SmoothPlane(ColorSpace space, const SizeT<int>& size)
{
    PixelPlane plane(ChannelSet::standardChannels(space, false), ChannelTypeUInt8, size);
    const PixelFormat format = plane.pixelFormat(3);
    const int n = format.count;
    std::vector<quint8> samples(size_t(size.width) * size.height * n);
    // The sine keeps samples between 28 and 228, so the cast to quint8 cannot wrap. Each channel
    // has its own wavelengths, so exchanged channels would show up in the comparison.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < n; ++c)
                samples[(size_t(y) * size.width + x) * n + c] =
                    quint8(128 + 100 * std::sin(double(x) / (40 + 13 * c) + double(y) / (60 + 7 * c)));
    setData(plane, plane.bounds(), samples.data(), unsigned(size.width * n), format);
    return plane;
}

QByteArray SaveWith(const PixelPlane& plane, bool alpha, quint16 compression, int division, quint16 planar,
                    quint16 order)
{
    FileFormatTiff format;
    // The plane may carry alpha in either case; the used flags decide whether it is saved.
    // CapTransparency only says that the image offers it.
    SmartPtr<FileSaveOptionsBase> options = FlatOptions(
        format, plane, {}, CapTransparency, alpha ? uint32_t(FileSaveOptionsBase::UsedAlpha) : 0u);
    // The cast is unchecked and relies on the TIFF format handing out its own options type. The
    // fields are set after FlatOptions so that they replace what it chose.
    auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
    tiff->compression = compression;
    tiff->division = division;
    tiff->planar = planar;
    tiff->byteOrder = order;
    return SaveBytes(format, options);
}

// The fixture holds no state; it only carries the colour space to the TEST_P body, which runs once
// for each value in the instantiation below.
class TiffFlatRoundTrip : public ::testing::TestWithParam<ColorSpace>
{
};

TEST_P(TiffFlatRoundTrip, LosslessCompressionsOpenPixelEqual)
{
    const ColorSpace space = GetParam();
    for (bool alpha : {false, true}) {
        // The source has alpha in both passes, so the pass without it also shows that colour
        // survives when alpha is left out. Neither 70 nor 65 is a multiple of 16, the unit of TIFF
        // tile sizes, so tiles at the right and bottom edges are only partly filled.
        const PixelPlane plane = PatternPlane(space, true, SizeT<int>(70, 65), int(space));
        const ChannelSet channels = ChannelSet::standardChannels(space, alpha);
        const std::vector<quint8> expected = Samples8(plane, channels);
        // These are the TIFF codes for no compression, LZW, Deflate and PackBits. With three
        // divisions, two planar settings and two byte orders that makes 48 files for each alpha
        // choice.
        for (quint16 compression : {1, 5, 8, 32773})
            for (int division : {0, 1, 2})
                for (quint16 planar : {1, 2})
                    for (quint16 order : {0x4949, 0x4D4D}) {
                        // Names the failing combination, since all of them run in one test. The
                        // byte order comes last because std::hex stays in force for every number
                        // after it.
                        SCOPED_TRACE(testing::Message()
                                     << "alpha " << alpha << " compression " << compression << " division "
                                     << division << " planar " << planar << " order " << std::hex << order);
                        const PixelPlane back =
                            Load(SaveWith(plane, alpha, compression, division, planar, order));
                        ASSERT_EQ(back.size(), plane.size());
                        // Comparing inside EXPECT_TRUE keeps a failure from printing two long
                        // sample vectors; the trace above tells which case it was.
                        EXPECT_TRUE(Samples8(back, channels) == expected);
                        if (!alpha) {
                            // Without saved alpha the reader fills it opaque.
                            const std::vector<quint8> opaque = Samples8(back, ChannelSet(1, ChannelAlpha));
                            EXPECT_TRUE(
                                std::all_of(opaque.begin(), opaque.end(), [](quint8 v) { return v == 255; }));
                        }
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(ColorSpaces, TiffFlatRoundTrip,
                         ::testing::Values(ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab));

double MeanDifference(const std::vector<quint8>& a, const std::vector<quint8>& b)
{
    // Different sizes or no samples give a huge value, so any limit fails and the division below
    // never sees zero. For {10, 20} and {12, 20} the result is (2 + 0) / 2 = 1.
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

TEST(TiffFlatRoundTrip, JpegOpensWithinItsLoss)
{
    // Only chunky files without alpha are tried here. The limit of 2 is on the mean over all
    // samples, so a single sample may be further off.
    for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK}) {
        const PixelPlane plane = SmoothPlane(space, SizeT<int>(70, 65));
        const ChannelSet channels = ChannelSet::standardChannels(space, false);
        for (int division : {0, 1, 2})
            for (quint16 order : {0x4949, 0x4D4D}) {
                SCOPED_TRACE(testing::Message() << "space " << space << " division " << division);
                const PixelPlane back = Load(SaveWith(plane, false, 7, division, 1, order));
                EXPECT_LT(MeanDifference(Samples8(back, channels), Samples8(plane, channels)), 2.0);
            }
    }
}

TEST(TiffFlatRoundTrip, JpegAboveFiveMegapixelsIsCutIntoWholeMcuStrips)
{
    // 2600 x 2000: the options choose strips of 20 rows, which JPEG takes as 32.
    const PixelPlane plane = SmoothPlane(ColorSpaceRGB, SizeT<int>(2600, 2000));
    FileFormatTiff format;
    SmartPtr<FileSaveOptionsBase> options = FlatOptions(format, plane, {}, {}, 0);
    auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
    // The test depends on the options choosing strips by themselves for 5.2 million pixels, so it
    // stops here if they do not.
    ASSERT_EQ(tiff->division, int(FileSaveOptionsTiff::DivisionStrips));
    tiff->compression = FileSaveOptionsTiff::CompressionJPEG;
    const QByteArray bytes = SaveBytes(format, options);
    // Tag 278 is RowsPerStrip. A strip has to hold whole JPEG blocks of 16 rows, so 20 is rounded
    // up to 32.
    EXPECT_EQ(ReadLayout(bytes).chain.at(0).Number(278), 32u);
    const PixelPlane back = Load(bytes);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    EXPECT_LT(MeanDifference(Samples8(back, rgb), Samples8(plane, rgb)), 2.0);
}

// ---- Layered documents ----

const SizeT<int> DocSize(130, 70);

RasterLayer* Raster(const char* name, const PixelPlane& plane, const PointT<int>& offset)
{
    auto* layer = new RasterLayer;
    layer->SetName(QString::fromLatin1(name));
    // The layer gets its own PixelPlane object built from the argument, so temporaries can be
    // passed in. The layer itself is returned as a raw pointer for AddLayer.
    layer->SetPlane(RasterLayer::PlanePtr(new PixelPlane(plane)));
    layer->SetOffset(offset);
    layer->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, false));
    return layer;
}

void SetCombiner(Layer& layer, int mode, float opacity)
{
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(LayerCombiner::eMode(mode));
    combiner.data()->SetOpacityCoeff(opacity);
    layer.SetCombiner(combiner);
}

// The layer's pixels as they stand in the document (0 outside the layer).
quint8 Placed(const Layer& layer, int id, int x, int y)
{
    const PixelPlane& plane = layer.RasterPlane();
    // Pixels are looked up by document position, so a loaded layer may have another offset or
    // plane size and still match. For L1 at (-10, 5), document point (0, 5) is plane point (10,
    // 0).
    const int lx = x - layer.offset().x, ly = y - layer.offset().y;
    // A channel the plane lacks reads as 0, just like a point outside it.
    if (lx < 0 || ly < 0 || lx >= plane.width() || ly >= plane.height() || !plane.hasChannel(id)) return 0;
    return plane.channelReadOnly(id)->getElementT<quint8>(PointT<int>(lx, ly));
}

quint8 PlacedMask(const Layer& layer, int x, int y)
{
    const DataChannel& mask = *layer.mask().constData();
    // The mask has its own offset in the document, apart from the layer's. With L1's mask at (5,
    // 3), document point (7, 10) is mask point (2, 7), which holds 2 * 5 = 10.
    const int mx = x - layer.maskOffset().x, my = y - layer.maskOffset().y;
    if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height()) return 0;
    return mask.getElementT<quint8>(PointT<int>(mx, my));
}

struct LayeredDocument
{
    LayeredDocument()
    {
        document = NewDocument(DocSize);
        DocumentData& doc = *document.data();
        // Root in child order: L3, Art, T, G1; G1 holds L1, G2; G2 holds L2.
        auto* g1 = new LayerGroup;
        g1->SetName("G1");
        SetCombiner(*g1, 21, 0.8f);
        // Each layer is inserted at position 0 of its parent, so the children end up in the
        // reverse of the order they are added in. Moving an AddLayer call changes the tree and the
        // indices the test uses.
        AddLayer(doc, g1, 0, 0);
        auto* text = new TextLayer;
        text->SetName("T");
        TextLayer::HolderPtr textHolder(new TextLayer::sDataHolder);
        // The text layer gets pixels only and no text. That is enough, because it is expected back
        // as a raster layer with these pixels.
        textHolder.data()->plane = PatternPlane(ColorSpaceRGB, true, SizeT<int>(40, 20), 5);
        text->SetDataHolder(textHolder);
        text->SetOffset(PointT<int>(70, 30));
        AddLayer(doc, text, 0, 0);
        auto* art = new ArtisticLayer;
        art->SetName("Art");
        ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder);
        ArtisticLayer::sDataHolder& h = *holder.data();
        h.visualPlane = PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                                   DocSize, doc.profile());
        h.backType = ArtisticLayer::sDataHolder::eBackColor;
        // The four settings differ from each other, so two exchanged fields cannot pass, and each
        // has an exact binary value.
        h.textureScale = 1.5f;
        h.textureRough = 0.25f;
        h.colorOpacity = 0.75f;
        h.colorTrans = 0.5f;
        h.paintColor = SharedPtr<PixelPlane>(new PixelPlane(PatternPlane(ColorSpaceRGB, true, DocSize, 6)));
        auto* bump = new DataChannel(DocSize, ChannelTypeFloat);
        const float height = 0.5f;
        // Fills only part of the channel, so the test can read 0.5 inside at (20, 20) and 0
        // outside at (100, 60).
        bump->fillRect(RectT<int>(10, 10, 80, 50), &height);
        h.paintBump = SharedPtr<DataChannel>(bump);
        h.paintDamp = SharedPtr<DataChannel>(new DataChannel(DocSize, ChannelTypeUInt8));
        art->SetDataHolder(holder);
        // Comes after all settings and paint rasters are in place, so that the raster plane is
        // computed from their final values.
        h.UpdateRasterPlane(h.visualPlane.bounds(), nullptr);
        AddLayer(doc, art, 0, 0);
        RasterLayer* l3 = Raster("L3", PatternPlane(ColorSpaceRGB, true, SizeT<int>(64, 64), 3), {64, 0});
        SetCombiner(*l3, 11, 0.5f);
        l3id = AddLayer(doc, l3, 0, 0);

        auto* g2 = new LayerGroup;
        g2->SetName("G2");
        // G1 is already in the document here, so its id can name it as the parent. G2 is added
        // before L1, and L1 then goes in front of it.
        const unsigned g2id = AddLayer(doc, g2, g1->id(), 0);
        // The negative offset puts ten columns left of the document, so an offset that lost its
        // sign would move the pixels.
        RasterLayer* l1 = Raster("L1", PatternPlane(ColorSpaceRGB, true, SizeT<int>(90, 50), 1), {-10, 5});
        auto* mask = new DataChannel(SizeT<int>(50, 40), ChannelTypeUInt8);
        for (int x = 0; x < 50; ++x) {
            // A ramp across the columns, so a mask shifted sideways is noticed. The largest value
            // is 49 * 5 = 245, which still fits in a byte.
            const quint8 v = quint8(x * 5);
            mask->fillRect(RectT<int>(x, 0, x + 1, 40), &v);
        }
        l1->SetMask(Layer::MaskPtr(mask));
        l1->SetMaskOffset(PointT<int>(5, 3));
        l1->SetBlendChannels(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelMask));
        l1id = AddLayer(doc, l1, g1->id(), 0);
        RasterLayer* l2 = Raster("L2", PatternPlane(ColorSpaceRGB, true, SizeT<int>(30, 30), 2), {20, 20});
        // Hidden and locked, so that the state and lock comparisons have something other than a
        // plain visible layer to check.
        l2->SetCommonVisible(false);
        l2->SetLayerLocks(3);
        Layer::FilterPtr filter(new LayerCombinerFilter);
        // All eight limits are different, so an exchanged or dropped one changes the parameters.
        filter.data()->thisLayer = {10, 20, 230, 240};
        filter.data()->underlyingLayer = {0, 5, 250, 255};
        l2->SetCombinerFilter(filter);
        AddLayer(doc, l2, g2id, 0);
    }
    shared_ptr<DocumentData> document;
    unsigned l1id = 0, l3id = 0;
};

std::vector<const Layer*> Walk(const LayerGroup& group)
{
    // Each group comes before its own children and the starting group is left out. For the fixture
    // this gives L3, Art, T, G1, L1, G2, L2. The pointers are valid only while the document lives.
    std::vector<const Layer*> out;
    for (const shared_ptr<Layer>& child : group.children()) {
        out.push_back(child.get());
        if (const auto* sub = dynamic_cast<const LayerGroup*>(child.get())) {
            const std::vector<const Layer*> inner = Walk(*sub);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

int Depth(const DocumentData& document, const Layer* layer)
{
    // A std::function, because a lambda cannot call itself by name. Children of the root have
    // depth 0, so L2 has depth 2; -1 means not found in this branch, and the search goes on with
    // the next sibling.
    std::function<int(const LayerGroup&, int)> find = [&](const LayerGroup& group, int depth) {
        for (const shared_ptr<Layer>& child : group.children()) {
            if (child.get() == layer) return depth;
            if (const auto* sub = dynamic_cast<const LayerGroup*>(child.get())) {
                const int d = find(*sub, depth + 1);
                if (d >= 0) return d;
            }
        }
        return -1;
    };
    return find(*document.root(), 0);
}

TEST(TiffLayeredRoundTrip, DocumentOpensWithTheSameTreeSettingsAndPixels)
{
    LayeredDocument source;
    const DocumentData& doc = *source.document;
    FileFormatTiff format;
    // The merged image is a pattern of its own and not a rendering of the layers, so a reader that
    // took layer pixels from it would fail the comparison.
    const PixelPlane merged = PatternPlane(ColorSpaceRGB, true, DocSize, 9);
    const BaseCapsFlags features = CapTransparency | CapProfile | CapMetadata | CapLayers | CapQorvaSpecific;
    const uint32_t used = FileSaveOptionsBase::UsedAlpha | FileSaveOptionsBase::UsedProfile |
                          FileSaveOptionsBase::UsedExif | FileSaveOptionsBase::UsedLayers |
                          FileSaveOptionsBase::UsedQorvaSpecific;
    for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
        SCOPED_TRACE(order);
        SmartPtr<FileSaveOptionsBase> options = DocumentOptions(
            format, Snapshots(source.document, {source.l1id, source.l3id}), merged, features, used);
        auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
        tiff->byteOrder = order;
        tiff->compression = FileSaveOptionsTiff::CompressionDeflate;
        QByteArray bytes = SaveBytes(format, options);

        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.LastError().toStdString();
        ASSERT_EQ(loaded.snapshots.size(), 1);
        const DocumentData& back = *loaded.snapshots.front().document;
        EXPECT_EQ(back.size(), DocSize);

        const std::vector<const Layer*> a = Walk(*doc.root()), b = Walk(*back.root());
        // The layers are paired by their place in the walk, so the loop below needs equal lengths.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            const Layer& x = *a[i];
            const Layer& y = *b[i];
            SCOPED_TRACE(x.name().toStdString());
            EXPECT_EQ(y.name(), x.name());
            EXPECT_EQ(Depth(back, &y), Depth(doc, &x));
            // A text layer comes back as a raster layer; every other kind must stay what it was.
            const int kind = x.LayerType() == LayerTypeText ? int(LayerTypeRaster) : int(x.LayerType());
            EXPECT_EQ(int(y.LayerType()), kind);
            EXPECT_EQ(y.state(), x.state());
            EXPECT_EQ(y.locks(), x.locks());
            EXPECT_EQ(y.blendChannels(), x.blendChannels());
            // A source layer without a combiner is expected back with one: mode 1 for groups, mode
            // 2 for other layers, and full opacity.
            const int mode = x.combiner()                      ? int(x.combiner()->Mode())
                             : x.LayerType() == LayerTypeGroup ? 1
                                                               : 2;
            ASSERT_TRUE(y.combiner());
            EXPECT_EQ(int(y.combiner()->Mode()), mode);
            EXPECT_FLOAT_EQ(y.combiner()->Opacity(), x.combiner() ? x.combiner()->Opacity() : 1.0f);
            EXPECT_EQ(bool(y.combinerFilter()), bool(x.combinerFilter()));
            if (x.combinerFilter() && y.combinerFilter()) {
                EXPECT_TRUE(y.combinerFilter()->IsEqualParameters(x.combinerFilter().constData()));
            }
            EXPECT_EQ(bool(y.mask()), bool(x.mask()));
            if (x.LayerType() == LayerTypeGroup) continue;
            int misses = 0;
            // Artistic layers may differ by up to two levels per sample; all others must match
            // exactly.
            const int tolerance = x.LayerType() == LayerTypeArtistic ? 2 : 0;
            // Every second row and column is read, 35 x 65 = 2275 points per layer. Misses are
            // counted and checked once, so a broken layer gives one failure and not thousands.
            for (int py = 0; py < DocSize.height; py += 2)
                for (int px = 0; px < DocSize.width; px += 2) {
                    for (int id : {int(ChannelRed), int(ChannelBlue), int(ChannelAlpha)})
                        misses +=
                            std::abs(int(Placed(y, id, px, py)) - int(Placed(x, id, px, py))) > tolerance;
                    if (x.mask()) misses += PlacedMask(y, px, py) != PlacedMask(x, px, py);
                }
            EXPECT_EQ(misses, 0);
        }

        QStringList active;
        // The active layers are compared by name because the loaded document may number its layers
        // differently. Sorting makes the order of the ids irrelevant.
        for (unsigned id : loaded.snapshots.front().ActiveLayers().layerIds)
            for (const Layer* layer : b)
                if (layer->id() == id) active << layer->name();
        active.sort();
        EXPECT_EQ(active, QStringList({"L1", "L3"}));

        // The artistic layer's parameters and rasters.
        const auto* art = dynamic_cast<const ArtisticLayer*>(b[1]);
        ASSERT_TRUE(art && art->dataHolder());
        const ArtisticLayer::sDataHolder& h = *art->dataHolder();
        const ArtisticLayer::sDataHolder& o = *dynamic_cast<const ArtisticLayer*>(a[1])->dataHolder();
        EXPECT_EQ(int(h.backType), int(o.backType));
        EXPECT_FLOAT_EQ(h.textureScale, o.textureScale);
        EXPECT_FLOAT_EQ(h.textureRough, o.textureRough);
        EXPECT_FLOAT_EQ(h.colorOpacity, o.colorOpacity);
        EXPECT_FLOAT_EQ(h.colorTrans, o.colorTrans);
        ASSERT_TRUE(h.paintColor && h.paintBump && h.paintDamp);
        // The source never sets a texture bump, so the reader must not make one up.
        EXPECT_FALSE(h.textureBump);
        EXPECT_TRUE(Samples8(*h.paintColor, h.paintColor->channelSet(7)) ==
                    Samples8(*o.paintColor, o.paintColor->channelSet(7)));
        EXPECT_EQ(h.paintBump->type(), int(ChannelTypeFloat));
        EXPECT_FLOAT_EQ(h.paintBump->getElementT<float>(PointT<int>(20, 20)), 0.5f);
        EXPECT_FLOAT_EQ(h.paintBump->getElementT<float>(PointT<int>(100, 60)), 0.0f);
    }
}

} // namespace
