// The layered document's save-options form: the description of the data
// above the profile and metadata boxes. Texts are translated in the context
// "SaveOptionsQorvaClass".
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

class Ui_SaveOptionsQorvaClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsQorvaClass)

public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        using Parts = Qorva::Document::FileFormat::OptionFormParts;
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsQorvaClass"));
        panel->resize(149, 64);

        outerLayout = Parts::named(new QVBoxLayout(panel), "outerLayout");
        groupBox = Parts::named(new QGroupBox(panel), "groupBox");
        verticalLayout_2 = Parts::named(new QVBoxLayout(groupBox), "verticalLayout_2");
        label = Parts::descriptionLabel(groupBox, "label");
        verticalLayout_2->addWidget(label);

        horizontalLayout_2 = Parts::named(new QHBoxLayout, "horizontalLayout_2");
        chProfile = Parts::named(new QCheckBox(groupBox), "chProfile");
        horizontalLayout_2->addWidget(chProfile);
        chExif = Parts::named(new QCheckBox(groupBox), "chExif");
        horizontalLayout_2->addWidget(chExif);
        verticalLayout_2->addLayout(horizontalLayout_2);
        outerLayout->addWidget(groupBox);

        retranslateUi(panel);
        QMetaObject::connectSlotsByName(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(tr("SaveOptionsQorva"));
        groupBox->setTitle(tr("Options"));
        label->setText(tr("*"));
        chProfile->setText(tr("Profile"));
        chExif->setText(tr("Exif/IPTC"));
    }
};
