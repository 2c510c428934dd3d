// The PSD save-options form: the description of the data above the
// transparency, profile, metadata and layer boxes. Texts are translated in
// the context "SaveOptionsPSDClass".
#pragma once

#include "formats/optionpanels/OptionRowForm.h"

#include <QCoreApplication>
#include <QMetaObject>

class Ui_SaveOptionsPSDClass : public Qorva::Document::FileFormat::OptionRowForm
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsPSDClass)

public:
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;
    QCheckBox* chLayers = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsPSDClass"));
        panel->resize(304, 64);
        setupRow(
            panel,
            {{&chAlpha, "chAlpha"}, {&chProfile, "chProfile"}, {&chExif, "chExif"}, {&chLayers, "chLayers"}});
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
