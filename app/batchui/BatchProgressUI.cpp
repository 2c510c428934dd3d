/*
 * Shows a running batch and lets the user stop it. The first showing resets the progress object,
 * starts the polling timer and then emits processStarted; from there the timer carries the
 * progress value to the bar. Cancel and a close request both lead to a question, and Yes raises
 * the stop flag in the progress object. The dialog stays open until processFinished, which accepts
 * or rejects by that flag. setProgressData has to come before the first showing, or no batch is
 * started.
 */
#include "app/batchui/BatchProgressUI.h"

#include "app/batchui/Ui_BatchProgressUIClass.h"
#include "pixels/core/ProgressData.h"
#include "pixels/identity/AppVars.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>

#include <mutex>

namespace {

QString uiText(const char* text)
{
    return QCoreApplication::translate("BatchProgressUIClass", text);
}

} // namespace

BatchProgressUI::BatchProgressUI(QWidget* parent) : QDialog(parent), ui(new Ui_BatchProgressUIClass)
{
    ui->setupUi(this);
    timer.setInterval(50);
    timer.setSingleShot(false);
    // The same 10000 steps that setProgressData gives the progress object as its display range, so
    // a display value goes to the bar unscaled.
    ui->progressBar->setRange(0, 10000);
    ui->progressBar->setValue(0);
    ui->labelIcon->setPixmap(
        QPixmap(QStringLiteral(":/appicon/Resources/%1_64x64.png").arg(Qorva::AppVars::applicationName())));
    ui->labelText1->setText(uiText(QT_TRANSLATE_NOOP("BatchProgressUIClass", "Preparing...")));
    ui->labelText2->clear();
    ui->labelText3->clear();
    connect(&timer, &QTimer::timeout, this, &BatchProgressUI::updateProgress);
    connect(ui->btnCancel, &QPushButton::clicked, this, &BatchProgressUI::setCancel);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

BatchProgressUI::~BatchProgressUI()
{
    timer.stop();
    // The connections are cut before the form is freed, so that no late click or tick reaches a
    // slot that reads ui. The delete frees the struct of pointers; the widgets are the dialog's
    // children and go with it.
    disconnect(ui->btnCancel, nullptr, this, nullptr);
    disconnect(&timer, nullptr, this, nullptr);
    progress = nullptr;
    delete ui;
}

void BatchProgressUI::setProgressData(Qorva::DataStorage::ProgressData* data)
{
    progress = data;
    if (progress) {
        std::lock_guard<std::recursive_mutex> locker(progress->mutex);
        // A disabled object keeps the offset and range it already has.
        if (!progress->disabled) {
            progress->displayOffset = 0;
            progress->displayRange = 10000;
        }
    }
    showValue();
}

void BatchProgressUI::setLabelIcon(const QPixmap& pixmap)
{
    ui->labelIcon->setPixmap(pixmap);
}

void BatchProgressUI::showValue()
{
    ui->progressBar->setValue(progress ? progress->displayValue() : 0);
}

void BatchProgressUI::showEvent(QShowEvent* event)
{
    // Nothing to do for the resize control: the fixed-size layout already
    // makes the window non-resizable here.
    QDialog::showEvent(event);
    // Hiding and showing the dialog again must not start a second batch.
    if (shown) return;
    shown = true;
    if (!progress) return;
    // reset() keeps the display offset and scale and leaves a disabled object alone.
    progress->reset();
    showValue();
    timer.start();
    // Comes last because a directly connected slot may start the batch within this call: a reset
    // after it could wipe out the batch's first progress.
    emit processStarted();
}

void BatchProgressUI::updateProgress()
{
    if (!progress || progress->stop.load()) {
        timer.stop();
        return;
    }
    showValue();
}

void BatchProgressUI::setLabelText(int num, const QString& text)
{
    switch (num) {
    case 1:
        ui->labelText1->setText(text);
        break;
    case 2:
        ui->labelText2->setText(text);
        break;
    case 3:
        // Keeps the start of the path and the file name at its end: 61 characters become 20 + 3
        // dots + 37 = 60.
        ui->labelText3->setText(
            text.size() > 60 ? QStringLiteral("%1...%2").arg(text.left(20), text.right(37)) : text);
        break;
    default:
        break;
    }
}

void BatchProgressUI::setCancel()
{
    if (!progress) {
        timer.stop();
        reject();
        return;
    }
    // A batch already told to stop, or already over, is not asked about again.
    if (progress->stop.load() || m_finished) return;
    emit questionOpen(true);
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, uiText(QT_TRANSLATE_NOOP("BatchProgressUIClass", "Warning")),
        uiText(QT_TRANSLATE_NOOP("BatchProgressUIClass", "Process will be canceled, you are assured ?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The batch may have ended while the question was open.
    if (answer == QMessageBox::Yes && !m_finished) {
        ui->btnCancel->setEnabled(false);
        timer.stop();
        // Raised before the batch goes on, so that it stops at once.
        progress->stop.store(true);
        ui->labelText1->setText(
            uiText(QT_TRANSLATE_NOOP("BatchProgressUIClass", "Process is canceled, wait for end...")));
        ui->labelText2->clear();
        ui->labelText3->clear();
    }
    emit questionOpen(false);
}

void BatchProgressUI::processFinished()
{
    // Set before the dialog closes, so that a cancel question still open does nothing more when it
    // is answered with Yes.
    m_finished = true;
    timer.stop();
    if (!progress || progress->stop.load())
        reject();
    else
        accept();
}

void BatchProgressUI::keyPressEvent(QKeyEvent* event)
{
    // QDialog takes Escape as reject, which would end the dialog while the batch still runs.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void BatchProgressUI::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyReleaseEvent(event);
}

void BatchProgressUI::closeEvent(QCloseEvent* event)
{
    // With no batch to wait for, the window closes at once.
    if (m_finished || !shown || !progress) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    setCancel();
}
