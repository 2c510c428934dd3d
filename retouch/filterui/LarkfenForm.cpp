// The parameter panel's form.
#include "retouch/filterui/LarkfenForm.h"

#include "gui/controls/PowerParam.h"
#include "gui/kit/WrapRowLayout.h"
#include "gui/values/QorvaParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Creates a named child widget. The parent owns and deletes it, so the form's fields are plain
// pointers that must not be deleted or used after the panel is gone. The object name repeats the
// field's name at each call, which lets findChild and style sheets reach the widget; rename both
// together.
template <class W> W* make(QWidget* parent, const char* name)
{
    W* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Builds the column from top to bottom: parameters, defaults row, tool options, then the stroke
// and button rows. It is meant for a panel that has no layout yet, since Qt refuses a second
// layout on the same widget and a second call would create every control again.
void Ui_Larkfen::setupUi(QWidget* panel)
{
    // A name the caller has already set is kept.
    if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("Larkfen"));
    panel->resize(209, 513);
    // Passing the panel to the constructor installs the layout on it, so no setLayout call
    // follows; the group boxes and holder widgets below do the same.
    auto* main = new QVBoxLayout(panel);
    main->setSpacing(4);
    main->setContentsMargins(4, 4, 4, 4);

    grpNewStyle = make<QGroupBox>(panel, "grpNewStyle");
    auto* paramsLayout = new QVBoxLayout(grpNewStyle);
    paramsLayout->setSpacing(2);
    ns_PatchSize = make<QorvaParam>(grpNewStyle, "ns_PatchSize");
    ns_NumPoints = make<QorvaParam>(grpNewStyle, "ns_NumPoints");
    ns_SRegion = make<QorvaParam>(grpNewStyle, "ns_SRegion");
    ns_levinten = make<QCheckBox>(grpNewStyle, "ns_levinten");
    // The list's order is the order on screen. The casts give the braced list a single element
    // type, which a mix of QorvaParam and QCheckBox pointers could not deduce.
    for (QWidget* w : {static_cast<QWidget*>(ns_PatchSize), static_cast<QWidget*>(ns_NumPoints),
                       static_cast<QWidget*>(ns_SRegion), static_cast<QWidget*>(ns_levinten)})
        paramsLayout->addWidget(w);
    main->addWidget(grpNewStyle);

    // The two rows of a caption beside a control stack them where the
    // language's words or the desktop's font leave no room side by side in
    // the column.
    widgetDefaults = make<QWidget>(panel, "widgetDefaults");
    auto* defaultsLayout = new GUI::WrapRowLayout(widgetDefaults, GUI::WrapRowLayout::LastAtRightEnd);
    chkCoarsening = make<QCheckBox>(widgetDefaults, "chkCoarsening");
    btnDefaults = make<QPushButton>(widgetDefaults, "btnDefaults");
    // The order of the two calls matters, because the layout's option singles out the last item,
    // here the button.
    defaultsLayout->addWidget(chkCoarsening);
    defaultsLayout->addWidget(btnDefaults);
    main->addWidget(widgetDefaults);

    grpToolsOption = make<QGroupBox>(panel, "grpToolsOption");
    auto* optionsLayout = new QVBoxLayout(grpToolsOption);
    optionsLayout->setSpacing(2);
    toolsPenSize = make<PowerParam>(grpToolsOption, "toolsPenSize");
    toolsHardness = make<QorvaParam>(grpToolsOption, "toolsHardness");
    toolsUselast = make<QCheckBox>(grpToolsOption, "toolsUselast");
    // The flip boxes and the scale share one holder, so hiding widgetFlip takes all three away.
    // They are therefore missing from the options list below, where only the holder appears.
    widgetFlip = make<QWidget>(grpToolsOption, "widgetFlip");
    auto* flipLayout = new QVBoxLayout(widgetFlip);
    // Zero margins keep the nested controls in line with the other options; the style's default
    // margins would indent them.
    flipLayout->setContentsMargins(0, 0, 0, 0);
    flipLayout->setSpacing(2);
    toolsFlipH = make<QCheckBox>(widgetFlip, "toolsFlipH");
    toolsFlipV = make<QCheckBox>(widgetFlip, "toolsFlipV");
    toolsPenScale = make<QorvaParam>(widgetFlip, "toolsPenScale");
    flipLayout->addWidget(toolsFlipH);
    flipLayout->addWidget(toolsFlipV);
    flipLayout->addWidget(toolsPenScale);
    toolsProtectRed = make<QCheckBox>(grpToolsOption, "toolsProtectRed");
    toolsProtectBlue = make<QCheckBox>(grpToolsOption, "toolsProtectBlue");
    toolsEraseMode = make<QWidget>(grpToolsOption, "toolsEraseMode");
    auto* eraseLayout = new GUI::WrapRowLayout(toolsEraseMode, GUI::WrapRowLayout::LastStretched);
    labelEraseMode = make<QLabel>(toolsEraseMode, "labelEraseMode");
    comboEraseMode = make<QComboBox>(toolsEraseMode, "comboEraseMode");
    // Items take no room for an icon, which leaves the narrow column to their text.
    comboEraseMode->setIconSize(QSize(0, 0));
    eraseLayout->addWidget(labelEraseMode);
    eraseLayout->addWidget(comboEraseMode);
    toolsWandRange = make<QorvaParam>(grpToolsOption, "toolsWandRange");
    toolsContiguous = make<QCheckBox>(grpToolsOption, "toolsContiguous");
    toolsSubtract = make<QCheckBox>(grpToolsOption, "toolsSubtract");
    toolsExpansion = make<QorvaParam>(grpToolsOption, "toolsExpansion");
    toolsProduceLine = make<QCheckBox>(grpToolsOption, "toolsProduceLine");
    toolsZoneSize = make<QorvaParam>(grpToolsOption, "toolsZoneSize");
    toolsSearchSize = make<QorvaParam>(grpToolsOption, "toolsSearchSize");
    toolsPatchSize = make<QorvaParam>(grpToolsOption, "toolsPatchSize");
    toolsSpotSize = make<QorvaParam>(grpToolsOption, "toolsSpotSize");
    // All sixteen entries share one column in this order. A box layout gives no space to a hidden
    // widget, so showing only some of them leaves no gaps. Naming the list's type lets each
    // pointer convert to QWidget* without a cast. A new option has to be added here as well as
    // created above, or it stays outside the layout.
    for (QWidget* w : std::initializer_list<QWidget*>{
             toolsPenSize, toolsHardness, toolsUselast, widgetFlip, toolsProtectRed, toolsProtectBlue,
             toolsEraseMode, toolsWandRange, toolsContiguous, toolsSubtract, toolsExpansion, toolsProduceLine,
             toolsZoneSize, toolsSearchSize, toolsPatchSize, toolsSpotSize})
        optionsLayout->addWidget(w);
    main->addWidget(grpToolsOption);

    widgetInnerCtrl = make<QWidget>(panel, "widgetInnerCtrl");
    // Keeps the two rows from being squeezed below 48 pixels when the panel is short.
    widgetInnerCtrl->setMinimumHeight(48);
    auto* innerLayout = new QVBoxLayout(widgetInnerCtrl);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    // The rows start without a parent and are owned by innerLayout once addLayout takes them.
    // Their widgets already belong to widgetInnerCtrl, so they can be added to a row before that.
    auto* firstRow = new QHBoxLayout;
    btnShowStroke = make<QCheckBox>(widgetInnerCtrl, "btnShowStroke");
    toolsPenAlpha = make<QorvaParam>(widgetInnerCtrl, "toolsPenAlpha");
    firstRow->addWidget(btnShowStroke);
    // The stretch factor hands the opacity control the width that the check box leaves over.
    firstRow->addWidget(toolsPenAlpha, 1);
    auto* secondRow = new QHBoxLayout;
    btnRun = make<QToolButton>(widgetInnerCtrl, "btnRun");
    buttonBox = make<QDialogButtonBox>(widgetInnerCtrl, "buttonBox");
    // Ok and Cancel are standard buttons that bring their own captions, so retranslateUi sets none
    // for them.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Equal stretches on both sides keep the run button and the button box centred as the panel
    // widens.
    secondRow->addStretch(1);
    secondRow->addWidget(btnRun);
    secondRow->addWidget(buttonBox);
    secondRow->addStretch(1);
    innerLayout->addLayout(firstRow);
    innerLayout->addLayout(secondRow);
    main->addWidget(widgetInnerCtrl);
    // Takes up spare height at the bottom, so the blocks above stay together at the top, also when
    // some are hidden.
    main->addStretch(1);

    // Comes last because it dereferences the controls created above.
    retranslateUi(panel);
}

// Sets texts only and creates nothing, so it can run again after a language change. It needs
// setupUi to have run, and it ignores its argument.
void Ui_Larkfen::retranslateUi(QWidget*)
{
    // Every tool tip is the catalogue's text of its key; the English
    // catalogue turns the keys into the titled rich texts.
    grpNewStyle->setTitle(QCoreApplication::translate("Larkfen", "Parameters"));
    // The context "Larkfen" and the English source text together form the lookup key. Editing
    // either one here without the catalogue loses the translation, and translate then returns the
    // source text.
    ns_PatchSize->setText(QCoreApplication::translate("Larkfen", "Sample Size"));
    // For a tool tip that fallback is the bare key, so the user would read HINT_filterSampleSize
    // instead of a sentence.
    ns_PatchSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_filterSampleSize"));
    ns_NumPoints->setText(QCoreApplication::translate("Larkfen", "Sample Number"));
    ns_NumPoints->setToolTip(QCoreApplication::translate("Larkfen", "HINT_filterSampleNumber"));
    ns_SRegion->setText(QCoreApplication::translate("Larkfen", "Search Radius"));
    ns_SRegion->setToolTip(QCoreApplication::translate("Larkfen", "HINT_filterSearchRadius"));
    ns_levinten->setText(QCoreApplication::translate("Larkfen", "Smoothing"));
    ns_levinten->setToolTip(QCoreApplication::translate("Larkfen", "HINT_filterSmoothing"));
    chkCoarsening->setText(QCoreApplication::translate("Larkfen", "Fast Processing"));
    chkCoarsening->setToolTip(QCoreApplication::translate("Larkfen", "HINT_filterFastProcessing"));
    btnDefaults->setText(QCoreApplication::translate("Larkfen", "Defaults"));
    btnDefaults->setToolTip(QCoreApplication::translate("Larkfen", "HINT_btnDefaults"));
    grpToolsOption->setTitle(QCoreApplication::translate("Larkfen", "Tool Options"));
    toolsPenSize->setText(QCoreApplication::translate("Larkfen", "Tool Size"));
    toolsPenSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolPenSize"));
    toolsHardness->setText(QCoreApplication::translate("Larkfen", "Hardness"));
    toolsHardness->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolPenHardness"));
    // Captions do not always follow the field names: toolsUselast reads "Aligned", and further
    // down toolsProduceLine reads "Gradient". Go by this method to find the field behind a control
    // on screen.
    toolsUselast->setText(QCoreApplication::translate("Larkfen", "Aligned"));
    toolsUselast->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolAligned"));
    toolsFlipH->setText(QCoreApplication::translate("Larkfen", "Horizontal Flip"));
    toolsFlipH->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolFlipHoriz"));
    toolsFlipV->setText(QCoreApplication::translate("Larkfen", "Vertical Flip"));
    toolsFlipV->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolFlipVert"));
    toolsPenScale->setText(QCoreApplication::translate("Larkfen", "Data Scale"));
    toolsPenScale->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolPenScale"));
    // Red in the field name stands for the selection area and blue, in the next pair, for the
    // exclusion area; swapping them would mislabel both boxes.
    toolsProtectRed->setText(QCoreApplication::translate("Larkfen", "Keep Selection Area"));
    toolsProtectRed->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolKeepSelection"));
    toolsProtectBlue->setText(QCoreApplication::translate("Larkfen", "Keep Exclusion Area"));
    toolsProtectBlue->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolKeepExclusion"));
    labelEraseMode->setText(QCoreApplication::translate("Larkfen", "Mode:"));
    toolsWandRange->setText(QCoreApplication::translate("Larkfen", "Tolerance"));
    toolsWandRange->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolWandTolerance"));
    toolsContiguous->setText(QCoreApplication::translate("Larkfen", "Contiguous Mode"));
    toolsContiguous->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolWandContiguous"));
    toolsSubtract->setText(QCoreApplication::translate("Larkfen", "Subtract Mode"));
    toolsSubtract->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolWandSubtract"));
    toolsExpansion->setText(QCoreApplication::translate("Larkfen", "Bound Expansion"));
    toolsExpansion->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolWandExpansion"));
    toolsProduceLine->setText(QCoreApplication::translate("Larkfen", "Gradient"));
    toolsProduceLine->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolAlongGradient"));
    toolsZoneSize->setText(QCoreApplication::translate("Larkfen", "Zone of Influence"));
    toolsZoneSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolAlongZone"));
    toolsSearchSize->setText(QCoreApplication::translate("Larkfen", "Radius"));
    toolsSearchSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolAlongRadius"));
    // Not to be confused with ns_PatchSize in the parameters group, which reads "Sample Size" and
    // has a hint of its own.
    toolsPatchSize->setText(QCoreApplication::translate("Larkfen", "Patch Size"));
    toolsPatchSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolPatchSize"));
    toolsSpotSize->setText(QCoreApplication::translate("Larkfen", "Tool Size"));
    // Shares both caption and hint key with toolsPenSize, so a change to either catalogue entry
    // shows on both controls.
    toolsSpotSize->setToolTip(QCoreApplication::translate("Larkfen", "HINT_toolPenSize"));
    // This control sits in widgetInnerCtrl, not in the tool options group, so hiding that group
    // leaves it on screen.
    toolsPenAlpha->setText(QCoreApplication::translate("Larkfen", "Stroke Opacity"));
    toolsPenAlpha->setToolTip(QCoreApplication::translate("Larkfen", "HINT_StrokeOpacity"));
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
