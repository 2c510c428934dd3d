// A layer style as the document model sees it: a document object with a
// priority and a disabled flag, shared with the copies of its layer, and the
// calls through which the compositing graph grows dirty areas by its reach,
// renders it and composites its rendering.
#pragma once

#include "document/core/Scriptable.h"
#include "document/core/shared_ptr.h"
#include "document/model/LayerCombiner.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"

#include <QString>

#include <map>
#include <vector>

namespace Qorva {
namespace DataStorage {
class ChannelSet;
class PixelPlane;
} // namespace DataStorage

namespace Document {

// The layer-styles library derives the effects with their parameters and rendering.
class LayerEffect : public Scriptable
{
    Q_OBJECT

public:
    // Where the effect is composited; PriorityAll asks the layer's counts for every effect.
    enum ePriority
    {
        PriorityBehind = 0,
        PriorityOver = 1,
        PriorityEmboss = 2,
        PriorityAll = 3
    };

    // A scratch buffer of raw bytes that effects keep between renderings.
    struct sMemBuffer : public RefCounted<MultiThreadedLocks>
    {
        std::vector<unsigned char> bytes;
    };

    // The scratch-buffer pool of one compositing graph: effects take buffers by
    // name and leave them in the pool for the next rendering. Used on the
    // graph's thread only, so it has no lock; destroying it releases every buffer.
    class sBufferMgr
    {
    public:
        // The buffer of that name, made (empty) on first request.
        SmartPtr<DataStorage::PixelPlane> Plane(const QString& name);
        SmartPtr<sMemBuffer> Memory(const QString& name);
        int PlaneCount() const { return int(m_planes.size()); }
        int MemoryCount() const { return int(m_memory.size()); }
        void Clear();

    private:
        std::map<QString, SmartPtr<DataStorage::PixelPlane>> m_planes;
        std::map<QString, SmartPtr<sMemBuffer>> m_memory;
    };

    LayerEffect() = default;
    LayerEffect(const LayerEffect& other) = default;
    ~LayerEffect() override;

    virtual ePriority Priority() const = 0;
    // Whether the two render alike; the base compares the disabled flags and
    // each kind adds its parameters.
    virtual bool IsEqualParameters(const LayerEffect* other) const;
    // Grows region (within bounds) by the effect's reach and may add channels;
    // the base reaches nowhere beyond the layer.
    virtual void EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                                const DataStorage::ChannelSet& blendChannels,
                                DataStorage::ChannelSet& channels) const;
    // Renders the effect from source into destination over region and
    // channels (for an adjustment both are one plane); the base draws nothing.
    virtual void Apply(const tRegion<int>& region, const DataStorage::ChannelSet& channels,
                       const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                       RectT<int>& bounds, sBufferMgr& buffers) const;
    // The combiner through which the rendering is composited; none in the base.
    virtual shared_ptr<LayerCombiner> ResultCombiner() const;
    // The translated display name; the base answers the class name without
    // its namespace.
    virtual QString Name() const;

    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

private:
    bool m_disabled = false;
};

} // namespace Document
} // namespace Qorva
