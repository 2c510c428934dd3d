// The evaluation progress bar of a threaded filter: a horizontal bar that
// follows a job's progress object every 200 ms while it is shown, with a
// Cancel or Stop button and a hidden Commit button.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
namespace Document {

class Ui_EvalProgressBar
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* buttonCommit = nullptr;
    QPushButton* buttonCancel = nullptr;

    void setupUi(QWidget* widget);
};

// GUI thread only; reads the progress object under its mutex.
class EvalProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum ButtonRole
    {
        RoleNone = 0,   // no cancel button
        RoleCancel = 1, // the button reads "Cancel"
        RoleStop = 2    // the button reads "Stop"
    };

    // Without a progress object the bar is Qt's busy indicator.
    EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent);
    ~EvalProgressBar() override;

    ButtonRole buttonRole() const { return m_role; }
    void setButtonRole(ButtonRole role);
    void showCommitBtn(bool show);

    const Ui_EvalProgressBar& form() const { return m_form; }
    bool isPolling() const { return m_timer != -1; }

public slots:
    void retranslateUi();
    void buttonClick();

signals:
    void Canceled();
    void Commited();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void updateValue();

    int m_timer = -1;
    DataStorage::ProgressData* m_progress;
    Ui_EvalProgressBar m_form;
    ButtonRole m_role = RoleCancel;
};

} // namespace Document
} // namespace Qorva
