// Text layers: sizes, resolution and glyph strategy of the content object,
// the layer's geometry, and the rendering of the text into its plane
// (placement, clipping, tiling and conversion; glyph pixels are Qt's).
#include "document/model/TextLayer.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cGammaTable.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/tileutils/MirroredCopy.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>

// fontconfig keeps its configuration caches until the process ends and Qt
// never releases them; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    // The sanitizer drops a leak report when a frame of its allocation stack lies in the named
    // library, so a leak allocated without fontconfig in the stack still fails the run.
    return "leak:libfontconfig.so\n";
}

// Qt's font engines share FreeType faces between threads under Qt's own
// locks, which the race detector cannot see in the uninstrumented libraries;
// only reports wholly inside those libraries are named here.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfreetype.so\n";
}

namespace Qorva {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

// Empty until GuiEnvironment::SetUp has loaded the font. newHolder reads it, so holders have to be
// built inside the tests and not during static initialisation.
QString fontFamily;

// A GUI application on the offscreen platform and the bundled DejaVu font,
// so that layouts measure the same everywhere.
class GuiEnvironment : public Qorva::TestSupport::ApplicationEnvironment<QGuiApplication>
{
public:
    GuiEnvironment() : ApplicationEnvironment("document_text_tests", OffscreenUnlessChosen) {}

    void SetUp() override
    {
        // The base set-up has to come first, because QFontDatabase needs a live QGuiApplication.
        ApplicationEnvironment::SetUp();
        const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        // addApplicationFont returns -1 when the file cannot be loaded. A fatal failure in a
        // global environment keeps GoogleTest from running the tests, which would otherwise
        // measure some fallback font.
        ASSERT_GE(id, 0) << "fonts-dejavu-core is missing (scripts/setup.sh installs it)";
        fontFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    }
};
// The initialiser registers the environment before main runs its tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

ChannelSet rgba()
{
    return ChannelSet(4, DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue,
                      DataStorage::ChannelAlpha);
}

// A holder as the readers make it: text, box (the layout wraps at its
// width), an empty 8-bit RGBA plane.
TextLayer::HolderPtr newHolder(const QString& text, SizeT<int> box, int pixelSize = 20)
{
    TextLayer::sDataHolder* h = new TextLayer::sDataHolder;
    QFont font(fontFamily);
    font.setPixelSize(pixelSize);
    h->document->setDefaultFont(font);
    // Qt's default margin would add to the document size, and the sizes expected below are those
    // of the bare text.
    h->document->setDocumentMargin(0);
    h->document->setPlainText(text);
    // With a zero box width the text width stays at Qt's default of -1, so lines break only where
    // the text itself does. Tests of text without a box set a width on the document themselves.
    if (box.width > 0) h->document->setTextWidth(box.width);
    h->boxSize = box;
    h->plane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, SizeT<int>(0, 0));
    return TextLayer::HolderPtr(SmartPtr<TextLayer::sDataHolder>(h));
}

// Renders and returns the region reported as changed. An empty dirty region, the default, stands
// for the whole text: BoxRendersIntoAGridPlane gets the full 200 x 100 back with it.
tRegion<int> render(TextLayer::sDataHolder& h, const tRegion<int>& dirty = tRegion<int>())
{
    QAbstractTextDocumentLayout::PaintContext context;
    tRegion<int> changed;
    h.UpdateRasterPlane(dirty, context, &changed);
    return changed;
}

// Reads in plane coordinates and takes the elements as bytes, so the plane has to be an 8-bit one.
// alphaBounds is the helper that also serves the 16-bit plane in InitValidation.
std::uint8_t alphaAt(const PixelPlane& p, int x, int y)
{
    return p.channelReadOnly(DataStorage::ChannelAlpha)->getElementT<std::uint8_t>(PointT<int>(x, y));
}

// The smallest rectangle, in plane coordinates, around the pixels with opacity. Empty when nothing
// was drawn, which is how the tests tell a blank rendering. Right and bottom are exclusive, as in
// the other rectangles here.
RectT<int> alphaBounds(const PixelPlane& p)
{
    return DataStorage::opacityBounds(*p.channelReadOnly(DataStorage::ChannelAlpha), p.bounds());
}

const QString Lorem = QStringLiteral("Text layers keep their text sharp under any rotation or scale.");

TEST(TextHolder, BoundsAndContentSizes)
{
    TextLayer::HolderPtr h = newHolder(Lorem + Lorem + Lorem, SizeT<int>(0, 0));
    TextLayer::sDataHolder& d = *h.data();
    d.document->setTextWidth(250);
    const QSizeF laidOut = d.document->size();
    // The text has to be taller than the 120 pixel box used below, or the clipped content height
    // could not be told from the laid-out one.
    ASSERT_GT(laidOut.height(), 120);
    // A box counts only when both sides are set. With a height of 0 the bounds come from the
    // layout: 250 wide and not 300.
    d.boxSize = SizeT<int>(300, 0);
    EXPECT_EQ(d.BoundsSize(), SizeT<int>(250, int(laidOut.height())));
    d.boxSize = SizeT<int>(300, 120);
    EXPECT_EQ(d.BoundsSize(), SizeT<int>(300, 120));
    // The content is the smaller of box and layout on each axis: min(300, 250) = 250 wide, and 120
    // high because the laid-out text is taller than the box.
    EXPECT_EQ(d.ContentSize(), SizeT<int>(250, 120));

    d.boxSize = SizeT<int>(0, 0);
    d.document->setPlainText(QStringLiteral("x"));
    d.document->setTextWidth(20000);
    // Without a box the layout width is limited to 16000, so a text width of 20000 is cut. The
    // height of this single line stays as laid out.
    EXPECT_EQ(d.BoundsSize().width, 16000);
    EXPECT_EQ(d.BoundsSize().height, int(d.document->size().height()));
}

TEST(TextHolder, SetDPIStoresDotsPerMetreAndLaysOutOnlyOnChange)
{
    TextLayer::HolderPtr h = newHolder(Lorem, SizeT<int>(0, 0));
    TextLayer::sDataHolder& d = *h.data();
    EXPECT_EQ(d.layoutDevice.dotsPerMeterX(), 2835); // pinned while no DPI is set
    int layouts = 0;
    // The layout emits update when the document is laid out again, so the counter shows whether
    // SetDPI caused any work.
    QObject::connect(d.document->documentLayout(), &QAbstractTextDocumentLayout::update, [&] { ++layouts; });
    // An inch is 0.0254 m: 144 / 0.0254 = 5669.3 gives 5669 dots per metre, and 72 / 0.0254 =
    // 2834.6 gives 2835.
    d.SetDPI(PointT<double>(144, 144));
    EXPECT_EQ(d.layoutDevice.dotsPerMeterX(), 5669);
    EXPECT_GT(layouts, 0);
    d.SetDPI(PointT<double>(72, 72));
    EXPECT_EQ(d.layoutDevice.dotsPerMeterX(), 2835);
    EXPECT_EQ(d.layoutDevice.dotsPerMeterY(), 2835);
    // The resolution is already 72 here, so setting it again must leave the count unchanged. A
    // layout on each call would make repeated calls costly for long texts.
    const int before = layouts;
    d.SetDPI(PointT<double>(72, 72));
    EXPECT_EQ(layouts, before);
}

TEST(TextHolder, AntialiasOffReachesDefaultFontAndEveryCharacter)
{
    TextLayer::HolderPtr h = newHolder(Lorem + "\nsecond paragraph", SizeT<int>(0, 0));
    TextLayer::sDataHolder& d = *h.data();
    // The flag is a plain field. It reaches the fonts only when UpdateAntialias writes the
    // strategy into the document.
    d.antialias = false;
    d.UpdateAntialias();
    EXPECT_EQ(int(d.document->defaultFont().styleStrategy()), 0x140);
    int fragments = 0;
    // The default font alone is not enough, since a format stored on a block or fragment takes
    // precedence over it. The walk therefore checks the block formats as well as the fragments
    // inside them.
    for (QTextBlock b = d.document->begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(int(b.charFormat().fontStyleStrategy()), 0x140);
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it, ++fragments)
            EXPECT_EQ(int(it.fragment().charFormat().fontStyleStrategy()), 0x140);
    }
    // Two paragraphs give at least two fragments. Without this count the test would also pass if
    // the inner loop never ran.
    EXPECT_GE(fragments, 2);
}

TEST(TextHolder, CopyClonesTheDocumentOntoItsOwnDevice)
{
    TextLayer::HolderPtr h = newHolder(Lorem, SizeT<int>(200, 100));
    // Rendering first gives the plane real tiles, so the clone check below compares shared pixels
    // and not two empty planes.
    render(*h.data());
    TextLayer::sDataHolder copy(*h.constData());
    EXPECT_NE(copy.document, h->document);
    EXPECT_EQ(copy.document->toPlainText(), Lorem);
    // The layout keeps a bare pointer to its paint device, and that device is a member of the
    // holder. A copy whose layout still pointed at the source's device would be left with a
    // dangling pointer once the source is gone.
    EXPECT_EQ(copy.document->documentLayout()->paintDevice(), &copy.layoutDevice);
    EXPECT_TRUE(copy.plane.fastIsClone(h->plane));
    TextLayer::sDataHolder other;
    // The swap exchanges the documents, while each layoutDevice stays at its own address. Both
    // layouts therefore have to be pointed at the device of their new owner.
    other.swap(copy);
    EXPECT_EQ(other.document->documentLayout()->paintDevice(), &other.layoutDevice);
    EXPECT_EQ(copy.document->documentLayout()->paintDevice(), &copy.layoutDevice);
}

TEST(TextLayerKind, IdentityTranslateAndEmptyPlane)
{
    TextLayer layer;
    EXPECT_EQ(layer.objectName(), "TextLayer");
    EXPECT_EQ(layer.LayerType(), LayerTypeText);
    EXPECT_EQ(layer.LayerCaps(), 6u);
    RasterLayer raster;
    // Comparing addresses shows that a text layer without a holder and a raster layer without a
    // plane return the very same object, so RasterPlane can hand out a reference in the empty case
    // too.
    EXPECT_EQ(&layer.RasterPlane(), &raster.RasterPlane()); // the shared empty plane

    struct Visitor : LayerVisitor
    {
        Visitor() : LayerVisitor(true, true) {}
        void VisitTextLayer(const TextLayer* l) override { seen = l; }
        const TextLayer* seen = nullptr;
    } visitor;
    layer.Accept(&visitor);
    EXPECT_EQ(visitor.seen, &layer);

    layer.SetDataHolder(newHolder(Lorem, SizeT<int>(200, 100)));
    render(*layer.rwDataHolder().data());
    // This copy shares its tiles with the layer, so fastIsClone afterwards proves that the move
    // left the pixels alone. A text layer takes the exact offset (10, -5), whereas the raster
    // layers in GeometryEndToEnd land on a 64 pixel grid.
    const PixelPlane before = layer.RasterPlane();
    layer.Translate(PointT<int>(10, -5), SizeT<int>(100, 80), eXFormStrategy());
    EXPECT_EQ(layer.offset(), PointT<int>(10, -5));
    EXPECT_TRUE(layer.RasterPlane().fastIsClone(before));
}

TEST(TextLayerKind, TransformRendersAtTheNewAngle)
{
    shared_ptr<TextLayer> source(new TextLayer);
    source.data()->SetDataHolder(newHolder(Lorem, SizeT<int>(200, 100)));
    source.data()->SetOffset(PointT<int>(30, 40));
    render(*source.data()->rwDataHolder().data());
    shared_ptr<TextLayer> target(static_cast<TextLayer*>(source->Clone()));

    // A default form changes nothing, so the target must end up with the source's own holder and
    // not with a re-rendered copy of it.
    target.data()->Transform(source.get(), sDocXForm(), SizeT<int>(100, 80), eXFormStrategy());
    EXPECT_EQ(target->dataHolder().constData(), source->dataHolder().constData());

    sDocXForm form = source->GetXForm(true);
    form.angle = 90;
    // The new angle takes effect in ContentsToImage and Transform through the matrices, so they
    // are rebuilt before the form is used.
    form.UpdateMatrices();
    target.data()->Transform(source.get(), form, SizeT<int>(100, 80), eXFormStrategy());
    // The form maps the text box (0, 0)-(200, 100); its left-top is floored.
    const RectT<double> box = form.ContentsToImage(RectT<double>(0, 0, 200, 100));
    EXPECT_EQ(target->offset(), PointT<int>(int(std::floor(box.left)), int(std::floor(box.top))));
    EXPECT_FLOAT_EQ(target->dataHolder()->angle, 90.0f);
    const PixelPlane& p = target->RasterPlane();
    // Each side is rounded up to a multiple of 64: 100 becomes 128 and 200 becomes 256.
    EXPECT_EQ(p.size(), SizeT<int>(128, 256)); // the turned 100 x 200 image
    const RectT<int> ink = alphaBounds(p);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(RectT<int>(0, 0, 100, 200).contains(ink));
    // The source keeps its own rendering.
    EXPECT_EQ(source->RasterPlane().size(), SizeT<int>(256, 128));
    // The clone began by sharing the holder, so an angle of 0 here shows that Transform wrote to a
    // holder of the target's own.
    EXPECT_FLOAT_EQ(source->dataHolder()->angle, 0.0f);
}

TEST(TextLayerKind, InitValidation)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc.data()->SetSize(SizeT<int>(100, 80));
    doc.data()->SetChannelSet(rgba());
    doc.data()->SetChannelType(DataStorage::ChannelTypeUInt16);
    shared_ptr<TextLayer> layer(new TextLayer);
    layer.data()->SetDataHolder(newHolder(Lorem, SizeT<int>(200, 100)));
    render(*layer.data()->rwDataHolder().data());
    // While a second owner holds the layer, InitValidation leaves its plane at 8 bits. After the
    // reset the same call converts it to the document's 16 bits.
    shared_ptr<TextLayer> second = layer;
    layer->InitValidation(doc.get());
    EXPECT_EQ(layer->RasterPlane().commonType(), DataStorage::ChannelTypeUInt8);

    second.reset();
    const RectT<int> ink = alphaBounds(layer->RasterPlane());
    layer->InitValidation(doc.get());
    const PixelPlane& p = layer->RasterPlane();
    EXPECT_EQ(p.commonType(), DataStorage::ChannelTypeUInt16);
    // Only the element type follows the document. The plane keeps the size of its text and is not
    // cut to the 100 x 80 document, and the ink stays in place.
    EXPECT_EQ(p.size(), SizeT<int>(256, 128));
    EXPECT_EQ(alphaBounds(p), ink);
}

TEST(TextRendering, BoxRendersIntoAGridPlane)
{
    TextLayer::HolderPtr h = newHolder(Lorem, SizeT<int>(200, 100));
    const tRegion<int> u = render(*h.data());
    const PixelPlane& p = h->plane;
    EXPECT_EQ(p.size(), SizeT<int>(256, 128));
    EXPECT_EQ(u.BoundsBox(), RectT<int>(0, 0, 200, 100));
    // Equal area together with the bounds above shows that the region has no holes. It ends at the
    // text box, although the plane is padded to 256 x 128.
    EXPECT_EQ(u.area(), 200 * 100);
    const RectT<int> ink = alphaBounds(p);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(RectT<int>(0, 0, 200, 100).contains(ink));

    // A dirty region wholly outside the text draws nothing and reports nothing.
    tRegion<int> changed(RectT<int>(1, 2, 3, 4));
    QAbstractTextDocumentLayout::PaintContext context;
    // The output region starts with a recognisable rectangle, so the check below tells an
    // untouched region from one that was cleared or reported as empty.
    h.data()->UpdateRasterPlane(tRegion<int>(RectT<int>(300, 300, 310, 310)), context, &changed);
    EXPECT_EQ(changed.BoundsBox(), RectT<int>(1, 2, 3, 4));
    EXPECT_EQ(h->plane.size(), SizeT<int>(256, 128));
}

TEST(TextRendering, PointTextPlaneIsItsSizeOnTheGrid)
{
    TextLayer::HolderPtr h = newHolder(QStringLiteral("A short line"), SizeT<int>(0, 0), 30);
    h.data()->document->setTextWidth(300);
    const SizeT<int> b = h->BoundsSize();
    ASSERT_EQ(b.width, 300);
    // The expected height of 64 holds only for a text of at most 64 rows. The width of 300 goes up
    // to 5 * 64 = 320.
    ASSERT_LE(b.height, 64);
    render(*h.data());
    EXPECT_EQ(h->plane.size(), SizeT<int>(320, 64));
}

TEST(TextRendering, PointTextShrinksOnlyBelowTheRatio)
{
    // A 640 x 640 opaque plane; the text scaled so that its image is 500 or 520 square.
    for (int side : {500, 520}) {
        TextLayer::HolderPtr h = newHolder(Lorem, SizeT<int>(0, 0));
        TextLayer::sDataHolder& d = *h.data();
        d.document->setTextWidth(250);
        const SizeT<int> b = d.BoundsSize();
        // The factors bring the laid-out size to the wanted square: a width of 250 needs 2.0 for
        // 500 and 2.08 for 520.
        d.scaleX = double(side) / b.width;
        d.scaleY = double(side) / b.height;
        d.plane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, SizeT<int>(640, 640));
        const std::uint8_t full = 255;
        // The plane starts fully opaque, so any old pixel that the rendering fails to clear shows
        // up in the alpha checks.
        d.plane.channelReadWrite(DataStorage::ChannelAlpha)->fillRect(d.plane.bounds(), &full);
        const tRegion<int> u = render(d);
        if (side == 500) {
            // An image of 500 needs 512 on the grid, and the 640 plane is replaced by that size.
            // An image of 520 needs 576, which is close enough to 640 for the plane to be kept.
            EXPECT_EQ(d.plane.size(), SizeT<int>(512, 512));
        } else {
            EXPECT_EQ(d.plane.size(), SizeT<int>(640, 640));
            // In a kept plane the changed region covers the whole 640 x 640 and not just the text,
            // because the stale pixels to the right of and below the image are erased as well.
            EXPECT_EQ(u.area(), 640 * 640);
            EXPECT_EQ(alphaAt(d.plane, 600, 600), 0);
            EXPECT_EQ(alphaAt(d.plane, 600, 10), 0);
            EXPECT_EQ(alphaAt(d.plane, 10, 600), 0);
        }
        EXPECT_TRUE(RectT<int>(0, 0, side, side).contains(alphaBounds(d.plane)));
    }
}

TEST(TextRendering, RotatedTextLeavesTheBoxCornersTransparent)
{
    // Solid block glyphs make the result independent of letter shapes: inside the text the alpha
    // is full, so the centre can be tested for exactly 255.
    TextLayer::HolderPtr h = newHolder(QString(40, QChar(0x2588)), SizeT<int>(200, 100), 40);
    h.data()->angle = 30;
    render(*h.data());
    const sDocXForm f = h->GetXForm(PointT<int>(0, 0));
    const RectT<double> box = f.ContentsToImage(RectT<double>(0, 0, 200, 100));
    // The turned box spans 200 cos 30 + 100 sin 30 = 223.2 by 200 sin 30 + 100 cos 30 = 186.6.
    // That rounds to 223 x 187 and gives a plane of 256 x 192.
    const int w = int(std::lround(box.right)), hgt = int(std::lround(box.bottom));
    const PixelPlane& p = h->plane;
    EXPECT_EQ(p.width(), (w + 63) / 64 * 64);
    EXPECT_EQ(p.height(), (hgt + 63) / 64 * 64);
    // The four samples lie just inside the corners of the upright bounds, in the triangles that
    // the turned box does not reach.
    EXPECT_EQ(alphaAt(p, 1, 1), 0);
    EXPECT_EQ(alphaAt(p, w - 2, 1), 0);
    EXPECT_EQ(alphaAt(p, 1, hgt - 2), 0);
    EXPECT_EQ(alphaAt(p, w - 2, hgt - 2), 0);
    EXPECT_EQ(alphaAt(p, w / 2, hgt / 2), 255); // full blocks fill the middle
}

TEST(TextRendering, WideTextIsDrawnInColumnsOnAFreshThread)
{
    TextLayer::HolderPtr h = newHolder(QString(300, QChar(0x2588)), SizeT<int>(5000, 300), 40);
    SizeT<int> paintSize;
    tRegion<int> u;
    std::thread worker([&] {
        u = render(*h.data());
        // The paint storage belongs to the thread, so it has to be asked for inside the worker. A
        // request of 0 x 0 returns the image at the size the rendering left it. On the main
        // thread, earlier tests could already have enlarged it.
        const QImage* q = GetTextPaintStorage(SizeT<int>(0, 0), false);
        paintSize = SizeT<int>(q->width(), q->height());
    });
    worker.join();
    // Drawing goes through an image at most 2048 wide, so 5000 pixels take three columns: 0 to
    // 2048, 2048 to 4096 and 4096 to 5000. The plane itself gets the full width, 79 * 64 = 5056.
    EXPECT_EQ(paintSize, SizeT<int>(2048, 300));
    EXPECT_EQ(h->plane.size(), SizeT<int>(5056, 320));
    EXPECT_EQ(u.BoundsBox(), RectT<int>(0, 0, 5000, 300));
    EXPECT_EQ(u.area(), 5000 * 300);
    // Ink on both sides of each column seam: the columns join.
    const RectT<int> ink = alphaBounds(h->plane);
    EXPECT_LT(ink.left, 2048);
    EXPECT_GT(ink.right, 4096);
}

TEST(TextRendering, PaintStorageGrowsWithinItsLimits)
{
    SizeT<int> first, second;
    std::thread worker([&] {
        // A fresh thread starts without a storage image. The width of 100 is raised to the minimum
        // of 256, and the height of 5000 is cut to the limit of 2048.
        const QImage* a = GetTextPaintStorage(SizeT<int>(100, 5000), false);
        first = SizeT<int>(a->width(), a->height());
        // The width grows to the limit of 2048, while the height keeps its earlier 2048 although
        // only 10 rows are asked for. With true as the second argument the image comes back
        // cleared, which the zero pixel confirms.
        const QImage* b = GetTextPaintStorage(SizeT<int>(3000, 10), true);
        second = SizeT<int>(b->width(), b->height());
        EXPECT_EQ(b->format(), QImage::Format_ARGB32);
        EXPECT_EQ(b->pixel(5, 5), 0u);
    });
    worker.join();
    EXPECT_EQ(first, SizeT<int>(256, 2048));
    EXPECT_EQ(second, SizeT<int>(2048, 2048));
}

TEST(TextRendering, TwoThreadsRenderTwoLayers)
{
    TextLayer::HolderPtr a = newHolder(Lorem, SizeT<int>(600, 300), 24);
    TextLayer::HolderPtr b = newHolder(Lorem, SizeT<int>(300, 600), 18);
    // The threads work on separate holders, one upright and one turned, so the two drawing paths
    // can overlap in time. What the holders still have in common is the font and the code behind
    // the rendering.
    b.data()->angle = 45;
    std::thread first([&] { render(*a.data()); });
    std::thread second([&] { render(*b.data()); });
    first.join();
    second.join();
    EXPECT_FALSE(alphaBounds(a->plane).isEmpty());
    EXPECT_FALSE(alphaBounds(b->plane).isEmpty());
    EXPECT_EQ(a->plane.size(), SizeT<int>(640, 320));
}

TEST(TextRendering, TilesAreConvertedFromTheDefaultRGBProfile)
{
    // Mid-grey full blocks into a plane of the default profile (plain copy)
    // and into one of a linear-light profile (converted: grey 128 is 0.216 linear).
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    const CMM::cProfile::ptr_t standard = registry->Get(registry->ProfileName(DataStorage::ColorSpaceRGB));
    ASSERT_TRUE(standard);
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const float one = 1.0f;
    CMM::cGammaTable curves[3];
    // A single value of 1 builds a straight curve, and using it for all three channels keeps grey
    // neutral in the linear profile.
    curves[0].Build(256, 1, &one);
    curves[1] = curves[0];
    curves[2] = curves[0];
    const CMM::cProfile::ptr_t linear = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    ASSERT_TRUE(linear);

    int reds[2] = {0, 0};
    int i = 0;
    // The order matters: reds[0] belongs to the default profile and reds[1] to the linear one.
    for (const CMM::cProfile::ptr_t& profile : {standard, linear}) {
        TextLayer::HolderPtr h = newHolder(QString(), SizeT<int>(200, 100), 40);
        h.data()->document->setHtml(
            QStringLiteral("<span style=\"color:#808080\">%1</span>").arg(QString(20, QChar(0x2588))));
        // The profile is set while the plane is still empty, because the rendering converts its
        // tiles to the profile it finds on the plane.
        h.data()->plane.setProfile(profile);
        render(*h.data());
        const PixelPlane& p = h->plane;
        // The sampled pixel has to be fully opaque. On a partly covered edge pixel the red value
        // would not be a dependable measure of the conversion.
        ASSERT_EQ(alphaAt(p, 10, 20), 255);
        reds[i++] =
            p.channelReadOnly(DataStorage::ChannelRed)->getElementT<std::uint8_t>(PointT<int>(10, 20));
    }
    EXPECT_NEAR(reds[0], 128, 1);
    // 0.216 * 255 = 55. A plain copy would give 128, far outside the tolerance.
    EXPECT_NEAR(reds[1], 55, 4);
}

// A 100 x 80 document with a raster layer, a masked raster layer, a text
// layer and a selection; a second version moves everything by (-30, 17) and
// then turns it by 30 degrees with the default strategy.
TEST(GeometryEndToEnd, MoveThenTurnEveryObject)
{
    const SizeT<int> docSize(100, 80);
    const RectT<int> data(10, 10, 50, 50);
    const std::uint8_t full = 255;
    auto dataPlane = [&] {
        PixelPlane* p = new PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, docSize);
        // Only alpha is filled, since the opacity bounds checked below depend on nothing else.
        p->channelReadWrite(DataStorage::ChannelAlpha)->fillRect(data, &full);
        return RasterLayer::PlanePtr(SmartPtr<PixelPlane>(p));
    };
    auto dataChannel = [&] {
        DataChannel* c = new DataChannel(docSize, DataStorage::ChannelTypeUInt8);
        c->fillRect(data, &full);
        return Layer::MaskPtr(SmartPtr<DataChannel>(c));
    };

    shared_ptr<DocumentData> first(new DocumentData);
    first.data()->SetSize(docSize);
    first.data()->SetChannelSet(rgba());
    shared_ptr<Layer> raster(new RasterLayer);
    static_cast<RasterLayer*>(raster.data())->SetPlane(dataPlane());
    shared_ptr<Layer> masked(new RasterLayer);
    static_cast<RasterLayer*>(masked.data())->SetPlane(dataPlane());
    masked.data()->SetMask(dataChannel());
    shared_ptr<Layer> text(new TextLayer);
    static_cast<TextLayer*>(text.data())->SetDataHolder(newHolder(Lorem, SizeT<int>(60, 40), 12));
    render(*static_cast<TextLayer*>(text.data())->rwDataHolder().data());
    text.data()->SetOffset(PointT<int>(10, 10));
    shared_ptr<Selection> selection(new Selection);
    selection.data()->SetRaster(dataChannel());
    // The ids stay valid in a copied version, which is how the same objects are found again in
    // second.
    const unsigned rasterId = first.data()->internalAddLayer(raster, 0, 0, 0);
    const unsigned maskedId = first.data()->internalAddLayer(masked, 0, 0, 0);
    const unsigned textId = first.data()->internalAddLayer(text, 0, 0, 0);
    const unsigned selectionId = first.data()->AddSelection(selection, 0, 0);
    // Shares tiles with the text's first rendering. Later checks use it to tell a plane that was
    // merely moved from one that was rendered anew.
    const PixelPlane textPlane = text->RasterPlane();

    // The copy starts out sharing its layers with first. The rw accessors below give second layers
    // of its own to change, and the checks at the end of the test depend on that.
    shared_ptr<DocumentData> second(new DocumentData(*first));
    LayerGroup* root = second.data()->rwRoot().data();
    Layer* r = root->rwGetChild(rasterId).data();
    Layer* m = root->rwGetChild(maskedId).data();
    TextLayer* t = static_cast<TextLayer*>(root->rwGetChild(textId).data());
    shared_ptr<Selection> s(static_cast<Selection*>(second->GetSelection(selectionId, false)->Clone()));

    // The move: planes, mask and selection re-placed on the grid; the text's offset only.
    const PointT<int> delta(-30, 17);
    for (Layer* l : {r, m, static_cast<Layer*>(t)})
        l->Translate(delta, docSize, eXFormStrategy());
    // Moving a layer does not move its mask, so the mask needs a call of its own.
    m->TranslateMask(delta, docSize, eXFormStrategy());
    s.data()->Translate(delta, docSize, eXFormStrategy());
    for (Layer* l : {r, m}) {
        // The offset goes down to a multiple of 64: -30 gives -64 and 17 gives 0. The plane then
        // runs from -64 to the document's right edge at 100, hence 164 wide.
        EXPECT_EQ(l->offset(), PointT<int>(-64, 0));
        EXPECT_EQ(l->RasterPlane().size(), SizeT<int>(164, 80));
        // The data's left edge moves from 10 to -20 in the document, which is column -20 + 64 = 44
        // of the plane. Its top moves from 10 to 27, and the row offset is 0.
        EXPECT_EQ(l->OpacityBounds(), RectT<int>(44, 27, 84, 67));
    }
    EXPECT_EQ(m->maskOffset(), PointT<int>(-64, 0));
    EXPECT_EQ(m->MaskOpacityBounds(), RectT<int>(44, 27, 84, 67));
    EXPECT_EQ(s->offset(), PointT<int>(-64, 0));
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(44, 27, 84, 67));
    // The text takes the plain sum (10 - 30, 10 + 17), without the grid.
    EXPECT_EQ(t->offset(), PointT<int>(-20, 27));
    EXPECT_TRUE(t->RasterPlane().fastIsClone(textPlane));

    // The turn: each object from a copy of its moved self through a 30-degree form.
    auto turned = [](sDocXForm form) {
        form.angle = 30;
        form.UpdateMatrices();
        return form;
    };
    // Where the moved data's box lands, in document coordinates.
    auto expectedBox = [](const sDocXForm& form, const RectT<int>& dataInDocument) {
        // The form's matrix expects coordinates relative to its contents rectangle, so document
        // points are shifted by that rectangle's corner before the matrix is applied.
        const tAffineTransform<double> toContents =
            tAffineTransform<double>::translation(-form.contentsRect.left, -form.contentsRect.top);
        const tAffineTransform<double> mm = toContents * form.matrix;
        // An inverted box, so that the first corner replaces all four edges.
        RectT<double> b(1e9, 1e9, -1e9, -1e9);
        for (PointT<int> c : {dataInDocument.topLeft(), PointT<int>(dataInDocument.right, dataInDocument.top),
                              PointT<int>(dataInDocument.right, dataInDocument.bottom),
                              PointT<int>(dataInDocument.left, dataInDocument.bottom)}) {
            const double x = mm.mapX(c.x, c.y), y = mm.mapY(c.x, c.y);
            b = RectT<double>(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
                              std::max(b.bottom, y));
        }
        // After rounding outwards the box grows by one more pixel on each side, which leaves room
        // for ink that resampling spreads across an edge.
        return RectT<int>(int(std::floor(b.left)) - 1, int(std::floor(b.top)) - 1,
                          int(std::ceil(b.right)) + 1, int(std::ceil(b.bottom)) + 1);
    };
    // The 10 to 50 square after the move: 10 - 30 = -20 and 50 - 30 = 20 across, 10 + 17 = 27 and
    // 50 + 17 = 67 down.
    const RectT<int> movedData(-20, 27, 20, 67);
    for (Layer* l : {r, m}) {
        // Transform reads the source while it writes the layer, so the moved state is kept in a
        // clone.
        shared_ptr<Layer> source(static_cast<Layer*>(l->Clone()));
        const sDocXForm form = turned(source->GetXForm(true));
        l->Transform(source.get(), form, docSize, eXFormStrategy());
        if (l == m)
            l->TransformMask(source.get(), turned(source->GetMaskXForm(true)), docSize, eXFormStrategy());
        EXPECT_EQ(l->offset().x % 64, 0);
        EXPECT_EQ(l->offset().y % 64, 0);
        const RectT<int> placed(l->offset().x, l->offset().y, l->offset().x + l->RasterPlane().width(),
                                l->offset().y + l->RasterPlane().height());
        // The new plane has to cover the whole document, even where the turned data leaves it
        // transparent.
        EXPECT_TRUE(placed.contains(RectT<int>(0, 0, 100, 80)));
        // OpacityBounds are relative to the plane, so the offset is added before comparing them
        // with document coordinates.
        const RectT<int> ink = l->OpacityBounds().translated(l->offset());
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(expectedBox(form, movedData).contains(ink));
    }
    // Layer and mask held the same square and took the same steps, so their ink must coincide in
    // the document. Each has its own offset, which is why both are translated first.
    EXPECT_EQ(m->MaskOpacityBounds().translated(m->maskOffset()), m->OpacityBounds().translated(m->offset()));
    {
        shared_ptr<Selection> source(static_cast<Selection*>(s->Clone()));
        const sDocXForm form = turned(source->GetXForm(true));
        s.data()->Transform(source.get(), form, docSize, eXFormStrategy());
        EXPECT_TRUE(expectedBox(form, movedData).contains(s->OpacityBounds().translated(s->offset())));
    }
    {
        shared_ptr<Layer> source(static_cast<Layer*>(t->Clone()));
        const sDocXForm form = turned(source->GetXForm(true));
        t->Transform(source.get(), form, docSize, eXFormStrategy());
        const RectT<double> box = form.ContentsToImage(RectT<double>(0, 0, 60, 40));
        EXPECT_EQ(t->offset(), PointT<int>(int(std::floor(box.left)), int(std::floor(box.top))));
        EXPECT_FLOAT_EQ(t->dataHolder()->angle, 30.0f);
        // Rendered anew at the angle: the plane fits the turned box, not the grid of the document.
        EXPECT_EQ(t->RasterPlane().width(), (int(std::lround(box.right - box.left)) + 63) / 64 * 64);
        EXPECT_FALSE(t->RasterPlane().fastIsClone(textPlane));
        EXPECT_NE(t->dataHolder().constData(),
                  static_cast<const TextLayer*>(text.get())->dataHolder().constData());
    }

    // The first version is untouched.
    for (const shared_ptr<Layer>& l : {raster, masked}) {
        EXPECT_EQ(l->offset(), PointT<int>(0, 0));
        EXPECT_EQ(l->RasterPlane().size(), docSize);
        EXPECT_EQ(l->OpacityBounds(), data);
    }
    EXPECT_EQ(masked->maskOffset(), PointT<int>(0, 0));
    EXPECT_EQ(masked->MaskOpacityBounds(), data);
    EXPECT_EQ(text->offset(), PointT<int>(10, 10));
    EXPECT_TRUE(text->RasterPlane().fastIsClone(textPlane));
    EXPECT_FLOAT_EQ(static_cast<const TextLayer*>(text.get())->dataHolder()->angle, 0.0f);
    EXPECT_EQ(selection->offset(), PointT<int>(0, 0));
    EXPECT_EQ(selection->OpacityBounds(), data);
    // Changing second gave it layers of its own, so first still holds the very object that was
    // added to it.
    EXPECT_EQ(first->GetLayer(rasterId).get(), raster.get());
}

} // namespace
} // namespace Document
} // namespace Qorva
