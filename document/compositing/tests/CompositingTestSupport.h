// Helpers of the compositing tests: small documents of raster layers, groups,
// masks and an adjustment with a test effect in any sample type; new
// copy-on-write versions; a test owner standing in for the workspace; and
// bit-exact comparison of planes.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/AdjustLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerEffect.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/store/DataChannel.h"

#include <functional>
#include <string>

namespace CompositingTest {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::Detail;

// A pixel as fractions of full scale: red, green, blue, alpha.
struct Rgba
{
    double r, g, b, a;
};
using PixelFn = std::function<Rgba(int x, int y)>;
using LevelFn = std::function<double(int x, int y)>;

ChannelSet rgba();
ChannelSet rgbaMask();

// An RGBA plane of the type, pixel (x, y) = f(x, y).
PixelPlane* newPlane(const SizeT<int>& size, int type, const PixelFn& f);
// Writes f over rect of an existing plane (RGBA).
void paint(PixelPlane& plane, const RectT<int>& rect, const PixelFn& f);
// Writes f into one channel over rect.
void paintChannel(PixelPlane& plane, int id, const RectT<int>& rect, const LevelFn& f);
// A one-channel mask of the type.
DataChannel* newMask(const SizeT<int>& size, int type, const LevelFn& f);
// A copy of the mask sharing its tiles, with f written over rect.
DataChannel* paintedMask(const DataChannel& mask, const RectT<int>& rect, const LevelFn& f);

shared_ptr<LayerCombiner> newCombiner(LayerCombiner::eMode mode, float opacity);
RasterLayer* newRaster(unsigned id, PixelPlane* plane, const PointT<int>& offset = PointT<int>(0, 0),
                       LayerCombiner::eMode mode = LayerCombiner::Normal, float opacity = 1.0f);
// A group with a combiner of the mode (none for mode 0).
LayerGroup* newGroup(unsigned id, int mode = LayerCombiner::Normal);
AdjustLayer* newAdjust(unsigned id);
// Children are given top-most first, as groups hold them.
void addChildren(LayerGroup* group, std::initializer_list<Layer*> children);
shared_ptr<DocumentData> newDocument(const SizeT<int>& size, int type,
                                     std::initializer_list<Layer*> children);

// The adjustment of the tests: inverts the colour channels it is given.
class InvertEffect : public LayerEffect
{
public:
    InvertEffect() = default;
    InvertEffect(const InvertEffect&) = default;
    Scriptable* Clone() const override { return new InvertEffect(*this); }
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane& source,
               PixelPlane& destination, RectT<int>& bounds, sBufferMgr& buffers) const override;
    int strength = 1;
};

// The layer styles of the tests, one per priority. Each renders a whole
// RGBA pixel over the region it is given grown by its reach, counts its renderings and
// composites through `combiner` (Normal at full opacity; null: never shown).
class TestEffect : public LayerEffect
{
public:
    TestEffect();
    TestEffect(const TestEffect&) = default;
    bool IsEqualParameters(const LayerEffect* other) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return combiner; }
    shared_ptr<LayerCombiner> combiner;
    double level = 1.0;
    mutable int renders = 0;
};

// Black, alpha = level x the source alpha r pixels up and left: reaches r
// beyond the layer.
class ShadowEffect : public TestEffect
{
public:
    explicit ShadowEffect(int reach = 5) : reach(reach) {}
    Scriptable* Clone() const override { return new ShadowEffect(*this); }
    ePriority Priority() const override { return PriorityBehind; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet& blendChannels,
                        ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane& source,
               PixelPlane& destination, RectT<int>& bounds, sBufferMgr& buffers) const override;
    int reach;
};

// Orange at the source alpha, composited into the layer's colours.
class TintEffect : public TestEffect
{
public:
    Scriptable* Clone() const override { return new TintEffect(*this); }
    ePriority Priority() const override { return PriorityOver; }
    void Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane& source,
               PixelPlane& destination, RectT<int>& bounds, sBufferMgr& buffers) const override;
};

// White where the source alpha steps from the pixel on the left: an edge
// over the layer, reaching one pixel. Keeps a scratch plane in the pool.
class EdgeEffect : public TestEffect
{
public:
    Scriptable* Clone() const override { return new EdgeEffect(*this); }
    ePriority Priority() const override { return PriorityEmboss; }
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet& blendChannels,
                        ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const ChannelSet& channels, const PixelPlane& source,
               PixelPlane& destination, RectT<int>& bounds, sBufferMgr& buffers) const override;
};

// A new version of the document sharing everything; write through the
// helpers below, which take the layer and the groups above it private.
shared_ptr<DocumentData> nextVersion(const shared_ptr<DocumentData>& document);
Layer* writableLayer(shared_ptr<DocumentData>& document, unsigned id);
LayerGroup* writableRoot(shared_ptr<DocumentData>& document);

// Stands in for the workspace: installs versions, and reads the display
// pyramid after validating, as the workspace's pyramid accessors do.
class TestOwner
{
public:
    TestOwner();
    // A new version (new tree compared against the previous one).
    int Install(const shared_ptr<DocumentData>& document);
    // The same version with contents changed (InitCache).
    int Reinit(const shared_ptr<DocumentData>& document);
    const DataPyramid& DataPyramidRead();
    int validations = 0;
    // The active selection passed with every version.
    unsigned selectionId = 0;
    cSceneGraph graph;
    shared_ptr<DocumentData> current;
    ActiveLayers active;
};

// Reads every level of the pyramid as the view does, so that the next change
// is announced again and every derived tile is valid.
void viewReads(const DataPyramid& pyramid);
// The merged image a new graph builds from scratch.
PixelPlane freshComposite(const shared_ptr<DocumentData>& document);

// Empty string when equal (bit for bit, or within tolerance of full scale),
// colour being compared only where either plane has coverage; else the
// number, box and first of the differences.
std::string comparePlanes(const PixelPlane& a, const PixelPlane& b, double tolerance = 0.0);
// Reads a pixel of a channel as a fraction of full scale.
double sampleAt(const PixelPlane& plane, int id, int x, int y);
// The node tree as text: kind:id, a group's children in brackets, 'P' for a
// pass-through group kept for its mask.
std::string describe(const NodeList& nodes);

} // namespace CompositingTest
