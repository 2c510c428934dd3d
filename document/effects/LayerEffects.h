// The layer styles that a layer may carry: their parameters, the reach of a
// change through each of them and their rendering into a result plane that
// the compositing graph blends with the effect's own combiner.
#pragma once

#include "color/bridge/ColorExchange.h"
#include "document/model/LayerEffect.h"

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
template <class T>
T* poolBlock(LayerEffect::sBufferMgr& pool, const QString& name, unsigned long count)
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
// The spread (or, on the inverse, choke) mapping of a coverage value with the
// factor s = percent x 0.01: values above 0.01 are pushed towards 1.
float spreadCoverage(float v, float s);

// Paints the layer with one colour over the changed part of it.
class ColorOverlay : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Color Overlay"))

public:
    struct EffectParams
    {
        EffectParams();
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams&) = delete;
        void swap(EffectParams& other);

        shared_ptr<LayerCombiner> resultCombiner;
        DataStorage::ColorExchange color;
    };

    Q_INVOKABLE ColorOverlay();
    ColorOverlay(const ColorOverlay& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectColorOverlay; }
    void swap(ColorOverlay& other);

    EffectParams params;
};

// The parameters that Drop Shadow and Inner Shadow share; `spread` is the
// inner shadow's choke.
struct ShadowParams
{
    ShadowParams();
    ShadowParams(const ShadowParams& other);
    ShadowParams& operator=(const ShadowParams&) = delete;
    void swap(ShadowParams& other);
    bool IsEqual(const ShadowParams& other) const;

    shared_ptr<LayerCombiner> resultCombiner;
    DataStorage::ColorExchange color;
    int distance = 10;
    int angle = 45;
    int spread = 0;
    int size = 0;
};

// A soft copy of the layer's shape behind it, moved by the offset.
class DropShadow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Drop Shadow"))

public:
    using EffectParams = ShadowParams;

    Q_INVOKABLE DropShadow();
    DropShadow(const DropShadow& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityBehind; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectDropShadow; }
    void swap(DropShadow& other);

    EffectParams params;
};

// The shadow that the layer's moved outline casts inside its own shape.
class InnerShadow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Inner Shadow"))

public:
    using EffectParams = ShadowParams;

    Q_INVOKABLE InnerShadow();
    InnerShadow(const InnerShadow& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectInnerShadow; }
    void swap(InnerShadow& other);

    // `spread` holds the choke.
    EffectParams params;
};

// The parameters that Outer Glow and Inner Glow share; `spread` is the inner
// glow's choke. `range` is kept, edited and compared but renders nothing.
struct GlowParams
{
    GlowParams();
    GlowParams(const GlowParams& other);
    GlowParams& operator=(const GlowParams&) = delete;
    void swap(GlowParams& other);
    bool IsEqual(const GlowParams& other) const;

    shared_ptr<LayerCombiner> resultCombiner;
    DataStorage::ColorExchange color;
    int spread = 50;
    int range = 0;
    int size = 10;
};

// A coloured halo behind the layer: its alpha blurred over `size` and raised.
class OuterGlow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Outer Glow"))

public:
    using EffectParams = GlowParams;

    Q_INVOKABLE OuterGlow();
    OuterGlow(const OuterGlow& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityBehind; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectOuterGlow; }
    void swap(OuterGlow& other);

    EffectParams params;
};

// A coloured glow inside the layer rising towards its contour.
class InnerGlow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Inner Glow"))

public:
    using EffectParams = GlowParams;

    Q_INVOKABLE InnerGlow();
    InnerGlow(const InnerGlow& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectInnerGlow; }
    void swap(InnerGlow& other);

    // `spread` holds the choke.
    EffectParams params;
};

// A sheen from two copies of the layer's alpha moved apart along the angle:
// full where they agree, thinning where they differ (or the reverse, inverted).
class Satin : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Satin"))

public:
    struct EffectParams
    {
        EffectParams();
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams&) = delete;
        void swap(EffectParams& other);

        shared_ptr<LayerCombiner> resultCombiner;
        DataStorage::ColorExchange color;
        int distance = 10;
        int angle = 45;
        int size = 10;
        bool invert = false;
    };

    Q_INVOKABLE Satin();
    Satin(const Satin& other);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const { return EffectSatin; }
    void swap(Satin& other);

    EffectParams params;
};

// The relief family: a band along the contour lit from one direction. The
// three kinds differ only in type id, name and the default band position.
class BaseEmboss : public LayerEffect
{
    Q_OBJECT

public:
    struct EffectParams
    {
        EffectParams();
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams&) = delete;
        void swap(EffectParams& other);

        shared_ptr<LayerCombiner> resultCombiner;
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

    BaseEmboss();
    BaseEmboss(const BaseEmboss& other);

    ePriority Priority() const override { return PriorityEmboss; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const DataStorage::ChannelSet& blendChannels,
                        DataStorage::ChannelSet& channels) const override;
    void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
               const DataStorage::PixelPlane& source, DataStorage::PixelPlane& result, RectT<int>& bounds,
               sBufferMgr& pool) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.resultCombiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() { return params.resultCombiner; }
    QString Name() const override { return effectName(*this); }
    virtual int GetLayerEffectType() const = 0;
    void swap(BaseEmboss& other);

    EffectParams params;
};

class Emboss : public BaseEmboss
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Emboss"))

public:
    Q_INVOKABLE Emboss() { params.position = 1; }
    Q_INVOKABLE explicit Emboss(int position) { params.position = position; }
    Emboss(const Emboss& other) = default;
    Scriptable* Clone() const override { return new Emboss(*this); }
    int GetLayerEffectType() const override { return EffectEmboss; }
};

class Bevel : public BaseEmboss
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Bevel"))

public:
    Q_INVOKABLE Bevel() { params.position = 0; }
    Q_INVOKABLE explicit Bevel(int position) { params.position = position; }
    Bevel(const Bevel& other) = default;
    Scriptable* Clone() const override { return new Bevel(*this); }
    int GetLayerEffectType() const override { return EffectBevel; }
};

class Scarf : public BaseEmboss
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", QT_TRANSLATE_NOOP("Effects", "Scarf"))

public:
    Q_INVOKABLE Scarf() { params.position = 2; }
    Q_INVOKABLE explicit Scarf(int position) { params.position = position; }
    Scarf(const Scarf& other) = default;
    Scriptable* Clone() const override { return new Scarf(*this); }
    int GetLayerEffectType() const override { return EffectScarf; }
};

// The gradient of a distance field: smoothed along x and y with a pixel-mean
// Gaussian of sigma gradientSize / 3, then differentiated. The arrays are
// box-sized with row stride box width; region and box share coordinates.
void MakeGradXY(int gradientSize, RectT<int> box, float* source, float* gradX, float* gradY, tRegion<int> region,
                LayerEffect::sBufferMgr& pool);

} // namespace Document
} // namespace Qorva
