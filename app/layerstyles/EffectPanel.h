// What every effect's property panel does: it is opened on one effect of a
// layer, starts one workspace transaction, writes each changed value into a
// private copy of the effect and re-renders, and at the end commits the
// transaction as one undo step or rolls it back.
#pragma once

#include "document/effects/LayerEffects.h"
#include "document/workspace/WorkSpace.h"
#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"

#include <QComboBox>
#include <QWidget>

namespace Qorva {
namespace Document {

class Layer;

// The effect a panel is opened on: the layer that holds it and its index in
// the layer's effect list.
struct EffectPanelData
{
    const Layer* layer = nullptr;
    int index = 0;
};

// A new panel for the effect, without parent, owned by the caller; null for
// an effect that has no panel here.
QWidget* MakePropertyUI(const LayerEffect& effect, const EffectPanelData& data);

class EffectPanel : public QWidget
{
    Q_OBJECT

public:
    EffectPanel(const EffectPanelData& data, QWidget* parent);

public slots:
    // Opens the transaction "Layer Effect Options" on the workspace.
    void start(Qorva::Document::WorkSpace* workspace);
    // Commits when ok and the effect differs from the one opened on; rolls back otherwise.
    void accept(bool ok);

protected:
    // The effect as it stands now: on the writable layer after the first edit.
    const LayerEffect* currentEffect() const;
    template <class E> const E* current() const { return qobject_cast<const E*>(currentEffect()); }
    // Whether a change can be written: a started panel inside its transaction.
    bool editing() const;
    // The writable copy of the layer, taken on the first edit.
    Layer* AllocLayerRW();
    // The effect for writing, after AllocLayerRW.
    LayerEffect* writableEffect();
    // Re-renders the effect after a write.
    void changed();

    // The edit rule: nothing unless editing and the value differs; then
    // `write` on the writable effect and a re-render.
    template <class E, class Read, class Write> void edit(Read read, Write write)
    {
        if (!editing()) return;
        const E* effect = current<E>();
        if (!effect || read(*effect)) return;
        AllocLayerRW();
        if (E* target = qobject_cast<E*>(writableEffect())) {
            write(*target);
            changed();
        }
    }

    // Shared handlers.
    void editBlendMode(QComboBox* box, int index);
    void editOpacity(GUI::Param* param, int value);
    template <class E> void editColor(const DataStorage::ColorExchange& color)
    {
        edit<E>([&](const E& e) { return color.IsEqual(e.params.color, false); },
                [&](E& e) { e.params.color = color; });
    }
    template <class E> void editNumber(int E::EffectParams::*field, int value)
    {
        edit<E>([&](const E& e) { return e.params.*field == value; }, [&](E& e) { e.params.*field = value; });
    }

    // Shared construction: the blend-mode box, an opacity Param and a swatch.
    void setUpBlendMode(QComboBox* box, const LayerEffect& effect);
    void setUpOpacity(GUI::Param* param, const LayerEffect& effect);
    void setUpSwatch(GUI::ColorWidget* swatch, const DataStorage::ColorExchange& color);
    static void setUpNumber(GUI::Param* param, int min, int max, int value);
    // The same, each then connected to the panel's handler, so that setting
    // a control up never reaches the handler.
    template <class Panel>
    void setUpBlendMode(QComboBox* box, const LayerEffect& effect, void (Panel::*slot)(int))
    {
        setUpBlendMode(box, effect);
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), static_cast<Panel*>(this), slot);
    }
    template <class Panel>
    void setUpSwatch(GUI::ColorWidget* swatch, const DataStorage::ColorExchange& color,
                     void (Panel::*slot)(DataStorage::ColorExchange))
    {
        setUpSwatch(swatch, color);
        connect(swatch, &GUI::ColorWidget::colorChanged, static_cast<Panel*>(this), slot);
    }
    template <class Panel>
    void setUpNumber(GUI::Param* param, int min, int max, int value, void (Panel::*slot)(int))
    {
        setUpNumber(param, min, max, value);
        connect(param, &GUI::Param::valueChanged, static_cast<Panel*>(this), slot);
    }

    WorkSpace* m_workspace = nullptr;
    const Layer* m_openedOn = nullptr;
    int m_index = 0;
    const Layer* m_read = nullptr;
    Layer* m_writable = nullptr;
};

} // namespace Document
} // namespace Qorva
