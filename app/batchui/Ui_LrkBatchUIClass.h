// The batch settings dialog's form: source and target folders with their
// choosers, the sub-folder switch, the strokes file and the output format
// above the Start and Cancel buttons. Texts are translated in the context
// "LrkBatchUIClass".
#pragma once

#include "gui/controls/FormNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// The widgets of the settings dialog, built by setupUi as children of the dialog, which deletes
// them. The struct can therefore be freed by itself, and LrkBatchUI may still read the fields in
// its destructor as long as it does so before that.
class Ui_LrkBatchUIClass
{
    // The context for the tr() calls below. LrkBatchUI sets most of the texts once more from
    // another context, so a changed wording here may not show in that dialog.
    Q_DECLARE_TR_FUNCTIONS(LrkBatchUIClass)

public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* labelSource = nullptr;
    QLineEdit* editSource = nullptr;
    QToolButton* btnSource = nullptr;
    QLabel* labelTarget = nullptr;
    QLineEdit* editTarget = nullptr;
    QToolButton* btnTarget = nullptr;
    QCheckBox* checkScan = nullptr;
    // The caption of editMask. LrkBatchUI gives it no text of its own, so the one from
    // retranslateUi stays visible.
    QLabel* labelPreset = nullptr;
    QLineEdit* editMask = nullptr;
    QToolButton* btnMask = nullptr;
    QLabel* labelSaveAs = nullptr;
    QComboBox* comboSaveAs = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog)
    {
        using Qorva::GUI::named;
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("LrkBatchUIClass"));
        // A starting size; LrkBatchUI later fixes the window at 370 by 190.
        dialog->resize(370, 174);
        dialog->setMinimumSize(350, 170);

        verticalLayout_2 = named(new QVBoxLayout(dialog), "verticalLayout_2");
        verticalLayout_2->setSpacing(1);
        // No margin around the whole, so that the separating line runs from edge to edge. The grid
        // and the button row bring their own margins of 9 at the sides, which keeps their contents
        // aligned with each other.
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        gridLayout = named(new QGridLayout, "gridLayout");
        gridLayout->setSpacing(4);
        gridLayout->setContentsMargins(9, 9, 9, 4);

        // Qt's Tab order follows the order in which widgets are made, so this sequence takes the
        // user from each field to its chooser and then to the next row. Moving a line here changes
        // the keyboard order even if the grid positions stay.
        labelSource = named(new QLabel(dialog), "labelSource");
        editSource = named(new QLineEdit(dialog), "editSource");
        btnSource = named(new QToolButton(dialog), "btnSource");
        labelTarget = named(new QLabel(dialog), "labelTarget");
        editTarget = named(new QLineEdit(dialog), "editTarget");
        btnTarget = named(new QToolButton(dialog), "btnTarget");
        checkScan = named(new QCheckBox(dialog), "checkScan");
        labelPreset = named(new QLabel(dialog), "labelPreset");
        editMask = named(new QLineEdit(dialog), "editMask");
        btnMask = named(new QToolButton(dialog), "btnMask");
        labelSaveAs = named(new QLabel(dialog), "labelSaveAs");
        comboSaveAs = named(new QComboBox(dialog), "comboSaveAs");
        gridLayout->addWidget(labelSource, 0, 0);
        gridLayout->addWidget(editSource, 0, 1);
        gridLayout->addWidget(btnSource, 0, 2);
        gridLayout->addWidget(labelTarget, 1, 0);
        gridLayout->addWidget(editTarget, 1, 1);
        gridLayout->addWidget(btnTarget, 1, 2);
        // Covers one row and three columns, since the check box carries its own text.
        gridLayout->addWidget(checkScan, 2, 0, 1, 3);
        gridLayout->addWidget(labelPreset, 3, 0);
        gridLayout->addWidget(editMask, 3, 1);
        gridLayout->addWidget(btnMask, 3, 2);
        gridLayout->addWidget(labelSaveAs, 4, 0);
        // Covers two columns because this row has no chooser button; the list ends flush with the
        // buttons above.
        gridLayout->addWidget(comboSaveAs, 4, 1, 1, 2);
        verticalLayout_2->addLayout(gridLayout);
        // Takes up the spare height, so that the line and the buttons stay at the bottom and the
        // grid rows are not pulled apart.
        verticalLayout_2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

        line = named(new QFrame(dialog), "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);

        hboxLayout = named(new QHBoxLayout, "hboxLayout");
        hboxLayout->setSpacing(4);
        hboxLayout->setContentsMargins(9, 6, 9, 9);
        // Pushes both buttons to the right edge.
        hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnOk = named(new QPushButton(dialog), "btnOk");
        // Enter in one of the edit fields presses Start.
        btnOk->setDefault(true);
        btnCancel = named(new QPushButton(dialog), "btnCancel");
        hboxLayout->addWidget(btnOk);
        hboxLayout->addWidget(btnCancel);
        verticalLayout_2->addLayout(hboxLayout);

        retranslateUi(dialog);
    }

    // Sets texts and nothing else, so it can run again after a change of language without touching
    // the paths. The entries of comboSaveAs are not made here but in the constructor of
    // LrkBatchUI.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("Batch processing"));
        labelSource->setText(tr("Source Folder"));
        btnSource->setText(QStringLiteral("..."));
        labelTarget->setText(tr("Target Folder"));
        btnTarget->setText(QStringLiteral("..."));
        checkScan->setText(tr("Recursive scanning of folders"));
        labelPreset->setText(tr("Selection"));
        btnMask->setText(QStringLiteral("..."));
        labelSaveAs->setText(tr("Save As"));
        btnOk->setText(tr("Start"));
        btnCancel->setText(tr("Cancel"));
    }
};
