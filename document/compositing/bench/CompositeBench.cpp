// The compositing graph against outside references: a full build of a
// 20-layer document against libvips' composite of the same 20 inputs, and a
// stroke of about 100 dabs on layer 10 rebuilt incrementally against the full
// build and against a GEGL chain of 20 over nodes whose cached sink renders
// the stroke's rectangle again; the stroke also at 24 and 96 megapixels.
// Everything runs on one thread. LARKFEN_BENCH_SMOKE shrinks the documents.

// GLib's headers name a field "signals", which Qt defines as a keyword: they
// come first.
#include <gegl.h>
#include <vips/vips.h>

#include "color/planes/InterleavedAccess.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/AdjustLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::Detail;

namespace {

// Only the presence of the variable counts, so setting it to 0 also selects the small documents.
bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// The smoke setting wins over the argument. Otherwise 96 gives 12000 x 8000 pixels, and every
// other value gives 6000 x 4000, which is 24 megapixels.
SizeT<int> documentSize(int megapixels = 24)
{
    if (smoke()) return SizeT<int>(600, 400);
    return megapixels == 96 ? SizeT<int>(12000, 8000) : SizeT<int>(6000, 4000);
}

const ChannelSet& rgba()
{
    // Built on the first call and handed out by reference afterwards.
    static const ChannelSet s = ChannelSet::standardChannels(ColorSpaceRGB, true);
    return s;
}

void put(unsigned char* at, int type, double f)
{
    if (type == ChannelTypeUInt8) {
        *at = static_cast<std::uint8_t>(f * 255 + 0.5);
    } else if (type == ChannelTypeUInt16) {
        const std::uint16_t v = static_cast<std::uint16_t>(f * 65535 + 0.5);
        // The target is a plain byte pointer, so the sample is copied bytewise instead of through
        // a cast pointer that would need alignment.
        std::memcpy(at, &v, 2);
    } else {
        const float v = static_cast<float>(f);
        std::memcpy(at, &v, 4);
    }
}

// Interleaved RGBA rows of a pattern: opaque, or half-transparent blobs.
std::vector<unsigned char> pattern(const SizeT<int>& size, int type, unsigned seed, bool opaque)
{
    const int e = elementSize(type);
    // The cast to size_t comes first so that the whole product is computed in that type; 6000 x
    // 4000 float pixels already take 384,000,000 bytes.
    std::vector<unsigned char> data(std::size_t(size.width) * size.height * 4 * e);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            unsigned char* px = &data[(std::size_t(y) * size.width + x) * 4 * e];
            // Red ramps along x, green along y, and blue follows their exclusive or. The seed
            // shifts the two ramps, so the patterns differ from each other.
            put(px, type, ((x + seed * 37) % 256) / 255.0);
            put(px + e, type, ((y + seed * 11) % 256) / 255.0);
            put(px + 2 * e, type, ((x ^ y) % 256) / 255.0);
            // Cells of 300 x 200 pixels are half transparent or clear, and every third cell along
            // a row is clear. With seed 1, cell (0, 0) gives 1 and is half transparent, while cell
            // (2, 0) gives 3 % 3 = 0 and is clear.
            const bool inside = ((x / 300 + y / 200 + seed) % 3) != 0;
            put(px + 3 * e, type, opaque ? 1.0 : inside ? 0.5 : 0.0);
        }
    return data;
}

PixelPlane* planeFrom(const std::vector<unsigned char>& data, const SizeT<int>& size, int type)
{
    // The caller takes ownership of the returned plane.
    PixelPlane* p = new PixelPlane(rgba(), type, size);
    // The stride is in bytes: a row of 6000 8-bit RGBA pixels is 24000.
    setData(*p, p->bounds(), data.data(), unsigned(size.width * 4 * elementSize(type)),
            PixelFormat(rgba(), ChannelType(type)));
    return p;
}

DataChannel* maskOf(const SizeT<int>& size, int type)
{
    // setData writes into planes, so the mask is first built as a plane with a single channel.
    PixelPlane p(ChannelSet(1, ChannelMask), type, size);
    const int e = elementSize(type);
    // One row buffer is refilled for every line, which avoids holding a second full-size copy of
    // the mask.
    std::vector<unsigned char> row(std::size_t(size.width) * e);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            put(&row[std::size_t(x) * e], type, ((x / 500 + y / 400) % 2) ? 1.0 : 0.3);
        setData(p, RectT<int>(0, y, size.width, y + 1), row.data(), unsigned(row.size()),
                PixelFormat(ChannelSet(1, ChannelMask), ChannelType(type)));
    }
    // The local plane ends with this function, so the caller gets a channel object of its own.
    return new DataChannel(*p.channelReadOnly(ChannelMask));
}

// An adjustment that inverts the colour it is given.
class InvertEffect : public LayerEffect
{
public:
    Scriptable* Clone() const override { return new InvertEffect(*this); }
    ePriority Priority() const override { return PriorityOver; }
    void Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane&,
               PixelPlane& destination, RectT<int>&, sBufferMgr&) const override
    {
        // The colour filter leaves alpha alone. The source plane is ignored and destination is
        // inverted in place, which works because the adjustment node copies the backdrop into its
        // cache and passes that cache as both planes.
        for (const Channel id : channels.filter(ChannelFilterColor)) {
            // Write access is requested only for channels the plane holds; the others are skipped.
            DataChannel* c = destination.hasChannel(id) ? destination.channelReadWrite(id) : nullptr;
            if (!c) continue;
            const DataProcessingPtr invert = GetDataProcessing_invert(c->type(), c->type());
            DataProcessingResult result;
            result.channel = c;
            result.region = region;
            DataProcessing(*invert, result, DataProcessingArgument{c, PointT<int>(0, 0)}, nullptr);
        }
    }
};

shared_ptr<LayerCombiner> combiner(LayerCombiner::eMode mode, float opacity)
{
    LayerCombiner* c = new LayerCombiner;
    c->SetMode(mode);
    c->SetOpacityCoeff(opacity);
    return shared_ptr<LayerCombiner>(c);
}

// The inputs every reference composites: 20 planes (shared channels where
// layers repeat a pattern) with their offsets, bottom-most first.
struct Inputs
{
    SizeT<int> size;
    // Type codes are negative; -1 is 8-bit.
    int type = -1;
    std::vector<std::vector<unsigned char>> data;
    std::vector<int> source;          // index into data, per layer
    std::vector<PointT<int>> offsets; // per layer
};

// Three patterns serve any number of layers, which keeps the memory for 20 large inputs down.
// Pattern 0 is opaque and used for the bottom layer alone.
Inputs makeInputs(const SizeT<int>& size, int type, int layers)
{
    Inputs in;
    in.size = size;
    in.type = type;
    in.data.push_back(pattern(size, type, 0, true));
    in.data.push_back(pattern(size, type, 1, false));
    in.data.push_back(pattern(size, type, 2, false));
    for (int i = 0; i < layers; ++i) {
        // Above the bottom layer the patterns alternate: layer 1 takes pattern 2, layer 2 takes
        // pattern 1, and so on.
        in.source.push_back(i == 0 ? 0 : 1 + i % 2);
        // Offsets stay within -45 to 44 horizontally and -35 to 34 vertically. For index 1 they
        // are 37 - 45 = -8 and 53 - 35 = 18. The bottom layer stays at the origin and covers the
        // whole canvas.
        in.offsets.push_back(i == 0 ? PointT<int>(0, 0)
                                    : PointT<int>((i * 37) % 90 - 45, (i * 53) % 70 - 35));
    }
    return in;
}

// Layer ids are 1 + the index; layer 10 is the stroke's. Indices 4 to 7 go
// into a group, 3 and 12 carry masks, 8 is Dissolve, 14 has blend-if, and an
// adjustment sits above index 16.
shared_ptr<DocumentData> makeDocument(const Inputs& in, bool rich)
{
    std::vector<SharedPtr<PixelPlane>> planes;
    for (const auto& d : in.data)
        planes.emplace_back(planeFrom(d, in.size, in.type));
    shared_ptr<DocumentData> doc(new DocumentData);
    doc.data()->SetSize(in.size);
    doc.data()->SetChannelType(ChannelType(in.type));
    // root and group are borrowed pointers; the document's tree owns what they point to.
    LayerGroup* root = doc.data()->rwRoot().data();
    LayerGroup* group = nullptr;
    ChannelSet blend = rgba();
    blend |= ChannelSet(1, ChannelMask);
    for (int i = 0; i < int(in.source.size()); ++i) {
        RasterLayer* l = new RasterLayer;
        l->SetId(unsigned(i + 1));
        // Each layer gets a plane object of its own, constructed from the plane of its pattern.
        l->SetPlane(RasterLayer::PlanePtr(new PixelPlane(*planes[in.source[i]].constData())));
        l->SetOffset(in.offsets[i]);
        l->SetBlendChannels(blend);
        l->SetCombiner(combiner(rich && i == 8 ? LayerCombiner::Dissolve : LayerCombiner::Normal, 1.0f));
        if (rich && (i == 3 || i == 12)) l->SetMask(Layer::MaskPtr(maskOf(in.size, in.type)));
        if (rich && i == 14) {
            Layer::FilterPtr f(new LayerCombinerFilter);
            f.data()->thisLayer = {20, 60, 200, 240};
            l->SetCombinerFilter(f);
        }
        if (rich && i == 4) {
            group = new LayerGroup;
            group->SetId(100);
            group->SetBlendChannels(blend);
            group->SetCombiner(combiner(LayerCombiner::Normal, 1.0f));
            // Inserting before entry 0 puts each newcomer at the front, so the child list ends up
            // topmost first although the loop runs from the bottom up. The group goes in before
            // its first child does, which places it above index 3 and below index 8.
            root->AddChild(shared_ptr<Layer>(group), 0, InsertBefore);
        }
        LayerGroup* into = rich && i >= 4 && i <= 7 ? group : root;
        into->AddChild(shared_ptr<Layer>(l), 0, InsertBefore);
        // The layer of index 16 is already in the list, so this insertion puts the adjustment
        // directly above it.
        if (rich && i == 16) {
            AdjustLayer* a = new AdjustLayer;
            a->SetId(200);
            a->SetAdjustEffect(shared_ptr<LayerEffect>(new InvertEffect));
            a->SetBlendChannels(blend);
            root->AddChild(shared_ptr<Layer>(a), 0, InsertBefore);
        }
    }
    return doc;
}

// About 100 overlapping 64-pixel dabs along a curve in the middle.
std::vector<RectT<int>> dabs(const SizeT<int>& size)
{
    std::vector<RectT<int>> out;
    for (int i = 0; i < 100; ++i) {
        // Centres are 8 pixels apart, so neighbouring dabs overlap by 56 columns or so, and the
        // sine moves them up to 60 pixels up or down. At 6000 x 4000 the centres run from x = 2000
        // to 2792.
        const int cx = size.width / 3 + i * 8, cy = size.height / 2 + int(60 * std::sin(i / 9.0));
        out.push_back(RectT<int>(cx - 32, cy - 32, cx + 32, cy + 32));
    }
    return out;
}

// Merges the dabs into one region, so that pixels under several dabs are not counted repeatedly by
// tilesIn.
tRegion<int> strokeRegion(const SizeT<int>& size)
{
    tRegion<int> r;
    for (const RectT<int>& d : dabs(size))
        r.Include(d);
    return r;
}

int tilesIn(const tRegion<int>& region)
{
    tRegion<int> tiles;
    // Each rectangle grows outward to the 64-pixel grid. A dab from 1968 to 2032 becomes 1920 to
    // 2048, so it touches two tiles in that direction. Merging the grown rectangles counts a
    // shared tile once.
    for (const RectT<int>& r : region.rects)
        tiles.Include(RectT<int>(r.left & ~63, r.top & ~63, (r.right + 63) & ~63, (r.bottom + 63) & ~63));
    // The merged area consists of whole tiles, so the division leaves no remainder.
    return int(tiles.area() / (64 * 64));
}

// The round number changes the red value, so two consecutive rounds never paint the same pixels;
// red repeats after seven rounds. The one dab is built once and stamped at every position.
void paintStroke(PixelPlane& plane, const PointT<int>& offset, int type, unsigned round)
{
    const int e = elementSize(type);
    std::vector<unsigned char> dab(std::size_t(64) * 64 * 4 * e);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* px = &dab[(std::size_t(y) * 64 + x) * 4 * e];
            // Pixels less than 32 from the centre are opaque; the corners of the square get alpha
            // 0.4.
            const bool in = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 32 * 32;
            put(px, type, (round % 7) / 7.0);
            put(px + e, type, 0.2);
            put(px + 2 * e, type, 0.8);
            put(px + 3 * e, type, in ? 1.0 : 0.4);
        }
    // Positions come from the plane's size, which equals the document's here, and are in document
    // coordinates. Subtracting the offset turns them into plane coordinates: with a horizontal
    // offset of -35, column 1968 becomes 2003.
    for (const RectT<int>& d : dabs(plane.size()))
        setData(plane, d.translated(-offset.x, -offset.y) & plane.bounds(), dab.data(), unsigned(64 * 4 * e),
                PixelFormat(rgba(), ChannelType(type)));
}

void BM_FullBuild(benchmark::State& state)
{
    const int type = int(state.range(0));
    const Inputs in = makeInputs(documentSize(), type, 20);
    // The document is made once, outside the timed loop.
    const shared_ptr<DocumentData> doc = makeDocument(in, true);
    for (auto _ : state) {
        // A new graph in every iteration means no cache survives from the previous one, so each
        // pass composites everything.
        cSceneGraph graph;
        graph.BuildTree(doc, 0, ActiveLayers());
        graph.Validate();
        benchmark::DoNotOptimize(graph.result.channelReadOnly(ChannelRed));
    }
    // Items are pixels. The iteration count is a 64-bit value and stands first, so the product is
    // not computed in int.
    state.SetItemsProcessed(state.iterations() * in.size.width * in.size.height);
}

VipsBandFormat vipsFormat(int type)
{
    // Maps the type codes -1, -2 and the rest to 8-bit, 16-bit and float samples.
    return type == -1 ? VIPS_FORMAT_UCHAR : type == -2 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_FLOAT;
}

void BM_VipsComposite(benchmark::State& state)
{
    const int type = int(state.range(0));
    const Inputs in = makeInputs(documentSize(), type, 20);
    const int n = int(in.source.size());
    std::vector<VipsImage*> images;
    for (int i = 0; i < n; ++i) {
        const auto& d = in.data[in.source[i]];
        // vips does not copy this memory, so the input data has to outlive the images; layers with
        // the same pattern read the same buffer.
        VipsImage* img = vips_image_new_from_memory(d.data(), d.size(), in.size.width, in.size.height, 4,
                                                    vipsFormat(type));
        // Raw memory carries no colour meaning, so the interpretation is set to match the sample
        // type; scRGB is the one for float samples with 1.0 as full value.
        img->Type = type == -3   ? VIPS_INTERPRETATION_scRGB
                    : type == -2 ? VIPS_INTERPRETATION_RGB16
                                 : VIPS_INTERPRETATION_sRGB;
        images.push_back(img);
    }
    // There is one blend mode for each join between neighbours: 19 for 20 images.
    std::vector<int> modes(n - 1, VIPS_BLEND_MODE_OVER);
    std::vector<int> xs, ys;
    // The first image is the base and takes no position, so the offsets start at index 1 and match
    // the modes in number.
    for (int i = 1; i < n; ++i) {
        xs.push_back(in.offsets[i].x);
        ys.push_back(in.offsets[i].y);
    }
    VipsArrayInt* x = vips_array_int_new(xs.data(), n - 1);
    VipsArrayInt* y = vips_array_int_new(ys.data(), n - 1);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // A nonzero return means failure. Leaving the loop with break still reaches the releases
        // below.
        if (vips_composite(images.data(), &out, n, modes.data(), "x", x, "y", y, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        // vips evaluates lazily: the composite call only sets up the pipeline, and writing into a
        // memory image is what computes the pixels. Without the write the benchmark would time
        // almost nothing.
        VipsImage* memory = vips_image_new_memory();
        if (vips_image_write(out, memory)) state.SkipWithError(vips_error_buffer());
        benchmark::DoNotOptimize(VIPS_IMAGE_ADDR(memory, 0, 0));
        // Both images are released in every iteration, since each would otherwise keep its memory
        // for the rest of the run.
        g_object_unref(memory);
        g_object_unref(out);
    }
    // The arrays are vips areas, not GObjects, so they have their own release call.
    vips_area_unref(VIPS_AREA(x));
    vips_area_unref(VIPS_AREA(y));
    for (VipsImage* img : images)
        g_object_unref(img);
    state.SetItemsProcessed(state.iterations() * in.size.width * in.size.height);
}

// The stroke on layer 10 as the workspace installs it: a new version, the
// layer's plane written through copy-on-write, then InitCache by tree
// comparison, Validate and the pyramid's FastUpdate. Painting is not timed.
void strokeRun(benchmark::State& state, const SizeT<int>& size, int type, bool rich, int layers)
{
    const Inputs in = makeInputs(size, type, layers);
    shared_ptr<DocumentData> doc = makeDocument(in, rich);
    cSceneGraph graph;
    // This first build and its Validate fill the caches before timing starts, so the loop measures
    // updates only.
    graph.BuildTree(doc, 0, ActiveLayers());
    graph.UpdateInitLayerPtr();
    graph.Validate();
    unsigned round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The clone becomes the next version, while doc still holds the previous one during
        // painting.
        shared_ptr<DocumentData> next(static_cast<DocumentData*>(doc->Clone()));
        shared_ptr<Layer>& entry = next.data()->rwRoot().data()->rwGetChild(10);
        // The cast is unchecked and relies on entry 10 being a raster layer. In the 20-layer
        // document the adjustment is entry 3 and the group entry 13, so changes to makeDocument
        // can break this.
        RasterLayer* l = static_cast<RasterLayer*>(entry.data());
        paintStroke(*l->rwPlane().data(), l->offset(), type, ++round);
        doc = next;
        state.ResumeTiming();
        // The same graph object takes the new version, which is what lets its earlier caches be
        // reused.
        graph.BuildTree(doc, 0, ActiveLayers());
        graph.UpdateInitLayerPtr();
        graph.Validate();
    }
    const tRegion<int> stroke = strokeRegion(size);
    // Partial tiles at the right and bottom edges count as whole ones: 6000 x 4000 gives 94 x 63 =
    // 5922 tiles.
    const double all = double((size.width + 63) / 64) * ((size.height + 63) / 64);
    state.counters["dirty_tiles"] = tilesIn(stroke);
    state.counters["tile_share"] = tilesIn(stroke) / all;
}

void BM_Stroke(benchmark::State& state)
{
    strokeRun(state, documentSize(), int(state.range(0)), true, 20);
}

// Size independence: the same stroke on a plain five-layer document, so that
// 96 megapixels fit in memory.
void BM_StrokeAtSize(benchmark::State& state)
{
    // The argument is the size in megapixels here, and the samples are 8-bit. strokeRun paints
    // child entry 10, so a plain document needs at least 11 layers.
    strokeRun(state, documentSize(int(state.range(0))), -1, false, 11);
}

const Babl* geglFormat(int type)
{
    // The primed babl names stand for gamma-encoded components, used for the integer types; float
    // samples are taken as linear.
    return babl_format(type == -1 ? "R'G'B'A u8" : type == -2 ? "R'G'B'A u16" : "RGBA float");
}

void BM_GeglStroke(benchmark::State& state)
{
    const int type = int(state.range(0));
    const Inputs in = makeInputs(documentSize(), type, 20);
    const Babl* format = geglFormat(type);
    const int e = elementSize(type);
    GeglNode* graph = gegl_node_new();
    std::vector<GeglBuffer*> buffers;
    GeglNode* below = nullptr;
    for (int i = 0; i < int(in.source.size()); ++i) {
        // The buffer's extent carries the layer's offset, so all buffers share the document's
        // coordinates and need no translate nodes.
        const GeglRectangle extent{in.offsets[i].x, in.offsets[i].y, in.size.width, in.size.height};
        GeglBuffer* b = gegl_buffer_new(&extent, format);
        gegl_buffer_set(b, &extent, 0, format, in.data[in.source[i]].data(), in.size.width * 4 * e);
        buffers.push_back(b);
        GeglNode* source =
            gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", b, nullptr);
        // The bottom source starts the chain without an over node, so 20 inputs give 19 of them.
        if (!below) {
            below = source;
            continue;
        }
        GeglNode* over = gegl_node_new_child(graph, "operation", "gegl:over", nullptr);
        // The over operation puts aux on top of input, so the chain built so far goes to input and
        // the new layer to aux.
        gegl_node_connect_to(below, "output", over, "input");
        gegl_node_connect_to(source, "output", over, "aux");
        below = over;
    }
    const GeglRectangle whole{0, 0, in.size.width, in.size.height};
    std::vector<unsigned char> out(std::size_t(in.size.width) * in.size.height * 4 * e);
    // Rendering the whole canvas once fills the cache, so that the loop pays only for what the
    // stroke invalidates.
    gegl_node_blit(below, 1.0, &whole, format, out.data(), in.size.width * 4 * e, GEGL_BLIT_CACHE);
    const tRegion<int> stroke = strokeRegion(in.size);
    // A blit takes one rectangle, so the stroke is rendered as its bounding box, including pixels
    // no dab touches.
    const RectT<int> box = stroke.BoundsBox();
    const GeglRectangle rect{box.left, box.top, box.width(), box.height()};
    std::vector<unsigned char> dab(std::size_t(64) * 64 * 4 * e);
    unsigned round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter advances per sample. A dab has 16384 samples, which leaves remainder 4 when
        // divided by 7, so the next iteration starts at another value and writes different data.
        for (std::size_t k = 0; k < dab.size(); k += e)
            put(&dab[k], type, (++round % 7) / 7.0);
        for (const RectT<int>& d : dabs(in.size)) {
            const GeglRectangle r{d.left, d.top, 64, 64};
            gegl_buffer_set(buffers[9], &r, 0, format, dab.data(), 64 * 4 * e);
        }
        state.ResumeTiming();
        gegl_node_blit(below, 1.0, &rect, format,
                       out.data() + (std::size_t(rect.y) * in.size.width + rect.x) * 4 * e,
                       in.size.width * 4 * e, GEGL_BLIT_CACHE);
    }
    // Child nodes belong to the graph and go with it; the buffers were created separately and are
    // released one by one.
    g_object_unref(graph);
    for (GeglBuffer* b : buffers)
        g_object_unref(b);
}

} // namespace

// GEGL's plug-ins keep allocations for the life of the process, in modules
// the leak checker cannot name; the sanitizer build, which only checks that
// this program runs, leaves the GEGL reference out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWithGegl = false;
#else
constexpr bool kWithGegl = true;
#endif

// The arguments are the sample type codes. Real time, not processor time, decides the iteration
// count and the rates.
BENCHMARK(BM_FullBuild)->Arg(-1)->Arg(-2)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsComposite)->Arg(-1)->Arg(-2)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stroke)->Arg(-1)->Arg(-2)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
// The arguments here are megapixels, not type codes.
BENCHMARK(BM_StrokeAtSize)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The macro returns nonzero on failure, and the program ends before anything else is set up.
    if (VIPS_INIT(argv[0])) return 1;
    // One vips thread, and one for GEGL below, keep the comparison on equal terms.
    vips_concurrency_set(1);
    if (kWithGegl) {
        gegl_init(&argc, &argv);
        g_object_set(gegl_config(), "threads", 1, nullptr);
        // Registered at run time, not by macro, so that it depends on kWithGegl; this has to
        // precede the run call.
        benchmark::RegisterBenchmark("BM_GeglStroke", BM_GeglStroke)
            ->Arg(-1)
            ->Arg(-2)
            ->Arg(-3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The libraries are shut down only after the last benchmark has released its objects.
    if (kWithGegl) gegl_exit();
    vips_shutdown();
    return 0;
}
