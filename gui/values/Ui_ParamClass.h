// The labelled parameter control's form: the label and the spin box in one
// row above the gradient slider. Texts are translated in the context
// "ParamClass".
#pragma once

#include "gui/controls/FormNames.h"
#include "gui/values/GeneralSlider.h"
#include "gui/values/TrueSpinBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

class Ui_ParamClass
{
    Q_DECLARE_TR_FUNCTIONS(ParamClass)

public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    Qorva::GUI::TrueSpinBox* spinBox = nullptr;
    Qorva::GUI::GeneralSlider* slider = nullptr;

    // Every widget and layout made here has the control as parent.
    void setupUi(QWidget* widget)
    {
        using Qorva::GUI::named;
        if (widget->objectName().isEmpty()) widget->setObjectName(QStringLiteral("ParamClass"));
        widget->resize(260, 43);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

        verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");
        verticalLayout->setSpacing(0);
        verticalLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
        horizontalLayout->setSpacing(0);
        horizontalLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        // -1 keeps the style's default for the top and the bottom.
        horizontalLayout->setContentsMargins(2, -1, 2, -1);
        label = named(new QLabel(widget), "label");
        horizontalLayout->addWidget(label);
        spinBox = named(new Qorva::GUI::TrueSpinBox(widget), "spinBox");
        spinBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        spinBox->setMinimumSize(QSize(0, 0));
        spinBox->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        horizontalLayout->addWidget(spinBox);
        verticalLayout->addLayout(horizontalLayout);

        slider = named(new Qorva::GUI::GeneralSlider(widget), "slider");
        slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        slider->setFocusPolicy(Qt::WheelFocus);
        slider->setOrientation(Qt::Horizontal);
        verticalLayout->addWidget(slider);

        retranslateUi(widget);
    }

    void retranslateUi(QWidget* widget)
    {
        widget->setWindowTitle(QString());
        label->setText(tr("TextLabel"));
    }
};
