// The user-level actions on layers of a workspace, each one undo step, and
// the queries that tell menus which of them apply.
#pragma once

#include "document/model/DocumentData.h"
#include "pixels/base/Geometry.h"

#include <QString>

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

    static void MergeLayer(WorkSpace* ws, const ActiveLayers& active, int merge);
    // An empty name gives the step "Rasterize Layer".
    static void RasterizeLayer(WorkSpace* ws, const ActiveLayers& active, const QString& name);
    // Copies the source's active layers above the workspace's first active
    // layer; newLayerName, when given, names a single resulting copy.
    static void Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source,
                          const ActiveLayers& sourceActive, const PointT<int>& offset, const QString& name,
                          const QString& newLayerName);

    // The fLayerMerge values that apply to the active layers.
    static int MergeFlags(const WorkSpace* ws, const ActiveLayers& active);
};

} // namespace Document
} // namespace Qorva
