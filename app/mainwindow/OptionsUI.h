// The modal preferences dialog: interface language, initial scale of a newly
// opened image, opacity of the selection area, length of the recent-files
// menu, the platform's file dialog and the lock of the top bar. It reads them
// when it opens and writes them on OK; Cancel and Default write nothing.
#pragma once

#include "app/mainwindow/Ui_OptionsUIClass.h"

#include <QDialog>

class OptionsUI : public QDialog, public Ui::OptionsUIClass
{
    Q_OBJECT

public:
    explicit OptionsUI(QWidget* parent);

    // The organisation-wide settings (no application name) that hold
    // "SystemFileDialog", which the file dialogs of every program read.
    static QString organisationName();

private slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnReset_clicked();
};
