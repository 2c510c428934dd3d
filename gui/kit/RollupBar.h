// A strip along one side of a window that holds one contents widget and can
// roll it up behind a small button; while rolled up, resting the mouse on the
// strip pops the contents up until the mouse leaves them.
#pragma once

#include <QBrush>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QToolButton;

namespace Qorva {
namespace GUI {

// Owns the popup, the roll-up button, the two timers and the contents once
// set (a replaced contents widget is deleted later). The outer control
// buttons belong to the caller. GUI thread only.
class RollupBar : public QWidget
{
    Q_OBJECT

public:
    RollupBar(QWidget* parent = nullptr, Qt::ToolBarArea area = Qt::ToolBarArea(0),
              QWidget* contents = nullptr);
    ~RollupBar() override;

    void setArea(Qt::ToolBarArea area);
    Qt::ToolBarArea area() const { return m_area; }
    void setContentsWidget(QWidget* contents);
    QWidget* contentsWidget() const { return m_contents; }
    void setBackgrounds(const QPixmap& expanded, const QPixmap& rolledUp);
    // One button toggles in both states; two buttons show the one that
    // fits the state (b1 while expanded, b2 while rolled up).
    void setOuterControl(QToolButton* b1, QToolButton* b2);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setEnableRollup(bool enable);
    bool isRollupEnabled() const { return m_rollupEnabled; }

    QWidget* popup() const { return m_popup; }
    QToolButton* rollupButton() const { return m_rollupBtn; }

signals:
    void expandChanged(bool expanded);

public slots:
    void showPopup();
    void hidePopup();

protected slots:
    void my_rollupBtn_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuildFrame();
    void rebuildIcon();
    void rebuildIcon(QToolButton* button, bool pointsOut);
    void rebuildBackground();
    bool pointerOverBarOrPopup(const QPoint& global) const;
    void startHideTimerIfLeft(const QPoint& global);
    bool contentsInPopup() const;

    Qt::ToolBarArea m_area = Qt::ToolBarArea(0);
    QWidget* m_contents = nullptr;
    QWidget* m_popup = nullptr;
    QBoxLayout* m_popupLayout = nullptr;
    QBoxLayout* m_layout = nullptr;
    QToolButton* m_rollupBtn = nullptr;
    bool m_expanded = true;
    bool m_rollupEnabled = true;
    QPixmap m_expandedBackground;
    QPixmap m_rolledUpBackground;
    QBrush m_defaultBrush;
    bool m_outerControl = false;
    QToolButton* m_outer1 = nullptr;
    QToolButton* m_outer2 = nullptr;
    QTimer m_showTimer;
    QTimer m_hideTimer;

    // Shared by every bar: swallows the hover that would pop the contents up
    // right after the user rolled them up with the mouse still on the bar.
    static int s_skipHover;
};

} // namespace GUI
} // namespace Qorva
