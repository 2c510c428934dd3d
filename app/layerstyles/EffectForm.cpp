/*
 * Builds the parts that effect forms have in common, each widget a child of the form or its group,
 * so that Qt deletes them along with the form. newEffectFrame comes first, because addColorRows
 * needs the group and grid it hands back.
 */
#include "app/layerstyles/EffectForm.h"

#include "gui/controls/FormNames.h"
#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Qorva {
namespace Document {

QGridLayout* newEffectFrame(QWidget* form, const char* formName, const QSize& size, const char* groupName,
                            QVBoxLayout*& vertical, QGroupBox*& group, const char* gridName)
{
    if (form->objectName().isEmpty()) form->setObjectName(QString::fromLatin1(formName));
    form->resize(size);
    // Constructing a layout on a widget installs it there, so neither this one nor the grid below
    // needs a setLayout call.
    vertical = new QVBoxLayout(form);
    vertical->setSpacing(4);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setContentsMargins(4, 4, 4, 4);
    group = GUI::named(new QGroupBox(form), groupName);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(4);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setContentsMargins(4, 4, 4, 4);
    vertical->addWidget(group);
    return grid;
}

void addColorRows(QGroupBox* group, QGridLayout* grid, const char* swatchName, QLabel*& label,
                  QComboBox*& blendMode, GUI::ColorWidget*& swatch, GUI::Param*& opacity)
{
    label = GUI::placed(grid, new QLabel(group), "label", 0, 0, 1, 1);
    blendMode = GUI::placed(grid, new QComboBox(group), "cbBlendMode", 0, 1, 1, 1);
    swatch = newSwatch(group, swatchName);
    grid->addWidget(swatch, 0, 2, 1, 1);
    // Rows 1 and 2 stay empty here; Ui_SimpleEffectForm::setupUi goes on at row 4.
    opacity = GUI::placed(grid, new GUI::Param(group), "slOpacity", 3, 0, 1, 3);
}

GUI::ColorWidget* newSwatch(QWidget* parent, const char* name)
{
    auto* swatch = GUI::named(new GUI::ColorWidget(parent), name);
    swatch->setMinimumSize(QSize(40, 20));
    swatch->setCursor(QCursor(Qt::PointingHandCursor));
    return swatch;
}

} // namespace Document
} // namespace Qorva
