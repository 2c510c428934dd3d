// The modal dialog in which the user sets up a batch: source and target
// folders, sub-folders or not, the strokes file whose marks go on every
// image, and the output format. It checks the paths on Start and remembers
// every choice under "Batching", also when it is cancelled.
#pragma once

#include <QDialog>
#include <QString>

class Ui_LrkBatchUIClass;

class LrkBatchUI : public QDialog
{
    Q_OBJECT

public:
    explicit LrkBatchUI(QWidget* parent = nullptr);
    ~LrkBatchUI() override;

    QString sourceDir;
    QString targetDir;
    QString maskFile;
    bool subdirScan = false;
    // The data of the chosen entry (see Qorva::BatchThread::saveMode); 0
    // when none is chosen.
    int saveMode = 0;

    Ui_LrkBatchUIClass* form() const { return ui; }

private slots:
    void on_btnSource_clicked();
    void on_btnTarget_clicked();
    void on_btnMask_clicked();
    void on_checkScan_clicked(bool checked);
    void on_comboSaveAs_currentIndexChanged(int index);
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui_LrkBatchUIClass* ui;
};
