// The palette's layout items and its separator and spacer widgets.
#include "gui/docking/ToolPaletteItem.h"

#include "gui/docking/DockTypes.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteButton.h"
#include "style/core/StyleConstants.h"
#include "style/core/StyleHelpers.h"

#include <QAction>
#include <QStyle>
#include <QWidgetAction>

namespace Qorva {
namespace GUI {

// The base class would call an item with a hidden widget empty. Going by the action instead lets
// setGeometry find an item whose widget is still hidden and show it. The QPointer turns null when
// the action is destroyed, which also makes the item empty.
bool ToolPaletteItem::isEmpty() const
{
    return !m_action || !m_action->isVisible();
}

namespace {

ToolPaletteButton* makeButton(ToolPalette* palette, QAction* action)
{
    auto* button = new ToolPaletteButton(palette);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Size and style are copied once here and then follow the palette through its signals, so a
    // button made late starts out equal to the older ones.
    button->setIconSize(palette->iconSize());
    button->setToolButtonStyle(palette->toolButtonStyle());
    QObject::connect(palette, &ToolPalette::iconSizeChanged, button, &QToolButton::setIconSize);
    QObject::connect(palette, &ToolPalette::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    button->setDefaultAction(action);
    Style::setQorvaShape(button, Style::qorvaShapeTool);
    QObject::connect(button, &QToolButton::triggered, palette, &ToolPalette::actionTriggered);
    return button;
}

QWidget* requestFrom(QWidgetAction* action, ToolPalette* palette)
{
    QWidget* widget = action->requestWidget(palette);
    // Makes the layout place the widget by its full rectangle and not by the style's layout
    // rectangle, which may be smaller.
    if (widget) widget->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    return widget;
}

} // namespace

ToolPaletteButtonItem::ToolPaletteButtonItem(ToolPalette* palette, QAction* action)
    : ToolPaletteItem(makeButton(palette, action), action)
{
}

// deleteLater keeps the button alive until control is back in the event loop, so removing an
// action from a slot of its own button does not destroy the button in the middle of its signal.
ToolPaletteButtonItem::~ToolPaletteButtonItem()
{
    if (QWidget* button = widget()) button->deleteLater();
}

ToolPaletteWidgetItem::ToolPaletteWidgetItem(ToolPalette* palette, QWidgetAction* action)
    : ToolPaletteItem(requestFrom(action, palette), action)
{
}

ToolPaletteWidgetItem::~ToolPaletteWidgetItem()
{
    releaseWidget();
}

// Reached from takeAt and again from the destructor; the flag makes the second call do nothing. If
// the action is already gone, the cast yields null and nothing is handed back.
void ToolPaletteWidgetItem::releaseWidget()
{
    if (m_released) return;
    m_released = true;
    auto* widgetAction = qobject_cast<QWidgetAction*>(action());
    if (widgetAction && widget()) widgetAction->releaseWidget(widget());
}

ToolPaletteSeparatorItem::ToolPaletteSeparatorItem(ToolPalette* palette, QAction* action)
    : ToolPaletteItem(new ToolPaletteSeparator(palette->orientation(), palette), action)
{
    // The static_cast holds because the constructor has just created this widget as a separator.
    QObject::connect(palette, &ToolPalette::orientationChanged, static_cast<ToolPaletteSeparator*>(widget()),
                     &ToolPaletteSeparator::setOrientation);
}

ToolPaletteSeparatorItem::~ToolPaletteSeparatorItem()
{
    delete widget();
}

int ToolPaletteSeparatorItem::extent() const
{
    QWidget* w = const_cast<ToolPaletteSeparatorItem*>(this)->widget();
    return w ? w->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, w) : 0;
}

Qt::Orientation ToolPaletteSeparatorItem::orientation() const
{
    auto* separator =
        static_cast<ToolPaletteSeparator*>(const_cast<ToolPaletteSeparatorItem*>(this)->widget());
    return separator ? separator->orientation() : Qt::Horizontal;
}

// For an extent of 6 in a horizontal strip this is 6 by -1. The -1 never raises the depth in
// updateGeomArray, which takes the maximum from 0 up, and setGeometry reads it as the full depth.
QSize ToolPaletteSeparatorItem::sizeHint() const
{
    const int e = extent();
    return orientation() == Qt::Horizontal ? QSize(e, -1) : QSize(-1, e);
}

QSize ToolPaletteSeparatorItem::minimumSize() const
{
    const int e = extent();
    return orientation() == Qt::Horizontal ? QSize(e, 0) : QSize(0, e);
}

// The length equals the hint and the minimum, so the separator neither grows nor shrinks along the
// strip.
QSize ToolPaletteSeparatorItem::maximumSize() const
{
    const int e = extent();
    return orientation() == Qt::Horizontal ? QSize(e, DockMaxSize) : QSize(DockMaxSize, e);
}

// Names the direction across the strip, so updateGeomArray does not count the separator among the
// items that share spare length.
Qt::Orientations ToolPaletteSeparatorItem::expandingDirections() const
{
    return orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
}

// The spacer starts without a parent. setDefaultWidget gives it to the action, and requestWidget
// later puts it into the palette.
QWidgetAction* ToolPaletteSpacerItem::makeAction(ToolPalette* palette)
{
    auto* action = new QWidgetAction(palette);
    action->setDefaultWidget(new ToolPaletteSpacer(palette->orientation(), nullptr));
    return action;
}

// Delegates so that the action exists before the base class is built, which needs both the action
// and the widget requested from it.
ToolPaletteSpacerItem::ToolPaletteSpacerItem(ToolPalette* palette)
    : ToolPaletteSpacerItem(palette, makeAction(palette))
{
}

ToolPaletteSpacerItem::ToolPaletteSpacerItem(ToolPalette* palette, QWidgetAction* action)
    : ToolPaletteItem(action->requestWidget(palette), action)
{
    QObject::connect(palette, &ToolPalette::orientationChanged, static_cast<ToolPaletteSpacer*>(widget()),
                     &ToolPaletteSpacer::setOrientation);
}

ToolPaletteSpacerItem::~ToolPaletteSpacerItem()
{
    // The action owns the spacer as its default widget and takes it along.
    if (QAction* own = action()) own->deleteLater();
}

QWidgetAction* ToolPaletteSpacerItem::spacerAction() const
{
    return qobject_cast<QWidgetAction*>(action());
}

ToolPaletteSeparator::ToolPaletteSeparator(Qt::Orientation orientation, QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setOrientation(orientation);
}

// The orientation is that of the strip, so the line is drawn across it: a horizontal strip gets a
// vertical line.
void ToolPaletteSeparator::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    setFrameStyle((orientation == Qt::Horizontal ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
}

ToolPaletteSpacer::ToolPaletteSpacer(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setOrientation(orientation);
}

// Expanding along the strip is what makes the item report that direction, and updateGeomArray
// needs this to mark it expansive. The policy must therefore turn with the palette.
void ToolPaletteSpacer::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    else
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
}

} // namespace GUI
} // namespace Qorva
