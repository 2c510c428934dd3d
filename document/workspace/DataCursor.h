// What a copy refers to instead of pixels: one reference to the document
// version current at the copy and what was selected in it. The pixels are
// calculated from it only when somebody needs them.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"
#include "pixels/core/ChannelSet.h"

class QMimeData;

namespace Qorva {
namespace DataStorage {
class PixelPlane;
} // namespace DataStorage

namespace Document {

class WorkSpace;

// A plain value; the second base of the clipboard and drag-and-drop data.
// Versions are never changed in place, so the referenced one stays as it was
// copied whatever its workspace does afterwards.
class DataCursor
{
public:
    DataCursor(const WorkSpace* source, const shared_ptr<DocumentData>& document, unsigned selectionId,
               const DataStorage::ChannelSet& channels, const ActiveLayers& activeLayers);

    // Fills out with the cursor's pixels; false (out unchanged) when the
    // active items are layer effects or the channels name nothing that has
    // pixels. Building a merged image of several active layers replaces the
    // document reference by the merged version and clears the active layers.
    bool Calculate(DataStorage::PixelPlane& out) const;

    // Not owned; cleared by the workspace when it goes away or replaces its documents.
    const WorkSpace* sourceWorkSpace = nullptr;
    mutable shared_ptr<DocumentData> document;
    unsigned selectionId = 0;
    DataStorage::ChannelSet channels;
    mutable ActiveLayers activeLayers;
};

// The cursor part of clipboard or drag-and-drop data; null for any other data.
const DataCursor* DataCursorOf(const QMimeData* data);

// Multiplies the plane's alpha by the selection (the selection's values
// become the alpha of a plane without one) and crops the plane to the
// selected box. No selection, or one that selects nothing, leaves the plane
// as it is.
void ApplySelection(DataStorage::PixelPlane& plane, const shared_ptr<Selection>& selection);

} // namespace Document
} // namespace Qorva
