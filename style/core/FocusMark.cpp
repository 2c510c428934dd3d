// The ring that shows which control the keyboard reaches.
#include "style/core/FocusMark.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace Qorva {
namespace Style {

// The toolkit's focus frame, narrowed to the marked area of its control. The
// toolkit places the frame round the whole control each time the control or
// one of the parents it watches moves or changes size; the ring is fitted
// again after each of those placements, and after a paint of the control,
// which follows a change of its text (a switch of the language) that moves
// no widget.
class FocusRing : public QFocusFrame
{
public:
    using QFocusFrame::QFocusFrame;

    void fit()
    {
        QWidget* control = widget();
        if (!control || !parentWidget() || !parentWidget()->isAncestorOf(control)) return;
        const QRect area = FocusMark::markedArea(control);
        QStyleOption option;
        initStyleOption(&option);
        const int across = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this);
        const int down = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, &option, this);
        const QRect ring = QRect(control->mapTo(parentWidget(), area.topLeft()), area.size())
                               .adjusted(-across, -down, across, down);
        if (geometry() == ring) return;
        setGeometry(ring);
        // The style's mask keeps the control under the ring as it is; the
        // toolkit sets it for the size it gave the frame.
        option.rect = rect();
        QStyleHintReturnMask mask;
        if (style()->styleHint(QStyle::SH_FocusFrame_Mask, &option, this, &mask)) setMask(mask.region);
    }

protected:
    bool event(QEvent* event) override
    {
        // The toolkit's frame takes any move or resize of its own as a cue
        // to cover the whole control again, and so would undo the fitting.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && narrowed())
            return QWidget::event(event);
        return QFocusFrame::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool eaten = QFocusFrame::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
        case QEvent::LayoutDirectionChange:
            fit();
            break;
        case QEvent::Paint:
            // Not while the control paints: the ring is a widget of its
            // own, placed once the paint is over.
            if (watched == widget() && narrowed() && !m_fitPosted) {
                m_fitPosted = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_fitPosted = false;
                        fit();
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return eaten;
    }

private:
    // Whether the control is one whose ring goes round less than all of it.
    bool narrowed() const
    {
        return qobject_cast<const QCheckBox*>(widget()) || qobject_cast<const QRadioButton*>(widget());
    }

    bool m_fitPosted = false;
};

FocusMark::FocusMark(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    qApp->installEventFilter(this);
    follow(QApplication::focusWidget());
}

bool FocusMark::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The first key shows where the next ones go, also when the focus
        // came there by the window's opening.
        if (!m_keyboard) {
            m_keyboard = true;
            follow(QApplication::focusWidget());
        }
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            m_keyboard = true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            follow(nullptr);
        }
        break;
    default:
        break;
    }
    return false;
}

FocusMark::~FocusMark()
{
    // Later: a change of style ends the mark while the application still
    // walks its widgets, the frame among them.
    if (m_frame) {
        m_frame->setWidget(nullptr);
        m_frame->deleteLater();
    }
}

QWidget* FocusMark::markedControl(QWidget* focused)
{
    QWidget* control = focused;
    // A spin box or an editable combo box hands its focus to its line edit;
    // the ring belongs around the whole control. A row of buttons hands its
    // focus to one of its buttons too, but takes none itself: the ring stays
    // on the button that Space presses, not around the row.
    while (control && control->parentWidget() && control->parentWidget()->focusProxy() == control &&
           control->parentWidget()->focusPolicy() != Qt::NoFocus)
        control = control->parentWidget();
    if (!control || control->isWindow()) return nullptr;
    // Menus and the lists that pop up show their current entry themselves.
    if (qobject_cast<QMenu*>(control) || qobject_cast<QMenuBar*>(control)) return nullptr;
    if (control->window()->windowType() == Qt::Popup) return nullptr;
    if (!(control->focusPolicy() & Qt::TabFocus) && !(focused->focusPolicy() & Qt::TabFocus)) return nullptr;
    return control;
}

QRect FocusMark::markedArea(const QWidget* control)
{
    const bool check = qobject_cast<const QCheckBox*>(control) != nullptr;
    if (!check && !qobject_cast<const QRadioButton*>(control)) return control->rect();
    const auto* button = static_cast<const QAbstractButton*>(control);
    // What the buttons' own option holds of their geometry: their text and
    // icon with its size, the rest from the widget.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The box and its text, or the box alone without one: the part a click
    // presses and the style writes the text in.
    const QRect area = button->style()->subElementRect(
        check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, button);
    return area.isEmpty() ? control->rect() : area & control->rect();
}

void FocusMark::follow(QWidget* focused)
{
    QWidget* control = m_keyboard ? markedControl(focused) : nullptr;
    if (!control) {
        if (m_frame) m_frame->setWidget(nullptr);
        return;
    }
    // The frame is a child of the control's parent and goes with it; a new
    // one is made where the last went.
    if (!m_frame) m_frame = new FocusRing(control);
    m_frame->setWidget(control);
    m_frame->fit();
}

} // namespace Style
} // namespace Qorva
