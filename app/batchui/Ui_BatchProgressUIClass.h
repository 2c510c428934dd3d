// The batch progress dialog's form: the application's icon beside the status
// line, the remaining time, the file in hand, the progress bar and Cancel.
// Texts are translated in the context "BatchProgressUIClass".
#pragma once

#include "gui/controls/FormNames.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Holds pointers to the widgets and layouts and owns none of them: the dialog given to setupUi
// becomes their parent and deletes them. The pointers are null until setupUi has run, so it has to
// come before any other use, and they dangle once the dialog's children are gone.
class Ui_BatchProgressUIClass
{
    // Gives this class, which is no QObject, a tr() with a context of its own.
    Q_DECLARE_TR_FUNCTIONS(BatchProgressUIClass)

public:
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* labelIcon = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelText1 = nullptr;
    QLabel* labelText2 = nullptr;
    QLabel* labelText3 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog)
    {
        using Qorva::GUI::named;
        // A name that the dialog already has is kept.
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("BatchProgressUIClass"));
        dialog->resize(450, 86);

        // Built with the dialog as parent, this becomes the dialog's own layout, the one
        // BatchProgressUI reaches through layout() to fix the window's size. The inner layouts are
        // built without a parent and get theirs from addLayout.
        horizontalLayout = named(new QHBoxLayout(dialog), "horizontalLayout");
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(11, 11, 11, 11);
        verticalLayout_2 = named(new QVBoxLayout, "verticalLayout_2");
        verticalLayout_2->setSpacing(6);
        labelIcon = named(new QLabel(dialog), "labelIcon");
        // Room for the 64 by 64 icon that BatchProgressUI loads, held even if the pixmap is empty.
        labelIcon->setMinimumSize(64, 64);
        verticalLayout_2->addWidget(labelIcon);
        horizontalLayout->addLayout(verticalLayout_2);

        verticalLayout = named(new QVBoxLayout, "verticalLayout");
        verticalLayout->setSpacing(2);
        horizontalLayout_2 = named(new QHBoxLayout, "horizontalLayout_2");
        horizontalLayout_2->setSpacing(6);
        labelText1 = named(new QLabel(dialog), "labelText1");
        labelText2 = named(new QLabel(dialog), "labelText2");
        horizontalLayout_2->addWidget(labelText1);
        // The stretching spacer keeps the status line at the left edge and labelText2 at the right
        // one.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(labelText2);
        verticalLayout->addLayout(horizontalLayout_2);
        labelText3 = named(new QLabel(dialog), "labelText3");
        verticalLayout->addWidget(labelText3);
        horizontalLayout_3 = named(new QHBoxLayout, "horizontalLayout_3");
        horizontalLayout_3->setSpacing(6);
        progressBar = named(new QProgressBar(dialog), "progressBar");
        // A sample value; BatchProgressUI sets its own range and puts the bar back to 0.
        progressBar->setValue(24);
        progressBar->setTextVisible(false);
        btnCancel = named(new QPushButton(dialog), "btnCancel");
        horizontalLayout_3->addWidget(progressBar);
        horizontalLayout_3->addWidget(btnCancel);
        verticalLayout->addLayout(horizontalLayout_3);
        horizontalLayout->addLayout(verticalLayout);

        retranslateUi(dialog);
    }

    // Puts sample texts into the first two lines, which BatchProgressUI then replaces. A call
    // during a batch would overwrite the current status in both of them; labelText3 is not
    // touched.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("Batch processing"));
        labelText1->setText(tr("Processed 3 of 10"));
        labelText2->setText(tr("Time remain:"));
        btnCancel->setText(tr("Cancel"));
    }
};
