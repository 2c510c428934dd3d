// The layered document's save-options form: the description of the data
// above the profile and metadata boxes. Texts are translated in the context
// "SaveOptionsQorvaClass".
#pragma once

#include "formats/optionpanels/OptionRowForm.h"

#include <QCoreApplication>
#include <QMetaObject>

class Ui_SaveOptionsQorvaClass : public Qorva::Document::FileFormat::OptionRowForm
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsQorvaClass)

public:
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;

    // Every widget and layout made here has the panel as parent.
    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsQorvaClass"));
        panel->resize(149, 64);
        setupRow(panel, {{&chProfile, "chProfile"}, {&chExif, "chExif"}});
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
