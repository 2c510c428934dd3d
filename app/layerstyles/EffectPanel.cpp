/*
 * Carries a change from a control to the document and ends the editing session. start must come
 * before any edit, since editing() is false without a workspace in a transaction. An edit reads
 * the effect through currentEffect, takes the writable layer on first use, writes, and calls
 * changed() to re-render. m_openedOn keeps pointing at the layer as opened while m_read moves to
 * the writable one, and accept compares the two effects to choose between commit and rollback.
 */
#include "app/layerstyles/EffectPanel.h"

#include "app/layerstyles/SimplePanels.h"
#include "app/layerstyles/StrokeShadowPanels.h"
#include "document/model/Layer.h"
#include "document/widgets/CombinerComboBox.h"
#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

// The writable combiner pointer of any effect of the layer styles.
static shared_ptr<LayerCombiner>* resultCombinerOf(LayerEffect& effect)
{
    // An effect class without a line here yields null, and editBlendMode and editOpacity then have
    // nothing to write to, so a new effect needs a line here as well as in MakePropertyUI.
    if (auto* e = qobject_cast<BaseEmboss*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<ColorOverlay*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<DropShadow*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<InnerShadow*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<Satin*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<OuterGlow*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<InnerGlow*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<ColorStroke*>(&effect)) return &e->rwResultCombiner();
    if (auto* e = qobject_cast<PerspectiveShadow*>(&effect)) return &e->rwResultCombiner();
    return nullptr;
}

// Only the class of `effect` is used; the panel finds the values again through the layer and index
// in `data`, so both must name the same effect.
QWidget* MakePropertyUI(const LayerEffect& effect, const EffectPanelData& data)
{
    if (qobject_cast<const BaseEmboss*>(&effect)) return new EmbossUI(data);
    if (qobject_cast<const ColorOverlay*>(&effect)) return new ColorOverlayUI(data);
    if (qobject_cast<const DropShadow*>(&effect)) return new DropShadowUI(data);
    if (qobject_cast<const InnerShadow*>(&effect)) return new InnerShadowUI(data);
    if (qobject_cast<const Satin*>(&effect)) return new SatinUI(data);
    if (qobject_cast<const OuterGlow*>(&effect)) return new OuterGlowUI(data);
    if (qobject_cast<const InnerGlow*>(&effect)) return new InnerGlowUI(data);
    if (qobject_cast<const ColorStroke*>(&effect)) return new ColorStrokeUI(data);
    if (qobject_cast<const PerspectiveShadow*>(&effect)) return new PerspectiveShadowUI(data);
    return nullptr;
}

EffectPanel::EffectPanel(const EffectPanelData& data, QWidget* parent)
    : QWidget(parent), m_openedOn(data.layer), m_index(data.index), m_read(data.layer)
{
}

void EffectPanel::start(WorkSpace* workspace)
{
    m_workspace = workspace;
    if (m_workspace)
        m_workspace->BeginTransaction(QStringLiteral("Layer Effect Options"), QString(), BusyLayerStyle);
}

void EffectPanel::accept(bool ok)
{
    if (!m_workspace) return;
    const LayerEffect* now = currentEffect();
    const LayerEffect* before = nullptr;
    if (m_openedOn && m_index >= 0 && m_index < int(m_openedOn->effects().size()))
        before = m_openedOn->effects()[size_t(m_index)].get();
    // A panel that never wrote has no m_writable and rolls back even when ok. So does one whose
    // value went from 5 to 8 and back to 5, if IsEqualParameters finds the two effects equal. With
    // no earlier effect to compare, a written one counts as changed.
    const bool changedSomething = m_writable && now && !(before && now->IsEqualParameters(before));
    if (ok && changedSomething)
        m_workspace->Commit();
    else
        m_workspace->Rollback();
}

const LayerEffect* EffectPanel::currentEffect() const
{
    if (!m_read || m_index < 0 || m_index >= int(m_read->effects().size())) return nullptr;
    return m_read->effects()[size_t(m_index)].get();
}

bool EffectPanel::editing() const
{
    return m_workspace && m_workspace->InTransaction() && m_openedOn;
}

Layer* EffectPanel::AllocLayerRW()
{
    if (m_writable) return m_writable;
    shared_ptr<Layer>& layer = m_workspace->rwGetLayer(m_workspace->rwDocument(), m_openedOn->id(), 0);
    if (!layer) return nullptr;
    m_writable = layer.data();
    // From here on currentEffect reads the copy being edited, so the next edit is compared with
    // the latest value and not with the one the panel opened on.
    m_read = m_writable;
    return m_writable;
}

LayerEffect* EffectPanel::writableEffect()
{
    return m_workspace->rwLayerEffect(m_openedOn->id(), m_index);
}

void EffectPanel::changed()
{
    m_workspace->InvalidateLayerEffects(m_openedOn->id(), m_index);
    // Deferred: the graph is re-evaluated and the view repainted on the next cycle.
    m_workspace->SendWorkSpaceChanges(WSC_RefreshOnly);
}

void EffectPanel::editBlendMode(QComboBox* box, int index)
{
    // A combo box reports -1 when nothing is selected, and then there is no mode to read.
    if (index < 0) return;
    const int mode = box->itemData(index, Qt::UserRole).toInt();
    edit<LayerEffect>(
        [&](const LayerEffect& e) {
            const shared_ptr<LayerCombiner> c = e.ResultCombiner();
            return (c ? int(c->Mode()) : int(LayerCombiner::Normal)) == mode;
        },
        [&](LayerEffect& e) {
            if (shared_ptr<LayerCombiner>* c = resultCombinerOf(e)) {
                if (*c) c->data()->SetMode(LayerCombiner::eMode(mode));
            }
        });
}

void EffectPanel::editOpacity(GUI::Param* param, int value)
{
    // The slider position becomes a fraction of its maximum, held within 0 to 1: on a range of 0
    // to 100, 45 gives 0.45.
    const float opacity = std::min(std::max(float(value) / float(param->maximum()), 0.0f), 1.0f);
    edit<LayerEffect>(
        [&](const LayerEffect& e) {
            const shared_ptr<LayerCombiner> c = e.ResultCombiner();
            return (c ? c->Opacity() : 1.0f) == opacity;
        },
        [&](LayerEffect& e) {
            if (shared_ptr<LayerCombiner>* c = resultCombinerOf(e)) {
                if (*c) c->data()->SetOpacityCoeff(opacity);
            }
        });
}

void EffectPanel::setUpBlendMode(QComboBox* box, const LayerEffect& effect)
{
    const shared_ptr<LayerCombiner> c = effect.ResultCombiner();
    CombinerComboBox::ModesToComboBox(box, false, true, c ? c->Mode() : LayerCombiner::Normal);
}

void EffectPanel::setUpOpacity(GUI::Param* param, const LayerEffect& effect)
{
    param->setRange(0, 100);
    const shared_ptr<LayerCombiner> c = effect.ResultCombiner();
    const double opacity = c ? double(c->Opacity()) : 1.0;
    // The range must be set first, since the maximum scales the value. Rounding matters because
    // 0.45 held as a float, times 100, is just under 45, and truncation would show 44.
    param->setValue(int(std::round(double(param->maximum()) * opacity)));
}

void EffectPanel::setUpNumber(GUI::Param* param, int min, int max, int value)
{
    param->setRange(min, max);
    param->setValue(value);
}

void EffectPanel::setUpSwatch(GUI::ColorWidget* swatch, const DataStorage::ColorExchange& color)
{
    // One left click opens the colour dialog; the right button does nothing.
    swatch->setDialogMode(0);
    swatch->setColor(color);
    swatch->setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace Document
} // namespace Qorva
