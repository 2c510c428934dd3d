// Out-of-line destructors of the objects that layers hold for the compositing
// and the layer styles, so that their virtual tables live in this library, and
// the base behaviour of a layer effect with its scratch-buffer pool.
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerEffect.h"

#include "color/planes/PixelPlane.h"

namespace Qorva {
namespace Document {

LayerCombiner::~LayerCombiner() = default;
LayerCombinerFilter::~LayerCombinerFilter() = default;
LayerEffect::~LayerEffect() = default;

bool LayerEffect::IsEqualParameters(const LayerEffect* other) const
{
    return other && m_disabled == other->m_disabled;
}

void LayerEffect::EvalLayerDirty(const RectT<int>&, tRegion<int>&, const DataStorage::ChannelSet&,
                                 DataStorage::ChannelSet&) const
{
}

void LayerEffect::Apply(const tRegion<int>&, const DataStorage::ChannelSet&, const DataStorage::PixelPlane&,
                        DataStorage::PixelPlane&, RectT<int>&, sBufferMgr&) const
{
}

shared_ptr<LayerCombiner> LayerEffect::ResultCombiner() const
{
    return shared_ptr<LayerCombiner>();
}

QString LayerEffect::Name() const
{
    const QString name = QString::fromLatin1(metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

SmartPtr<DataStorage::PixelPlane> LayerEffect::sBufferMgr::Plane(const QString& name)
{
    SmartPtr<DataStorage::PixelPlane>& entry = m_planes[name];
    if (!entry) entry = new DataStorage::PixelPlane;
    return entry;
}

SmartPtr<LayerEffect::sMemBuffer> LayerEffect::sBufferMgr::Memory(const QString& name)
{
    SmartPtr<sMemBuffer>& entry = m_memory[name];
    if (!entry) entry = new sMemBuffer;
    return entry;
}

void LayerEffect::sBufferMgr::Clear()
{
    m_planes.clear();
    m_memory.clear();
}

} // namespace Document
} // namespace Qorva
