// The layer styles that a layer may carry: their parameters, the reach of a
// change through each of them and their rendering into a result plane that
// the compositing graph blends with the effect's own combiner.
#pragma once

#include "color/bridge/ColorExchange.h"
#include "document/model/LayerEffect.h"

#include <tuple>
#include <utility>
#include <vector>

namespace Qorva {
namespace Document {

// Type ids: the kind numbers of the add-effect command and of stored documents.
enum eLayerEffectType
{
    EffectEmboss = 0,
    EffectColorOverlay = 1,
    EffectDropShadow = 2,
    EffectInnerShadow = 3,
    EffectSatin = 4,
    EffectOuterGlow = 5,
    EffectInnerGlow = 6,
    EffectColorStroke = 7,
    EffectBevel = 8,
    EffectScarf = 9,
    EffectPerspectiveShadow = 10
};

// A new effect of the type id with its default parameters, owned by the
// caller; null for a type that is not (yet) available here. Registers the
// effect classes with the meta-type system on first use.
LayerEffect* CreateLayerEffect(int type);
// Makes the effect classes known by name to the meta-type system, through
// which the workspace's add-effect command creates them. Idempotent.
void RegisterLayerEffects();

// The scratch pool's lookups. A raw block of at least count elements under
// the name, grown to exactly that many bytes when smaller; it never shrinks
// and keeps its contents; one name used with two element types shares one block.
template <class T> T* poolBlock(LayerEffect::sBufferMgr& pool, const QString& name, unsigned long count)
{
    std::vector<unsigned char>& bytes = pool.Memory(name)->bytes;
    const size_t need = size_t(count) * sizeof(T);
    if (bytes.size() < need) bytes.resize(need);
    return reinterpret_cast<T*>(bytes.data());
}
// A scratch plane of the sample type, at least size large and holding at
// least the channels, kept under the name with a suffix of the type ("_8bit",
// "_16bit", "_Float"), so each type has its own. It only grows and keeps its contents.
DataStorage::PixelPlane* poolPlane(LayerEffect::sBufferMgr& pool, const QString& name, int type,
                                   const SizeT<int>& size, const DataStorage::ChannelSet& channels);

// The shown name: the class info "EffectName" translated in the context "Effects".
QString effectName(const LayerEffect& effect);
// The class info "EffectIcon", empty when the class declares none.
QString effectIconName(const LayerEffect& effect);
// The type id of an effect of this library; -1 for any other.
int layerEffectType(const LayerEffect* effect);
// Exchanges the disabled flags, the last step of every effect's swap.
void swapDisabled(LayerEffect& a, LayerEffect& b);

// Gaussian helpers of the effects.
float gauss(float x, float s);
float dGauss(float x, float s);
// The Gaussian averaged over a pixel's centre and its two half-pixel edges.
float meanGauss(float x, float s);
// The angle of a relief profile's slope.
float Phi(float x, int kind, float k);

// The offset of a shadow or sheen for an angle (degrees, 0 right, 90 down)
// and a distance: cosine and sine times the distance, truncated towards zero.
PointT<int> effectOffset(int angle, int distance);
// The glow's mask step, also the shadows' spread and, on the complement, the
// inner effects' choke: a coverage value above the threshold is pushed towards
// 1 by the gain (percent x 0.01); any other is only clamped to 0 to 1.
template <class T> struct OuterGlow_PP
{
    T gain;
    T threshold = T(0.01);

    T operator()(T v) const;
};

// The comparison and exchange of one parameter: colours compare as
// ColorExchange::IsEqual with ignoringAlpha false, numbers by equality.
namespace EffectDetail {
inline bool sameParameter(const DataStorage::ColorExchange& a, const DataStorage::ColorExchange& b)
{
    return a.IsEqual(b, false);
}
template <class T> bool sameParameter(const T& a, const T& b)
{
    return a == b;
}
inline void swapParameter(DataStorage::ColorExchange& a, DataStorage::ColorExchange& b)
{
    a.swap(b);
}
template <class T> void swapParameter(T& a, T& b)
{
    std::swap(a, b);
}
template <class A, class B, size_t... I>
bool sameParameters(const A& a, const B& b, std::index_sequence<I...>)
{
    return (sameParameter(std::get<I>(a), std::get<I>(b)) && ...);
}
template <class A, class B, size_t... I> void swapParameters(A a, B b, std::index_sequence<I...>)
{
    (swapParameter(std::get<I>(a), std::get<I>(b)), ...);
}
} // namespace EffectDetail

// A new combiner copied from the given one, of the same class.
LayerCombiner* cloneCombiner(const LayerCombiner& combiner);

// What every effect's parameter block shares: the result combiner first,
// which a copy replaces by a new combiner copied from the source's
// (Self::copyCombiner, which a block may hide), and the swap and comparison of
// all the fields that Self lists once, in order, in `fields(block)`. Two
// blocks are unequal when either lacks a combiner. Blocks are copied, never assigned.
template <class Self> struct EffectParamBlock
{
    EffectParamBlock& operator=(const EffectParamBlock&) = delete;

    void swap(Self& other)
    {
        std::swap(resultCombiner, other.resultCombiner);
        EffectDetail::swapParameters(Self::fields(self()), Self::fields(other), indices());
    }
    bool IsEqual(const Self& other) const
    {
        if (!resultCombiner || !other.resultCombiner) return false;
        return resultCombiner->IsEqualParameters(other.resultCombiner.get()) &&
               EffectDetail::sameParameters(Self::fields(self()), Self::fields(other), indices());
    }
    static LayerCombiner* copyCombiner(const LayerCombiner& combiner) { return cloneCombiner(combiner); }

    shared_ptr<LayerCombiner> resultCombiner;

protected:
    explicit EffectParamBlock(LayerCombiner* combiner) : resultCombiner(combiner) {}
    EffectParamBlock(const EffectParamBlock& other)
        : resultCombiner(other.resultCombiner ? Self::copyCombiner(*other.resultCombiner) : nullptr)
    {
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
    static auto indices()
    {
        return std::make_index_sequence<std::tuple_size_v<decltype(Self::fields(std::declval<Self&>()))>>();
    }
};

// What each effect of this library shares beyond its rendering: the
// parameter block P (which brings its own copy, swap and IsEqual), the block's
// result combiner, the shown name, the copy that starts enabled, the
// comparison and the swap. Self is the effect class, named for the comparison's
// cast; the template declares no meta-object, so Qt sees each Self's own.
template <class Self, class P> class ParamEffect : public LayerEffect
{
public:
    using EffectParams = P;

    ParamEffect() = default;
    // A copy starts enabled whatever the source holds.
    ParamEffect(const ParamEffect& other) : LayerEffect(other), params(other.params) { SetDisabled(false); }

    bool IsEqualParameters(const LayerEffect* other) const override
    {
        if (!LayerEffect::IsEqualParameters(other)) return false;
        const Self* o = qobject_cast<const Self*>(other);
        return o && params.IsEqual(o->params);
    }
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    void swap(Self& other)
    {
        params.swap(other.params);
        swapDisabled(*this, other);
    }

    P params;
};

// A concrete effect: the ParamEffect whose type id and priority are the
// constants Type and Order and whose Clone is its own copy.
template <class Self, class P, int Type, LayerEffect::ePriority Order>
class EffectKind : public ParamEffect<Self, P>
{
public:
    Scriptable* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    LayerEffect::ePriority Priority() const override { return Order; }
    virtual int GetLayerEffectType() const { return Type; }
};

struct ColorOverlayParams : EffectParamBlock<ColorOverlayParams>
{
    ColorOverlayParams();
    template <class Block> static auto fields(Block& p) { return std::tie(p.color); }

    DataStorage::ColorExchange color;
};

// Paints the layer with one colour over the changed part of it.
class ColorOverlay
    : public EffectKind<ColorOverlay, ColorOverlayParams, EffectColorOverlay, LayerEffect::PriorityOver>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Color Overlay"))

public:
    Q_INVOKABLE ColorOverlay();

    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
};

// The parameters that Drop Shadow and Inner Shadow share; `spread` is the
// inner shadow's choke.
struct ShadowParams : EffectParamBlock<ShadowParams>
{
    ShadowParams();
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.color, p.distance, p.angle, p.spread, p.size);
    }

    DataStorage::ColorExchange color;
    int distance = 10;
    int angle = 45;
    int spread = 0;
    int size = 0;
};

// The shadows and the glows: a change reaches as far as its blurred copy,
// moved by the offset where the effect has one, so they grow the changed
// region alike, and each renders the layer's blurred alpha, shaped by the
// spread or the choke, in its colour over the region its kind shades.
template <class Self, class P, int Type, LayerEffect::ePriority Order>
class ShadowKind : public EffectKind<Self, P, Type, Order>
{
public:
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                        const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               LayerEffect::sBufferMgr& pool) const override;
};

// A soft copy of the layer's shape behind it, moved by the offset.
class DropShadow : public ShadowKind<DropShadow, ShadowParams, EffectDropShadow, LayerEffect::PriorityBehind>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Drop Shadow"))

public:
    Q_INVOKABLE DropShadow();
};

// The shadow that the layer's moved outline casts inside its own shape.
class InnerShadow : public ShadowKind<InnerShadow, ShadowParams, EffectInnerShadow, LayerEffect::PriorityOver>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Inner Shadow"))

public:
    Q_INVOKABLE InnerShadow();
};

// The parameters that Outer Glow and Inner Glow share; `spread` is the inner
// glow's choke. `range` is kept, edited and compared but renders nothing.
struct GlowParams : EffectParamBlock<GlowParams>
{
    GlowParams();
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.color, p.spread, p.range, p.size);
    }

    DataStorage::ColorExchange color;
    int spread = 50;
    int range = 0;
    int size = 10;
};

// A coloured halo behind the layer: its alpha blurred over `size` and raised.
class OuterGlow : public ShadowKind<OuterGlow, GlowParams, EffectOuterGlow, LayerEffect::PriorityBehind>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Outer Glow"))

public:
    Q_INVOKABLE OuterGlow();
};

// A coloured glow inside the layer rising towards its contour.
class InnerGlow : public ShadowKind<InnerGlow, GlowParams, EffectInnerGlow, LayerEffect::PriorityOver>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Inner Glow"))

public:
    Q_INVOKABLE InnerGlow();
};

struct SatinParams : EffectParamBlock<SatinParams>
{
    SatinParams();
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.color, p.distance, p.angle, p.size, p.invert);
    }

    DataStorage::ColorExchange color;
    int distance = 10;
    int angle = 45;
    int size = 10;
    bool invert = false;
};

// A sheen from two copies of the layer's alpha moved apart along the angle:
// full where they agree, thinning where they differ (or the reverse, inverted).
class Satin : public EffectKind<Satin, SatinParams, EffectSatin, LayerEffect::PriorityOver>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Satin"))

public:
    Q_INVOKABLE Satin();

    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                        const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
};

struct ColorStrokeParams : EffectParamBlock<ColorStrokeParams>
{
    // The combiner is always a StrokeCombiner, a copy's too, whatever the
    // source's combiner is.
    ColorStrokeParams();
    static LayerCombiner* copyCombiner(const LayerCombiner& combiner);
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.color, p.size, p.reserved, p.smooth, p.border, p.position);
    }

    DataStorage::ColorExchange color;
    int size = 10;
    // Kept, copied and compared with the others; nothing reads it.
    int reserved = 100;
    int smooth = 0;
    // The outline's alpha threshold, percent of the sample maximum.
    int border = 10;
    // 0 inside the outline, 1 across it, 2 outside it.
    int position = 1;
};

// A band of one colour along the outline where the layer's alpha crosses
// the border threshold: inside it, across it or outside it. Its combiner paints
// the colour at full strength and sets the layer's alpha under the band to
// the stroke's opacity, so that a translucent stroke shows what lies beneath
// instead of the layer's own pixels.
class ColorStroke
    : public EffectKind<ColorStroke, ColorStrokeParams, EffectColorStroke, LayerEffect::PriorityOver>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Color Stroke"))

public:
    // No meta-object of its own: the blend settings are a LayerCombiner's,
    // only the composition of the alpha differs.
    class StrokeCombiner : public LayerCombiner
    {
    public:
        StrokeCombiner() = default;
        explicit StrokeCombiner(const LayerCombiner& other) : LayerCombiner(other) {}
        StrokeCombiner(const StrokeCombiner& other) : LayerCombiner(other) {}

        // Keeps the class through a copy-on-write of the combiner.
        Scriptable* Clone() const override { return new StrokeCombiner(*this); }
        void Apply(DataStorage::PixelPlane& dst, const tRegion<int>& region,
                   const DataStorage::PixelPlane& src, const PointT<int>& srcOffset,
                   const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* mask,
                   bool alphaFollowsSource) const override;
    };

    Q_INVOKABLE ColorStroke();

    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                        const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
};

// Renders the stroke of T = unsigned char, unsigned short or float samples
// over the changed region; bounds are the layer bounds already grown by the reach.
template <class T>
void DoStroke(const tRegion<int>& region, RectT<int>& bounds, const DataStorage::PixelPlane& source,
              DataStorage::PixelPlane& result, const ColorStroke::EffectParams& params,
              LayerEffect::sBufferMgr& pool);

struct PerspectiveShadowParams : EffectParamBlock<PerspectiveShadowParams>
{
    PerspectiveShadowParams();
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.color, p.damp, p.angle, p.altitude, p.spread, p.smooth);
    }

    DataStorage::ColorExchange color;
    // Percent the far end fades by.
    int damp = 50;
    // Degrees: 0 down, 180 up; 90 and 270 cast nothing.
    int angle = 135;
    // Degrees: the tangent stretches the shadow; 0 and 90 cast nothing.
    int altitude = 45;
    // Kept, edited and compared; the rendering does not read it.
    int spread = 0;
    // Tenths of the blur's scale.
    int smooth = 10;
};

// The shadow of the layer standing on the row of its lowest pixels, laid
// out along the angle, stretched by the altitude's tangent, blurred more and
// faded the farther it falls. Any change re-renders it over the whole plane.
class PerspectiveShadow : public EffectKind<PerspectiveShadow, PerspectiveShadowParams,
                                            EffectPerspectiveShadow, LayerEffect::PriorityBehind>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Perspective Shadow"))

public:
    Q_INVOKABLE PerspectiveShadow();

    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                        const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
};

// Renders the perspective shadow of T samples over the whole plane; the
// changed region is not read.
template <class T>
void DoPerspectiveShadow(const tRegion<int>& region, const DataStorage::PixelPlane& source,
                         DataStorage::PixelPlane& result, const PerspectiveShadow::EffectParams& params,
                         LayerEffect::sBufferMgr& pool);

// The recursive third-order Gaussian along every row, with a deviation
// running linearly from topSigma at the first row to bottomSigma at the
// last (a negative one counting as 0), then along every column with
// verticalSigma. The intermediate holds width x height floats, the line at
// least max(width, height); input and output may be one array. Needs at least
// three samples each way.
template <class S, class D>
void Bluring_fast_anisotropic(int width, int height, const S* input, D* output, float verticalSigma,
                              float topSigma, float bottomSigma, float* intermediate, float* line,
                              bool clamp);

struct EmbossParams : EffectParamBlock<EmbossParams>
{
    EmbossParams();
    template <class Block> static auto fields(Block& p)
    {
        return std::tie(p.highlightColor, p.shadowColor, p.highlightOpacity, p.shadowOpacity, p.size,
                        p.smooth, p.angle, p.altitude, p.depth, p.border, p.position, p.gradientSize);
    }

    DataStorage::ColorExchange highlightColor;
    DataStorage::ColorExchange shadowColor;
    int highlightOpacity = 100;
    int shadowOpacity = 100;
    int size = 20;
    int smooth = 5;
    int angle = 45;
    int altitude = 50;
    int depth = 50;
    int border = 10;
    // 0 inside the shape, 1 centred on the contour, 2 outside it.
    int position = 1;
    int gradientSize = 15;
};

// The relief family: a band along the contour lit from one direction. The
// three kinds differ only in type id, name and the default band position.
class BaseEmboss : public ParamEffect<BaseEmboss, EmbossParams>
{
    Q_OBJECT

public:
    BaseEmboss();

    ePriority Priority() const override { return PriorityEmboss; }
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                        const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    virtual int GetLayerEffectType() const = 0;
};

// One of the three reliefs: its type id, the band position a new one starts
// with and the Clone that keeps its class.
template <class Self, int Type, int defaultPosition> class ReliefKind : public BaseEmboss
{
public:
    explicit ReliefKind(int position = defaultPosition) { params.position = position; }
    Scriptable* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    int GetLayerEffectType() const override { return Type; }
};

class Emboss : public ReliefKind<Emboss, EffectEmboss, /*defaultPosition=*/1>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Emboss"))

public:
    Q_INVOKABLE Emboss() = default;
    Q_INVOKABLE explicit Emboss(int position) : ReliefKind(position) {}
};

class Bevel : public ReliefKind<Bevel, EffectBevel, /*defaultPosition=*/0>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Bevel"))

public:
    Q_INVOKABLE Bevel() = default;
    Q_INVOKABLE explicit Bevel(int position) : ReliefKind(position) {}
};

class Scarf : public ReliefKind<Scarf, EffectScarf, /*defaultPosition=*/2>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Scarf"))

public:
    Q_INVOKABLE Scarf() = default;
    Q_INVOKABLE explicit Scarf(int position) : ReliefKind(position) {}
};

// The gradient of a distance field: smoothed along x and y with a pixel-mean
// Gaussian of sigma gradientSize / 3, then differentiated. The arrays are
// box-sized with row stride box width; region and box share coordinates.
void MakeGradXY(int gradientSize, RectT<int> box, float* source, float* gradX, float* gradY,
                tRegion<int> region, LayerEffect::sBufferMgr& pool);

} // namespace Document
} // namespace Qorva
