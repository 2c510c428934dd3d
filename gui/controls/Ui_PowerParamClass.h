// The power parameter control's form: the label and its spin box in one row
// above the slider. Texts are translated in the context "PowerParamClass".
#pragma once

#include "gui/controls/ParamRowForm.h"

#include <QCoreApplication>
#include <QSlider>

class Ui_PowerParamClass : public Qorva::GUI::ParamRowForm<QSlider>
{
    Q_DECLARE_TR_FUNCTIONS(PowerParamClass)

public:
    void setupUi(QFrame* frame)
    {
        if (frame->objectName().isEmpty()) frame->setObjectName(QStringLiteral("PowerParamClass"));
        frame->resize(248, 38);
        setupRow(frame);
        retranslateUi(frame);
    }

    void retranslateUi(QFrame* frame)
    {
        frame->setWindowTitle(tr("PowerParam"));
        label->setText(tr("TextLabel"));
    }
};
