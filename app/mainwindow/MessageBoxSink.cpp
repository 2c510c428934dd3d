// The message boxes of the workspace's sink.
#include "app/mainwindow/MessageBoxSink.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// A message box whose wrapped text runs in lines of even length. Qt's box
// wraps a long text at a fixed width (half the screen, 500 pixels at most),
// so the text's last word, or in Japanese its last character, may stand
// alone on a line of its own; this box narrows its text to the least width
// that keeps the number of lines, so the last line is as full as the others.
// It has no parent widget, as the workspace's boxes have none, but it stands
// over the window it speaks for: transient for that window, centred over it
// at its final size, as Qt places a box that has the window as parent.
class BalancedMessageBox : public QMessageBox
{
public:
    BalancedMessageBox(QWidget* owner, Icon icon, const QString& title, const QString& text,
                       StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons), m_owner(owner ? owner->window() : nullptr)
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // What the dialog's own show places: a box nobody placed before.
        const bool place = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
        QMessageBox::showEvent(event);
        balance();
        if (!place) return;
        // The window exists by now and is mapped after this event: the
        // transient parent and the place hold from the first frame on.
        if (QWindow* window = windowHandle(); window && m_owner && m_owner->windowHandle())
            window->setTransientParent(m_owner->windowHandle());
        adjustPosition(m_owner);
        setAttribute(Qt::WA_Moved, false);
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest || !isVisible()) return QMessageBox::event(event);
        // The base sizes the box anew on every layout request, as wide as
        // Qt wraps the text and from its top left corner: the balanced box
        // keeps the centre it stood at, where it was placed or moved to.
        const QPoint centre = frameGeometry().center();
        const bool result = QMessageBox::event(event);
        balance();
        move(pos() + centre - frameGeometry().center());
        return result;
    }

private:
    // The number of lines of the document at the width.
    static int linesAt(QTextDocument& document, qreal width)
    {
        document.setTextWidth(width);
        // The document lays itself out when asked for its size.
        (void)document.size();
        int lines = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            lines += block.layout() ? block.layout()->lineCount() : 0;
        return lines;
    }

    void balance()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !label->wordWrap() || !layout()) return;
        // Where the style lets the box's text be selected, its label lays
        // the text out in a document of its own, a copy of which tries the
        // narrower widths; otherwise a document of its plain text and font.
        // Line heights differ with the fonts a line's characters come from,
        // so the lines are counted, not measured.
        std::unique_ptr<QTextDocument> trial;
        if (const auto* shown = label->findChild<QTextDocument*>()) {
            trial.reset(shown->clone());
        } else {
            trial = std::make_unique<QTextDocument>();
            trial->setDocumentMargin(0);
            trial->setDefaultFont(label->font());
            QTextOption option = trial->defaultTextOption();
            option.setWrapMode(QTextOption::WordWrap);
            trial->setDefaultTextOption(option);
            trial->setPlainText(label->text());
        }
        // The label lays its text out over its contents, inside its margin.
        const int width = label->contentsRect().width() - 2 * label->margin();
        const int lines = linesAt(*trial, width);
        if (width <= 0 || lines < 2) return;
        // The least width at which the text keeps its number of lines.
        int narrow = 1, wide = width;
        while (narrow < wide) {
            const int middle = (narrow + wide) / 2;
            if (linesAt(*trial, middle) > lines)
                narrow = middle + 1;
            else
                wide = middle;
        }
        const int boxWidth = std::max(this->width() - (width - wide), layout()->minimumSize().width());
        // Where the box stands is its callers' business: they narrow it
        // before it is placed, or keep its centre.
        if (boxWidth < this->width()) setFixedSize(boxWidth, layout()->totalHeightForWidth(boxWidth));
    }

    QWidget* m_owner;
};

} // namespace

MessageBoxSink::MessageBoxSink(QWidget* window) : m_window(window) {}

MessageBoxSink::eAnswer MessageBoxSink::Question(const QString& text, const QString& yesText,
                                                 const QString& noText)
{
    BalancedMessageBox box(m_window, QMessageBox::Question, QString(), text, QMessageBox::Cancel);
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
    BalancedMessageBox box(m_window, QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

void MessageBoxSink::Warning(const QString& title, const QString& text)
{
    BalancedMessageBox box(m_window, QMessageBox::Warning, title, text, QMessageBox::Ok);
    box.exec();
}
