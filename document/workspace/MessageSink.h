// Where the document commands put the questions and error boxes they show:
// the application answers with modal message boxes, tests from a script.
#pragma once

#include <QString>

namespace Qorva {
namespace Document {

// An interface; implementations run on the GUI thread and may block there
// while the user answers.
class MessageSink
{
public:
    enum eAnswer
    {
        AnswerYes,
        AnswerNo,
        AnswerCancel
    };

    virtual ~MessageSink();

    // A question box without parent and without title: the yes button (the
    // default) and the no button with the given texts, and the standard Cancel.
    virtual eAnswer Question(const QString& text, const QString& yesText, const QString& noText) = 0;
    // A critical box without parent with a single OK button.
    virtual void Critical(const QString& title, const QString& text) = 0;
    // A warning box without parent with a single OK button: a command that
    // was refused or undone tells why. A sink without boxes of its own
    // kind shows it as a critical box.
    virtual void Warning(const QString& title, const QString& text);
};

} // namespace Document
} // namespace Qorva
