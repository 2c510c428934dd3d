// The evaluation progress bar.
#include "retouch/filterui/EvalProgressBar.h"

#include "pixels/core/ProgressData.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>

#include <mutex>

namespace Qorva {
namespace Document {

void Ui_EvalProgressBar::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty()) widget->setObjectName(QStringLiteral("EvalProgressBar"));
    widget->resize(362, 27);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // setSizePolicy replaces the whole policy, and a fresh QSizePolicy has this flag off, so the
    // widget's own setting is carried over first.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 0, 2, 0);
    progressBar = new QProgressBar(widget);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // A thousand steps give finer movement than Qt's default of 100; the constructor passes this
    // range on to the progress object.
    progressBar->setMaximum(1000);
    progressBar->setTextVisible(false);
    horizontalLayout->addWidget(progressBar);
    buttonCommit = new QPushButton(widget);
    buttonCommit->setObjectName(QStringLiteral("buttonCommit"));
    buttonCommit->setText(QStringLiteral("Commit"));
    horizontalLayout->addWidget(buttonCommit);
    buttonCancel = new QPushButton(widget);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setText(QStringLiteral("Cancel"));
    horizontalLayout->addWidget(buttonCancel);
}

EvalProgressBar::EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent)
    : QWidget(parent), m_progress(progress)
{
    m_form.setupUi(this);
    m_form.buttonCommit->hide();
    // Replaces the fixed English captions from setupUi with translated ones for the starting role,
    // RoleCancel.
    retranslateUi();
    // An explicitly hidden child does not appear along with its parent. The owner has to show the
    // bar, and that show event is what starts the polling.
    hide();
    // Without a cursor of its own a child widget takes its parent's, which may be blank or a
    // tool's.
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setPalette(style()->standardPalette());
    m_form.progressBar->setValue(0);
    if (m_progress) {
        // The progress object is told the bar's scale, so its displayValue can go straight into
        // setValue: minimum 0 and maximum 1000 give offset 0 and range 1000. A disabled object
        // keeps the scale it has.
        std::lock_guard<std::recursive_mutex> lock(m_progress->mutex);
        if (!m_progress->disabled) {
            m_progress->displayOffset = m_form.progressBar->minimum();
            m_progress->displayRange = m_form.progressBar->maximum() - m_form.progressBar->minimum();
        }
    } else {
        m_form.progressBar->setRange(0, 0);
    }
    connect(m_form.buttonCancel, &QPushButton::clicked, this, &EvalProgressBar::Canceled);
    connect(m_form.buttonCommit, &QPushButton::clicked, this, &EvalProgressBar::Commited);
}

EvalProgressBar::~EvalProgressBar() = default;

void EvalProgressBar::retranslateUi()
{
    QString cancel;
    switch (m_role) {
    case RoleCancel:
        cancel = QCoreApplication::translate("EvalProgressBar", "Cancel", "progress bar button");
        break;
    case RoleStop:
        cancel = QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button");
        break;
    default:
        // RoleNone lands here, but setButtonRole has hidden the button by then.
        cancel = QStringLiteral("???");
        break;
    }
    m_form.buttonCancel->setText(cancel);
    m_form.buttonCommit->setText(
        QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
}

void EvalProgressBar::setButtonRole(ButtonRole role)
{
    if (role == m_role) return;
    // Stored before retranslateUi, which picks the caption from m_role.
    m_role = role;
    m_form.buttonCancel->setVisible(role != RoleNone);
    retranslateUi();
}

void EvalProgressBar::showCommitBtn(bool show)
{
    m_form.buttonCommit->setVisible(show);
}

void EvalProgressBar::buttonClick()
{
    if (m_role != RoleNone) emit Canceled();
}

void EvalProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The -1 test keeps a repeated show event from starting a second timer. The immediate update
    // spares the user up to 200 ms of an old value.
    if (m_timer == -1 && m_progress) {
        updateValue();
        m_timer = startTimer(200);
    }
}

void EvalProgressBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_timer != -1) killTimer(m_timer);
    // Back to -1, so isPolling turns false and the next show event starts a new timer.
    m_timer = -1;
}

void EvalProgressBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        updateValue();
    else
        QWidget::timerEvent(event);
}

void EvalProgressBar::updateValue()
{
    if (!m_progress) return;
    int value = 0;
    {
        // Held only for the read; setValue may repaint, and a job waiting for the mutex should not
        // wait for that too.
        std::lock_guard<std::recursive_mutex> lock(m_progress->mutex);
        value = m_progress->displayValue();
    }
    m_form.progressBar->setValue(value);
}

} // namespace Document
} // namespace Qorva
