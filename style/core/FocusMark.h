// The ring that shows which control the keyboard reaches: one frame of the
// application, moved to the focus widget as the focus moves.
#pragma once

#include <QObject>
#include <QPointer>

class QRect;
class QWidget;

namespace Qorva {
namespace Style {

class FocusRing;

// Follows the application's focus and keeps one QFocusFrame around the
// control that holds it while the keyboard is in use: from a key press or a
// focus moved by Tab or a shortcut until the next press of a mouse button,
// which points at its control itself. The style draws the frame
// (CE_FocusFrame). Lives on the GUI thread, from the style's polish of the
// application to its unpolish.
class FocusMark : public QObject
{
public:
    explicit FocusMark(QObject* parent = nullptr);
    ~FocusMark() override;

    // The control a focus widget is marked on: its outermost focus proxy
    // owner that takes the focus itself (the spin box around its line edit,
    // not the button row around its default button), or null when the widget
    // takes no keyboard focus or is a window of its own.
    static QWidget* markedControl(QWidget* focused);

    // The part of the control that the ring goes round, in the control's
    // own coordinates: a check box or a radio button its box and its text,
    // however wide the row its layout stretched it across; any other
    // control the whole of it.
    static QRect markedArea(const QWidget* control);

    // Margin of the ring around the control, in pixels.
    static constexpr int Width = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);

    QPointer<FocusRing> m_frame;
    bool m_keyboard = false;
};

} // namespace Style
} // namespace Qorva
