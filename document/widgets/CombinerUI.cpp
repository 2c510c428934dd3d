/*
 * Shows a layer's blend settings and writes each edit straight into a writable version of that
 * layer. The constructor fills the controls, start opens the transaction and binds the channel
 * boxes, and the edit slots act only until accept closes it. The slots compare with the current
 * pointers, which refer to the unedited objects until an Alloc function makes a writable one and
 * redirects them. A slot then writes through the matching rw pointer and tells the workspace what
 * the edit affected. At the end accept compares the writable objects with the originals to choose
 * between Commit and Rollback.
 */
#include "document/widgets/CombinerUI.h"

#include "document/widgets/CombinerComboBox.h"
#include "document/workspace/WorkSpace.h"
#include "gui/controls/FormNames.h"
#include "gui/values/Param.h"
#include "gui/values/RangeGradientSlider.h"
#include "pixels/core/ChannelSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// The panel's form, built in code in the shape a designer form would have.
class Ui_CombinerUIClass
{
public:
    // These pointers own nothing: the controls are children in the panel's widget tree and Qt
    // deletes them with it, so deleting this object frees only the pointers.
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_General = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QComboBox* cbBlendMode = nullptr;
    QLabel* label = nullptr;
    Qorva::GUI::Param* slOpacity = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    QCheckBox* checkBoxCh1 = nullptr;
    QCheckBox* checkBoxCh2 = nullptr;
    QCheckBox* checkBoxCh3 = nullptr;
    QCheckBox* checkBoxCh4 = nullptr;
    QGroupBox* groupBoxBlendIf = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* vThisLayerMin = nullptr;
    Qorva::GUI::RangeGradientSlider* slThisLayer = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* vUnderLayerMax = nullptr;
    Qorva::GUI::RangeGradientSlider* slUnderLayer = nullptr;
    QLabel* vThisLayerMax = nullptr;
    QLabel* vUnderLayerMin = nullptr;

    // Creates the controls under two group boxes inside the panel. The call to retranslateUi has
    // to come last, because it dereferences the controls and they are null until created here.
    void setupUi(QWidget* panel)
    {
        // A name the host has already given the panel is kept.
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("CombinerUIClass"));
        panel->resize(277, 190);
        // Maximum makes the size hint the upper limit of the height, so a tall host does not
        // stretch the panel vertically.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        panel->setSizePolicy(policy);
        panel->setMinimumSize(QSize(230, 190));
        verticalLayout = new QVBoxLayout(panel);
        verticalLayout->setSpacing(4);
        verticalLayout->setContentsMargins(4, 4, 4, 4);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        groupBox_General = new QGroupBox(panel);
        groupBox_General->setObjectName(QStringLiteral("groupBox_General"));
        gridLayout_2 = new QGridLayout(groupBox_General);
        gridLayout_2->setSpacing(4);
        gridLayout_2->setContentsMargins(4, 4, 4, 4);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        cbBlendMode =
            Qorva::GUI::placed(gridLayout_2, new QComboBox(groupBox_General), "cbBlendMode", 0, 1, 1, 6);
        cbBlendMode->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
        cbBlendMode->setIconSize(QSize(0, 0));
        label = Qorva::GUI::placed(gridLayout_2, new QLabel(groupBox_General), "label", 0, 0, 1, 1);
        slOpacity = Qorva::GUI::placed(gridLayout_2, new Qorva::GUI::Param(groupBox_General), "slOpacity", 1,
                                       0, 1, 7);
        line = Qorva::GUI::placed(gridLayout_2, new QFrame(groupBox_General), "line", 2, 0, 1, 7);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        label_3 = Qorva::GUI::placed(gridLayout_2, new QLabel(groupBox_General), "label_3", 4, 0, 1, 1);
        // Addresses of the members, so that one loop can both create the boxes and store them. Box
        // i is named with i + 1 and sits in column i + 1, because column 0 holds the caption.
        QCheckBox** boxes[] = {&checkBoxCh1, &checkBoxCh2, &checkBoxCh3, &checkBoxCh4};
        for (int i = 0; i < 4; ++i) {
            *boxes[i] = new QCheckBox(groupBox_General);
            (*boxes[i])->setObjectName(QStringLiteral("checkBoxCh%1").arg(i + 1));
            gridLayout_2->addWidget(*boxes[i], 4, i + 1, 1, 1);
        }
        verticalLayout->addWidget(groupBox_General);

        groupBoxBlendIf = new QGroupBox(panel);
        groupBoxBlendIf->setObjectName(QStringLiteral("groupBoxBlendIf"));
        gridLayout = new QGridLayout(groupBoxBlendIf);
        gridLayout->setSpacing(4);
        gridLayout->setContentsMargins(4, 4, 4, 4);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label_4 = Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "label_4", 0, 0, 1, 1);
        vThisLayerMin =
            Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "vThisLayerMin", 0, 1, 1, 1);
        slThisLayer = Qorva::GUI::placed(gridLayout, new Qorva::GUI::RangeGradientSlider(groupBoxBlendIf),
                                         "slThisLayer", 1, 0, 1, 3);
        slThisLayer->setMinimumSize(QSize(0, 13));
        label_5 = Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "label_5", 2, 0, 1, 1);
        vUnderLayerMax =
            Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "vUnderLayerMax", 2, 2, 1, 1);
        slUnderLayer = Qorva::GUI::placed(gridLayout, new Qorva::GUI::RangeGradientSlider(groupBoxBlendIf),
                                          "slUnderLayer", 3, 0, 1, 3);
        slUnderLayer->setMinimumSize(QSize(0, 13));
        vThisLayerMax =
            Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "vThisLayerMax", 0, 2, 1, 1);
        vUnderLayerMin =
            Qorva::GUI::placed(gridLayout, new QLabel(groupBoxBlendIf), "vUnderLayerMin", 2, 1, 1, 1);
        verticalLayout->addWidget(groupBoxBlendIf);

        retranslateUi(panel);
    }

    // Sets the fixed texts only. The range labels get placeholders that the constructor overwrites
    // with real values, and the channel captions are replaced in start. Calling this again later
    // would therefore bring the placeholders back until those texts are written anew.
    void retranslateUi(QWidget*)
    {
        groupBox_General->setTitle(QCoreApplication::translate("CombinerUIClass", "General"));
        label->setText(QCoreApplication::translate("CombinerUIClass", "Blend Mode"));
        slOpacity->setText(QCoreApplication::translate("CombinerUIClass", "Opacity"));
        label_3->setText(QCoreApplication::translate("CombinerUIClass", "Channels"));
        checkBoxCh1->setText(QCoreApplication::translate("CombinerUIClass", "C"));
        checkBoxCh2->setText(QCoreApplication::translate("CombinerUIClass", "M"));
        checkBoxCh3->setText(QCoreApplication::translate("CombinerUIClass", "I"));
        checkBoxCh4->setText(QCoreApplication::translate("CombinerUIClass", "K"));
        groupBoxBlendIf->setTitle(QCoreApplication::translate("CombinerUIClass", "Blend If"));
        label_4->setText(QCoreApplication::translate("CombinerUIClass", "This Layer"));
        vThisLayerMin->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        label_5->setText(QCoreApplication::translate("CombinerUIClass", "Underlying Layer"));
        vUnderLayerMax->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        vThisLayerMax->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        vUnderLayerMin->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
    }
};

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using Range = LayerCombinerFilter::sParam;

namespace {

// Dynamic property that ties a check box to its channel id: start stores it and OnChannelsChanged
// reads it back from the sender.
const char kChannelType[] = "channelType";

// The change flags the edits announce.
constexpr WorkSpaceChangeFlags kTreeChanged = WSC_RefreshOnly | WSC_ActiveLayerProperty | WSC_LayerTree;
constexpr WorkSpaceChangeFlags kCachesChanged = WSC_RefreshOnly | WSC_ActiveLayerProperty | WSC_LayerCaches;

bool isGroup(const Layer* layer)
{
    return layer->LayerType() == LayerTypeGroup;
}

// A layer without a combiner still has an effective mode: Pass Through for a group, Normal for
// anything else. Display and comparison both use it, so choosing the mode already in effect
// creates no combiner.
int modeOf(const LayerCombiner* combiner, const Layer* layer)
{
    if (combiner) return combiner->Mode();
    return isGroup(layer) ? LayerCombiner::PassThrough : LayerCombiner::Normal;
}

// Default-constructed range that stands for a layer without a blend-if filter, both when showing
// values and when looking for a change.
const Range kNeutral;

bool sameRange(const Range& a, const Range& b)
{
    return a.blackLow == b.blackLow && a.blackHigh == b.blackHigh && a.whiteLow == b.whiteLow &&
           a.whiteHigh == b.whiteHigh;
}

// Places the four handles in the order blackLow, blackHigh, whiteLow, whiteHigh, which
// OnCombinerFilterChanged relies on when it reads them back by index. The slider works with
// fractions, so byte 51 becomes 51 / 255 = 0.2.
void showRange(GUI::RangeGradientSlider* slider, const Range& r)
{
    slider->setGlueMode(true);
    slider->setUsedDefferedValueChanged(true);
    slider->setPointList(
        {r.blackLow / 255.0f, r.blackHigh / 255.0f, r.whiteLow / 255.0f, r.whiteHigh / 255.0f});
    slider->setColors(0, Qt::white, Qt::black);
    slider->setColors(1, Qt::white, Qt::black);
    slider->setColors(2, QColor(128, 128, 128), Qt::black);
    slider->setColors(3, QColor(128, 128, 128), Qt::black);
}

// The channel id is the index into the table. Zero, negative ids and ids from 12 upwards give an
// empty text, which keeps the access inside the twelve entries.
QString channelLetter(int id)
{
    static const char* const letters[] = {"", "Gray", "R", "G", "B", "C", "M", "Y", "K", "L", "A", "B"};
    return id > 0 && id < 12 ? QString::fromLatin1(letters[id]) : QString();
}

// Inverse of the division in showRange. Rounding matters because a fraction such as 200 / 255 is
// not exact and truncation could return 199; a position of 0.5 gives 127.5 and so 128. Positions
// outside 0 to 1 are clamped before the cast, which could not represent them.
unsigned char toByte(float position)
{
    const double v = std::round(double(position) * 255.0);
    return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
}

} // namespace

// The layer must not be null, since its combiner and filter are read at once; either of those may
// be null. The const_cast serves only to take a reference that keeps the original alive: edits go
// through rwLayer, never through this pointer.
CombinerUI::CombinerUI(const Layer* edited, QWidget* parent)
    : QWidget(parent), ui(new Ui_CombinerUIClass), layerRef(const_cast<Layer*>(edited)), layer(edited),
      currentLayer(edited), currentCombiner(edited->combiner().get()),
      currentFilter(edited->combinerFilter().get())
{
    ui->setupUi(this);

    const int mode = modeOf(currentCombiner, layer);
    const float opacity = currentCombiner ? currentCombiner->Opacity() : 1.0f;
    // Only a group is offered Pass Through.
    CombinerComboBox::ModesToComboBox(ui->cbBlendMode, isGroup(layer), /*withoutDissolve=*/false,
                                      LayerCombiner::eMode(mode));

    ui->slOpacity->setUsedDefferedValueChanged(true);
    ui->slOpacity->setRange(0, 100);
    // Rounded, not truncated: an opacity of 0.29 is stored as a float slightly below that, giving
    // 28.99..., which would otherwise show as 28 instead of 29.
    ui->slOpacity->setValue(int(std::round(ui->slOpacity->maximum() * double(opacity))));

    const Range thisRange = currentFilter ? currentFilter->thisLayer : kNeutral;
    const Range underRange = currentFilter ? currentFilter->underlyingLayer : kNeutral;
    showRange(ui->slThisLayer, thisRange);
    showRange(ui->slUnderLayer, underRange);
    OutputCombinerFilterValues(ui->vThisLayerMin, ui->vThisLayerMax, thisRange);
    OutputCombinerFilterValues(ui->vUnderLayerMin, ui->vUnderLayerMax, underRange);

    // Connected only now, so that showing the starting values edits nothing.
    connect(ui->cbBlendMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CombinerUI::OnBlendModeChanged);
    connect(ui->slOpacity, &GUI::Param::defferedValueChanged, this, &CombinerUI::OnOpacityChanged);
    connect(ui->slThisLayer, &GUI::RangeGradientSlider::defferedValueChanged, this,
            &CombinerUI::OnCombinerFilterChanged);
    connect(ui->slUnderLayer, &GUI::RangeGradientSlider::defferedValueChanged, this,
            &CombinerUI::OnCombinerFilterChanged);
}

CombinerUI::~CombinerUI()
{
    // A host that drops the panel without an answer cancels the edit.
    if (open && workspace && workspace->InTransaction()) workspace->Rollback();
    delete ui;
}

// All three conditions can fail separately: the panel may not be started or may be answered
// already, the workspace may have been destroyed, which clears the QPointer, or the transaction
// may have been ended elsewhere.
bool CombinerUI::editing() const
{
    return open && workspace && workspace->InTransaction();
}

// Binds the check boxes to the document's channels and opens the transaction. A second call while
// open, or a null workspace, does nothing. The boxes wait until now because the channels come from
// the workspace's document, which the constructor does not have.
void CombinerUI::start(WorkSpace* ws)
{
    if (open || !ws) return;
    workspace = ws;

    QCheckBox* boxes[] = {ui->checkBoxCh1, ui->checkBoxCh2, ui->checkBoxCh3, ui->checkBoxCh4};
    int next = 0;
    const ChannelSet& blend = layer->blendChannels();
    if (const auto& doc = ws->CurrentDocument()) {
        for (DataStorage::Channel id : doc->channelSet()) {
            // Channels outside this id range get no box and do not use one up. With three matching
            // channels the first three boxes are filled and the fourth is hidden below; without a
            // document all four are hidden.
            if (id < DataStorage::ChannelGray || id > DataStorage::ChannelB) continue;
            if (next == 4) break;
            QCheckBox* box = boxes[next++];
            // The state is set before the connection is made, so showing it does not run the slot.
            box->setChecked(blend.flags[id] != 0);
            box->setText(channelLetter(id));
            box->setProperty(kChannelType, int(id));
            connect(box, &QCheckBox::stateChanged, this, &CombinerUI::OnChannelsChanged);
        }
    }
    for (int i = next; i < 4; ++i)
        boxes[i]->hide();

    ws->BeginTransaction(QStringLiteral("Blend Property"), QString(), BusyLayerStyle);
    // Set only once the transaction exists, because the destructor and accept take it as the sign
    // that there is something to close.
    open = true;
}

// Writes the chosen mode into the writable combiner and announces a change as wide as the edit
// needs. An index of -1, which a combo box reports when nothing is selected, is ignored.
void CombinerUI::OnBlendModeChanged(int index)
{
    if (!editing() || index < 0) return;
    const int mode = ui->cbBlendMode->itemData(index).toInt();
    const int old = modeOf(currentCombiner, currentLayer);
    if (old == mode) return;

    // Must be read before AllocCombinerRW, which makes currentCombiner non-null.
    const bool existed = currentCombiner != nullptr;
    AllocCombinerRW();
    if (!rwCombiner) return;
    rwCombiner->SetMode(LayerCombiner::eMode(mode));

    // Entering or leaving one of these two modes invalidates the layer itself instead of only its
    // effects. Normal to Multiply takes the lighter path, while Pass Through to Normal or Normal
    // to Dissolve takes the heavier one.
    const auto structural = [](int m) {
        return m == LayerCombiner::PassThrough || m == LayerCombiner::Dissolve;
    };
    if (!existed) {
        workspace->SendWorkSpaceChanges(kTreeChanged);
    } else if (structural(old) || structural(mode)) {
        workspace->InvalidateLayer(layerId(), false);
        workspace->SendWorkSpaceChanges(kTreeChanged);
    } else {
        workspace->InvalidateLayerEffects(layerId(), -1);
        workspace->SendWorkSpaceChanges(WSC_ActiveLayerProperty);
    }
}

// Turns the slider position into a coefficient between 0 and 1, so 40 of 100 becomes 0.4. A layer
// without a combiner counts as fully opaque when the old value is compared.
void CombinerUI::OnOpacityChanged(int value)
{
    if (!editing()) return;
    const int maximum = ui->slOpacity->maximum();
    // A slider without a positive maximum gives full opacity, which avoids a division by zero.
    const float opacity = maximum > 0 ? std::clamp(float(value) / float(maximum), 0.0f, 1.0f) : 1.0f;
    const float old = currentCombiner ? currentCombiner->Opacity() : 1.0f;
    if (old == opacity) return;

    const bool existed = currentCombiner != nullptr;
    AllocCombinerRW();
    if (!rwCombiner) return;
    rwCombiner->SetOpacityCoeff(opacity);
    if (existed) {
        // Names alpha as the only channel affected, unlike a mode change, which passes no channel
        // set.
        workspace->InvalidateLayerEffects(layerId(), -1, ChannelSet(1, DataStorage::ChannelAlpha));
        workspace->SendWorkSpaceChanges(WSC_ActiveLayerProperty);
    } else {
        workspace->SendWorkSpaceChanges(kTreeChanged);
    }
}

// Adds the sender's channel to the layer's blend channels or takes it out. It needs a check box as
// sender, so a direct call has no effect.
void CombinerUI::OnChannelsChanged()
{
    if (!editing()) return;
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box) return;
    // A box without the property yields 0, which the range check rejects together with ids beyond
    // the known channels.
    const int id = box->property(kChannelType).toInt();
    if (id <= 0 || id >= DataStorage::ChannelIdCount) return;

    // Starts from currentLayer, not from the original layer, so that channels switched earlier in
    // this session are kept.
    ChannelSet channels = currentLayer->blendChannels();
    if (box->isChecked())
        channels |= ChannelSet(1, id);
    else
        channels -= ChannelSet(1, id);
    if (channels == currentLayer->blendChannels()) return;

    const bool existed = currentCombiner != nullptr;
    // The channels belong to the layer, but a combiner is created along with it if there was none.
    // This is why the test below for an existing combiner also decides how the change is
    // announced.
    AllocCombinerRW();
    if (!rwLayer) return;
    rwLayer->SetBlendChannels(channels);
    if (existed) {
        workspace->InvalidateLayerEffects(layerId(), -1, ChannelSet(1, id));
        workspace->SendWorkSpaceChanges(WSC_ActiveLayerProperty | WSC_ActiveLayer);
    } else {
        workspace->SendWorkSpaceChanges(kTreeChanged | WSC_ActiveLayer);
    }
}

// Serves both sliders and tells them apart by the sender. The handles are read as bytes, put in
// order, shown in the labels and then stored in the matching range of the filter.
void CombinerUI::OnCombinerFilterChanged()
{
    if (!editing()) return;
    auto* slider = qobject_cast<GUI::RangeGradientSlider*>(sender());
    if (!slider || slider->count() < 4) return;
    const bool own = slider == ui->slThisLayer;
    QLabel* minLabel = own ? ui->vThisLayerMin : ui->vUnderLayerMin;
    QLabel* maxLabel = own ? ui->vThisLayerMax : ui->vUnderLayerMax;
    const Range old =
        currentFilter ? (own ? currentFilter->thisLayer : currentFilter->underlyingLayer) : kNeutral;

    Range range;
    range.blackLow = toByte(slider->getPos(0));
    range.blackHigh = toByte(slider->getPos(1));
    range.whiteLow = toByte(slider->getPos(2));
    range.whiteHigh = toByte(slider->getPos(3));
    // A lower handle dragged past a higher one is pulled back down to it.
    range.whiteLow = std::min(range.whiteLow, range.whiteHigh);
    // The order runs from the top handle down, so that each limit is final before it is used.
    // Handles at 200, 180, 150 and 255 become 150, 150, 150 and 255; starting from the bottom
    // would leave blackLow at 180, above blackHigh at 150.
    range.blackHigh = std::min(range.blackHigh, range.whiteLow);
    range.blackLow = std::min(range.blackLow, range.blackHigh);
    // Written before the early return, so the labels show the corrected values even when the layer
    // needs no edit.
    OutputCombinerFilterValues(minLabel, maxLabel, range);
    if (sameRange(range, old)) return;

    // Taken before the allocation and the write, since afterwards currentFilter is the edited
    // filter and its former state is gone.
    const bool wasActive = currentFilter && currentFilter->IsActive();
    AllocCombinerFilterRW();
    if (!rwFilter) return;
    filterEdited = true;
    (own ? rwFilter->thisLayer : rwFilter->underlyingLayer) = range;
    // While the filter stays active or stays inactive, invalidating the effects is enough. When
    // the edit switches it on or off, the layer caches flag is sent instead.
    if (rwFilter->IsActive() == wasActive) {
        workspace->InvalidateLayerEffects(layerId(), -1);
        workspace->SendWorkSpaceChanges(WSC_ActiveLayerProperty);
    } else {
        workspace->SendWorkSpaceChanges(kCachesChanged);
    }
}

// Fetches the writable layer on the first edit and returns the same pointer afterwards.
// Redirecting currentLayer makes later comparisons see the edits already made. It returns null
// without a workspace or when no writable layer is found, and the next edit then tries again.
Layer* CombinerUI::AllocLayerRW()
{
    if (rwLayer || !workspace) return rwLayer;
    shared_ptr<Layer>& writable = workspace->rwGetLayer(workspace->rwDocument(), layerId(), 0);
    if (!writable) return nullptr;
    rwLayer = writable.data();
    currentLayer = rwLayer;
    return rwLayer;
}

// Makes the layer writable first, because the combiner hangs from it, and creates a default
// combiner if the layer has none. On failure rwCombiner stays null, which callers must check.
void CombinerUI::AllocCombinerRW()
{
    if (rwCombiner) return;
    if (!AllocLayerRW()) return;
    if (!rwLayer->combiner()) rwLayer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // The field belongs to the writable layer; its data() unshares the combiner.
    auto& combiner = const_cast<shared_ptr<LayerCombiner>&>(rwLayer->combiner());
    rwCombiner = combiner.data();
    currentCombiner = rwCombiner;
}

// Goes through AllocCombinerRW, so editing a blend-if range also gives the layer a combiner. On
// failure rwFilter stays null.
void CombinerUI::AllocCombinerFilterRW()
{
    if (rwFilter) return;
    AllocCombinerRW();
    if (!rwLayer) return;
    const Layer::FilterPtr& filter = rwLayer->combinerFilter();
    if (filter) {
        // A filter shared with another version is replaced by a copy first.
        if (filter->refCount() > 1)
            rwLayer->SetCombinerFilter(
                Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(new LayerCombinerFilter(*filter))));
    } else {
        rwLayer->SetCombinerFilter(Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(new LayerCombinerFilter)));
    }
    // Read from the layer again, because SetCombinerFilter may just have replaced the filter.
    rwFilter = const_cast<LayerCombinerFilter*>(rwLayer->combinerFilter().get());
    currentFilter = rwFilter;
}

// Ends the session once; later calls return at the first line. Confirming without a real change
// rolls back just like cancelling, so it leaves no undo step.
void CombinerUI::accept(bool ok)
{
    if (!open) return;
    // Cleared first, so that the edit slots and the destructor no longer act on a transaction that
    // is being closed here.
    open = false;
    bool changed = false;
    if (rwLayer) {
        if (rwLayer->blendChannels() != layer->blendChannels())
            changed = true;
        else if (rwCombiner && (!layer->combiner() || !layer->combiner()->IsEqualParameters(rwCombiner)))
            changed = true;

        // A filter that no longer does anything is removed from the layer whether or not something
        // else changed. Both pointers are cleared before the layer lets go of it, so neither is
        // left dangling.
        if (rwFilter && !rwFilter->IsActive()) {
            rwFilter = nullptr;
            currentFilter = nullptr;
            rwLayer->SetCombinerFilter(Layer::FilterPtr());
        }
        // Filters are compared only when the panel edited one: an active
        // blend-if that nobody touched is no change.
        if (!changed && filterEdited) {
            const LayerCombinerFilter* before = layer->combinerFilter().get();
            // An inactive filter counts the same as none. A range moved away and back to an
            // inactive state thus gives false on both sides and is no change by itself.
            const bool hadFilter = before && before->IsActive();
            const bool hasFilter = rwFilter != nullptr;
            if (hadFilter != hasFilter)
                changed = true;
            else if (hadFilter)
                changed = !rwFilter->IsEqualParameters(before);
        }
    }
    // The host may have destroyed the workspace or ended the transaction already, which leaves
    // nothing to close.
    if (!workspace || !workspace->InTransaction()) return;
    if (ok && changed)
        workspace->Commit();
    else
        workspace->Rollback();
}

// Joins equal limits into one number: 0 and 0 give "0", while 10 and 40 give "10 / 40".
void CombinerUI::OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel, const Range& range)
{
    const auto text = [](int low, int high) {
        return low == high ? QStringLiteral("%1").arg(low) : QStringLiteral("%1 / %2").arg(low).arg(high);
    };
    minLabel->setText(text(range.blackLow, range.blackHigh));
    maxLabel->setText(text(range.whiteLow, range.whiteHigh));
}

} // namespace Document
} // namespace Qorva
