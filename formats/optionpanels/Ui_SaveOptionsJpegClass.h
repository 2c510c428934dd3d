// The JPEG save-options form: the description of the data beside the profile
// and metadata boxes, and the quality as a slider and a spin box that follow
// each other. Texts are translated in the context "SaveOptionsJpegClass".
#pragma once

#include "formats/optionpanels/OptionFormParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

class Ui_SaveOptionsJpegClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsJpegClass)

public:
    QHBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lbColorSpace = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label = nullptr;
    QSlider* SliderQ = nullptr;
    QSpinBox* spinBoxQ = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        using Parts = Qorva::Document::FileFormat::OptionFormParts;
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsJpegClass"));
        panel->resize(312, 75);

        outerLayout = Parts::named(new QHBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");

        horizontalLayout_2 = Parts::named(new QHBoxLayout, "horizontalLayout_2");
        lbColorSpace = Parts::descriptionLabel(groupBox, "lbColorSpace");
        horizontalLayout_2->addWidget(lbColorSpace);
        chProfile = Parts::named(new QCheckBox(groupBox), "chProfile");
        horizontalLayout_2->addWidget(chProfile);
        chExif = Parts::named(new QCheckBox(groupBox), "chExif");
        horizontalLayout_2->addWidget(chExif);
        verticalLayout_2->addLayout(horizontalLayout_2);

        horizontalLayout_3 = Parts::named(new QHBoxLayout, "horizontalLayout_3");
        label = Parts::named(new QLabel(groupBox), "label");
        label->setAlignment(Qt::AlignCenter);
        horizontalLayout_3->addWidget(label);
        SliderQ = Parts::named(new QSlider(groupBox), "SliderQ");
        SliderQ->setMinimumSize(QSize(200, 0));
        SliderQ->setMaximum(100);
        SliderQ->setValue(100);
        SliderQ->setOrientation(Qt::Horizontal);
        horizontalLayout_3->addWidget(SliderQ);
        spinBoxQ = Parts::named(new QSpinBox(groupBox), "spinBoxQ");
        spinBoxQ->setMinimumSize(QSize(50, 0));
        spinBoxQ->setMaximum(100);
        spinBoxQ->setValue(100);
        horizontalLayout_3->addWidget(spinBoxQ);
        verticalLayout_2->addLayout(horizontalLayout_3);
        outerLayout->addWidget(groupBox);

        retranslateUi(panel);
        // Before the slots by name, so the slider has followed the spin box
        // when the panel's own slot sees the new quality.
        QObject::connect(SliderQ, &QSlider::valueChanged, spinBoxQ, &QSpinBox::setValue);
        QObject::connect(spinBoxQ, qOverload<int>(&QSpinBox::valueChanged), SliderQ, &QSlider::setValue);
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(tr("SaveOptionsJpeg"));
        groupBox->setTitle(tr("Options"));
        lbColorSpace->setText(tr("*"));
        chProfile->setText(tr("Profile"));
        chExif->setText(tr("Exif / IPTC"));
        label->setText(tr("Quality"));
    }
};
