// The modal window in front of the main window while a batch runs: the
// application's icon, the status line, the remaining time, the file in
// hand, a progress bar and Cancel. Its first showing starts the batch, a
// timer polls the batch's progress object, and the end of the batch closes it.
#pragma once

#include <QDialog>
#include <QTimer>

class QPixmap;
class Ui_BatchProgressUIClass;

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
} // namespace Qorva

// Lives on the GUI thread. The progress object belongs to the batch thread,
// which changes it all the time: it is read and reset only through its own
// mutex, and its stop flag is atomic.
class BatchProgressUI : public QDialog
{
    Q_OBJECT

public:
    explicit BatchProgressUI(QWidget* parent = nullptr);
    ~BatchProgressUI() override;

    void setProgressData(Qorva::DataStorage::ProgressData* data);
    void setLabelIcon(const QPixmap& pixmap);

    Ui_BatchProgressUIClass* form() const { return ui; }

signals:
    void processStarted();
    // True while the cancel question is open, false once it is answered: the
    // starter holds the batch meanwhile, so that no file is written behind
    // a question that may stop the batch.
    void questionOpen(bool open);

public slots:
    void setLabelText(int num, const QString& text);
    void processFinished();
    void updateProgress();
    void setCancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The dialog must not end while the batch runs (its starter destroys the
    // thread as soon as the dialog returns): a close request asks to cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    void showValue();

    bool shown = false;
    Qorva::DataStorage::ProgressData* progress = nullptr;
    QTimer timer;
    Ui_BatchProgressUIClass* ui;
    bool m_finished = false;
};
