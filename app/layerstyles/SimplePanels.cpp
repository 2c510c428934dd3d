/*
 * Lays out and wires the panels for colour overlay, drop and inner shadow, satin, emboss, and
 * outer and inner glow. Each constructor builds its form, looks up the effect, loads the values
 * into the controls and only then connects them, so that filling in the form triggers no edit.
 * Without a matching effect it stops early and the controls stay unconnected. Later a control's
 * signal reaches a slot that names one parameter and passes the value to an edit helper of
 * EffectPanel. All but emboss share one form and the colour controls of ColorPanelOf.
 */
#include "app/layerstyles/SimplePanels.h"

#include "app/layerstyles/EffectForm.h"
#include "gui/controls/FormNames.h"

#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Qorva {
namespace Document {

namespace {

// The texts that every simple panel shows, which the setup looks up in the
// panel's own context: listed per context so that the catalogues carry them.
[[maybe_unused]] const char* const kSharedTexts[] = {
    QT_TRANSLATE_NOOP("ColorOverlayUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("ColorOverlayUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("ColorOverlayUIClass", "HINT_ComponentCurrentColor"),
    QT_TRANSLATE_NOOP("DropShadowUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("DropShadowUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("DropShadowUIClass", "HINT_ComponentCurrentColor"),
    QT_TRANSLATE_NOOP("InnerShadowUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("InnerShadowUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("InnerShadowUIClass", "HINT_ComponentCurrentColor"),
    QT_TRANSLATE_NOOP("SatinUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("SatinUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("SatinUIClass", "HINT_ComponentCurrentColor"),
    QT_TRANSLATE_NOOP("OuterGlowUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("OuterGlowUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("OuterGlowUIClass", "HINT_ComponentCurrentColor"),
    QT_TRANSLATE_NOOP("InnerGlowUIClass", "Blend Mode"),
    QT_TRANSLATE_NOOP("InnerGlowUIClass", "Opacity"),
    QT_TRANSLATE_NOOP("InnerGlowUIClass", "HINT_ComponentCurrentColor"),
};

} // namespace

// `context` is both the form's object name and the translation context, so it must match the
// context in the caller's QT_TRANSLATE_NOOP marks and in kSharedTexts, or the texts are not found
// in the catalogues. `numbers` is filled in the order of `list`, and the constructors rely on this
// when they index it.
void Ui_SimpleEffectForm::setupUi(QWidget* form, const char* context, const QSize& size,
                                  const char* groupName, const char* title, const char* swatchName,
                                  const std::vector<Number>& list, int spacerRow)
{
    gridLayout_2 = newEffectFrame(form, context, size, groupName, verticalLayout, group);
    group->setMinimumSize(QSize(220, 0));
    addColorRows(group, gridLayout_2, swatchName, label, cbBlendMode, swatch, slOpacity);
    // addColorRows fills rows 0 and 3, so the first number goes to row 4 and each further one a
    // row lower: four numbers take rows 4 to 7.
    int row = 4;
    for (const Number& n : list) {
        GUI::Param* param = GUI::placed(gridLayout_2, new GUI::Param(group), n.name, row++, 0, 1, 3);
        param->setText(QCoreApplication::translate(context, n.text));
        numbers.push_back(param);
    }
    // The expanding spacer takes up spare height and keeps the rows together at the top. spacerRow
    // must lie below the last number and below whatever the panel adds later, such as satin's
    // check box in row 7 with the spacer in row 9.
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), spacerRow, 0,
                          1, 1);

    group->setTitle(QCoreApplication::translate(context, title));
    label->setText(QCoreApplication::translate(context, "Blend Mode"));
    swatch->setToolTip(QCoreApplication::translate(context, "HINT_ComponentCurrentColor"));
    slOpacity->setText(QCoreApplication::translate(context, "Opacity"));
}

ColorOverlayUI::ColorOverlayUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    // With no numbers in its list, the overlay can put the spacer in row 4, right under the
    // opacity.
    ui->setupUi(this, "ColorOverlayUIClass", QSize(250, 100), "groupBox_ColorOverlay",
                QT_TRANSLATE_NOOP("ColorOverlayUIClass", "Color Overlay"), "overlayColor", {}, 4);
    const ColorOverlay* effect = setUpColorControls(ui->swatch);
    if (!effect) return;
    // The overlay re-renders when the slider comes to rest, not on every step.
    ui->slOpacity->setUsedDefferedValueChanged(true);
    // setUpColorControls fills the opacity slider but leaves it unconnected, because panels differ
    // in the signal they use: this one takes defferedValueChanged, the other panels here that
    // share the form take valueChanged.
    connect(ui->slOpacity, &GUI::Param::defferedValueChanged, this, &ColorOverlayUI::OnOpacityChanged);
}

DropShadowUI::DropShadowUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    // The order of this list is the order of ui->numbers below: distance, angle, spread and size
    // become 0 to 3. A slider put in between shifts the indices that the setUpNumber calls must
    // use.
    ui->setupUi(this, "DropShadowUIClass", QSize(250, 154), "groupBox_DropShadow",
                QT_TRANSLATE_NOOP("DropShadowUIClass", "Drop Shadow"), "shadowColor",
                {{"slDistance", QT_TRANSLATE_NOOP("DropShadowUIClass", "Distance")},
                 {"slAngle", QT_TRANSLATE_NOOP("DropShadowUIClass", "Angle")},
                 {"slSpread", QT_TRANSLATE_NOOP("DropShadowUIClass", "Spread")},
                 {"slSize", QT_TRANSLATE_NOOP("DropShadowUIClass", "Size")}},
                10);
    const DropShadow* effect = setUpColorControls(ui->swatch);
    if (!effect) return;
    const ShadowParams& p = effect->params;
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &DropShadowUI::OnOpacityChanged);
    setUpNumber(ui->numbers[0], 0, 300, p.distance, &DropShadowUI::OnDistanceChanged);
    setUpNumber(ui->numbers[1], 0, 360, p.angle, &DropShadowUI::OnAngleChanged);
    setUpNumber(ui->numbers[2], 0, 100, p.spread, &DropShadowUI::OnSpreadChanged);
    setUpNumber(ui->numbers[3], 0, 300, p.size, &DropShadowUI::OnSizeChanged);
}

void DropShadowUI::OnDistanceChanged(int value)
{
    // When the slider goes from 10 to 12, editNumber finds 10 in the effect, writes 12 and
    // re-renders. A repeated 12 then matches the stored value and does nothing.
    editNumber<DropShadow>(&ShadowParams::distance, value);
}

void DropShadowUI::OnAngleChanged(int value)
{
    // The member pointer picks the field, so one template serves the integer parameters. A slot
    // given the wrong field still compiles, since editNumber accepts any int field of the
    // parameters.
    editNumber<DropShadow>(&ShadowParams::angle, value);
}

void DropShadowUI::OnSpreadChanged(int value)
{
    editNumber<DropShadow>(&ShadowParams::spread, value);
}

void DropShadowUI::OnSizeChanged(int value)
{
    editNumber<DropShadow>(&ShadowParams::size, value);
}

InnerShadowUI::InnerShadowUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    ui->setupUi(this, "InnerShadowUIClass", QSize(248, 152), "groupBox_InnerShadow",
                QT_TRANSLATE_NOOP("InnerShadowUIClass", "Inner Shadow"), "shadowColor",
                {{"slDistance", QT_TRANSLATE_NOOP("InnerShadowUIClass", "Distance")},
                 {"slAngle", QT_TRANSLATE_NOOP("InnerShadowUIClass", "Angle")},
                 {"slChoke", QT_TRANSLATE_NOOP("InnerShadowUIClass", "Choke")},
                 {"slSize", QT_TRANSLATE_NOOP("InnerShadowUIClass", "Size")}},
                10);
    const InnerShadow* effect = setUpColorControls(ui->swatch);
    if (!effect) return;
    const ShadowParams& p = effect->params;
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &InnerShadowUI::OnOpacityChanged);
    setUpNumber(ui->numbers[0], 0, 300, p.distance, &InnerShadowUI::OnDistanceChanged);
    setUpNumber(ui->numbers[1], 0, 360, p.angle, &InnerShadowUI::OnAngleChanged);
    // Drop shadow and inner shadow both use ShadowParams, so the choke slider loads `spread`, and
    // OnChokeChanged must write to that same field.
    setUpNumber(ui->numbers[2], 0, 100, p.spread, &InnerShadowUI::OnChokeChanged);
    setUpNumber(ui->numbers[3], 0, 300, p.size, &InnerShadowUI::OnSizeChanged);
}

void InnerShadowUI::OnDistanceChanged(int value)
{
    editNumber<InnerShadow>(&ShadowParams::distance, value);
}

void InnerShadowUI::OnAngleChanged(int value)
{
    editNumber<InnerShadow>(&ShadowParams::angle, value);
}

void InnerShadowUI::OnChokeChanged(int value)
{
    editNumber<InnerShadow>(&ShadowParams::spread, value);
}

void InnerShadowUI::OnSizeChanged(int value)
{
    editNumber<InnerShadow>(&ShadowParams::size, value);
}

SatinUI::SatinUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    ui->setupUi(this, "SatinUIClass", QSize(250, 154), "groupBox_DropShadow",
                QT_TRANSLATE_NOOP("SatinUIClass", "Satin"), "satinColor",
                {{"slDistance", QT_TRANSLATE_NOOP("SatinUIClass", "Distance")},
                 {"slAngle", QT_TRANSLATE_NOOP("SatinUIClass", "Angle")},
                 {"slSize", QT_TRANSLATE_NOOP("SatinUIClass", "Size")}},
                9);
    setWindowTitle(QStringLiteral("SatinUI"));
    // The shared form has no check box, so this one is added after setupUi, which creates the grid
    // and group it needs. Row 7 is the first one free after the three numbers in rows 4 to 6.
    ui->checkBoxInvert =
        GUI::placed(ui->gridLayout_2, new QCheckBox(ui->group), "checkBoxInvert", 7, 0, 1, 1);
    ui->checkBoxInvert->setText(QCoreApplication::translate("SatinUIClass", "Invert"));
    const Satin* effect = setUpColorControls(ui->swatch);
    if (!effect) return;
    const Satin::EffectParams& p = effect->params;
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &SatinUI::OnOpacityChanged);
    setUpNumber(ui->numbers[0], 0, 300, p.distance, &SatinUI::OnDistanceChanged);
    setUpNumber(ui->numbers[1], 0, 180, p.angle, &SatinUI::OnAngleChanged);
    setUpNumber(ui->numbers[2], 0, 300, p.size, &SatinUI::OnSizeChanged);
    ui->checkBoxInvert->setChecked(p.invert);
    connect(ui->checkBoxInvert, &QCheckBox::stateChanged, this, &SatinUI::OnInvertChanged);
}

void SatinUI::OnDistanceChanged(int value)
{
    editNumber<Satin>(&Satin::EffectParams::distance, value);
}

void SatinUI::OnAngleChanged(int value)
{
    editNumber<Satin>(&Satin::EffectParams::angle, value);
}

void SatinUI::OnSizeChanged(int value)
{
    editNumber<Satin>(&Satin::EffectParams::size, value);
}

void SatinUI::OnInvertChanged(int state)
{
    // The signal passes the check state as an int, not a bool; anything but Qt::Checked counts as
    // not inverted.
    const bool invert = state == Qt::Checked;
    // editNumber takes int fields only, so the flag goes through edit with its own comparison and
    // write. Capturing the local by reference works because edit runs both lambdas before it
    // returns.
    edit<Satin>([&](const Satin& e) { return e.params.invert == invert; },
                [&](Satin& e) { e.params.invert = invert; });
}

// Emboss has its own form because each of its two opacities shares a row with a swatch, the shadow
// in row 1 and the highlight in row 3, which addColorRows does not offer.
void Ui_EmbossUIClass::setupUi(QWidget* form)
{
    gridLayout = newEffectFrame(form, "EmbossUIClass", QSize(249, 254), "groupBox", verticalLayout, groupBox,
                                "gridLayout");
    groupBox->setMinimumSize(QSize(220, 0));
    // Places a slider from column 0 over `span` columns: 2 leaves column 2 to a swatch in the same
    // row, 3 takes the full width. The texts are marked with QT_TRANSLATE_NOOP at the calls,
    // because the lookup in here sees only a variable.
    auto param = [&](const char* name, const char* text, int row, int span) {
        GUI::Param* p = GUI::placed(gridLayout, new GUI::Param(groupBox), name, row, 0, 1, span);
        p->setText(QCoreApplication::translate("EmbossUIClass", text));
        return p;
    };
    auto swatch = [&](const char* name, int row) {
        GUI::ColorWidget* w = newSwatch(groupBox, name);
        w->setToolTip(QCoreApplication::translate("EmbossUIClass", "HINT_ComponentCurrentColor"));
        gridLayout->addWidget(w, row, 2, 1, 1);
        return w;
    };
    label = GUI::placed(gridLayout, new QLabel(groupBox), "label", 0, 0, 1, 1);
    label->setText(QCoreApplication::translate("EmbossUIClass", "Blend Mode"));
    cbBlendMode = GUI::placed(gridLayout, new QComboBox(groupBox), "cbBlendMode", 0, 1, 1, 2);
    slShadowOpacity = param("slShadowOpacity", QT_TRANSLATE_NOOP("EmbossUIClass", "Shadow Opacity"), 1, 2);
    shadowColor = swatch("shadowColor", 1);
    slHighlightOpacity =
        param("slHighlightOpacity", QT_TRANSLATE_NOOP("EmbossUIClass", "Highlight Opacity"), 3, 2);
    highlightColor = swatch("highlightColor", 3);
    slSmooth = param("slSmooth", QT_TRANSLATE_NOOP("EmbossUIClass", "Smooth"), 4, 3);
    slSize = param("slSize", QT_TRANSLATE_NOOP("EmbossUIClass", "Size"), 5, 3);
    slAngle = param("slAngle", QT_TRANSLATE_NOOP("EmbossUIClass", "Angle"), 6, 3);
    slAltitude = param("slAltitude", QT_TRANSLATE_NOOP("EmbossUIClass", "Altitude"), 7, 3);
    slDepth = param("slDepth", QT_TRANSLATE_NOOP("EmbossUIClass", "Depth"), 8, 3);
    slBorder = param("slBorder", QT_TRANSLATE_NOOP("EmbossUIClass", "Border"), 9, 3);
    label_2 = GUI::placed(gridLayout, new QLabel(groupBox), "label_2", 10, 0, 1, 1);
    label_2->setText(QCoreApplication::translate("EmbossUIClass", "Position"));
    cbPosition = GUI::placed(gridLayout, new QComboBox(groupBox), "cbPosition", 10, 1, 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 13, 0, 1, 1);
    groupBox->setTitle(QCoreApplication::translate("EmbossUIClass", "Emboss"));
}

// Derives from EffectPanel directly, so it does for itself what ColorPanelOf does for the others:
// it creates the form, sets up the blend mode and swatches, and deletes the form in its
// destructor.
EmbossUI::EmbossUI(const EffectPanelData& data, QWidget* parent)
    : EffectPanel(data, parent), ui(new Ui_EmbossUIClass)
{
    ui->setupUi(this);
    const BaseEmboss* effect = current<BaseEmboss>();
    if (!effect) return;
    const BaseEmboss::EffectParams& p = effect->params;
    setUpBlendMode(ui->cbBlendMode, *effect, &EmbossUI::OnBlendModeChanged);
    setUpSwatch(ui->shadowColor, p.shadowColor, &EmbossUI::OnShColorChanged);
    setUpSwatch(ui->highlightColor, p.highlightColor, &EmbossUI::OnHlColorChanged);
    // One entry ties a slider to its range, its stored value and its slot. The order of entries
    // carries no meaning, unlike ui->numbers in the other panels, as each names its own slider.
    struct Number
    {
        GUI::Param* param;
        int min, max, value;
        void (EmbossUI::*slot)(int);
    };
    // Both opacities are whole numbers from 0 to 100 kept in the effect's own parameters; they do
    // not go through the combiner opacity that editOpacity writes.
    const Number numbers[] = {
        {ui->slShadowOpacity, 0, 100, p.shadowOpacity, &EmbossUI::OnShOpacityChanged},
        {ui->slHighlightOpacity, 0, 100, p.highlightOpacity, &EmbossUI::OnHlOpacityChanged},
        {ui->slSmooth, 0, 50, p.smooth, &EmbossUI::OnSmoothChanged},
        {ui->slSize, 1, 200, p.size, &EmbossUI::OnSizeChanged},
        {ui->slAngle, 0, 360, p.angle, &EmbossUI::OnAngleChanged},
        {ui->slAltitude, 0, 90, p.altitude, &EmbossUI::OnAltitudeChanged},
        {ui->slDepth, 1, 150, p.depth, &EmbossUI::OnDepthChanged},
        {ui->slBorder, 1, 99, p.border, &EmbossUI::OnBorderChanged},
    };
    for (const Number& n : numbers) {
        setUpNumber(n.param, n.min, n.max, n.value, n.slot);
    }
    // The position is kept on its box but not offered: the effect's kind sets it.
    ui->cbPosition->addItem(QStringLiteral("Bevel"), 0);
    ui->cbPosition->addItem(QStringLiteral("BaseEmboss"), 1);
    ui->cbPosition->addItem(QStringLiteral("Scarf"), 2);
    // The position can serve as an index because the items hold 0, 1 and 2 in that order. A
    // negative one, which would leave the box without a selection, shows entry 0; the effect keeps
    // its own value, because the signal is connected only afterwards.
    ui->cbPosition->setCurrentIndex(p.position < 0 ? 0 : p.position);
    ui->cbPosition->hide();
    ui->label_2->hide();
    connect(ui->cbPosition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EmbossUI::OnPositionChanged);
}

EmbossUI::~EmbossUI()
{
    // The widgets themselves are children of the panel or its group, and Qt deletes them in the
    // QWidget destructor, which runs after this one.
    delete ui;
}

void EmbossUI::OnBlendModeChanged(int index)
{
    editBlendMode(ui->cbBlendMode, index);
}

void EmbossUI::OnHlOpacityChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::highlightOpacity, value);
}

void EmbossUI::OnHlColorChanged(DataStorage::ColorExchange color)
{
    // editColor works on a field named `color`; the highlight has its own field, so its comparison
    // and write are spelled out here.
    edit<BaseEmboss>([&](const BaseEmboss& e) { return color.IsEqual(e.params.highlightColor, false); },
                     [&](BaseEmboss& e) { e.params.highlightColor = color; });
}

void EmbossUI::OnShOpacityChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::shadowOpacity, value);
}

void EmbossUI::OnShColorChanged(DataStorage::ColorExchange color)
{
    // Both lambdas must name the same colour: if the comparison read one and the write changed the
    // other, a real change could be dropped as equal.
    edit<BaseEmboss>([&](const BaseEmboss& e) { return color.IsEqual(e.params.shadowColor, false); },
                     [&](BaseEmboss& e) { e.params.shadowColor = color; });
}

void EmbossUI::OnSizeChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::size, value);
}

void EmbossUI::OnSmoothChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::smooth, value);
}

void EmbossUI::OnAngleChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::angle, value);
}

void EmbossUI::OnAltitudeChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::altitude, value);
}

void EmbossUI::OnDepthChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::depth, value);
}

void EmbossUI::OnBorderChanged(int value)
{
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::border, value);
}

void EmbossUI::OnPositionChanged(int index)
{
    // Without a selection the item data is an invalid QVariant, which toInt turns into 0;
    // returning here keeps that from being stored as a real position.
    if (index < 0) return;
    editNumber<BaseEmboss>(&BaseEmboss::EffectParams::position,
                           ui->cbPosition->itemData(index, Qt::UserRole).toInt());
}

OuterGlowUI::OuterGlowUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    ui->setupUi(this, "OuterGlowUIClass", QSize(243, 140), "groupBox_DropShadow",
                QT_TRANSLATE_NOOP("OuterGlowUIClass", "Outer Glow"), "glowColor",
                {{"slRange", QT_TRANSLATE_NOOP("OuterGlowUIClass", "Range")},
                 {"slSpread", QT_TRANSLATE_NOOP("OuterGlowUIClass", "Spread")},
                 {"slSize", QT_TRANSLATE_NOOP("OuterGlowUIClass", "Size")}},
                9);
    const OuterGlow* effect = setUpColorControls(ui->swatch);
    // With no outer glow found there are no parameters for `p` to refer to, so this return must
    // stay ahead of it.
    if (!effect) return;
    const GlowParams& p = effect->params;
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &OuterGlowUI::OnOpacityChanged);
    setUpNumber(ui->numbers[0], 0, 100, p.range, &OuterGlowUI::OnRangeChanged);
    setUpNumber(ui->numbers[1], 0, 100, p.spread, &OuterGlowUI::OnSpreadChanged);
    setUpNumber(ui->numbers[2], 0, 300, p.size, &OuterGlowUI::OnSizeChanged);
}

void OuterGlowUI::OnRangeChanged(int value)
{
    editNumber<OuterGlow>(&GlowParams::range, value);
}

void OuterGlowUI::OnSpreadChanged(int value)
{
    editNumber<OuterGlow>(&GlowParams::spread, value);
}

void OuterGlowUI::OnSizeChanged(int value)
{
    editNumber<OuterGlow>(&GlowParams::size, value);
}

InnerGlowUI::InnerGlowUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    ui->setupUi(this, "InnerGlowUIClass", QSize(274, 152), "groupBox_DropShadow",
                QT_TRANSLATE_NOOP("InnerGlowUIClass", "Inner Glow"), "glowColor",
                {{"slRange", QT_TRANSLATE_NOOP("InnerGlowUIClass", "Range")},
                 {"slChoke", QT_TRANSLATE_NOOP("InnerGlowUIClass", "Choke")},
                 {"slSize", QT_TRANSLATE_NOOP("InnerGlowUIClass", "Size")}},
                9);
    const InnerGlow* effect = setUpColorControls(ui->swatch);
    if (!effect) return;
    const GlowParams& p = effect->params;
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &InnerGlowUI::OnOpacityChanged);
    setUpNumber(ui->numbers[0], 0, 100, p.range, &InnerGlowUI::OnRangeChanged);
    // The two glows share GlowParams, so the slider labelled Choke loads `spread` and
    // OnChokeChanged writes it back there, as in the inner shadow.
    setUpNumber(ui->numbers[1], 0, 100, p.spread, &InnerGlowUI::OnChokeChanged);
    setUpNumber(ui->numbers[2], 0, 300, p.size, &InnerGlowUI::OnSizeChanged);
}

void InnerGlowUI::OnRangeChanged(int value)
{
    editNumber<InnerGlow>(&GlowParams::range, value);
}

void InnerGlowUI::OnChokeChanged(int value)
{
    editNumber<InnerGlow>(&GlowParams::spread, value);
}

void InnerGlowUI::OnSizeChanged(int value)
{
    // Successive slider steps are written inside the one transaction that start opened, so
    // dragging from 5 to 50 ends as a single undo step on commit, or none after a rollback.
    editNumber<InnerGlow>(&GlowParams::size, value);
}

} // namespace Document
} // namespace Qorva
