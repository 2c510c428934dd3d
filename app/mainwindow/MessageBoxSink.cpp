// The message boxes of the workspace's sink.
#include "app/mainwindow/MessageBoxSink.h"

#include <QMessageBox>
#include <QPushButton>

MessageBoxSink::eAnswer MessageBoxSink::Question(const QString& text, const QString& yesText,
                                                 const QString& noText)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Cancel);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noText, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) return AnswerYes;
    if (box.clickedButton() == no) return AnswerNo;
    return AnswerCancel;
}

void MessageBoxSink::Critical(const QString& title, const QString& text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

void MessageBoxSink::Warning(const QString& title, const QString& text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}
