// The PNG save-options form: the description of the data above the
// transparency, interlacing, profile and resolution boxes, and the
// compression level as a slider and a spin box that follow each other. Texts
// are translated in the context "SaveOptionsPNGClass".
#pragma once

#include "formats/optionpanels/OptionFormParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

// Creates the controls of a PNG options panel and hands them out through public pointers, which
// are null until setupUi has run. setupUi builds the widgets from the outer group inwards, sets
// the texts through retranslateUi, couples the slider with the spin box and connects the panel's
// slots by object name last. Slider and box share the range 0 to 9 and the start value 6, so a
// level passes between them unchanged. retranslateUi may run again for another language, but it
// puts the description back to "*", so the caller has to write the description after it.
class Ui_SaveOptionsPNGClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsPNGClass)

public:
    QHBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QGridLayout* gridLayout = nullptr;
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chInterlaced = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chResolution = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_2 = nullptr;
    QSlider* SliderCompr = nullptr;
    QSpinBox* spinBoxCompr = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        using Parts = Qorva::Document::FileFormat::OptionFormParts;
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsPNGClass"));
        panel->resize(333, 115);

        outerLayout = Parts::named(new QHBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");
        label = Parts::descriptionLabel(groupBox, "label");
        verticalLayout_2->addWidget(label);

        // Made without a parent; addLayout below hands it to verticalLayout_2, which owns it from
        // then on.
        gridLayout = Parts::named(new QGridLayout, "gridLayout");
        // connectSlotsByName and findChild look widgets up by these object names, so a renamed box
        // loses its slot at run time without a compile error.
        chAlpha = Parts::named(new QCheckBox(groupBox), "chAlpha");
        gridLayout->addWidget(chAlpha, 0, 0, 1, 1);
        chInterlaced = Parts::named(new QCheckBox(groupBox), "chInterlaced");
        gridLayout->addWidget(chInterlaced, 0, 1, 1, 1);
        chProfile = Parts::named(new QCheckBox(groupBox), "chProfile");
        gridLayout->addWidget(chProfile, 1, 0, 1, 1);
        chResolution = Parts::named(new QCheckBox(groupBox), "chResolution");
        gridLayout->addWidget(chResolution, 1, 1, 1, 1);
        verticalLayout_2->addLayout(gridLayout);

        horizontalLayout_3 = Parts::named(new QHBoxLayout, "horizontalLayout_3");
        label_2 = Parts::named(new QLabel(groupBox), "label_2");
        label_2->setAlignment(Qt::AlignCenter);
        horizontalLayout_3->addWidget(label_2);
        SliderCompr = Parts::named(new QSlider(groupBox), "SliderCompr");
        SliderCompr->setMinimumSize(QSize(200, 0));
        // The Tab key passes over the slider and goes on to the spin box, which offers the same
        // value.
        SliderCompr->setFocusPolicy(Qt::ClickFocus);
        SliderCompr->setMaximum(9);
        // One page step spans the whole range: from 6 it ends at 9 or at 0, since the slider
        // clamps 15 and -3.
        SliderCompr->setPageStep(9);
        SliderCompr->setValue(6);
        SliderCompr->setOrientation(Qt::Horizontal);
        SliderCompr->setTickPosition(QSlider::NoTicks);
        SliderCompr->setTickInterval(1);
        horizontalLayout_3->addWidget(SliderCompr);
        spinBoxCompr = Parts::named(new QSpinBox(groupBox), "spinBoxCompr");
        spinBoxCompr->setMaximum(9);
        // Set before anything is connected, so this start value reaches no slot. Setting 6 again
        // later emits no valueChanged either.
        spinBoxCompr->setValue(6);
        horizontalLayout_3->addWidget(spinBoxCompr);
        verticalLayout_2->addLayout(horizontalLayout_3);
        outerLayout->addWidget(groupBox);

        retranslateUi(panel);
        // Before the slots by name, so the slider has followed the spin box
        // when the panel's own slot sees the new level.
        QObject::connect(SliderCompr, &QSlider::valueChanged, spinBoxCompr, &QSpinBox::setValue);
        // The loop between the two ends by itself, because setValue with an unchanged value emits
        // nothing: slider to 9, box to 9, slider already at 9.
        QObject::connect(spinBoxCompr, qOverload<int>(&QSpinBox::valueChanged), SliderCompr,
                         &QSlider::setValue);
        // Has to come after the widgets are made, since it searches the children that exist at the
        // time of the call.
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(tr("SaveOptionsPNG"));
        groupBox->setTitle(tr("Options"));
        label->setText(tr("*"));
        chAlpha->setText(tr("Transparency"));
        chInterlaced->setText(tr("Interlaced"));
        chProfile->setText(tr("Profile"));
        chResolution->setText(tr("Resolution"));
        label_2->setText(tr("Compression"));
    }
};
