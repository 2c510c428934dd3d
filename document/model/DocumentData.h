// One version of a layered document: pixel format, size, profile and
// metadata, the layer tree under a root group, the edit target and the stored
// selections; and the named versions that loading and saving carry.
#pragma once

#include "color/xform/cProfile.h"
#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "document/model/LayerGroup.h"
#include "document/model/Selection.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {

enum eThumbnailType
{
    ThumbnailContent = 0,
    ThumbnailMask = 1,
    ThumbnailSelection = 2
};

// The edit target: the active layers in the order they were made active,
// whether the single layer's mask is edited, and which of its effects.
class ActiveLayers
{
public:
    bool ExistLayer(unsigned id) const;
    bool ExistEffect(unsigned id, int index) const;
    void SetSingleActiveLayer(unsigned id);
    void SetActiveEffects(unsigned id, const QList<int>& effects);
    // A negative index makes the effects the target without naming one.
    void SetActiveEffect(unsigned id, int index);
    void SetActiveLayers(const ActiveLayers& other) { *this = other; }
    bool operator==(const ActiveLayers& other) const;
    bool operator!=(const ActiveLayers& other) const { return !(*this == other); }
    void Clear();

    QList<unsigned> layerIds;
    int maskActivated = 0;
    bool effectsActive = false;
    QList<int> activeEffects;
};

class DocumentData;

using ProfilePtr = SmartPtr<CMM::cProfile>;
using SelectionList = std::vector<shared_ptr<Selection>>;

// A document object. Everything it holds is shared with its copies; setters
// and additions run only while the version is exclusive. The edit target is
// the one exception: it is written in place while a version is handed over.
class DocumentData : public Scriptable
{
    Q_OBJECT

public:
    DocumentData();
    // A new version over the same layer tree, profile, metadata and selections.
    DocumentData(const DocumentData& other);
    ~DocumentData() override;

    Scriptable* Clone() const override;
    void swap(DocumentData& other);

    const DataStorage::ChannelSet& channelSet() const { return m_channelSet; }
    DataStorage::ChannelType channelType() const { return m_channelType; }
    const ProfilePtr& profile() const { return m_profile; }
    const SizeT<int>& size() const { return m_size; }
    const shared_ptr<MetaData>& metaData() const { return m_metaData; }
    const shared_ptr<LayerGroup>& root() const { return m_root; }
    // The root for writing; the caller makes it exclusive before changing it.
    shared_ptr<LayerGroup>& rwRoot() { return m_root; }
    const ActiveLayers& activeLayers() const { return m_activeLayers; }
    ActiveLayers& rwActiveLayers() { return m_activeLayers; }
    const SelectionList& selections() const { return m_selections; }
    unsigned activeSelection() const { return m_activeSelection; }

    // Keeps the colour and special channels only.
    void SetChannelSet(const DataStorage::ChannelSet& channels);
    void SetChannelType(DataStorage::ChannelType type) { m_channelType = type; }
    void SetSize(const SizeT<int>& size) { m_size = size; }
    void SetProfile(const ProfilePtr& profile) { m_profile = profile; }
    void SetMetaData(const shared_ptr<MetaData>& metaData) { m_metaData = metaData; }

    // The layer's entry in its group; an empty pointer for 0 or an absent id.
    const shared_ptr<Layer>& GetLayer(unsigned id) const;
    // The group directly holding the layer (the root for a top-level one);
    // null for 0 or an absent id.
    const LayerGroup* GetParentGroup(unsigned id) const;
    // The enclosing groups' ids without the root, innermost first or outermost first.
    void GetPathToLayer(unsigned id, std::vector<unsigned>& path, bool innermostFirst) const;
    // The enclosing groups with the root, innermost first or root first.
    void GetParentsToLayer(unsigned id, std::vector<const LayerGroup*>& parents, bool innermostFirst) const;
    bool IsLayerVisible(unsigned id) const;
    // The enclosing groups' locks (the root's never count) and the layer's
    // own; the direct parent, null for 0 or an absent id (both 0x10 then).
    const LayerGroup* DetailLayerLocks(unsigned id, std::uint32_t& inherited, std::uint32_t& own) const;
    std::uint32_t TotalLayerLocks(unsigned id) const;
    // The smallest id of 1 or more that no layer has.
    unsigned MakeLayerId() const;
    // Gives the layer an id when it has none and puts it into the parent
    // group; the id, or 0 when the parent is not a group of this version.
    unsigned internalAddLayer(shared_ptr<Layer>& layer, unsigned parentId, unsigned siblingId, int mode);
    // Drops from target every entry that encloses another entry or layerId.
    void NormalizeActiveLayers(ActiveLayers& target, unsigned layerId) const;

    unsigned MakeSelectionId() const;
    unsigned AddSelection(shared_ptr<Selection>& selection, unsigned siblingId, int mode);
    // With withContent, only a selection that selects something.
    const shared_ptr<Selection>& GetSelection(unsigned id, bool withContent) const;
    // The active selection id is left as it was.
    shared_ptr<Selection> UnlinkSelection(unsigned id);
    // Ignored for an id that no selection has; 0 deselects.
    void SetActiveSelection(unsigned id);

    bool GetThumbnail(int type, unsigned id, QImage& image, int size) const;
    QString GetThumbnailTag(int type, unsigned id) const;
    // An empty tag is replaced by the one made for this version and the target.
    void UpdateThumbnail(int type, unsigned id, const QImage& image, const QString& tag) const;

private:
    DocumentData& operator=(const DocumentData&) = delete;
    // The layer (the root for 0) that thumbnails of type 0 and 1 go to.
    const Layer* thumbnailLayer(unsigned id) const;

    DataStorage::ChannelSet m_channelSet;
    DataStorage::ChannelType m_channelType = DataStorage::ChannelTypeUInt8;
    ProfilePtr m_profile;
    SizeT<int> m_size;
    shared_ptr<MetaData> m_metaData;
    shared_ptr<LayerGroup> m_root;
    ActiveLayers m_activeLayers;
    SelectionList m_selections;
    unsigned m_activeSelection = 0;
};

// "%p:%p:%x": the version, the object and its id; a stored tag that differs
// from a fresh one marks the thumbnail as stale.
QString genThumbnailTag(const DocumentData* document, const Layer* layer);
QString genThumbnailTag(const DocumentData* document, const Selection* selection);

// One named version; an empty name for a plain image.
class SnapshotInfo
{
public:
    SnapshotInfo() = default;
    SnapshotInfo(const shared_ptr<DocumentData>& doc, const QString& name_) : document(doc), name(name_) {}

    const Qorva::Document::ActiveLayers& ActiveLayers() const;
    // Written into the version in place: every holder sees the new target.
    void SetActiveLayers(const Qorva::Document::ActiveLayers& layers) const;

    shared_ptr<DocumentData> document;
    QString name;
};

// The versions a load yields and a save takes; activeIndex -1 means the last.
class snapshots_t
{
public:
    void swap(snapshots_t& other)
    {
        snapshots.swap(other.snapshots);
        std::swap(activeIndex, other.activeIndex);
        metaData.swap(other.metaData);
    }

    QList<SnapshotInfo> snapshots;
    int activeIndex = -1;
    // Metadata of the whole document rather than of one version; null unless
    // a format that keeps it (the application's own document) fills it.
    shared_ptr<MetaData> metaData;
};

} // namespace Document
} // namespace Qorva
