// Helpers of the compositing tests.
#include "CompositingTestSupport.h"

#include "color/planes/InterleavedAccess.h"
#include "document/compositing/cGroupLayerSG.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace CompositingTest {

namespace {

// The graph posts its validation through the event loop: one application
// object for the whole test program.
class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // An application object that already exists is reused. In that case the member stays null
        // and TearDown's delete does nothing, so only an object made here is destroyed here.
        if (!QCoreApplication::instance()) application = new QCoreApplication(argc, argv);
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    // QCoreApplication keeps references to argc and argv, so they are members that live as long as
    // the application and not locals of SetUp. The name sits in a writable array because argv
    // holds non-const pointers.
    QCoreApplication* application = nullptr;
    int argc = 1;
    char name[32] = "document_compositing_tests";
    char* argv[2] = {name, nullptr};
};

// The initializer registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const ::testing::Environment* const kApp = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// Encodes a fraction of full scale as one sample; whatever is neither 8 nor 16 bit is written as a
// 32-bit float. Input is clamped to 0..1 for floats too, and integers round to nearest: 0.5 in 8
// bit is 127.5, stored as 128. memcpy is used because the byte buffer gives no alignment
// guarantee.
void put(unsigned char* at, int type, double f)
{
    f = std::min(1.0, std::max(0.0, f));
    if (type == ChannelTypeUInt8) {
        *at = static_cast<std::uint8_t>(std::lround(f * 255));
    } else if (type == ChannelTypeUInt16) {
        const std::uint16_t v = static_cast<std::uint16_t>(std::lround(f * 65535));
        std::memcpy(at, &v, 2);
    } else {
        const float v = static_cast<float>(f);
        std::memcpy(at, &v, 4);
    }
}

// Inverse of put for the same type. Integer samples come back quantised: 0.5 written in 8 bit
// reads as 128/255, about 0.502, so a test should not expect the exact fraction it painted.
double get(const unsigned char* at, int type)
{
    if (type == ChannelTypeUInt8) return *at / 255.0;
    if (type == ChannelTypeUInt16) {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v / 65535.0;
    }
    float v;
    std::memcpy(&v, at, 4);
    return v;
}

// Common path of all painting here: evaluates f per pixel into a packed interleaved buffer and
// hands that to setData in one call. f gets plane coordinates, is called only inside the clipped
// rectangle, and must fill one value per channel in the order of the set. The scratch array limits
// a set to four channels.
void writeRect(PixelPlane& plane, const ChannelSet& channels, const RectT<int>& rect,
               const std::function<void(int, int, double*)>& f)
{
    const RectT<int> r = rect & plane.bounds();
    if (r.isEmpty()) return;
    const int type = plane.commonType();
    const int size = elementSize(type);
    const int n = channels.count;
    std::vector<unsigned char> buffer(size_t(r.width()) * r.height() * n * size);
    double values[4];
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            f(x, y, values);
            // Offsets count from the clipped rectangle's corner. For r = {2, 3, 6, 5} with four
            // 8-bit channels, pixel (3, 4) starts at byte (1 * 4 + 1) * 4 = 20.
            unsigned char* px = &buffer[(size_t(y - r.top) * r.width() + (x - r.left)) * n * size];
            for (int c = 0; c < n; ++c)
                put(px + c * size, type, values[c]);
        }
    setData(plane, r, buffer.data(), unsigned(r.width() * n * size),
            PixelFormat(channels, ChannelType(type)));
}

} // namespace

ChannelSet rgba()
{
    return ChannelSet::standardChannels(ColorSpaceRGB, true);
}

ChannelSet rgbaMask()
{
    ChannelSet s = rgba();
    s |= ChannelSet(1, ChannelMask);
    return s;
}

PixelPlane* newPlane(const SizeT<int>& size, int type, const PixelFn& f)
{
    PixelPlane* p = new PixelPlane(rgba(), type, size);
    paint(*p, p->bounds(), f);
    return p;
}

void paint(PixelPlane& plane, const RectT<int>& rect, const PixelFn& f)
{
    writeRect(plane, rgba(), rect, [&](int x, int y, double* v) {
        const Rgba c = f(x, y);
        v[0] = c.r;
        v[1] = c.g;
        v[2] = c.b;
        v[3] = c.a;
    });
}

void paintChannel(PixelPlane& plane, int id, const RectT<int>& rect, const LevelFn& f)
{
    writeRect(plane, ChannelSet(1, id), rect, [&](int x, int y, double* v) { v[0] = f(x, y); });
}

// Painted through a temporary one-channel plane because writeRect works on planes. The channel is
// copied out before that plane is destroyed, and the caller receives the copy.
DataChannel* newMask(const SizeT<int>& size, int type, const LevelFn& f)
{
    PixelPlane p(ChannelSet(1, ChannelMask), type, size);
    writeRect(p, ChannelSet(1, ChannelMask), p.bounds(), [&](int x, int y, double* v) { v[0] = f(x, y); });
    return new DataChannel(*p.channelReadOnly(ChannelMask));
}

DataChannel* paintedMask(const DataChannel& mask, const RectT<int>& rect, const LevelFn& f)
{
    // The write lands in this temporary plane, so the mask passed in keeps its contents and can go
    // on serving the older document version.
    PixelPlane p(mask, ChannelMask);
    writeRect(p, ChannelSet(1, ChannelMask), rect, [&](int x, int y, double* v) { v[0] = f(x, y); });
    return new DataChannel(*p.channelReadOnly(ChannelMask));
}

shared_ptr<LayerCombiner> newCombiner(LayerCombiner::eMode mode, float opacity)
{
    LayerCombiner* c = new LayerCombiner;
    c->SetMode(mode);
    c->SetOpacityCoeff(opacity);
    return shared_ptr<LayerCombiner>(c);
}

RasterLayer* newRaster(unsigned id, PixelPlane* plane, const PointT<int>& offset, LayerCombiner::eMode mode,
                       float opacity)
{
    RasterLayer* l = new RasterLayer;
    l->SetId(id);
    l->SetPlane(RasterLayer::PlanePtr(plane));
    l->SetOffset(offset);
    l->SetCombiner(newCombiner(mode, opacity));
    l->SetBlendChannels(rgbaMask());
    return l;
}

// The mode is an int and not the enum so that 0 can be passed to leave the group without a
// combiner.
LayerGroup* newGroup(unsigned id, int mode)
{
    LayerGroup* g = new LayerGroup;
    g->SetId(id);
    if (mode != 0) g->SetCombiner(newCombiner(LayerCombiner::eMode(mode), 1.0f));
    g->SetBlendChannels(rgbaMask());
    return g;
}

AdjustLayer* newAdjust(unsigned id)
{
    AdjustLayer* a = new AdjustLayer;
    a->SetId(id);
    a->SetAdjustEffect(shared_ptr<LayerEffect>(new InvertEffect));
    a->SetCombiner(newCombiner(LayerCombiner::Normal, 1.0f));
    a->SetBlendChannels(rgbaMask());
    return a;
}

// Each child is anchored to the one before it, which keeps the list order: ids 3, 2, 1 become 3
// before anchor 0, 2 after 3, 1 after 2. Ids must be nonzero and distinct, since an id of 0 would
// make the following child look like the first one.
void addChildren(LayerGroup* group, std::initializer_list<Layer*> children)
{
    unsigned last = 0;
    for (Layer* child : children) {
        group->AddChild(shared_ptr<Layer>(child), last, last ? InsertAfter : InsertBefore);
        last = child->id();
    }
}

shared_ptr<DocumentData> newDocument(const SizeT<int>& size, int type, std::initializer_list<Layer*> children)
{
    shared_ptr<DocumentData> d(new DocumentData);
    d.data()->SetSize(size);
    d.data()->SetChannelType(ChannelType(type));
    addChildren(d.data()->rwRoot().data(), children);
    return d;
}

// The cast yields null for a null pointer or another effect class, and both count as unequal.
// Effects of strength 1 and 2 also compare unequal although Apply renders them alike.
bool InvertEffect::IsEqualParameters(const LayerEffect* other) const
{
    const InvertEffect* o = dynamic_cast<const InvertEffect*>(other);
    return o && LayerEffect::IsEqualParameters(other) && o->strength == strength;
}

// Inverts in place: the channel is both argument and result and the source plane is ignored, so
// the destination must already hold the picture to invert. Alpha and other non-colour channels are
// left alone, and colour channels the destination lacks are skipped.
void InvertEffect::Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane&,
                         PixelPlane& destination, RectT<int>&, sBufferMgr&) const
{
    for (const Channel id : channels.filter(ChannelFilterColor)) {
        DataChannel* c = destination.hasChannel(id) ? destination.channelReadWrite(id) : nullptr;
        if (!c) continue;
        const DataProcessingPtr invert = GetDataProcessing_invert(c->type(), c->type());
        DataProcessingResult result;
        result.channel = c;
        result.region = region;
        DataProcessing(*invert, result, DataProcessingArgument{c, PointT<int>(0, 0)}, nullptr);
    }
}

namespace {

// The Alpha of plane over rect, 0 outside the plane.
std::vector<double> alphaOver(const PixelPlane& plane, const RectT<int>& rect)
{
    // The result is laid out over the requested rectangle, not the clipped one, so callers can
    // index it without knowing the plane's bounds. For x from -5 to 5, the first five entries of a
    // row stay 0 and the sixth is the alpha at x = 0.
    std::vector<double> out(size_t(rect.width()) * rect.height(), 0.0);
    const RectT<int> r = rect & plane.bounds();
    const int type = plane.channelType(ChannelAlpha);
    // A type of 0 stands for a plane without Alpha, which reads as no coverage at all.
    if (r.isEmpty() || !type) return out;
    const int size = elementSize(type);
    std::vector<unsigned char> buffer(size_t(r.width()) * r.height() * size);
    getData(plane, r, buffer.data(), unsigned(r.width() * size),
            PixelFormat(ChannelSet(1, ChannelAlpha), ChannelType(type)));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out[size_t(y - rect.top) * rect.width() + (x - rect.left)] =
                get(&buffer[(size_t(y - r.top) * r.width() + (x - r.left)) * size], type);
    return out;
}

// Adds to the region each of its rectangles enlarged by the margins and clipped to bounds; the
// original area stays included. With right and bottom margins of 5, {10, 10, 20, 20} grows to {10,
// 10, 25, 25}. The enlarged area is collected separately because the loop is walking the region's
// own list.
void growBy(tRegion<int>& region, const RectT<int>& bounds, int left, int top, int right, int bottom)
{
    tRegion<int> grown;
    for (const RectT<int>& r : region.rects)
        grown.Include(RectT<int>(r.left - left, r.top - top, r.right + right, r.bottom + bottom) & bounds);
    includeRegion(region, grown);
}

} // namespace

TestEffect::TestEffect() : combiner(newCombiner(LayerCombiner::Normal, 1.0f)) {}

// The dynamic_cast alone would accept any sibling style, so typeid demands exactly the same class.
// The render counter takes no part, otherwise an effect that has been drawn would differ from its
// unchanged clone.
bool TestEffect::IsEqualParameters(const LayerEffect* other) const
{
    const TestEffect* o = dynamic_cast<const TestEffect*>(other);
    return o && typeid(*o) == typeid(*this) && LayerEffect::IsEqualParameters(other) && o->level == level;
}

bool ShadowEffect::IsEqualParameters(const LayerEffect* other) const
{
    // The static_cast is valid only because the base comparison runs first and has established
    // that the other effect has this exact class; keep the order of the two operands.
    return TestEffect::IsEqualParameters(other) && static_cast<const ShadowEffect*>(other)->reach == reach;
}

// A changed source pixel alters the shadow up to reach pixels to the right and below, so the dirty
// area grows on those two sides only. Alpha joins the channels because the shadow's shape is
// carried by coverage. The margins must match those in Apply.
void ShadowEffect::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet&,
                                  ChannelSet& channels) const
{
    growBy(region, bounds, 0, 0, reach, reach);
    channels |= ChannelSet(1, ChannelAlpha);
}

void ShadowEffect::Apply(const tRegion<int>& changed, const ChannelSet&, const PixelPlane& source,
                         PixelPlane& destination, RectT<int>&, sBufferMgr&) const
{
    // The region is where the source changed; the shadow of that area
    // reaches further, and renders there too.
    ++renders;
    tRegion<int> region = changed;
    growBy(region, destination.bounds(), 0, 0, reach, reach);
    for (const RectT<int>& r : region.rects) {
        // Reading the source shifted up and left puts the alpha for (x, y) at the same index as
        // the pixel being written: with reach 5, pixel (10, 10) takes the alpha at (5, 5).
        // Positions before the source's edge read 0 and cast no shadow. The index uses r as it
        // stands, even where writeRect clips it.
        const std::vector<double> a = alphaOver(source, r.translated(-reach, -reach));
        writeRect(destination, rgba(), r, [&](int x, int y, double* v) {
            v[0] = v[1] = v[2] = 0.0;
            v[3] = level * a[size_t(y - r.top) * r.width() + (x - r.left)];
        });
    }
}

// Each pixel depends only on the source alpha at the same place, so the region needs no growth
// here and the class has no EvalLayerDirty of its own. The counter rises once per call, not per
// rectangle.
void TintEffect::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source,
                       PixelPlane& destination, RectT<int>&, sBufferMgr&) const
{
    ++renders;
    for (const RectT<int>& r : region.rects) {
        const std::vector<double> a = alphaOver(source, r);
        writeRect(destination, rgba(), r, [&](int x, int y, double* v) {
            v[0] = 1.0;
            v[1] = 0.5;
            v[2] = 0.0;
            v[3] = level * a[size_t(y - r.top) * r.width() + (x - r.left)];
        });
    }
}

// Apply compares each pixel with its left neighbour, so a change at x also affects x + 1: one
// column to the right is enough.
void EdgeEffect::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet&,
                                ChannelSet& channels) const
{
    growBy(region, bounds, 0, 0, 1, 0);
    channels |= ChannelSet(1, ChannelAlpha);
}

void EdgeEffect::Apply(const tRegion<int>& changed, const ChannelSet&, const PixelPlane& source,
                       PixelPlane& destination, RectT<int>&, sBufferMgr& buffers) const
{
    ++renders;
    tRegion<int> region = changed;
    growBy(region, destination.bounds(), 0, 0, 1, 0);
    // The pixels below do not depend on this buffer; requesting it by name makes the effect use
    // the pool it is given.
    buffers.Memory(QStringLiteral("edge rows"))->bytes.resize(64);
    for (const RectT<int>& r : region.rects) {
        // One extra column on the left keeps a[at - 1] inside the row, since the pixel at r.left
        // has index 1. At the plane's left border that column reads 0, so an opaque pixel at x = 0
        // shows as a full edge.
        const RectT<int> wide(r.left - 1, r.top, r.right, r.bottom);
        const std::vector<double> a = alphaOver(source, wide);
        writeRect(destination, rgba(), r, [&](int x, int y, double* v) {
            const size_t at = size_t(y - r.top) * wide.width() + (x - wide.left);
            v[0] = v[1] = v[2] = 1.0;
            v[3] = level * std::fabs(a[at] - a[at - 1]);
        });
    }
}

// The clone gets its own counted pointer and the argument still denotes the old version, so a test
// can install one after the other and have the graph compare them.
shared_ptr<DocumentData> nextVersion(const shared_ptr<DocumentData>& document)
{
    return shared_ptr<DocumentData>(static_cast<DocumentData*>(document->Clone()));
}

// Fetch the pointer again after nextVersion. One taken earlier may address a root that both
// versions now share, and writing through it would change the old version as well.
LayerGroup* writableRoot(shared_ptr<DocumentData>& document)
{
    return document.data()->rwRoot().data();
}

Layer* writableLayer(shared_ptr<DocumentData>& document, unsigned id)
{
    shared_ptr<Layer>& entry = writableRoot(document)->rwGetChild(id);
    // An empty entry gives null, so check the result when the id may not be in the document.
    return entry ? entry.data() : nullptr;
}

TestOwner::TestOwner()
{
    // The connection has no context object, but the sender is a member of this owner, so it ends
    // with the graph. The counter is declared before the graph and therefore outlives it.
    QObject::connect(&graph, &cSceneGraph::Validated, [this] { ++validations; });
}

// Replacing `current` may drop this owner's last hold on the former version; the graph keeps its
// own reference to the root it compares with. UpdateInitLayerPtr must follow BuildTree here, and
// the returned flags are those of BuildTree alone.
int TestOwner::Install(const shared_ptr<DocumentData>& document)
{
    current = document;
    const int flags = graph.BuildTree(document, selectionId, active);
    graph.UpdateInitLayerPtr();
    return flags;
}

int TestOwner::Reinit(const shared_ptr<DocumentData>& document)
{
    current = document;
    const int flags = graph.InitCache(document, selectionId, active);
    graph.UpdateInitLayerPtr();
    return flags;
}

// The reference is to the graph's own pyramid: later validations change what it shows, so copy
// whatever has to be compared across versions.
const DataPyramid& TestOwner::DataPyramidRead()
{
    graph.Validate();
    return graph.resultPyramid;
}

void viewReads(const DataPyramid& pyramid)
{
    for (int i = 0; i < pyramid.levelCount(); ++i) {
        const PyramidLevel& level = pyramid.level(i);
        for (const Channel id : level.channelSet(7))
            level.ValidateData(RectT<int>(0, 0, level.width(), level.height()), id);
    }
}

// A new owner has no earlier tree to reuse, which makes its result the reference for an
// incrementally updated graph. It runs with the default selection and active layers. The plane is
// returned by value because the owner ends with this function.
PixelPlane freshComposite(const shared_ptr<DocumentData>& document)
{
    TestOwner owner;
    owner.Install(document);
    owner.graph.Validate();
    return owner.graph.result;
}

// Sizes and channel sets are checked first because the loops below use one set of bounds and
// channels for both planes. Comparison stops at the first channel that differs, so the count and
// box describe that channel only.
std::string comparePlanes(const PixelPlane& a, const PixelPlane& b, double tolerance)
{
    if (a.size() != b.size()) return "sizes differ";
    if (a.channelSet(7) != b.channelSet(7)) return "channel sets differ";
    const RectT<int> all = a.bounds();
    // Colour under zero coverage in both is no part of the picture.
    std::vector<unsigned char> alphaA, alphaB;
    int alphaSize = 0;
    if (a.hasChannel(ChannelAlpha) && b.hasChannel(ChannelAlpha)) {
        const int type = a.channelType(ChannelAlpha);
        alphaSize = elementSize(type);
        // Both alpha buffers are requested in the type of a, so one decoder serves both even if
        // the planes' types differ; that difference is reported in the channel loop.
        const PixelFormat f(ChannelSet(1, ChannelAlpha), ChannelType(type));
        alphaA.resize(size_t(all.width()) * all.height() * alphaSize);
        alphaB.resize(alphaA.size());
        getData(a, all, alphaA.data(), unsigned(all.width() * alphaSize), f);
        getData(b, all, alphaB.data(), unsigned(all.width() * alphaSize), f);
    }
    auto bothClear = [&](int pixel) {
        // Without Alpha in both planes no pixel counts as clear, and all colour differences are
        // reported.
        if (!alphaSize) return false;
        const int type = a.channelType(ChannelAlpha);
        return get(&alphaA[size_t(pixel) * alphaSize], type) == 0.0 &&
               get(&alphaB[size_t(pixel) * alphaSize], type) == 0.0;
    };
    for (const Channel id : a.channelSet(7)) {
        const int type = a.channelType(id);
        if (type != b.channelType(id)) return "types differ";
        const PixelFormat f(ChannelSet(1, id), ChannelType(type));
        const int size = elementSize(type);
        std::vector<unsigned char> x(size_t(all.width()) * all.height() * size), y(x.size());
        getData(a, all, x.data(), unsigned(all.width() * size), f);
        getData(b, all, y.data(), unsigned(all.width() * size), f);
        for (size_t i = 0; i < x.size(); i += size) {
            // Equality is judged on bytes, so float 0.0 and -0.0 differ when the tolerance is 0.
            // With a tolerance of 0.005, 8-bit samples one step apart (0.0039) pass and two steps
            // apart (0.0078) do not.
            if (std::memcmp(&x[i], &y[i], size) == 0) continue;
            if (tolerance > 0 && std::fabs(get(&x[i], type) - get(&y[i], type)) <= tolerance) continue;
            if (isColorChannel(id) && bothClear(int(i / size))) continue;
            const int n = int(i / size);
            int count = 0;
            // The box is half-open like other rectangles: in a plane 10 wide, pixel 23 is (3, 2)
            // and starts the box as {3, 2, 4, 3}.
            RectT<int> box(n % all.width(), n / all.width(), n % all.width() + 1, n / all.width() + 1);
            // Starts at the first difference, so the count is at least 1. The three exemptions
            // repeat those of the outer loop and must be changed together with them, or the count
            // and box would include pixels that are accepted as equal.
            for (size_t k = i; k < x.size(); k += size) {
                if (std::memcmp(&x[k], &y[k], size) == 0) continue;
                if (tolerance > 0 && std::fabs(get(&x[k], type) - get(&y[k], type)) <= tolerance) continue;
                if (isColorChannel(id) && bothClear(int(k / size))) continue;
                const int m = int(k / size);
                box = box |
                      RectT<int>(m % all.width(), m / all.width(), m % all.width() + 1, m / all.width() + 1);
                ++count;
            }
            std::ostringstream s;
            s << count << " differences in {" << box.left << ", " << box.top << ", " << box.right << ", "
              << box.bottom << "}; first ";
            // Nine significant digits are enough to tell any two 32-bit floats apart, so samples
            // that differ by one bit do not print alike.
            s << std::setprecision(9) << "channel " << id << " at (" << n % all.width() << ", "
              << n / all.width() << "): " << get(&x[i], type) << " against " << get(&y[i], type);
            return s.str();
        }
    }
    return std::string();
}

// Reads a 1 x 1 rectangle in the channel's own type, without conversion. The channel must exist in
// the plane, because the format is built from its type.
double sampleAt(const PixelPlane& plane, int id, int x, int y)
{
    const int type = plane.channelType(id);
    unsigned char v[8] = {};
    getData(plane, RectT<int>(x, y, x + 1, y + 1), v, unsigned(elementSize(type)),
            PixelFormat(ChannelSet(1, id), ChannelType(type)));
    return get(v, type);
}

// Recurses into groups in list order, with a space between siblings. A group 5 holding 3 and 2
// reads as its kind, then ":5[", the two children and "]"; an empty group ends in "[]". Tests
// compare this text, so a change of format breaks their expected strings.
std::string describe(const NodeList& nodes)
{
    std::ostringstream s;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const cBaseNodeSG* n = nodes[i].get();
        if (i) s << ' ';
        s << n->kind << ':' << n->layerId;
        if (n->kind == NodeGroup) {
            // The cast relies on the kind: only nodes marked NodeGroup are treated as
            // cGroupLayerSG.
            const cGroupLayerSG* g = static_cast<const cGroupLayerSG*>(n);
            s << (g->passThroughMask ? "P[" : "[") << describe(g->children) << ']';
        }
    }
    return s.str();
}

} // namespace CompositingTest
