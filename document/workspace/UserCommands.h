// The user-level actions on layers of a workspace, each one undo step, and
// the queries that tell menus which of them apply.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/base/SmartPtr.h"

#include <QPixmap>
#include <QString>

#include <cstdint>

class QMimeData;

namespace Qorva {

class ISettings;

namespace DataStorage {
class PixelPlane;
} // namespace DataStorage

namespace Document {

class RasterLayer;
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

    // --- Clipboard --------------------------------------------------------
    enum fClipboard
    {
        ClipboardCut = 0x1,
        ClipboardCopy = 0x2,
        ClipboardCopyMerged = 0x4
    };
    // The fClipboard values that apply to the workspace's current state.
    static int ClipboardFlags(const WorkSpace* ws);
    // Copying puts data referring to the current version on the clipboard;
    // no pixels are made until somebody asks for them.
    static void CopyToClipboard(WorkSpace* ws);
    // The same with no active layers: the data stands for the merged image.
    static void CopyMergedToClipboard(WorkSpace* ws);
    // Copy, then the step "Cut" that clears the selected area.
    static void CutToClipboard(WorkSpace* ws);
    // One step each: the selected area of the single active layer becomes a
    // new layer beside it (cleared from the source by the cut).
    static void NewLayerByCut(WorkSpace* ws);
    static void NewLayerByCopy(WorkSpace* ws);
    // One step around PasteFromMimeData with the clipboard's data; an empty
    // name gives "Paste"; nothing at all with an empty clipboard.
    static void PasteFromClipboard(WorkSpace* ws, const QString& name);
    // Pastes document data or another application's image as a new layer
    // or, with intoChannel, into the working channel; inside an open
    // transaction. False, after a message for a refused channel, when
    // nothing was pasted.
    static bool PasteFromMimeData(WorkSpace* ws, const QMimeData* data, bool intoChannel);
    // The step (an empty name gives "Clear") that makes the selected pixels
    // of the active layer transparent, or clears them in its edited mask.
    static void ClearAtSelection(WorkSpace* ws, const QString& name);

    // --- New documents ----------------------------------------------------
    // One version holding the plane as the layer "Layer 1" (the plane gains
    // an opaque alpha when it has none); the new layer.
    static RasterLayer* CreateDocument(snapshots_t& snapshots, SharedPtr<DataStorage::PixelPlane>& plane,
                                       const QImage& thumbnail, int resolution);
    // One version holding copies of the listed layers; false (list
    // unchanged) for a source without colour, alpha, mask and selection.
    static bool CreateDocument(snapshots_t& snapshots, const shared_ptr<DocumentData>& source,
                               const ActiveLayers& layers, const QString& name);
    // One version holding clipboard or drag-and-drop data pasted into it.
    static bool CreateDocument(snapshots_t& snapshots, const QMimeData* data);
    // The size scaled so that its longer side is n.
    static SizeT<int> FitDocumentSizeToThumbnailSize(const SizeT<int>& size, int n);
    // The image in the middle of an n x n transparent square with a frame;
    // an n x n image comes back unchanged.
    static QPixmap PlaceThumbnailToCenter(const QImage& image, int n);
    // As PlaceThumbnailToCenter over a checkerboard, always framed.
    static QPixmap ConstructThumbnail(const QImage& image, int n);

    // Bit 1: some active layer is hidden; bit 2: some active layer is visible.
    static int CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& active);
    // The fLayerMerge values that apply to the active layers.
    static int MergeFlags(const WorkSpace* ws, const ActiveLayers& active);

private:
    // Makes the selected pixels of the single active layer transparent, or
    // clears them in its mask; inside the caller's transaction.
    static void ClearSelectedArea(WorkSpace* ws);
    // The document point pasted data is centred on; mode 0 new layer, 1 a
    // colour channel, 2 alpha, mask or selection.
    static PointT<int> PasteCenter(const WorkSpace* ws, int mode);
};

} // namespace Document
} // namespace Qorva
