// The stroke map of the retouching filter in the document: building the
// working map from the current version, following undo, redo and new
// documents, writing the map into the version a commit makes, and
// installing a loaded map as one undo step.
#include "retouch/filter/Larkfen.h"

#include "color/planes/ContainerCopy.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/workspace/WorkSpace.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

const Larkfen::MetaDataHolder* Larkfen::storedHolder(const DocumentData* doc)
{
    if (!doc || !doc->metaData().get()) return nullptr;
    const MetaDataSection* section = doc->metaData()->GetSection(kSection).get();
    if (!section) return nullptr;
    const QVariant value = section->GetValue(kPenMapKey);
    if (value.userType() != qMetaTypeId<VariantDataHolder::ptr_t>()) return nullptr;
    // The document's own variant keeps the holder alive; the key holds
    // nothing but the filter's holder.
    return static_cast<const MetaDataHolder*>(value.value<VariantDataHolder::ptr_t>().get());
}

void Larkfen::recreateMapAndDisplays(const SizeT<int>& size)
{
    if (size.width < 1 || size.height < 1) {
        m_exclusionDisplay = DataPyramid();
        m_selectionDisplay = DataPyramid();
        strokeMap = DataChannel();
        return;
    }
    m_exclusionDisplay = DataPyramid(m_exclusionPalette, size);
    m_selectionDisplay = DataPyramid(m_selectionPalette, size);
    strokeMap = DataChannel(size, ChannelTypeUInt8);
}

void Larkfen::copyMapToDisplays(const tRegion<int>& region)
{
    if (m_selectionDisplay.levelCount() == 0 || strokeMap.width() < 1) return;
    const tRegion<int> inside = region & strokeMap.bounds();
    if (inside.isEmpty()) return;
    copy(m_exclusionDisplay, strokeMap, ChannelIndexed, inside, PointT<int>(0, 0));
    copy(m_selectionDisplay, strokeMap, ChannelIndexed, inside, PointT<int>(0, 0));
}

void Larkfen::penMapInit()
{
    const Document::WorkSpace* ws = WorkSpace();
    const DocumentData* doc = ws ? ws->CurrentDocument().get() : nullptr;
    if (!doc) {
        recreateMapAndDisplays(SizeT<int>(0, 0));
        m_layerOffset = PointT<int>(0, 0);
        m_layerBounds = RectT<int>(0, 0, 0, 0);
        clampRect = m_layerBounds;
        return;
    }
    const unsigned id = singleActiveLayer();
    const PixelPlane* plane = id ? ws->RasterLayerPlane(id).get() : nullptr;
    const SizeT<int> size = plane ? plane->size() : SizeT<int>(0, 0);
    layerLocks = int(doc->TotalLayerLocks(id));
    workingChannels = ws->WorkingChannels();
    m_workChannelType = plane ? plane->colorChannelType() : 0;
    int channelCount = 0;
    for (int c = ChannelGray; c < ChannelIdCount; ++c)
        channelCount += workingChannels.hasChannels(ChannelSet(1, c));
    alphaWithColour = workingChannels.hasChannels(ChannelSet(1, ChannelAlpha)) && channelCount > 1;

    bool fresh = false;
    if (m_selectionDisplay.levelCount() == 0) {
        recreateMapAndDisplays(size);
        fresh = true;
    }
    const Layer* layer = id ? doc->GetLayer(id).get() : nullptr;
    m_layerOffset = layer ? layer->offset() : PointT<int>(0, 0);
    const SizeT<int> shown =
        m_selectionDisplay.levelCount() ? m_selectionDisplay.size(true) : SizeT<int>(0, 0);
    m_layerBounds = RectT<int>(std::max(0, -m_layerOffset.x), std::max(0, -m_layerOffset.y),
                               std::min(shown.width, doc->size().width - m_layerOffset.x),
                               std::min(shown.height, doc->size().height - m_layerOffset.y));
    clampRect = m_layerBounds;

    const MetaDataHolder* holder = storedHolder(doc);
    if (holder && holder->map.width() > 0 && holder->map.height() > 0) {
        if (shown.width != size.width || shown.height != size.height) recreateMapAndDisplays(size);
        if (holder->map.size().width == size.width && holder->map.size().height == size.height) {
            // Tile-sharing: undo and redo never copy pixels.
            strokeMap = holder->map;
        } else {
            recreateMapAndDisplays(size);
            const RectT<int> r = holder->map.bounds() & strokeMap.bounds();
            strokeMap.copy(holder->map, r, r.topLeft());
        }
        copyMapToDisplays(tRegion<int>(strokeMap.bounds()));
        return;
    }
    if (shown.width != size.width || shown.height != size.height || !fresh) recreateMapAndDisplays(size);
}

void Larkfen::OnWorkSpaceChanges(int changes)
{
    if (changes & WSC_WholeDocument) penMapInit();
    if (changes & WSC_ActiveUndoGroup) {
        const Document::WorkSpace* ws = WorkSpace();
        const UndoRedoTree& tree = ws->UndoTree();
        const UndoRedo* group = tree.ActiveGroup(tree.activeState());
        m_isolationGroup = group ? group->id : 0;
        updateOriginalPlane();
    }
}

void Larkfen::writeMapIntoDocument(const NodeInfo* node)
{
    Document::WorkSpace* ws = rwWorkSpace();
    shared_ptr<MetaDataSection>& section = ws->MetaData_rwGetSection(kSection);
    if (!section) return;
    MetaDataSection* writable = section.data();
    const QVariant old = writable->GetValue(kPenMapKey);
    // Versions share the holder: the new version gets a copy of its own,
    // whose map shares its tiles with the old one.
    MetaDataHolder* holder = nullptr;
    if (old.userType() == qMetaTypeId<VariantDataHolder::ptr_t>() &&
        old.value<VariantDataHolder::ptr_t>().get())
        holder = new MetaDataHolder(
            *static_cast<const MetaDataHolder*>(old.value<VariantDataHolder::ptr_t>().get()));
    else
        holder = new MetaDataHolder;
    VariantDataHolder::ptr_t ptr(holder);
    if (node) holder->lastNode = *node;
    if (holder->map.width() < 1 || holder->map.height() < 1 ||
        holder->map.size().width != strokeMap.width() || holder->map.size().height != strokeMap.height()) {
        holder->map = strokeMap;
    } else {
        // Every tile the changed region touches is shared with the working
        // map, never copied element by element: a reference per tile, and
        // the next write to the working map copies the tile it writes. Both
        // maps agree outside the changed region, so the partly changed tiles
        // may be shared whole.
        const int across = strokeMap.tilesAcross();
        std::vector<unsigned char> shared(std::size_t(strokeMap.tileCount()), 0);
        for (const RectT<int>& r : m_changedRegion.rects) {
            const RectT<int> inside = r & strokeMap.bounds();
            if (inside.isEmpty()) continue;
            const int side = DataChannel::TileSide;
            for (int row = inside.top / side; row <= (inside.bottom - 1) / side; ++row) {
                for (int column = inside.left / side; column <= (inside.right - 1) / side; ++column) {
                    const int i = row * across + column;
                    if (shared[std::size_t(i)]) continue;
                    shared[std::size_t(i)] = 1;
                    holder->map.tileCopy(i, strokeMap, i);
                }
            }
        }
    }
    holder->strokeRegion = m_strokeRegion;
    writable->SetValue(kPenMapKey, QVariant::fromValue(ptr));
}

bool Larkfen::setStrokeMap(const DataChannel& map)
{
    if (map.width() < 1 || map.height() < 1 || strokeMap.width() < 1) return false;
    // A running job reads the map and the job kind, both changed here.
    WaitEndProcessing();
    const eJobKind savedKind = jobKind;
    setJobKind(JobPenStroke);
    if (!TransactionBegin(nullptr, BusyCommand)) {
        setJobKind(savedKind);
        return false;
    }
    const int W = strokeMap.width();
    const int H = strokeMap.height();
    if (map.width() < W || map.height() < H) {
        const unsigned char free = StrokeFree;
        strokeMap.fillRect(strokeMap.bounds(), &free);
    }
    const int dx = (W - map.width()) / 2;
    const int dy = (H - map.height()) / 2;
    const RectT<int> target(std::max(dx, 0), std::max(dy, 0), std::min(dx + map.width(), W),
                            std::min(dy + map.height(), H));
    const RectT<int> source(target.left - dx, target.top - dy, target.right - dx, target.bottom - dy);
    strokeMap.copy(map, source, target.topLeft());
    dirtyRegion.Include(strokeMap.bounds());
    TransactionCommit(nullptr);
    setJobKind(savedKind);
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
