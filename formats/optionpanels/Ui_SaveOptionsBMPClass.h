// The BMP save-options form: the description of the data above the
// transparency, profile, compression and row-order boxes. Texts are
// translated in the context "SaveOptionsBMPClass".
#pragma once

#include "formats/optionpanels/OptionRowForm.h"

#include <QCoreApplication>
#include <QMetaObject>

class Ui_SaveOptionsBMPClass : public Qorva::Document::FileFormat::OptionRowForm
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsBMPClass)

public:
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chCompress = nullptr;
    QCheckBox* chFlip = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsBMPClass"));
        panel->resize(375, 64);
        setupRow(panel, {{&chAlpha, "chAlpha"},
                         {&chProfile, "chProfile"},
                         {&chCompress, "chCompress"},
                         {&chFlip, "chFlip"}});
        // Disabled for good: the panel never enables it.
        chProfile->setEnabled(false);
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
