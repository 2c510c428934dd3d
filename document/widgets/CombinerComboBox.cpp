// The blend-mode combo boxes of the layer panels: filling a box from the mode
// table and re-applying the translated names.
#include "document/widgets/CombinerComboBox.h"

#include "document/model/LayerCombinerModes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QVariant>

namespace Qorva {
namespace Document {

namespace {

const char kTypeTag[] = "typeTag";
const char kTagPassThrough[] = "BLEND_PassThrough";
const char kTagStandard[] = "BLEND_Standard";

// The translated name of the first table entry with that value; empty for a
// value the table lacks (separators carry none).
QString ModeName(int mode)
{
    for (const Detail::sModeEntry& e : Detail::kCombinerModes)
        if (e.mode == mode) return QCoreApplication::translate("Combiners", e.name);
    return QString();
}

void addMode(QComboBox* box, int mode)
{
    box->addItem(ModeName(mode), mode);
}

void addSeparator(QComboBox* box)
{
    box->insertSeparator(box->count());
}

void selectMode(QComboBox* box, int mode)
{
    const int index = box->findData(mode);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

// The whole list without Pass Through, in the blocks of the mode table.
void fillModes(QComboBox* box, bool withoutDissolve)
{
    box->clear();
    addMode(box, LayerCombiner::Normal);
    if (!withoutDissolve) addMode(box, LayerCombiner::Dissolve);
    addSeparator(box);
    for (int m : {LayerCombiner::Darken, LayerCombiner::Multiply, LayerCombiner::ColorBurn})
        addMode(box, m);
    addSeparator(box);
    for (int m : {LayerCombiner::Lighten, LayerCombiner::Screen, LayerCombiner::ColorDodge,
                  LayerCombiner::LinearDodge})
        addMode(box, m);
    addSeparator(box);
    for (int m : {LayerCombiner::Overlay, LayerCombiner::SoftLight, LayerCombiner::HardLight})
        addMode(box, m);
    addSeparator(box);
    for (int m : {LayerCombiner::Difference, LayerCombiner::Exclusion, LayerCombiner::Subtract,
                  LayerCombiner::Divide})
        addMode(box, m);
}

} // namespace

void CombinerComboBox::ModesToComboBox(QComboBox* box, bool withPassThrough, bool withoutDissolve,
                                       LayerCombiner::eMode select)
{
    const QString tag = withPassThrough ? kTagPassThrough : kTagStandard;
    const QString stored = box->property(kTypeTag).toString();

    // The box already offers what is asked: only the selection may change.
    if (stored == tag && box->count() > 0) {
        const int current = box->currentIndex();
        if (current >= 0 && box->itemData(current).toInt() == select && box->itemData(current).isValid())
            return;
        selectMode(box, select);
        return;
    }

    // The tag records only whether Pass Through is offered, so a box filled
    // with or without Dissolve keeps that choice when only Pass Through changes.
    const bool wasBlocked = box->blockSignals(true);
    if ((stored == kTagPassThrough || stored == kTagStandard) && box->count() > 0) {
        if (!withPassThrough) {
            box->removeItem(0); // Pass Through
            box->removeItem(0); // its separator
        }
    } else {
        fillModes(box, withoutDissolve);
    }
    box->setProperty(kTypeTag, tag);
    if (withPassThrough) {
        box->insertItem(0, ModeName(LayerCombiner::PassThrough), int(LayerCombiner::PassThrough));
        box->insertSeparator(1);
    }
    box->setMaxVisibleItems(box->count());
    box->blockSignals(wasBlocked);
    selectMode(box, select);
}

void CombinerComboBox::ModesToComboBox(QComboBox* box, bool withPassThrough, LayerCombiner::eMode select)
{
    ModesToComboBox(box, withPassThrough, /*withoutDissolve=*/false, select);
}

void CombinerComboBox::Retranslate(QComboBox* box)
{
    for (int i = 0; i < box->count(); ++i)
        box->setItemText(i, ModeName(box->itemData(i).toInt()));
}

} // namespace Document
} // namespace Qorva
