// The user-level actions on layers of a workspace, each one undo step, and
// the queries that tell menus which of them apply.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"

#include <QString>

#include <cstdint>

namespace Qorva {

class ISettings;

namespace Document {

class WorkSpace;
class WorkSpaceFilter;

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

    // Layer masks and effects of the single active layer; the disable, link
    // and lock commands are toggles as above.
    static void SetLayerMaskDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable);
    static void SetLayerMaskLinked(WorkSpace* ws, const ActiveLayers& active, bool link);
    static void SetLayerEffectDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable);
    static void SetLayersAllEffectsDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable);
    static void ApplyLayerMask(WorkSpace* ws, const ActiveLayers& active);
    // From the active selection when asked and it has pixels (the selection
    // is used up), else a mask showing (invert false) or hiding the whole layer.
    static void CreateLayerMask(WorkSpace* ws, const ActiveLayers& active, bool fromSelection, bool invert,
                                bool activate);
    // Kinds 0 Emboss, 1 ColorOverlay, 2 DropShadow, 3 InnerShadow, 4 Satin,
    // 5 OuterGlow, 6 InnerGlow, 7 ColorStroke, 8 Bevel, 9 Scarf and
    // 10 PerspectiveShadow, each made through Qt's meta-type registry from
    // its class in namespace Qorva::Document (registered as a pointer type,
    // with a Q_INVOKABLE constructor). False, with no step, for another
    // kind, without a single active layer or when the class is not registered.
    static bool CreateLayerEffect(WorkSpace* ws, const ActiveLayers& active, int kind, int position);

    enum eDeleteMode
    {
        // The mask when it is the edit target, the active effects when they
        // are, else the layers.
        DeleteByTarget = 0,
        DeleteLayers = 1,
        // The active group, keeping its contents.
        DeleteGroupOnly = 2,
        DeleteLayerMask = 3,
        DeleteLayerEffects = 4
    };
    // Deleting a group with children asks through the workspace's message
    // sink unless withoutQuestion is set; Cancel (and no sink) changes nothing.
    static void Delete(WorkSpace* ws, const ActiveLayers& active, bool withoutQuestion, eDeleteMode mode);
    // Whether Delete with that mode would act: nothing fully locked is
    // touched and one top-level layer always remains.
    static bool CanDelete(const WorkSpace* ws, const ActiveLayers& active, eDeleteMode mode);

    // Selections.
    static void SelectAll(WorkSpace* ws);
    static void Deselect(WorkSpace* ws);
    static void Reselect(WorkSpace* ws);
    static void SelectInverse(WorkSpace* ws);
    static void DeleteSelection(WorkSpace* ws, unsigned id);
    static void SetSelectionLocked(WorkSpace* ws, unsigned id, bool lock);
    // An empty name gives the step "Copy Selection".
    static void Duplicate(WorkSpace* ws, const shared_ptr<Selection>& selection, const PointT<int>& offset,
                          const QString& name);

    static void ClearGuidelines(WorkSpace* ws);
    // Switches of the connected image window's assistant; nothing is stored
    // in the document and nothing happens without a window.
    static void SetRulersEnabled(WorkSpace* ws, bool on);
    static void SetGridEnabled(WorkSpace* ws, bool on);
    static void SetGuidelinesEnabled(WorkSpace* ws, bool on);
    static void SetGuidelinesLocked(WorkSpace* ws, bool on);
    static void SetSnapEnabled(WorkSpace* ws, bool on);
    static void SetSnapMode(WorkSpace* ws, DataView::eSnapMode mode);

    // A filter of the named class, made through Qt's meta-type registry (the
    // class registered as a pointer type, with a Q_INVOKABLE constructor),
    // holding the caller's reference. A class that is not a registered
    // WorkSpaceFilter is a broken contract and ends the program; a filter
    // that cannot work on the workspace shows its reason through the
    // message sink and gives null.
    static SmartPtr<WorkSpaceFilter> CreateFilter(WorkSpace* ws, const QString& className,
                                                  ISettings* settings, bool unused);

    // Bit 1: some active layer is hidden; bit 2: some active layer is visible.
    static int CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& active);
    // The fLayerMerge values that apply to the active layers.
    static int MergeFlags(const WorkSpace* ws, const ActiveLayers& active);
};

} // namespace Document
} // namespace Qorva
