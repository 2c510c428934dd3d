// Walks over a version's layer tree for the workspace.
#include "document/workspace/WorkspaceVisitors.h"

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/LayerGroup.h"

#include <QImage>

namespace Qorva {
namespace Document {
namespace Helpers {

void CollectHiddenLayers::EnterLayerGroup(const LayerGroup* group)
{
    // The test reads the depth before the increment, so only the first group entered, at depth 0,
    // counts as the root. The increment has to come before the early return, because
    // ExitLayerGroup decrements for every group, visible or not.
    const bool root = m_depth++ == 0;
    if (root || group->IsVisible()) return;
    ids.push_back(group->id());
    // Its children are hidden with it; the walk resumes when it is left.
    m_skipped = group;
    stop = true;
}

void CollectHiddenLayers::ExitLayerGroup(const LayerGroup* group)
{
    --m_depth;
    // Only the group that set stop may clear it; leaving any other group keeps the current state.
    if (group == m_skipped) {
        m_skipped = nullptr;
        stop = false;
    }
}

void CollectHiddenLayers::UnhandledVisit(const Layer* layer)
{
    if (!layer->IsVisible()) ids.push_back(layer->id());
}

} // namespace Helpers

void InitValidations::validateLayer(const Layer* layer)
{
    layer->InitValidation(m_document);
    if (!m_graph) return;
    QImage image;
    // The image is only a probe: its pixels are never read, and a false result is what queues a
    // preview.
    if (!layer->GetThumbnail(image, /*mask=*/false, -1))
        m_graph->GenLayersThumbnail(layer->id(), layer->LayerType() == LayerTypeGroup ? -4 : -1);
    if (layer->mask() && !layer->GetThumbnail(image, /*mask=*/true, -1))
        m_graph->GenLayersThumbnail(layer->id(), -2);
}

void InitValidations::VisitLayerGroup(const LayerGroup* group)
{
    // The root takes its own path: its preview is requested under id 0, and the document's
    // selections are handled here so that they are validated once per walk, not once per group.
    if (group != m_document->root().get()) {
        validateLayer(group);
        return;
    }
    QImage image;
    if (m_graph && !group->GetThumbnail(image, /*mask=*/false, -1)) m_graph->GenLayersThumbnail(0, -4);
    for (const shared_ptr<Selection>& selection : m_document->selections()) {
        selection->InitValidation(m_document);
        if (m_graph && !selection->GetThumbnail(image, -1))
            m_graph->GenOthersThumbnail(ThumbnailSelection, selection->id());
    }
}

void InitValidations::UnhandledVisit(const Layer* layer)
{
    validateLayer(layer);
}

void LayersBounds::EnterLayerGroup(const LayerGroup* group)
{
    const bool root = m_depth++ == 0;
    if (root) return;
    // This comes after the root test, so a hidden or excluded root does not end the walk.
    if (!group->IsVisible() || m_excluded.ExistLayer(group->id())) {
        m_skipped = group;
        stop = true;
        return;
    }
    add(group);
}

void LayersBounds::ExitLayerGroup(const LayerGroup* group)
{
    --m_depth;
    if (group == m_skipped) {
        m_skipped = nullptr;
        stop = false;
    }
}

// Visible groups were already added on entry; adding them here too would list them twice.
void LayersBounds::VisitLayerGroup(const LayerGroup*) {}

void LayersBounds::UnhandledVisit(const Layer* layer)
{
    if (layer->IsVisible() && !m_excluded.ExistLayer(layer->id())) add(layer);
}

void LayersBounds::add(const Layer* layer)
{
    RectT<int> r;
    // Raster size ignores both transparency and the mask: a 200 x 100 plane at offset (30, 10)
    // gives (30, 10) to (230, 110).
    if (m_useRasterSize) {
        const DataStorage::PixelPlane& plane = layer->RasterPlane();
        if (plane.width() <= 0 || plane.height() <= 0) return;
        r = RectT<int>(0, 0, plane.width(), plane.height()).translated(layer->offset());
    } else {
        r = layer->OpacityBounds();
        if (r.isEmpty()) return;
        r = r.translated(layer->offset());
        if (m_clipToMask && layer->mask()) {
            // Layer and mask have separate offsets, so each is moved into document coordinates
            // before intersecting. Content spanning x 0 to 100 under a mask spanning 60 to 160
            // leaves 60 to 100.
            r = r & layer->MaskOpacityBounds().translated(layer->maskOffset());
            if (r.isEmpty()) return;
        }
    }
    // Layers with empty bounds have returned by now, so positions in this list do not match layer
    // positions.
    bounds.push_back(RectT<double>(r));
}

} // namespace Document
} // namespace Qorva
