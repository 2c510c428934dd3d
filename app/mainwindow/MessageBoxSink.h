// The workspace's message sink in the running program: the document
// commands' questions and the reasons of refused or rolled-back filter jobs
// become modal message boxes.
#pragma once

#include "document/workspace/MessageSink.h"

class QWidget;

// GUI thread only; owns nothing. The boxes have no parent, as the workspace
// asks of its sink: they are application-modal and block until answered.
// They stand over the window they speak for (its place and size when they
// show): transient for it and centred over it, as a box parented to the
// window would stand; without a window, at the centre of the screen.
class MessageBoxSink : public Qorva::Document::MessageSink
{
public:
    explicit MessageBoxSink(QWidget* window = nullptr);

    eAnswer Question(const QString& text, const QString& yesText, const QString& noText) override;
    void Critical(const QString& title, const QString& text) override;
    void Warning(const QString& title, const QString& text) override;

private:
    QWidget* m_window;
};
