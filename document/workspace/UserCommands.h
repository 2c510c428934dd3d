// The user-level actions on layers of a workspace, each one undo step, and
// the queries that tell menus which of them apply.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "pixels/base/Geometry.h"

#include <QString>

#include <cstdint>

namespace Qorva {
namespace Document {

class WorkSpace;

// Static functions only; holds no state. Each command opens one transaction
// named after it and always commits once it is open.
class UserCommands
{
public:
    enum fLayerMerge
    {
        MergeGroup = 1,
        MergeLayers = 2,
        MergeVisible = 4,
        MergeAll = 8
    };

    // New layers beside (or, for a raster or artistic layer, inside an
    // unlocked active group at the front of) the first active layer; the new
    // id, 0 on failure.
    static unsigned CreateRasterLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode);
    static unsigned CreateArtisticLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode);
    static unsigned CreateGroupLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode,
                                     bool groupActive);

    enum eLayerArrange
    {
        BringToFront = 0,
        BringForward = 1,
        SendBackward = 2,
        SendToBack = 3
    };

    static void MergeLayer(WorkSpace* ws, const ActiveLayers& active, int merge);
    static void ArrangeLayers(WorkSpace* ws, const ActiveLayers& active, eLayerArrange arrange);
    // Bit (1 << eLayerArrange) for each arrangement that applies.
    static int ArrangeLayersFlags(const WorkSpace* ws, const ActiveLayers& active);
    // An empty name gives the step "Rasterize Layer".
    static void RasterizeLayer(WorkSpace* ws, const ActiveLayers& active, const QString& name);
    // Copies the source's active layers above the workspace's first active
    // layer; newLayerName, when given, names a single resulting copy.
    static void Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source,
                          const ActiveLayers& sourceActive, const PointT<int>& offset, const QString& name,
                          const QString& newLayerName);

    // Toggles: an earlier step with the requested state is restored instead
    // of adding a new one.
    static void SetLayersCommonVisible(WorkSpace* ws, const ActiveLayers& active, bool visible,
                                       const QString& name);
    // mode -1 sets the bits as given, 0 removes them, any other value adds them.
    static void SetLayerLock(WorkSpace* ws, const ActiveLayers& active, std::uint32_t bits, int mode);

    static void ClearGuidelines(WorkSpace* ws);

    // Bit 1: some active layer is hidden; bit 2: some active layer is visible.
    static int CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& active);
    // The fLayerMerge values that apply to the active layers.
    static int MergeFlags(const WorkSpace* ws, const ActiveLayers& active);
};

} // namespace Document
} // namespace Qorva
