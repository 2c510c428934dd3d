// The labelled value slider's form: the label and its spin box in one row
// above the slider. Texts are translated in the context "QorvaParamClass".
#pragma once

#include "gui/controls/ParamRowForm.h"
#include "gui/values/QorvaSlider.h"

#include <QCoreApplication>

class Ui_QorvaParamClass : public Qorva::GUI::ParamRowForm<QorvaSlider>
{
    Q_DECLARE_TR_FUNCTIONS(QorvaParamClass)

public:
    void setupUi(QFrame* frame)
    {
        if (frame->objectName().isEmpty()) frame->setObjectName(QStringLiteral("QorvaParamClass"));
        frame->resize(248, 38);
        setupRow(frame);
        retranslateUi(frame);
    }

    void retranslateUi(QFrame* frame)
    {
        frame->setWindowTitle(tr("QorvaParam"));
        label->setText(tr("TextLabel"));
    }
};
