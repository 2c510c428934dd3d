// The blend panel of one layer: its blend mode, opacity, the colour channels
// it blends into and its blend-if ranges for itself and for what lies
// beneath. Each edit goes at once into writable copies of the layer, its
// combiner and its blend-if filter inside one workspace transaction, which
// confirming commits only when something really changed.
#pragma once

#include "document/model/Layer.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class Ui_CombinerUIClass;

namespace Qorva {
namespace Document {

class WorkSpace;

// GUI thread only. Owns its form. The layer given at construction is held by
// the host's document version; the writable layer, combiner and filter belong
// to the version of the open transaction. Between start and accept that
// transaction is open; deleting the panel in that time rolls it back.
class CombinerUI : public QWidget
{
    Q_OBJECT

public:
    CombinerUI(const Layer* layer, QWidget* parent);
    ~CombinerUI() override;

    Layer* AllocLayerRW();
    void AllocCombinerRW();
    void AllocCombinerFilterRW();
    static void OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel,
                                           const LayerCombinerFilter::sParam& range);

public slots:
    void start(Qorva::Document::WorkSpace* workspace);
    void accept(bool ok);
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnChannelsChanged();
    void OnCombinerFilterChanged();

private:
    // The edit slots act only inside the panel's transaction.
    bool editing() const;
    unsigned layerId() const { return layer->id(); }

    Ui_CombinerUIClass* ui;
    QPointer<WorkSpace> workspace;
    // The unedited layer holds its own references, so that the comparison at
    // accept sees it as it was whatever the host does with its version.
    shared_ptr<Layer> layerRef;
    const Layer* layer;
    const Layer* currentLayer;
    Layer* rwLayer = nullptr;
    const LayerCombiner* currentCombiner;
    LayerCombiner* rwCombiner = nullptr;
    const LayerCombinerFilter* currentFilter;
    LayerCombinerFilter* rwFilter = nullptr;
    // Whether a blend-if range was edited.
    bool filterEdited = false;
    bool open = false;
};

} // namespace Document
} // namespace Qorva
