// The BMP save-options form: the description of the data above the
// transparency, profile, compression and row-order boxes. Texts are
// translated in the context "SaveOptionsBMPClass".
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

class Ui_SaveOptionsBMPClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsBMPClass)

public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chCompress = nullptr;
    QCheckBox* chFlip = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        using Parts = Qorva::Document::FileFormat::OptionFormParts;
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsBMPClass"));
        panel->resize(375, 64);

        outerLayout = Parts::named(new QVBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");
        label = Parts::descriptionLabel(groupBox, "label");
        verticalLayout_2->addWidget(label);

        horizontalLayout_2 = Parts::named(new QHBoxLayout, "horizontalLayout_2");
        chAlpha = Parts::named(new QCheckBox(groupBox), "chAlpha");
        horizontalLayout_2->addWidget(chAlpha);
        // Disabled for good: the panel never enables it.
        chProfile = Parts::named(new QCheckBox(groupBox), "chProfile");
        chProfile->setEnabled(false);
        horizontalLayout_2->addWidget(chProfile);
        chCompress = Parts::named(new QCheckBox(groupBox), "chCompress");
        horizontalLayout_2->addWidget(chCompress);
        chFlip = Parts::named(new QCheckBox(groupBox), "chFlip");
        horizontalLayout_2->addWidget(chFlip);
        verticalLayout_2->addLayout(horizontalLayout_2);
        outerLayout->addWidget(groupBox);

        retranslateUi(panel);
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(tr("SaveOptionsBMP"));
        groupBox->setTitle(tr("Options"));
        label->setText(tr("*"));
        chAlpha->setText(tr("Transparency"));
        chProfile->setText(tr("Profile"));
        chCompress->setText(tr("Compress (RLE)"));
        chFlip->setText(tr("Flip row order"));
    }
};
