// Helpers that several files of the document commands share.
#pragma once

namespace Qorva {
namespace Document {

class ActiveLayers;
class DocumentData;

namespace Detail {

// Where a new layer goes: beside the first active layer in its group, at the
// front of an unlocked active group (when intoGroup), or at the front of the
// root when the group around it is wholly locked or nothing is active.
void NewLayerPlace(const DocumentData& doc, const ActiveLayers& active, bool intoGroup, unsigned& parent,
                   unsigned& sibling);

} // namespace Detail
} // namespace Document
} // namespace Qorva
