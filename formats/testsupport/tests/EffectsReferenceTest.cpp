// Our layer styles against the composite that the originating editor stored
// in public PSD files: each styled layer's pixels, read through our reader,
// get our effect with the file's parameters and are composited over the
// file's other layers; the result is compared with the file's merged image.
// The touched area of an effect is where its composite differs from the one
// without it. Soft effects must cover the same pixels as the editor's
// (intersection over union of the touched areas), which catches a wrong
// side, direction, offset or unit; a flat overlay and a stroke's opaque band
// must match in colour as well.
#include "color/planes/InterleavedAccess.h"
#include "document/compositing/tests/CompositingTestSupport.h"
#include "document/effects/LayerEffects.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/psd/tests/PsdTestSupport.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/Fixtures.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace CompositingTest;
using Qorva::Document::FileFormat::FileFormatBase;
using Qorva::Document::FileFormat::FileFormatPSD;

// A composite read out as 8-bit RGBA, straight alpha.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> px;

    const std::uint8_t* at(int x, int y) const { return &px[(size_t(y) * width + x) * 4]; }
};

Image rgba8(const PixelPlane& plane)
{
    Image image;
    image.width = plane.width();
    image.height = plane.height();
    image.px.assign(size_t(image.width) * image.height * 4, 255);
    const bool alpha = plane.hasChannel(ChannelAlpha);
    const ChannelSet channels = alpha ? ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha)
                                      : ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
    const int n = alpha ? 4 : 3;
    std::vector<std::uint8_t> row(size_t(image.width) * n);
    for (int y = 0; y < image.height; ++y) {
        getData(plane, RectT<int>(0, y, image.width, y + 1), row.data(), unsigned(row.size()),
                PixelFormat(channels, ChannelTypeUInt8));
        for (int x = 0; x < image.width; ++x)
            std::copy_n(&row[size_t(x) * n], n, &image.px[(size_t(y) * image.width + x) * 4]);
    }
    return image;
}

// The larger of the alpha difference and the colour differences weighted by
// coverage, in levels: transparent pixels agree whatever colour they keep.
int difference(const std::uint8_t* a, const std::uint8_t* b)
{
    int d = std::abs(int(a[3]) - int(b[3]));
    for (int c = 0; c < 3; ++c) {
        const int pa = (a[c] * a[3] + 127) / 255, pb = (b[c] * b[3] + 127) / 255;
        d = std::max(d, std::abs(pa - pb));
    }
    return d;
}

// A pixel counts as touched by an effect when it moved by more than this;
// below it lie the editor's dithering and the rounding of two blends.
const int kTouched = 3;

using Mask = std::vector<char>;

Mask touched(const Image& a, const Image& b)
{
    Mask m(a.px.size() / 4, 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            m[size_t(y) * a.width + x] = difference(a.at(x, y), b.at(x, y)) > kTouched;
    return m;
}

Mask dilated(const Mask& m, int width, int height, int r)
{
    Mask out(m.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!m[size_t(y) * width + x]) continue;
            for (int v = std::max(0, y - r); v <= std::min(height - 1, y + r); ++v)
                for (int u = std::max(0, x - r); u <= std::min(width - 1, x + r); ++u)
                    out[size_t(v) * width + u] = 1;
        }
    return out;
}

// A fixture opened through our reader: its document (no layer styles: the
// reader keeps none) and its merged image.
struct Fixture
{
    shared_ptr<DocumentData> document;
    Image merged;
    std::map<QString, const Layer*> layers;
};

void collect(const LayerGroup& group, std::map<QString, const Layer*>& out)
{
    for (const auto& child : group.children()) {
        out[child->name()] = child.get();
        if (child->LayerType() == LayerTypeGroup) collect(static_cast<const LayerGroup&>(*child), out);
    }
}

Fixture open(const QString& name)
{
    Fixture f;
    QFile file(PsdTest::PsdFixtures() + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    FileFormatPSD format;
    snapshots_t snapshots;
    EXPECT_TRUE(format.LoadData(&file, snapshots, nullptr)) << format.LastError().toStdString();
    if (snapshots.snapshots.empty()) return f;
    f.document = snapshots.snapshots.front().document;
    PixelPlane merged;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    EXPECT_TRUE(format.LoadPlane(&file, merged, profile, metadata, nullptr, nullptr))
        << format.LastError().toStdString();
    f.merged = rgba8(merged);
    collect(*f.document->root(), f.layers);
    return f;
}

// The layer's rectangle in the document.
RectT<int> layerRect(const Layer& layer)
{
    const auto& raster = static_cast<const RasterLayer&>(layer);
    const PointT<int> o = raster.offset();
    return RectT<int>(o.x, o.y, o.x + raster.plane()->width(), o.y + raster.plane()->height());
}

RectT<int> grown(const RectT<int>& r, int n)
{
    return RectT<int>(r.left - n, r.top - n, r.right + n, r.bottom + n);
}

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

template <class E> E* withBlend(E* effect, LayerCombiner::eMode mode, float opacity)
{
    effect->rwResultCombiner().data()->SetMode(mode);
    effect->rwResultCombiner().data()->SetOpacityCoeff(opacity);
    return effect;
}

using EffectMaker = std::function<LayerEffect*()>;

// The document of the fixture with the effects added to the named layers.
shared_ptr<DocumentData> styled(const Fixture& f, const std::vector<std::pair<QString, EffectMaker>>& effects)
{
    shared_ptr<DocumentData> doc = nextVersion(f.document);
    for (const auto& [name, make] : effects) {
        const auto it = f.layers.find(name);
        if (it == f.layers.end()) {
            ADD_FAILURE() << "no layer " << name.toStdString();
            continue;
        }
        Layer* layer = writableLayer(doc, it->second->id());
        layer->AddEffect(shared_ptr<LayerEffect>(make()), int(layer->effects().size()));
    }
    return doc;
}

struct Case
{
    const char* layer;
    EffectMaker make;
    // How far the effect reaches beyond the layer's rectangle.
    int reach;
};

struct Outcome
{
    double iou = 0;
    // The share of our touched pixels that the editor touches too.
    double precision = 0;
    double mean = 0;
    double p95 = 0;
    int maxDiff = 0;
    long area = 0;
};

// Compares the touched areas of ours and of the editor's composite over the
// layer's rectangle grown by the reach, leaving out `excluded` pixels (where
// other layers' styles reach). The differences are taken over the union of
// both touched areas.
Outcome compare(const Image& ours, const Image& plain, const Image& editor, const RectT<int>& window,
                const Mask& excluded)
{
    const Mask a = touched(ours, plain), b = touched(editor, plain);
    long both = 0, either = 0, mine = 0;
    std::vector<int> diffs;
    Outcome o;
    for (int y = std::max(0, window.top); y < std::min(ours.height, window.bottom); ++y)
        for (int x = std::max(0, window.left); x < std::min(ours.width, window.right); ++x) {
            const size_t i = size_t(y) * ours.width + x;
            if (excluded[i]) continue;
            both += a[i] && b[i];
            mine += a[i];
            if (!a[i] && !b[i]) continue;
            ++either;
            const int d = difference(ours.at(x, y), editor.at(x, y));
            diffs.push_back(d);
            o.maxDiff = std::max(o.maxDiff, d);
        }
    o.area = either;
    o.iou = either ? double(both) / double(either) : 1.0;
    o.precision = mine ? double(both) / double(mine) : 1.0;
    if (!diffs.empty()) {
        double sum = 0;
        for (int d : diffs)
            sum += d;
        o.mean = sum / double(diffs.size());
        std::sort(diffs.begin(), diffs.end());
        o.p95 = diffs[std::min(diffs.size() - 1, size_t(std::ceil(0.95 * double(diffs.size()))) - 1)];
    }
    return o;
}

void report(const char* name, const Outcome& o)
{
    std::printf("%-24s IoU %.3f  (ours inside the editor's %.3f)  mean %.2f  p95 %.0f  max %d levels over "
                "%ld pixels\n",
                name, o.iou, o.precision, o.mean, o.p95, o.maxDiff, o.area);
    ::testing::Test::RecordProperty(std::string(name) + " IoU", std::to_string(o.iou));
    ::testing::Test::RecordProperty(std::string(name) + " mean", std::to_string(o.mean));
    ::testing::Test::RecordProperty(std::string(name) + " p95", std::to_string(o.p95));
}

// The background of layer_effects.psd is under a grey Color Overlay.
EffectMaker backgroundOverlay()
{
    return [] {
        auto* e = new ColorOverlay;
        e->params.color = ColorExchange(rgb(129, 129, 129));
        return e;
    };
}

// The editor's light angle turns counter-clockwise with y up and names where
// the light comes from; ours turns clockwise with y down and names where the
// shadow goes: ours = 180 - the editor's. The editor's altitude is the light's
// height above the plane; ours is its angle from the vertical: 90 - it.
int fromEditorAngle(int angle)
{
    return ((180 - angle) % 360 + 360) % 360;
}

BaseEmboss* relief(BaseEmboss* e)
{
    // "Smooth" technique, size 41, depth 100 %, soften 0, global light 90 at
    // altitude 30, highlight white at 50 % (Screen), shadow black at 50 %
    // (Multiply). White screened and black multiplied are white and black laid
    // over, which our single Normal blend of both colours gives.
    e->params.size = 41;
    e->params.depth = 100;
    e->params.smooth = 0;
    e->params.angle = fromEditorAngle(90);
    e->params.altitude = 90 - 30;
    e->params.highlightOpacity = 50;
    e->params.shadowOpacity = 50;
    e->params.highlightColor = ColorExchange(rgb(255, 255, 255));
    e->params.shadowColor = ColorExchange(rgb(0, 0, 0));
    return e;
}

template <class E> E* shadow(E* e)
{
    // Black, Multiply at 35 %, global light 90, distance 18, spread or choke 0, size 41.
    e->params.color = ColorExchange(rgb(0, 0, 0));
    e->params.angle = fromEditorAngle(90);
    e->params.distance = 18;
    e->params.spread = 0;
    e->params.size = 41;
    return withBlend(e, LayerCombiner::Multiply, 0.35f);
}

ColorStroke* stroke(const QColor& color, int size, int position)
{
    auto* e = new ColorStroke;
    e->params.color = ColorExchange(color);
    e->params.size = size;
    e->params.position = position;
    return e;
}

std::vector<Case> layerEffectsCases()
{
    return {
        {"Bevel", [] { return relief(new Bevel(0)); }, 2},
        {"Emboss", [] { return relief(new Emboss(1)); }, 24},
        {"Color Fill",
         [] {
             auto* e = new ColorOverlay;
             e->params.color = ColorExchange(rgb(0, 51, 153));
             return e;
         },
         0},
        {"Drop Shadow", [] { return shadow(new DropShadow); }, 41 + 18},
        {"Inner Shadow", [] { return shadow(new InnerShadow); }, 0},
        // "Softer" glows (a Gaussian, as ours): white, Screen. The editor's
        // Range of 50 % has no counterpart: our `range` renders nothing.
        {"Outer Glow",
         [] {
             auto* e = new OuterGlow;
             e->params.color = ColorExchange(rgb(255, 255, 255));
             e->params.spread = 0;
             e->params.range = 50;
             e->params.size = 41;
             return withBlend(e, LayerCombiner::Screen, 0.35f);
         },
         41},
        {"Inner Glow",
         [] {
             auto* e = new InnerGlow;
             e->params.color = ColorExchange(rgb(255, 255, 255));
             e->params.spread = 0;
             e->params.range = 50;
             e->params.size = 18;
             return withBlend(e, LayerCombiner::Screen, 0.46f);
         },
         0},
        {"Satin",
         [] {
             // Black, Multiply at 50 %, angle -60 (the sheen is symmetric
             // under a half turn), distance 20, size 35, inverted.
             auto* e = new Satin;
             e->params.color = ColorExchange(rgb(0, 0, 0));
             e->params.angle = fromEditorAngle(-60) % 180;
             e->params.distance = 20;
             e->params.size = 35;
             // The editor's checked Invert box shows the sheen where the two
             // copies agree, which is our invert switched off.
             e->params.invert = false;
             return withBlend(e, LayerCombiner::Multiply, 0.5f);
         },
         0},
        // White, Normal at 100 %, outside, size 6.
        {"Stroke", [] { return stroke(rgb(255, 255, 255), 6, 2); }, 7},
    };
}

// The pixels where our stroke alone, composited over nothing, is fully
// opaque in its own colour, less those beside the open side of the band,
// where the editor's antialiasing falls: every neighbour must be opaque
// stroke too or a pixel of the layer.
Mask opaqueStroke(const Fixture& f, const char* name, const EffectMaker& make, const QColor& color)
{
    const auto& raster = static_cast<const RasterLayer&>(*f.layers.at(name));
    auto alone = [&](bool styled) {
        RasterLayer* layer = newRaster(1, new PixelPlane(*raster.plane()), raster.offset());
        if (styled) layer->AddEffect(shared_ptr<LayerEffect>(make()), 0);
        shared_ptr<DocumentData> doc = newDocument(f.document->size(), f.document->channelType(), {layer});
        doc.data()->SetProfile(f.document->profile());
        return rgba8(freshComposite(doc));
    };
    const Image image = alone(true), bare = alone(false);
    const int w = image.width, h = image.height;
    Mask opaque(size_t(w) * h, 0);
    for (size_t i = 0; i < opaque.size(); ++i) {
        const std::uint8_t* p = &image.px[i * 4];
        opaque[i] = p[3] == 255 && std::abs(p[0] - color.red()) <= 1 && std::abs(p[1] - color.green()) <= 1 &&
                    std::abs(p[2] - color.blue()) <= 1;
    }
    Mask inner(opaque.size(), 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (!opaque[i]) continue;
            bool closed = true;
            for (const size_t n : {i - 1, i + 1, i - w, i + w})
                closed = closed && (opaque[n] || bare.px[n * 4 + 3] == 255);
            inner[i] = closed;
        }
    return inner;
}

struct StrokeOutcome
{
    long opaque = 0;
    long agreeing = 0;
    int maxDiff = 0;
};

// Ours against the editor's composite where our stroke is opaque.
StrokeOutcome strokeColour(const Image& ours, const Image& editor, const Mask& opaque)
{
    StrokeOutcome o;
    const int w = ours.width, h = ours.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!opaque[size_t(y) * w + x]) continue;
            ++o.opaque;
            const int d = difference(ours.at(x, y), editor.at(x, y));
            o.agreeing += d <= 2;
            o.maxDiff = std::max(o.maxDiff, d);
        }
    return o;
}

class EditorComposite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterLayerEffects();
        composites = new std::map<QString, Image>;
        fixture = new Fixture(open(QStringLiteral("layer_effects.psd")));
        if (!fixture->document) return;
        plain = new Image(rgba8(freshComposite(styled(*fixture, {{"Background", backgroundOverlay()}}))));
        for (const Case& c : layerEffectsCases())
            (*composites)[c.layer] = rgba8(
                freshComposite(styled(*fixture, {{"Background", backgroundOverlay()}, {c.layer, c.make}})));
    }
    static void TearDownTestSuite()
    {
        delete fixture;
        delete plain;
        delete composites;
        fixture = nullptr;
        plain = nullptr;
        composites = nullptr;
    }

    // Where the styles of the other layers, and the gradient and pattern
    // overlays that we do not have, change the editor's composite.
    static Mask othersOf(const char* layer)
    {
        const int w = plain->width, h = plain->height;
        Mask others(size_t(w) * h, 0);
        for (const auto& [name, image] : *composites) {
            if (name == layer) continue;
            const Mask m = dilated(touched(image, *plain), w, h, 4);
            for (size_t i = 0; i < m.size(); ++i)
                others[i] |= m[i];
        }
        for (const char* name : {"Gradient Overlay", "Pattern Overlay"}) {
            const RectT<int> r = grown(layerRect(*fixture->layers.at(name)), 2);
            for (int y = std::max(0, r.top); y < std::min(h, r.bottom); ++y)
                for (int x = std::max(0, r.left); x < std::min(w, r.right); ++x)
                    others[size_t(y) * w + x] = 1;
        }
        return others;
    }

    static Outcome outcome(const Case& c)
    {
        const RectT<int> window = grown(layerRect(*fixture->layers.at(c.layer)), c.reach);
        return compare(composites->at(c.layer), *plain, fixture->merged, window, othersOf(c.layer));
    }

    static Fixture* fixture;
    static Image* plain;
    static std::map<QString, Image>* composites;
};

Fixture* EditorComposite::fixture = nullptr;
Image* EditorComposite::plain = nullptr;
std::map<QString, Image>* EditorComposite::composites = nullptr;

TEST_F(EditorComposite, SoftEffectsCoverTheEditorsPixels)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    ASSERT_TRUE(fixture->document);
    for (const Case& c : layerEffectsCases()) {
        if (QString(c.layer) == "Color Fill" || QString(c.layer) == "Stroke") continue;
        SCOPED_TRACE(c.layer);
        const Outcome o = outcome(c);
        report(c.layer, o);
        EXPECT_GE(o.iou, 0.5);
        EXPECT_GT(o.area, 1000);
    }
}

// The editor mixes the overlay differently into the antialiased edge of the
// layer (by up to 17 levels where the layer's alpha is one half; the stored
// layer pixels composited by hand give the same figures), so the colour is
// compared where the layer is opaque or transparent.
TEST_F(EditorComposite, ColorOverlayAgreesInColour)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    ASSERT_TRUE(fixture->document);
    const Case c = layerEffectsCases()[2];
    ASSERT_EQ(QString(c.layer), "Color Fill");
    report(c.layer, outcome(c));
    const auto& raster = static_cast<const RasterLayer&>(*fixture->layers.at(c.layer));
    const Image layer = rgba8(*raster.plane());
    const Image& ours = composites->at(c.layer);
    const PointT<int> o = raster.offset();
    long opaque = 0;
    int maxDiff = 0;
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) {
            const int a = layer.at(x, y)[3];
            if (a != 0 && a != 255) continue;
            opaque += a == 255;
            maxDiff = std::max(maxDiff,
                               difference(ours.at(o.x + x, o.y + y), fixture->merged.at(o.x + x, o.y + y)));
        }
    std::printf("%-24s max %d levels away from the edge (%ld opaque pixels)\n", c.layer, maxDiff, opaque);
    EXPECT_GT(opaque, 5000);
    EXPECT_LE(maxDiff, 2);
}

TEST_F(EditorComposite, StrokeCoversTheEditorsPixelsInItsColour)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    ASSERT_TRUE(fixture->document);
    const Case c = layerEffectsCases().back();
    ASSERT_EQ(QString(c.layer), "Stroke");
    const Outcome o = outcome(c);
    report(c.layer, o);
    EXPECT_GE(o.iou, 0.8);
    const StrokeOutcome colour = strokeColour(composites->at(c.layer), fixture->merged,
                                              opaqueStroke(*fixture, c.layer, c.make, Qt::white));
    EXPECT_GT(colour.opaque, 500);
    EXPECT_EQ(colour.agreeing, colour.opaque) << "max " << colour.maxDiff;
}

// The raster layers of stroke-effects.psd, each with a green stroke of 3
// pixels, against the editor's composite over nothing. Their alpha fades
// across the layer. The editor strokes such a layer by the alpha's grey
// levels: an outer stroke lies under the whole layer and shows through its
// translucent pixels, an inner or centred one tints them all. Ours follows the
// outline at the border threshold (10 %) and leaves the pixels away from it
// alone. So an outer band is compared beyond the layer's own pixels, where
// both draw only the band; an inner or centred band must lie where the
// editor's stroke is.
TEST(EditorStrokes, RasterLayersWithFadingAlpha)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    RegisterLayerEffects();
    const Fixture f = open(QStringLiteral("effects/stroke-effects.psd"));
    ASSERT_TRUE(f.document);
    const Image plain = rgba8(freshComposite(f.document));
    const QColor green(0, 255, 0);
    const struct
    {
        const char* layer;
        int position;
    } cases[] = {
        {"Raster Rectangle", 2},  {"Raster Ellipse", 2},     {"Raster OutsetFrame", 2},
        {"Raster InsetFrame", 0}, {"Raster CenterFrame", 1},
    };
    // The layers' own pixels, and nothing else.
    Mask layerPixels(plain.px.size() / 4, 0);
    for (size_t i = 0; i < layerPixels.size(); ++i)
        layerPixels[i] = plain.px[i * 4 + 3] != 0;
    const Mask none(layerPixels.size(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const int position = c.position;
        const EffectMaker make = [&] { return stroke(green, 3, position); };
        const Image ours = rgba8(freshComposite(styled(f, {{c.layer, make}})));
        // The neighbouring layers' strokes begin beyond this window.
        const RectT<int> window = grown(layerRect(*f.layers.at(c.layer)), 4);
        const Outcome whole = compare(ours, plain, f.merged, window, none);
        report(c.layer, whole);
        // Our band lies where the editor's stroke is, whatever the position.
        EXPECT_GE(whole.precision, 0.8);
        if (position == 2) {
            const Outcome band = compare(ours, plain, f.merged, window, layerPixels);
            report((std::string(c.layer) + " beyond it").c_str(), band);
            // The editor's band also takes in the faint pixels below our
            // threshold, on the fading side of the layer.
            EXPECT_GE(band.iou, 0.75);
            const StrokeOutcome colour = strokeColour(ours, f.merged, opaqueStroke(f, c.layer, make, green));
            std::printf("%-24s %ld of %ld opaque stroke pixels within 2 levels, max %d\n", c.layer,
                        colour.agreeing, colour.opaque, colour.maxDiff);
        }
    }
}

} // namespace
