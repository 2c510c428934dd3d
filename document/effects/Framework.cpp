// The effects' identification, their factory and the Gaussian helpers.
#include "document/effects/LayerEffects.h"

#include "color/planes/PixelPlane.h"

#include <QCoreApplication>
#include <QMetaClassInfo>
#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

// The peak is 1, not a unit area, so a caller that needs weights summing to 1 must divide by their
// sum, as MakeGradXY does. s must not be 0.
float gauss(float x, float s)
{
    return std::exp(x * x / (s * s * -2.0f));
}

// Negative for positive x and 0 at the centre: x 1 with s 1 gives about -0.61.
float dGauss(float x, float s)
{
    return -x * gauss(x, s) / (s * s);
}

// The averaging lowers the peak slightly: x 0 with s 1 gives about 0.92.
float meanGauss(float x, float s)
{
    return (gauss(x, s) + gauss(x + 0.5f, s) + gauss(x - 0.5f, s)) / 3.0f;
}

// d is the slope of the profile at x: 2x for a square, 0.5 / sqrt(x) for a square root, a constant
// for the others. Kind 2 at x 0 has an infinite slope, which atan turns into a right angle for a
// positive k.
float Phi(float x, int kind, float k)
{
    float d = 1.0f;
    if (kind == 1)
        d = 2.0f * x;
    else if (kind == 2)
        d = 0.5f / std::sqrt(x);
    else if (kind == 3)
        d = -0.5f;
    return std::atan(k * d);
}

// Clone is virtual, so a derived combiner keeps its class. The caller owns the copy;
// EffectParamBlock puts it straight into its shared pointer.
LayerCombiner* cloneCombiner(const LayerCombiner& combiner)
{
    return static_cast<LayerCombiner*>(combiner.Clone());
}

// Angle 45 and distance 10 give 7.07 each way, so (7, 7); angle 225 gives (-7, -7), because
// truncation treats both signs alike.
PointT<int> effectOffset(int angle, int distance)
{
    const float radians = float(double(angle) * M_PI / 180.0);
    const double dx = std::cos(double(radians)) * double(distance);
    const double dy = std::sin(double(radians)) * double(distance);
    return PointT<int>(int(std::trunc(dx)), int(std::trunc(dy)));
}

template <class T> T OuterGlow_PP<T>::operator()(T v) const
{
    if (std::isnan(v)) v = T(0);
    if (v > threshold) {
        // Full gain makes a hard step at the threshold and would otherwise divide by zero.
        if (gain == T(1)) return T(1);
        // The stretch starts at the threshold itself, so the curve has no jump there. With
        // threshold 0.01 and gain 0.5, 0.3 becomes 0.59 and 0.8 is clamped to 1.
        const T mapped = (v - threshold) / (T(1) - gain) + threshold;
        if (std::isnan(mapped)) return T(0);
        return std::min(std::max(mapped, T(0)), T(1));
    }
    return std::min(std::max(v, T(0)), T(1));
}

// The operator is defined in this source file, so other files can link to it only for the types
// instantiated here.
template struct OuterGlow_PP<float>;

// The plane may be larger than asked for, carry further channels and hold old pixels, so callers
// must not take its size or contents for granted.
DataStorage::PixelPlane* poolPlane(LayerEffect::sBufferMgr& pool, const QString& name, int type,
                                   const SizeT<int>& size, const DataStorage::ChannelSet& channels)
{
    QString key = name;
    if (type == DataStorage::ChannelTypeUInt8)
        key += QLatin1String("_8bit");
    else if (type == DataStorage::ChannelTypeUInt16)
        key += QLatin1String("_16bit");
    else if (type == DataStorage::ChannelTypeFloat)
        key += QLatin1String("_Float");
    const SmartPtr<DataStorage::PixelPlane> entry = pool.Plane(key);
    DataStorage::PixelPlane& plane = *entry;
    // An entry without channels or width is new and is built to the request.
    if (plane.channelCount() == 0 && plane.width() == 0) {
        plane = DataStorage::PixelPlane(channels, type, size);
        return entry.get();
    }
    // Each side grows separately, so neither shrinks: a 100 x 50 plane asked for 80 x 60 becomes
    // 100 x 60.
    if (plane.width() < size.width || plane.height() < size.height)
        plane.resize(SizeT<int>(std::max(plane.width(), size.width), std::max(plane.height(), size.height)),
                     true);
    for (DataStorage::Channel id : channels)
        if (!plane.hasChannel(id)) plane.addChannel(id, type);
    return entry.get();
}

QString effectName(const LayerEffect& effect)
{
    // The meta-object is that of the actual class, so each effect's own class info is found
    // through a base reference.
    const QMetaObject* meta = effect.metaObject();
    const int info = meta->indexOfClassInfo("EffectName");
    return info >= 0 ? QCoreApplication::translate("Effects", meta->classInfo(info).value()) : QString();
}

QString effectIconName(const LayerEffect& effect)
{
    const QMetaObject* meta = effect.metaObject();
    const int info = meta->indexOfClassInfo("EffectIcon");
    return info >= 0 ? QString::fromLatin1(meta->classInfo(info).value()) : QString();
}

// GetLayerEffectType is declared separately by BaseEmboss and by each EffectKind, so every class
// needs its own cast; BaseEmboss covers Emboss, Bevel and Scarf. A null effect fails all the casts
// and gives -1. A new effect class must be added here, in RegisterLayerEffects and in
// CreateLayerEffect.
int layerEffectType(const LayerEffect* effect)
{
    if (const BaseEmboss* e = qobject_cast<const BaseEmboss*>(effect)) return e->GetLayerEffectType();
    if (const ColorOverlay* e = qobject_cast<const ColorOverlay*>(effect)) return e->GetLayerEffectType();
    if (const DropShadow* e = qobject_cast<const DropShadow*>(effect)) return e->GetLayerEffectType();
    if (const InnerShadow* e = qobject_cast<const InnerShadow*>(effect)) return e->GetLayerEffectType();
    if (const Satin* e = qobject_cast<const Satin*>(effect)) return e->GetLayerEffectType();
    if (const OuterGlow* e = qobject_cast<const OuterGlow*>(effect)) return e->GetLayerEffectType();
    if (const InnerGlow* e = qobject_cast<const InnerGlow*>(effect)) return e->GetLayerEffectType();
    if (const ColorStroke* e = qobject_cast<const ColorStroke*>(effect)) return e->GetLayerEffectType();
    if (const PerspectiveShadow* e = qobject_cast<const PerspectiveShadow*>(effect))
        return e->GetLayerEffectType();
    return -1;
}

void swapDisabled(LayerEffect& a, LayerEffect& b)
{
    const bool disabled = a.IsDisabled();
    a.SetDisabled(b.IsDisabled());
    b.SetDisabled(disabled);
}

void RegisterLayerEffects()
{
    // The static's initialiser runs once, even with several threads calling; later calls do
    // nothing.
    static const bool registered = [] {
        qRegisterMetaType<Emboss*>();
        qRegisterMetaType<ColorOverlay*>();
        qRegisterMetaType<DropShadow*>();
        qRegisterMetaType<InnerShadow*>();
        qRegisterMetaType<Satin*>();
        qRegisterMetaType<OuterGlow*>();
        qRegisterMetaType<InnerGlow*>();
        qRegisterMetaType<ColorStroke*>();
        qRegisterMetaType<PerspectiveShadow*>();
        qRegisterMetaType<Bevel*>();
        qRegisterMetaType<Scarf*>();
        return true;
    }();
    (void)registered;
}

LayerEffect* CreateLayerEffect(int type)
{
    RegisterLayerEffects();
    switch (type) {
    case EffectEmboss:
        // The argument is the band position. The three reliefs pass the same values as their class
        // defaults, so a changed default must be changed here too.
        return new Emboss(1);
    case EffectColorOverlay:
        return new ColorOverlay;
    case EffectDropShadow:
        return new DropShadow;
    case EffectInnerShadow:
        return new InnerShadow;
    case EffectSatin:
        return new Satin;
    case EffectOuterGlow:
        return new OuterGlow;
    case EffectInnerGlow:
        return new InnerGlow;
    case EffectColorStroke:
        return new ColorStroke;
    case EffectBevel:
        return new Bevel(0);
    case EffectScarf:
        return new Scarf(2);
    case EffectPerspectiveShadow:
        return new PerspectiveShadow;
    default:
        return nullptr;
    }
}

} // namespace Document
} // namespace Qorva
