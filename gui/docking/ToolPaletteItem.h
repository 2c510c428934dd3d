// The entries of a tool palette's layout, one per action: a button, an
// embedded widget, a separator or a spacer, and the two small widgets the
// last two show.
#pragma once

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QWidgetItem>

class QAction;
class QWidgetAction;

namespace Qorva {
namespace GUI {

class ToolPalette;

// Empty exactly when it has no action or its action is hidden: the layout
// shows and hides the widgets itself, so their own visibility plays no part.
class ToolPaletteItem : public QWidgetItem
{
public:
    ToolPaletteItem(QWidget* widget, QAction* action) : QWidgetItem(widget), m_action(action) {}

    QAction* action() const { return m_action; }
    bool isEmpty() const override;

private:
    QPointer<QAction> m_action;
};

// A ToolPaletteButton made for an ordinary action; deleted later with the item.
class ToolPaletteButtonItem : public ToolPaletteItem
{
public:
    ToolPaletteButtonItem(ToolPalette* palette, QAction* action);
    ~ToolPaletteButtonItem() override;
};

// The widget a QWidgetAction hands out; given back, not deleted.
class ToolPaletteWidgetItem : public ToolPaletteItem
{
public:
    ToolPaletteWidgetItem(ToolPalette* palette, QWidgetAction* action);
    ~ToolPaletteWidgetItem() override;

    // Gives the widget back to its action once; later calls do nothing.
    void releaseWidget();

private:
    bool m_released = false;
};

class ToolPaletteSeparatorItem : public ToolPaletteItem
{
public:
    ToolPaletteSeparatorItem(ToolPalette* palette, QAction* action);
    ~ToolPaletteSeparatorItem() override;

    // A hint of -1 across makes the layout give the separator the whole depth.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;

private:
    int extent() const;
    Qt::Orientation orientation() const;
};

// Owns a QWidgetAction of its own whose default widget is the spacer.
class ToolPaletteSpacerItem : public ToolPaletteItem
{
public:
    explicit ToolPaletteSpacerItem(ToolPalette* palette);
    ~ToolPaletteSpacerItem() override;

    static QWidgetAction* makeAction(ToolPalette* palette);
    QWidgetAction* spacerAction() const;

private:
    ToolPaletteSpacerItem(ToolPalette* palette, QWidgetAction* action);
};

class ToolPaletteSeparator : public QFrame
{
    Q_OBJECT

public:
    ToolPaletteSeparator(Qt::Orientation orientation, QWidget* parent);
    Qt::Orientation orientation() const { return m_orientation; }

public slots:
    void setOrientation(Qt::Orientation orientation);

private:
    Qt::Orientation m_orientation;
};

// Takes the free length of the strip and pushes what follows to the far end.
class ToolPaletteSpacer : public QWidget
{
    Q_OBJECT

public:
    ToolPaletteSpacer(Qt::Orientation orientation, QWidget* parent);
    Qt::Orientation orientation() const { return m_orientation; }

public slots:
    void setOrientation(Qt::Orientation orientation);

private:
    Qt::Orientation m_orientation;
};

} // namespace GUI
} // namespace Qorva
