// The shape that the BMP, PSD and layered-document save-option forms share:
// a vertical outer layout holding the "Options" group, with the description
// of the data above one row of option check boxes.
#pragma once

#include "formats/optionpanels/OptionFormParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

class OptionRowForm
{
public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;

protected:
    // Makes the boxes in the order given, each into the member it points at.
    void setupRow(QWidget* panel, std::initializer_list<std::pair<QCheckBox**, const char*>> boxes)
    {
        using Parts = OptionFormParts;
        outerLayout = Parts::named(new QVBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");
        label = Parts::descriptionLabel(groupBox, "label");
        verticalLayout_2->addWidget(label);

        horizontalLayout_2 = Parts::named(new QHBoxLayout, "horizontalLayout_2");
        for (const auto& [box, name] : boxes) {
            *box = Parts::named(new QCheckBox(groupBox), name);
            horizontalLayout_2->addWidget(*box);
        }
        verticalLayout_2->addLayout(horizontalLayout_2);
        outerLayout->addWidget(groupBox);
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
