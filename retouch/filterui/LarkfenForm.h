// The form of the retouching filter's parameter panel: the area-fill
// parameters, the Defaults row, the shared tool-option widgets and the inner
// control row of the host mode, with their captions and tool tips.
#pragma once

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class QorvaParam;
class PowerParam;

namespace Qorva {
namespace Document {
namespace Filters {

// The widgets belong to the panel given to setupUi.
class Ui_Larkfen
{
public:
    QGroupBox* grpNewStyle = nullptr;
    QorvaParam* ns_PatchSize = nullptr;
    QorvaParam* ns_NumPoints = nullptr;
    QorvaParam* ns_SRegion = nullptr;
    QCheckBox* ns_levinten = nullptr;
    QWidget* widgetDefaults = nullptr;
    QCheckBox* chkCoarsening = nullptr;
    QPushButton* btnDefaults = nullptr;
    QGroupBox* grpToolsOption = nullptr;
    PowerParam* toolsPenSize = nullptr;
    QorvaParam* toolsHardness = nullptr;
    QCheckBox* toolsUselast = nullptr;
    QWidget* widgetFlip = nullptr;
    QCheckBox* toolsFlipH = nullptr;
    QCheckBox* toolsFlipV = nullptr;
    QorvaParam* toolsPenScale = nullptr;
    QCheckBox* toolsProtectRed = nullptr;
    QCheckBox* toolsProtectBlue = nullptr;
    QWidget* toolsEraseMode = nullptr;
    QLabel* labelEraseMode = nullptr;
    QComboBox* comboEraseMode = nullptr;
    QorvaParam* toolsWandRange = nullptr;
    QCheckBox* toolsContiguous = nullptr;
    QCheckBox* toolsSubtract = nullptr;
    QorvaParam* toolsExpansion = nullptr;
    QCheckBox* toolsProduceLine = nullptr;
    QorvaParam* toolsZoneSize = nullptr;
    QorvaParam* toolsSearchSize = nullptr;
    QorvaParam* toolsPatchSize = nullptr;
    QorvaParam* toolsSpotSize = nullptr;
    QWidget* widgetInnerCtrl = nullptr;
    QCheckBox* btnShowStroke = nullptr;
    QorvaParam* toolsPenAlpha = nullptr;
    QToolButton* btnRun = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
