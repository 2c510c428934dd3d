/*
 * Lets the user choose the folders, the strokes file and the output format of a batch, and keeps
 * these choices between runs. The constructor fills the form from the stored settings, the slots
 * carry changes into the public members, and the destructor writes the settings back. Start copies
 * the typed paths into the members and accepts only when they pass the checks, so a caller can
 * read the members once the dialog is accepted.
 */
#include "app/batchui/LrkBatchUI.h"

#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "gui/kit/DetailColumns.h"
#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {

// Looks texts up in the context "BatchUIClass", which is not the context of the form.
// QT_TRANSLATE_NOOP at the calls marks the literals for the translation tools, which could not
// find them through this helper.
QString uiText(const char* text)
{
    return QCoreApplication::translate("BatchUIClass", text);
}

// The application's own settings file, opened as the application opens it,
// so that the dialog works the same with and without the application object.
std::unique_ptr<QSettings> applicationSettings()
{
    // A new object for each use; its destruction writes pending changes out.
    return std::make_unique<QSettings>(QSettings::UserScope, Qorva::AppVars::companyName(),
                                       Qorva::AppVars::applicationName());
}

} // namespace

LrkBatchUI::LrkBatchUI(QWidget* parent) : QDialog(parent), ui(new Ui_LrkBatchUIClass)
{
    ui->setupUi(this);
    // Before the save-as list is filled, so that saveMode follows its first
    // entry.
    connect(ui->btnSource, &QToolButton::clicked, this, &LrkBatchUI::on_btnSource_clicked);
    // The form makes no connections by name, so the on_ slots depend on these explicit ones.
    connect(ui->btnTarget, &QToolButton::clicked, this, &LrkBatchUI::on_btnTarget_clicked);
    connect(ui->btnMask, &QToolButton::clicked, this, &LrkBatchUI::on_btnMask_clicked);
    // clicked comes from the user and not from setChecked, so restoring the stored state below
    // does not run the slot; subdirScan already has the value by then.
    connect(ui->checkScan, &QCheckBox::clicked, this, &LrkBatchUI::on_checkScan_clicked);
    connect(ui->comboSaveAs, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LrkBatchUI::on_comboSaveAs_currentIndexChanged);
    connect(ui->btnOk, &QPushButton::clicked, this, &LrkBatchUI::on_btnOk_clicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &LrkBatchUI::on_btnCancel_clicked);
    // These texts replace the ones the form has just set from its own context.
    setWindowTitle(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Batch processing")));
    ui->labelSource->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Source Folder")));
    ui->labelTarget->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Target Folder")));
    ui->labelSaveAs->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Save As")));
    ui->checkScan->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Recursive scanning of folders")));
    ui->btnOk->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Start")));
    ui->btnCancel->setText(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Cancel")));

    if (parent) {
        // A dialog is placed in screen coordinates, hence mapToGlobal. With the form's size of 370
        // by 174 and a parent centred at (800, 500), the top left corner goes to (616, 414).
        QRect frame = rect();
        frame.moveCenter(parent->mapToGlobal(parent->rect().center()));
        move(frame.topLeft());
    }

    // The first entry becomes current as it is added, and saveMode follows it.
    ui->comboSaveAs->clear();
    // The number beside each text is the mode that is stored and handed on, not the position in
    // the list, so entries can be moved without changing what a stored setting means. The first
    // entry is also the default when nothing is stored.
    ui->comboSaveAs->addItem(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "JPEG, Best Quality")), 1);
    ui->comboSaveAs->addItem(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "JPEG, High Quality")), 2);
    ui->comboSaveAs->addItem(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "JPEG, Medium Quality")), 3);
    ui->comboSaveAs->addItem(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "TIFF, Original Bit Depth")), 4);
    ui->comboSaveAs->addItem(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "PNG, Original Bit Depth")), 5);

    {
        const auto settings = applicationSettings();
        settings->beginGroup(QStringLiteral("Batching"));
        sourceDir = settings->value(QStringLiteral("batchSourceDir")).toString();
        targetDir = settings->value(QStringLiteral("batchTargetDir")).toString();
        maskFile = settings->value(QStringLiteral("batchMaskFile")).toString();
        subdirScan = settings->value(QStringLiteral("batchSubdirScan"), false).toBool();
        // itemData(0) is 1 here, so a first run starts with best quality JPEG.
        saveMode = settings->value(QStringLiteral("batchSaveMode"), ui->comboSaveAs->itemData(0)).toInt();
        settings->endGroup();
    }

    ui->editSource->setText(sourceDir);
    ui->editTarget->setText(targetDir);
    ui->editMask->setText(maskFile);
    ui->checkScan->setChecked(subdirScan);
    // A stored mode that no entry has selects nothing, which the slot reads as 0.
    ui->comboSaveAs->setCurrentIndex(ui->comboSaveAs->findData(saveMode));

    setFixedSize(370, 190);
}

LrkBatchUI::~LrkBatchUI()
{
    const auto settings = applicationSettings();
    settings->beginGroup(QStringLiteral("Batching"));
    // The paths are read from the edit fields because typed text reaches the members only through
    // a chooser button or Start. The check box and list slots keep the other two members up to
    // date at each change.
    settings->setValue(QStringLiteral("batchSourceDir"), ui->editSource->text());
    settings->setValue(QStringLiteral("batchTargetDir"), ui->editTarget->text());
    settings->setValue(QStringLiteral("batchSubdirScan"), subdirScan);
    settings->setValue(QStringLiteral("batchSaveMode"), saveMode);
    settings->setValue(QStringLiteral("batchMaskFile"), ui->editMask->text());
    settings->endGroup();
    delete ui;
}

void LrkBatchUI::on_btnSource_clicked()
{
    // Takes over what was typed, so that the chooser is given the path now in the field.
    sourceDir = ui->editSource->text();
    const QString chosen =
        Qorva::GUI::toolkitExistingDirectory(this, ui->labelSource->text(), sourceDir,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty answer means that the chooser was cancelled; the field stays as it was.
    if (chosen.isEmpty()) return;
    sourceDir = chosen;
    ui->editSource->setText(chosen);
    // The source folder is offered as the target only while the target field is empty, so a target
    // already chosen is never overwritten.
    if (ui->editTarget->text().isEmpty()) {
        targetDir = chosen;
        ui->editTarget->setText(chosen);
    }
}

void LrkBatchUI::on_btnTarget_clicked()
{
    targetDir = ui->editTarget->text();
    const QString chosen =
        Qorva::GUI::toolkitExistingDirectory(this, ui->labelTarget->text(), targetDir,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty()) return;
    targetDir = chosen;
    ui->editTarget->setText(chosen);
}

void LrkBatchUI::on_btnMask_clicked()
{
    maskFile = ui->editMask->text();
    // The pattern stays outside the translated text, so no translation can change which files are
    // listed.
    const QString filter = QCoreApplication::translate("Larkfen", "Strokes") + QStringLiteral(" (*.larkfen)");
    const QString chosen = Qorva::GUI::toolkitOpenFileName(
        this, QCoreApplication::translate("Larkfen", "Import Strokes"), maskFile, filter);
    if (chosen.isEmpty()) return;
    maskFile = chosen;
    ui->editMask->setText(chosen);
}

void LrkBatchUI::on_checkScan_clicked(bool checked)
{
    subdirScan = checked;
}

void LrkBatchUI::on_comboSaveAs_currentIndexChanged(int index)
{
    // Index -1, when nothing is selected, gives an invalid QVariant, and toInt makes it 0.
    saveMode = ui->comboSaveAs->itemData(index).toInt();
}

void LrkBatchUI::on_btnOk_clicked()
{
    sourceDir = ui->editSource->text();
    targetDir = ui->editTarget->text();
    maskFile = ui->editMask->text();
    // Returns nothing, so each check can show its message and leave the slot in one statement. The
    // dialog stays open for a correction, and only the first failing check is reported.
    auto refuse = [this](const QString& text) {
        QMessageBox::information(this, uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Warning")), text,
                                 QMessageBox::Ok);
    };
    if (sourceDir.isEmpty() || !QFileInfo(sourceDir).isDir())
        return refuse(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Invalid source folder name")));
    if (targetDir.isEmpty() || !QFileInfo(targetDir).isDir())
        return refuse(uiText(QT_TRANSLATE_NOOP("BatchUIClass", "Invalid target folder name")));
    // Tests that the path exists; the strokes themselves are not read here.
    if (maskFile.isEmpty() || !QFileInfo::exists(maskFile))
        return refuse(QCoreApplication::translate("Larkfen", "Invalid mask file name"));
    accept();
}

void LrkBatchUI::on_btnCancel_clicked()
{
    reject();
}
