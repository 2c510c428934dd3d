// The power parameter control's form: the label and its spin box in one row
// above the slider. Texts are translated in the context "PowerParamClass".
#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

class Ui_PowerParamClass
{
    Q_DECLARE_TR_FUNCTIONS(PowerParamClass)

public:
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* label = nullptr;
    QSpinBox* ParamBox = nullptr;
    QSlider* ParamSlider = nullptr;

    // Every widget and layout made here has the frame as parent.
    void setupUi(QFrame* frame)
    {
        if (frame->objectName().isEmpty()) frame->setObjectName(QStringLiteral("PowerParamClass"));
        frame->resize(248, 38);

        vboxLayout = named(new QVBoxLayout(frame), "vboxLayout");
        vboxLayout->setSpacing(0);
        vboxLayout->setContentsMargins(0, 0, 0, 0);

        hboxLayout = named(new QHBoxLayout, "hboxLayout");
        hboxLayout->setSpacing(4);
        label = named(new QLabel(frame), "label");
        hboxLayout->addWidget(label);
        ParamBox = named(new QSpinBox(frame), "ParamBox");
        ParamBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        hboxLayout->addWidget(ParamBox);
        vboxLayout->addLayout(hboxLayout);

        ParamSlider = named(new QSlider(frame), "ParamSlider");
        ParamSlider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ParamSlider->setFocusPolicy(Qt::NoFocus);
        ParamSlider->setOrientation(Qt::Horizontal);
        vboxLayout->addWidget(ParamSlider);

        label->setBuddy(ParamBox);

        retranslateUi(frame);
    }

    void retranslateUi(QFrame* frame)
    {
        frame->setWindowTitle(tr("PowerParam"));
        label->setText(tr("TextLabel"));
    }

private:
    template <class W> static W* named(W* object, const char* name)
    {
        object->setObjectName(QLatin1String(name));
        return object;
    }
};
