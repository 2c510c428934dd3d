/*
 * Keeps the state of a document: a tree of layers under one root group, a list of selections, and
 * the record of which layers, effects and selection are the edit target. Layer queries by id send
 * a visitor through the tree or ask the root for the child, while selections are searched in their
 * list. Id 0 is never given out; depending on the method it means nothing, the root group, or a
 * new object that still needs an id. Thumbnail calls pick the layer or selection through the same
 * lookups, and a snapshot reads and replaces the edit target of the document it holds.
 */
#include "document/model/DocumentData.h"

#include <QtGlobal>

#include <algorithm>

namespace Qorva {
namespace Document {

namespace {

// The smallest id of 1 or more that is not among ids.
unsigned smallestFreeId(std::vector<unsigned> ids)
{
    // Sorting lets the loop stop at the first gap: 4, 1, 2 becomes 1, 2, 4, the candidate goes 1,
    // 2, 3, and 3 < 4 ends it with 3. Duplicates and zeros do no harm, and an empty list gives 1.
    std::sort(ids.begin(), ids.end());
    unsigned candidate = 1;
    for (unsigned id : ids) {
        if (candidate < id) break;
        candidate = id + 1;
    }
    return candidate;
}

// A static handle, so that lookups returning a reference have something that outlives the call
// when there is no result.
const shared_ptr<Layer>& emptyLayer()
{
    static const shared_ptr<Layer> empty;
    return empty;
}

const shared_ptr<Selection>& emptySelection()
{
    static const shared_ptr<Selection> empty;
    return empty;
}

} // namespace

bool ActiveLayers::ExistLayer(unsigned id) const
{
    return layerIds.contains(id);
}

bool ActiveLayers::ExistEffect(unsigned id, int index) const
{
    return effectsActive && ExistLayer(id) && activeEffects.contains(index);
}

// Drops the mask and effect targets along with the old layers, since they applied to those. Id 0
// leaves nothing active.
void ActiveLayers::SetSingleActiveLayer(unsigned id)
{
    maskActivated = 0;
    effectsActive = false;
    activeEffects.clear();
    layerIds.clear();
    if (id != 0) layerIds.append(id);
}

void ActiveLayers::SetActiveEffects(unsigned id, const QList<int>& effects)
{
    SetSingleActiveLayer(id);
    if (id == 0) return;
    effectsActive = true;
    activeEffects = effects;
}

// A negative index still switches to effects, but with none singled out, so ExistEffect() is false
// for every index.
void ActiveLayers::SetActiveEffect(unsigned id, int index)
{
    SetSingleActiveLayer(id);
    if (id == 0) return;
    effectsActive = true;
    if (index >= 0) activeEffects.append(index);
}

bool ActiveLayers::operator==(const ActiveLayers& other) const
{
    return maskActivated == other.maskActivated && layerIds == other.layerIds &&
           effectsActive == other.effectsActive && activeEffects == other.activeEffects;
}

void ActiveLayers::Clear()
{
    layerIds.clear();
    activeEffects.clear();
    maskActivated = 0;
    effectsActive = false;
}

// The root group exists from construction on; the lookups dereference m_root without a null check
// and rely on that.
DocumentData::DocumentData()
    : m_channelSet(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true)),
      m_root(new LayerGroup)
{
    setObjectName(QStringLiteral("DocumentData"));
}

// Members are listed by hand here and in swap(), so a new member has to be added to both or it is
// lost on one of the two ways.
DocumentData::DocumentData(const DocumentData& other)
    : Scriptable(other), m_channelSet(other.m_channelSet), m_channelType(other.m_channelType),
      m_profile(other.m_profile), m_size(other.m_size), m_metaData(other.m_metaData), m_root(other.m_root),
      m_activeLayers(other.m_activeLayers), m_selections(other.m_selections),
      m_activeSelection(other.m_activeSelection)
{
}

DocumentData::~DocumentData() = default;

Scriptable* DocumentData::Clone() const
{
    return new DocumentData(*this);
}

// Exchanges the members declared in this class; the Scriptable base stays with its object.
void DocumentData::swap(DocumentData& other)
{
    if (this == &other) return;
    std::swap(m_channelSet, other.m_channelSet);
    std::swap(m_channelType, other.m_channelType);
    m_profile.swap(other.m_profile);
    std::swap(m_size, other.m_size);
    m_metaData.swap(other.m_metaData);
    m_root.swap(other.m_root);
    std::swap(m_activeLayers, other.m_activeLayers);
    m_selections.swap(other.m_selections);
    std::swap(m_activeSelection, other.m_activeSelection);
}

void DocumentData::SetChannelSet(const DataStorage::ChannelSet& channels)
{
    // Colour ids and the special ids (alpha, mask, selection, extra); never
    // id 0 or the user channels.
    m_channelSet = channels.filter(3);
}

const shared_ptr<Layer>& DocumentData::GetLayer(unsigned id) const
{
    if (id == 0) return emptyLayer();
    return m_root->GetChild(id);
}

// For a layer at the top level this is the root group, not null. Null means id 0 or a layer that
// was not found, which shows as a visitor whose stop is still unset after the walk.
const LayerGroup* DocumentData::GetParentGroup(unsigned id) const
{
    if (id == 0) return nullptr;
    Helpers::FindParentVisitor finder(id);
    m_root->Accept(&finder);
    if (!finder.stop) return nullptr;
    if (finder.parentId == 0) return m_root.get();
    const shared_ptr<Layer>& parent = m_root->GetChild(finder.parentId);
    return parent ? static_cast<const LayerGroup*>(parent.get()) : nullptr;
}

// The path is cleared first, so it is empty for id 0 and for an unknown layer. The visitor
// collects from the innermost group outwards, hence the reversal for the other order.
void DocumentData::GetPathToLayer(unsigned id, std::vector<unsigned>& path, bool innermostFirst) const
{
    path.clear();
    if (id == 0) return;
    Helpers::GetPathToLayerVisitor visitor(id);
    m_root->Accept(&visitor);
    if (!visitor.stop) return;
    path = std::move(visitor.path);
    if (!innermostFirst) std::reverse(path.begin(), path.end());
}

// The pointers are not owning: they hold only as long as the groups stay in the tree.
void DocumentData::GetParentsToLayer(unsigned id, std::vector<const LayerGroup*>& parents,
                                     bool innermostFirst) const
{
    parents.clear();
    if (id == 0) return;
    Helpers::GetParentsToLayerVisitor visitor(id);
    m_root->Accept(&visitor);
    if (!visitor.stop) return;
    parents = std::move(visitor.parents);
    if (!innermostFirst) std::reverse(parents.begin(), parents.end());
}

// The root answers from its own flag. Any other layer must be found, be visible itself and have no
// hidden parent, so an unknown id counts as invisible.
bool DocumentData::IsLayerVisible(unsigned id) const
{
    if (id == 0) return m_root->state() & StateVisible;
    Helpers::CalcTotalVisible visitor(id);
    m_root->Accept(&visitor);
    return visitor.stop && visitor.ownVisible && !visitor.hiddenParent;
}

// An unknown id is reported as fully locked with a null parent, so a caller that only tests the
// locks refuses to edit it.
const LayerGroup* DocumentData::DetailLayerLocks(unsigned id, std::uint32_t& inherited,
                                                 std::uint32_t& own) const
{
    Helpers::CalcTotalLocks visitor(id);
    m_root->Accept(&visitor);
    if (!visitor.stop) {
        inherited = LockAll;
        own = LockAll;
        return nullptr;
    }
    inherited = visitor.inheritedLocks;
    own = visitor.ownLocks;
    return visitor.parent;
}

std::uint32_t DocumentData::TotalLayerLocks(unsigned id) const
{
    std::uint32_t inherited = 0;
    std::uint32_t own = 0;
    DetailLayerLocks(id, inherited, own);
    return inherited | own;
}

// The id is not reserved: a second call before the layer is added returns the same one.
unsigned DocumentData::MakeLayerId() const
{
    FnMakeLayerId collector;
    m_root->Accept(&collector);
    return smallestFreeId(std::move(collector.ids));
}

// Returns the layer's id, or 0 when it was refused. Changes go through data() and rwGetChild(),
// plain reads through the arrow and GetChild(); keep to that split when adding code.
unsigned DocumentData::internalAddLayer(shared_ptr<Layer>& layer, unsigned parentId, unsigned siblingId,
                                        int mode)
{
    if (!layer) return 0;
    // The parent is checked before anything changes, so a refused layer
    // neither takes an id nor becomes the edit target.
    if (parentId != 0) {
        const shared_ptr<Layer>& parent = m_root->GetChild(parentId);
        if (!parent || parent->LayerType() != LayerTypeGroup) {
            qCritical("ParentId(%d) isn't LayerGroup\n", int(parentId));
            return 0;
        }
    }
    // A layer that brings its own id keeps it, without a comparison with the ids in the tree.
    if (layer->id() == 0) {
        const unsigned id = MakeLayerId();
        layer.data()->SetId(id);
    }
    if (m_activeLayers.layerIds.isEmpty()) m_activeLayers.layerIds.append(layer->id());
    if (parentId == 0) {
        m_root.data()->AddChild(layer, siblingId, mode);
    } else {
        // The group check above is what makes this cast valid.
        shared_ptr<Layer>& entry = m_root.data()->rwGetChild(parentId);
        static_cast<LayerGroup*>(entry.data())->AddChild(layer, siblingId, mode);
    }
    return layer->id();
}

// Leaves no group active together with a layer inside it: with group 3 and its child 5 both
// active, only 5 remains. A nonzero layerId also removes the groups around that layer, whether or
// not it is active itself.
void DocumentData::NormalizeActiveLayers(ActiveLayers& target, unsigned layerId) const
{
    QList<unsigned>& ids = target.layerIds;
    if (ids.isEmpty()) return;
    if (layerId != 0) {
        for (const LayerGroup* group = GetParentGroup(layerId); group && group->id() != 0 && !ids.isEmpty();
             group = GetParentGroup(group->id()))
            ids.removeOne(group->id());
    }
    // The groups are gathered first and removed afterwards, because removing from ids inside the
    // loop would invalidate its iterators.
    std::vector<unsigned> enclosing;
    std::vector<unsigned> path;
    for (unsigned id : ids) {
        GetPathToLayer(id, path, /*innermostFirst=*/true);
        for (unsigned group : path)
            if (ids.contains(group) &&
                std::find(enclosing.begin(), enclosing.end(), group) == enclosing.end())
                enclosing.push_back(group);
    }
    for (unsigned group : enclosing)
        ids.removeAll(group);
    // Effects are addressed by index within one layer, so they mean nothing once zero or several
    // layers are active.
    if (ids.size() != 1 && target.effectsActive) {
        target.effectsActive = false;
        target.activeEffects.clear();
    }
}

// With a single selection the result is a neighbour of its id, not the smallest free one: 5 gives
// 4, and 1 gives 2. From two selections on, the first gap is taken.
unsigned DocumentData::MakeSelectionId() const
{
    if (m_selections.empty()) return 1;
    if (m_selections.size() == 1) {
        const unsigned n = m_selections.front()->id();
        return n > 1 ? n - 1 : n + 1;
    }
    std::vector<unsigned> ids;
    ids.reserve(m_selections.size());
    for (const shared_ptr<Selection>& s : m_selections)
        ids.push_back(s->id());
    return smallestFreeId(std::move(ids));
}

unsigned DocumentData::AddSelection(shared_ptr<Selection>& selection, unsigned siblingId, int mode)
{
    if (!selection) return 0;
    if (selection->id() == 0) {
        const unsigned id = MakeSelectionId();
        selection.data()->SetId(id);
    }
    // The front is the default place, also when the sibling is not found. Mode 0 inserts before
    // the sibling, any other mode after it: adding 9 to 7, 8 with sibling 7 and mode 1 gives 7, 9,
    // 8.
    auto at = m_selections.begin();
    if (siblingId != 0) {
        auto sibling = std::find_if(m_selections.begin(), m_selections.end(),
                                    [&](const shared_ptr<Selection>& s) { return s->id() == siblingId; });
        if (sibling != m_selections.end()) at = mode == 0 ? sibling : sibling + 1;
    }
    m_selections.insert(at, selection);
    return selection->id();
}

// A selection without raster or with empty bounds counts as missing when withContent is set. The
// reference points into the list, so do not keep it across AddSelection() or UnlinkSelection().
const shared_ptr<Selection>& DocumentData::GetSelection(unsigned id, bool withContent) const
{
    if (id == 0) return emptySelection();
    for (const shared_ptr<Selection>& s : m_selections) {
        if (s->id() != id) continue;
        if (withContent && (!s->Raster() || s->OpacityBounds().isEmpty())) return emptySelection();
        return s;
    }
    return emptySelection();
}

shared_ptr<Selection> DocumentData::UnlinkSelection(unsigned id)
{
    auto it = std::find_if(m_selections.begin(), m_selections.end(),
                           [&](const shared_ptr<Selection>& s) { return s->id() == id; });
    if (it == m_selections.end()) return shared_ptr<Selection>();
    // Moved out before the erase, which destroys the list's own handle.
    shared_ptr<Selection> removed = std::move(*it);
    m_selections.erase(it);
    return removed;
}

void DocumentData::SetActiveSelection(unsigned id)
{
    // 0 is "no active selection", which every version can hold.
    if (id == 0) {
        m_activeSelection = 0;
        return;
    }
    // An id that is not in the list leaves the current active selection as it was.
    for (const shared_ptr<Selection>& s : m_selections)
        if (s->id() == id) {
            m_activeSelection = id;
            return;
        }
}

// Here id 0 is the root group, and so the whole document, whereas GetLayer() returns an empty
// handle for it.
const Layer* DocumentData::thumbnailLayer(unsigned id) const
{
    return id == 0 ? static_cast<const Layer*>(m_root.get()) : GetLayer(id).get();
}

bool DocumentData::GetThumbnail(int type, unsigned id, QImage& image, int size) const
{
    if (type == ThumbnailContent || type == ThumbnailMask) {
        const Layer* layer = thumbnailLayer(id);
        return layer && layer->GetThumbnail(image, type == ThumbnailMask, size);
    }
    if (type == ThumbnailSelection) {
        // Content is not required, so a selection with nothing in it can still have a thumbnail.
        const shared_ptr<Selection>& s = GetSelection(id, /*withContent=*/false);
        return s && s->GetThumbnail(image, size);
    }
    return false;
}

QString DocumentData::GetThumbnailTag(int type, unsigned id) const
{
    if (type == ThumbnailContent || type == ThumbnailMask) {
        const Layer* layer = thumbnailLayer(id);
        return layer ? layer->GetThumbnailTag(type == ThumbnailMask) : QString();
    }
    if (type == ThumbnailSelection) {
        const shared_ptr<Selection>& s = GetSelection(id, /*withContent=*/false);
        return s ? s->GetThumbnailTag() : QString();
    }
    return QString();
}

void DocumentData::UpdateThumbnail(int type, unsigned id, const QImage& image, const QString& tag) const
{
    if (type == ThumbnailContent || type == ThumbnailMask) {
        const Layer* layer = thumbnailLayer(id);
        // An empty tag is replaced by one generated from the document and the layer.
        if (layer)
            layer->UpdateThumbnail(image, type == ThumbnailMask,
                                   tag.isEmpty() ? genThumbnailTag(this, layer) : tag);
    } else if (type == ThumbnailSelection) {
        const shared_ptr<Selection>& s = GetSelection(id, /*withContent=*/false);
        if (s) s->UpdateThumbnail(image, tag.isEmpty() ? genThumbnailTag(this, s.get()) : tag);
    }
}

// Built from the two addresses and the id in hexadecimal, so id 26 ends the tag in 1a. It tells
// objects apart within one run, but does not change when an object's content is edited in place.
QString genThumbnailTag(const DocumentData* document, const Layer* layer)
{
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document), static_cast<const void*>(layer),
                             layer ? layer->id() : 0u);
}

QString genThumbnailTag(const DocumentData* document, const Selection* selection)
{
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document),
                             static_cast<const void*>(selection), selection ? selection->id() : 0u);
}

const ActiveLayers& SnapshotInfo::ActiveLayers() const
{
    // The type is spelled out in full because inside this class the plain name means the method.
    static const Qorva::Document::ActiveLayers empty;
    return document ? document->activeLayers() : empty;
}

// Every holder of the same document object sees the new edit target; without a document the call
// does nothing.
void SnapshotInfo::SetActiveLayers(const Qorva::Document::ActiveLayers& layers) const
{
    if (!document) return;
    // The edit target is not versioned content: written in place, no copy.
    const_cast<DocumentData*>(document.get())->rwActiveLayers().SetActiveLayers(layers);
}

} // namespace Document
} // namespace Qorva
