// The blend-mode combo boxes of the layer panels: fills a box from the mode
// table of LayerCombiner and re-applies the translated names. Kept in the
// widget library so that the document model needs no widgets.
#pragma once

#include "document/model/LayerCombiner.h"

class QComboBox;

namespace Qorva {
namespace Document {

// Owns nothing: the box itself remembers what it offers (a dynamic property
// records whether Pass Through is present), so every call works on any box.
class CombinerComboBox
{
public:
    CombinerComboBox() = delete;

    // Fill or update a blend-mode combo box and select `select`.
    static void ModesToComboBox(QComboBox* box, bool withPassThrough, bool withoutDissolve,
                                LayerCombiner::eMode select);
    static void ModesToComboBox(QComboBox* box, bool withPassThrough, LayerCombiner::eMode select);
    // Re-applies the translated mode names to a box filled by ModesToComboBox.
    static void Retranslate(QComboBox* box);
};

} // namespace Document
} // namespace Qorva
