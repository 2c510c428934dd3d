// The shape that the forms of the labelled slider controls share: a label and
// its spin box in one row above the slider, the label the spin box's buddy.
#pragma once

#include "gui/controls/FormNames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLatin1String>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Qorva {
namespace GUI {

// Slider is the control's slider class (a QSlider).
template <class Slider> class ParamRowForm
{
public:
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* label = nullptr;
    QSpinBox* ParamBox = nullptr;
    Slider* ParamSlider = nullptr;

protected:
    // Every widget and layout made here has the frame as parent.
    void setupRow(QFrame* frame)
    {
        vboxLayout = named(new QVBoxLayout(frame), "vboxLayout");
        vboxLayout->setSpacing(0);
        vboxLayout->setContentsMargins(0, 0, 0, 0);

        hboxLayout = named(new QHBoxLayout, "hboxLayout");
        hboxLayout->setSpacing(4);
        label = named(new QLabel(frame), "label");
        hboxLayout->addWidget(label);
        ParamBox = named(new QSpinBox(frame), "ParamBox");
        ParamBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        hboxLayout->addWidget(ParamBox);
        vboxLayout->addLayout(hboxLayout);

        ParamSlider = named(new Slider(frame), "ParamSlider");
        ParamSlider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ParamSlider->setFocusPolicy(Qt::NoFocus);
        ParamSlider->setOrientation(Qt::Horizontal);
        vboxLayout->addWidget(ParamSlider);

        label->setBuddy(ParamBox);
    }
};

} // namespace GUI
} // namespace Qorva
