// The preferences dialog's form: language, initial scale, the opacity of the
// selection area, the length of the recent-files menu, the file dialog and
// the top-bar lock above OK, Cancel and Default. Texts are translated in the
// context "OptionsUIClass".
#pragma once

#include "gui/controls/FormNames.h"
#include "gui/values/QorvaSlider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

class Ui_OptionsUIClass
{
    Q_DECLARE_TR_FUNCTIONS(OptionsUIClass)

public:
    QVBoxLayout* vboxLayout = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* langLabel = nullptr;
    QComboBox* langCombo = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelZoom = nullptr;
    QRadioButton* btnZoomFit = nullptr;
    QRadioButton* btnZoom100 = nullptr;
    QWidget* widgetOpacity = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* labelSelection_2 = nullptr;
    QLabel* labelOpacity = nullptr;
    QorvaSlider* sliderOpacity = nullptr;
    QSpinBox* spinBoxOpacity = nullptr;
    QWidget* widgetRecent = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelRecent = nullptr;
    QSpinBox* sboxRecent = nullptr;
    QCheckBox* chkSystemDlg = nullptr;
    QCheckBox* chkLockTopPanel = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnReset = nullptr;

    void setupUi(QDialog* dialog)
    {
        using Qorva::GUI::named;
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("OptionsUIClass"));
        dialog->resize(350, 204);
        dialog->setMinimumSize(350, 200);

        vboxLayout = named(new QVBoxLayout(dialog), "vboxLayout");
        vboxLayout->setSpacing(1);
        vboxLayout->setContentsMargins(0, 0, 0, 0);
        vboxLayout1 = named(new QVBoxLayout, "vboxLayout1");
        vboxLayout1->setSpacing(4);
        vboxLayout1->setContentsMargins(9, 9, 9, 4);

        hboxLayout = named(new QHBoxLayout, "hboxLayout");
        hboxLayout->setSpacing(2);
        langLabel = named(new QLabel(dialog), "langLabel");
        langCombo = named(new QComboBox(dialog), "langCombo");
        langCombo->setMinimumWidth(110);
        hboxLayout->addWidget(langLabel);
        hboxLayout->addWidget(langCombo);
        vboxLayout1->addLayout(hboxLayout);

        horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
        horizontalLayout->setSpacing(6);
        labelZoom = named(new QLabel(dialog), "labelZoom");
        btnZoomFit = named(new QRadioButton(dialog), "btnZoomFit");
        btnZoomFit->setChecked(true);
        btnZoom100 = named(new QRadioButton(dialog), "btnZoom100");
        horizontalLayout->addWidget(labelZoom);
        horizontalLayout->addWidget(btnZoomFit);
        horizontalLayout->addWidget(btnZoom100);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout1->addLayout(horizontalLayout);

        widgetOpacity = named(new QWidget(dialog), "widgetOpacity");
        horizontalLayout_4 = named(new QHBoxLayout(widgetOpacity), "horizontalLayout_4");
        horizontalLayout_4->setSpacing(6);
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        labelSelection_2 = named(new QLabel(widgetOpacity), "labelSelection_2");
        labelOpacity = named(new QLabel(widgetOpacity), "labelOpacity");
        sliderOpacity = named(new QorvaSlider(Qt::Horizontal, widgetOpacity), "sliderOpacity");
        spinBoxOpacity = named(new QSpinBox(widgetOpacity), "spinBoxOpacity");
        horizontalLayout_4->addWidget(labelSelection_2);
        horizontalLayout_4->addWidget(labelOpacity);
        horizontalLayout_4->addWidget(sliderOpacity);
        horizontalLayout_4->addWidget(spinBoxOpacity);
        vboxLayout1->addWidget(widgetOpacity);

        widgetRecent = named(new QWidget(dialog), "widgetRecent");
        horizontalLayout_2 = named(new QHBoxLayout(widgetRecent), "horizontalLayout_2");
        horizontalLayout_2->setSpacing(4);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        labelRecent = named(new QLabel(widgetRecent), "labelRecent");
        sboxRecent = named(new QSpinBox(widgetRecent), "sboxRecent");
        sboxRecent->setRange(5, 30);
        sboxRecent->setSingleStep(5);
        sboxRecent->setValue(10);
        // The text is the File menu's title of the list too: where a language
        // gives it a mnemonic, here it reaches the count.
        labelRecent->setBuddy(sboxRecent);
        horizontalLayout_2->addWidget(labelRecent);
        horizontalLayout_2->addWidget(sboxRecent);
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout1->addWidget(widgetRecent);

        chkSystemDlg = named(new QCheckBox(dialog), "chkSystemDlg");
        chkLockTopPanel = named(new QCheckBox(dialog), "chkLockTopPanel");
        vboxLayout1->addWidget(chkSystemDlg);
        vboxLayout1->addWidget(chkLockTopPanel);
        vboxLayout1->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        vboxLayout->addLayout(vboxLayout1);

        line = named(new QFrame(dialog), "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        vboxLayout->addWidget(line);

        hboxLayout1 = named(new QHBoxLayout, "hboxLayout1");
        hboxLayout1->setSpacing(4);
        hboxLayout1->setContentsMargins(9, 6, 9, 9);
        btnOk = named(new QPushButton(dialog), "btnOk");
        btnOk->setDefault(true);
        btnCancel = named(new QPushButton(dialog), "btnCancel");
        btnReset = named(new QPushButton(dialog), "btnReset");
        hboxLayout1->addWidget(btnOk);
        hboxLayout1->addWidget(btnCancel);
        hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        hboxLayout1->addWidget(btnReset);
        vboxLayout->addLayout(hboxLayout1);

        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("Preferences"));
        langLabel->setText(tr("Language"));
        labelZoom->setText(tr("Initial Scale:"));
        btnZoomFit->setText(tr("Fit to view"));
        btnZoom100->setText(tr("100%"));
        labelSelection_2->setText(tr("Selection Area:"));
        labelOpacity->setText(tr("Opacity"));
        labelRecent->setText(tr("Recent Files"));
        chkSystemDlg->setText(tr("Use OS File Dialog"));
        chkLockTopPanel->setText(tr("Lock the Control Panel"));
        btnOk->setText(tr("OK"));
        btnCancel->setText(tr("Cancel"));
        btnReset->setText(tr("Default"));
    }
};

namespace Ui {
using OptionsUIClass = Ui_OptionsUIClass;
}
