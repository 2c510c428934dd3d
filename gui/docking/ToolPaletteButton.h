// The tool button of a palette: holding it down for the style's popup delay
// opens its default action's menu beside it, placed by the palette's
// orientation; a short click triggers the action.
#pragma once

#include <QToolButton>

namespace Qorva {
namespace GUI {

// Replaces the tool button's own delayed-menu handling, which would place the
// menu without regard to a vertical palette.
class ToolPaletteButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolPaletteButton(QWidget* parent);

    bool hasMenu() const;
    // 0 when no popup timer runs.
    int popupTimerId() const { return m_popupTimer; }

public slots:
    void showMenu();
    void onButtonPressed();
    void onMenuTriggered(QAction* action);
    void onUpdateButtonDown();
    // Hides QToolButton's non-virtual setter: it also moves the connection of
    // the menu's entries to this button.
    virtual void setDefaultAction(QAction* action);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void popup();

    int m_popupTimer = 0;
};

} // namespace GUI
} // namespace Qorva
