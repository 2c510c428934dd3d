// The PSD save-options form: the description of the data above the
// transparency, profile, metadata and layer boxes. Texts are translated in
// the context "SaveOptionsPSDClass".
#pragma once

#include "formats/optionpanels/OptionFormParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

class Ui_SaveOptionsPSDClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsPSDClass)

public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;
    QCheckBox* chLayers = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        using Parts = Qorva::Document::FileFormat::OptionFormParts;
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsPSDClass"));
        panel->resize(304, 64);

        outerLayout = Parts::named(new QVBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");
        label = Parts::descriptionLabel(groupBox, "label");
        verticalLayout_2->addWidget(label);

        horizontalLayout_2 = Parts::named(new QHBoxLayout, "horizontalLayout_2");
        chAlpha = Parts::named(new QCheckBox(groupBox), "chAlpha");
        horizontalLayout_2->addWidget(chAlpha);
        chProfile = Parts::named(new QCheckBox(groupBox), "chProfile");
        horizontalLayout_2->addWidget(chProfile);
        chExif = Parts::named(new QCheckBox(groupBox), "chExif");
        horizontalLayout_2->addWidget(chExif);
        chLayers = Parts::named(new QCheckBox(groupBox), "chLayers");
        horizontalLayout_2->addWidget(chLayers);
        verticalLayout_2->addLayout(horizontalLayout_2);
        outerLayout->addWidget(groupBox);

        retranslateUi(panel);
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(tr("SaveOptionsPSD"));
        groupBox->setTitle(tr("Options"));
        label->setText(tr("*"));
        chAlpha->setText(tr("Transparency"));
        chProfile->setText(tr("Profile"));
        chExif->setText(tr("Exif/IPTC"));
        chLayers->setText(tr("Layers"));
    }
};
