// The geometry of the default skin style: pixel metrics, style hints,
// contents sizes, sub-element rectangles, tab layout and layout spacing. Most
// sizes are those of the skin images, so a style with other images measures
// differently.
#include "style/core/QorvaStyle.h"

#include "style/core/FocusMark.h"
#include "style/core/StyleConstants.h"

#include <QAbstractButton>
#include <QCommonStyle>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QStyleOption>

namespace Qorva {
namespace Style {

namespace {

// Answers Qt's questions about sizes, hints and positions from three sources: fixed pixel numbers,
// the measured size of a skin image, and the base style for what is not handled here. Nothing is
// stored, so a measured result follows whatever getPixmap delivers at that moment. The widget's
// shape property picks between variants of a control. The methods build on one another:
// sizeFromContents, subElementRect and tabLayout take numbers from pixelMetric, and subElementRect
// gets a tab's text rectangle from tabLayout. A changed metric therefore also moves the sizes and
// rectangles derived from it.
QString shapeOf(const QWidget* widget)
{
    return widget ? widget->property(qorvaShapeProperty).toString() : QString();
}

// A null pixmap has width 0, so an image that getPixmap leaves unset counts as zero pixels here
// and adds nothing to a sum.
int imageWidth(const QorvaStyle* style, const char* name)
{
    QPixmap pm;
    style->getPixmap(name, pm);
    return pm.width();
}

int imageHeight(const QorvaStyle* style, const char* name)
{
    QPixmap pm;
    style->getPixmap(name, pm);
    return pm.height();
}

// The scroll-bar image family of a shape.
const char* scrollImage(const QString& shape, bool horizontal)
{
    // The arrow image stands for its whole family: across the bar it gives the thickness, along
    // the bar the length of one end. A shape that is neither mini nor midi, the empty one
    // included, gets the full-size images.
    if (shape == QLatin1String(qorvaShapeScrollMini))
        return horizontal ? "skin/mini/scrollbars-h-left.png" : "skin/mini/scrollbars-v-up.png";
    if (shape == QLatin1String(qorvaShapeScrollMidi))
        return horizontal ? "skin/midi/scrollbars-h-left.png" : "skin/midi/scrollbars-v-up.png";
    return horizontal ? "skin/scrollbars-h-left.png" : "skin/scrollbars-v-up.png";
}

// Together with isTriangular this covers the eight QTabBar shapes, so code behind both tests is
// reached when there is no tab option to ask.
bool isRounded(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
}

bool isTriangular(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

// Fixed numbers are returned at once, while measured ones go through value and the check for -1 at
// the end. A case that has to answer -1 itself must return it directly, or the base style would be
// asked instead.
int QorvaStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    int value;
    switch (metric) {
    case PM_ButtonDefaultIndicator:
        return 0;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 1;
    case PM_DefaultFrameWidth:
        return qobject_cast<const QMenu*>(widget) ? 1 : 2;
    // To Qt, -1 means no limit: the slider does not jump back however far the mouse strays during
    // a drag.
    case PM_MaximumDragDistance:
        return -1;
    case PM_ScrollBarExtent:
        // The height of the horizontal arrow is the thickness of both orientations, so a vertical
        // bar is also measured by the horizontal image of its family.
        value = imageHeight(this, scrollImage(shapeOf(widget), /*horizontal=*/true));
        break;
    case PM_ScrollBarSliderMin:
        return 18;
    case PM_SliderThickness:
        value = imageHeight(this, "skin/palette-slider-button.png");
        break;
    case PM_SliderControlThickness:
        value = imageHeight(this, "skin/palette-slider-h-tint.png");
        break;
    case PM_SliderLength:
        value = imageWidth(this, "skin/palette-slider-button.png");
        break;
    case PM_SliderTickmarkOffset: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // TicksBothSides holds the bits of both sides, so ticks above, below or on both give the
        // same 12 pixels. The figure is for one side; sizeFromContents adds it once per side.
        return slider && (slider->tickPosition & QSlider::TicksBothSides) ? 12 : 0;
    }
    case PM_SliderSpaceAvailable: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!slider) return 0;
        const int length =
            slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
        // The handle's leading edge can travel the groove length minus the handle: a groove of 100
        // with a handle of 10 leaves 90.
        value = length - pixelMetric(PM_SliderLength, option, widget);
        break;
    }
    case PM_DockWidgetSeparatorExtent:
        return 6;
    case PM_DockWidgetHandleExtent:
        return 20;
    case PM_DockWidgetFrameWidth:
        return 3;
    // The two metrics share one lookup by tab shape. Rounded tabs give overlap 2 and vertical
    // space 6, triangular ones 1 and 5, and a call without a tab option 3 and 2.
    case PM_TabBarTabOverlap:
    case PM_TabBarTabVSpace: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        const bool overlap = metric == PM_TabBarTabOverlap;
        if (tab && isRounded(tab->shape)) return overlap ? 2 : 6;
        if (tab && isTriangular(tab->shape)) return overlap ? 1 : 5;
        return overlap ? 3 : 2;
    }
    case PM_ProgressBarChunkWidth:
        return 12;
    case PM_SplitterWidth:
        return 4;
    case PM_TitleBarHeight: {
        const int fontHeight = widget   ? widget->fontMetrics().height()
                               : option ? option->fontMetrics.height()
                                        : 0;
        // The bar grows with a large font but stays at least 30 pixels high. The widget's font
        // goes before the option's; with neither, the font height is 0 and the result is 30.
        value = qMax(30, fontHeight);
        break;
    }
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
        return 0;
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
        return 2;
    case PM_MenuBarPanelWidth:
        return 1;
    case PM_MenuBarItemSpacing:
        return 3;
    case PM_IndicatorWidth:
        value = imageWidth(this, "skin/checkbox-normal.png");
        break;
    case PM_IndicatorHeight:
        value = imageHeight(this, "skin/checkbox-normal.png");
        break;
    case PM_ExclusiveIndicatorWidth:
        value = imageWidth(this, "skin/radiobutton-normal.png");
        break;
    case PM_ExclusiveIndicatorHeight:
        value = imageHeight(this, "skin/radiobutton-normal.png");
        break;
    case PM_MdiSubWindowFrameWidth:
        return 4;
    case PM_HeaderMargin:
        return 3;
    case PM_TabBarTabShiftVertical:
        return 0;
    case PM_ToolBarFrameWidth:
        // A top bar has no frame. The shape comes from the widget, so a call that passes none gets
        // 2.
        return shapeOf(widget) == QLatin1String(qorvaShapeTopBar) ? 0 : 2;
    case PM_ToolBarHandleExtent:
        return 9;
    case PM_ToolBarItemSpacing:
        return 2;
    case PM_ToolBarItemMargin:
        return 0;
    case PM_ToolBarSeparatorExtent:
        return 2;
    case PM_ToolBarExtensionExtent:
        return 11;
    case PM_ToolBarIconSize:
        return 27;
    // Two shapes have icon sizes of their own, and the other cases go to the base style. A call
    // without a widget, such as the one in tabLayout, always takes the base style's size.
    case PM_SmallIconSize: {
        const QString shape = shapeOf(widget);
        if (widget && shape == QLatin1String(qorvaShapeTool))
            value = toolTypeIconSize.height();
        else if (widget && shape == QLatin1String(qorvaIconMenu))
            value = iconMenuIconSize.height();
        else
            return QProxyStyle::pixelMetric(metric, option, widget);
        break;
    }
    case PM_SizeGripSize:
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        // The grip and the four layout margins share one measure, so contents keep a distance from
        // the window edge equal to the grip size. An image 20 pixels high gives 15. CT_SizeGrip
        // repeats the subtraction for its height and has to change with it.
        value = imageHeight(this, "skin/statusbar-resizeico.png") - 5;
        break;
    case PM_DockWidgetTitleMargin:
        return 2;
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return FocusMark::Width;
    // With -1 Qt's layouts ask layoutSpacing for each pair of neighbouring controls. A number here
    // would replace all those distances by a single one.
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return -1;
    default:
        // The floating dock's title strip: a metric shared with the widget kit.
        if (metric == PM_CustomBase + 1) return 17;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // A computed -1 counts as no answer and is passed on to the base style. An unset image
    // measures 0, which is not -1 and is returned as it stands.
    return value == -1 ? QProxyStyle::pixelMetric(metric, option, widget) : value;
}

// Most hints are plain constants. The two mask hints also fill returnData, and they return 1 even
// when there is no mask object or option to work with, in which case no region is written.
int QorvaStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_MiddleClickAbsolutePosition:
        return 1;
    case SH_MainWindow_SpaceBelowMenuBar:
        return 0;
    // A combo box with a fixed list opens its popup like a menu, an editable one as a drop-down
    // list. Without a combo box option the answer is 0.
    case SH_ComboBox_Popup: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        return combo && !combo->editable ? 1 : 0;
    }
    case SH_TitleBar_NoBorder:
        return 1;
    // Calling QCommonStyle by name steps past the proxied base style, so a password character
    // chosen by that style has no effect.
    case SH_LineEdit_PasswordCharacter:
        return QCommonStyle::styleHint(hint, option, widget, returnData);
    case SH_ToolBox_SelectedPageTitleBold:
        return 1;
    case SH_TitleBar_AutoRaise:
        return 1;
    case SH_ToolButton_PopupDelay:
        return 400;
    // The mask rounds the window by cutting corner pixels out of its rectangle: at the top two
    // pixels from the first row and one from the second, at the bottom one pixel per corner.
    case SH_WindowFrame_Mask: {
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
        if (mask && option) {
            const QRect r = option->rect;
            QRegion region(r);
            region -= QRect(r.left(), r.top(), 2, 1);
            // right() is the last column inside the rectangle, so starting at right() - 1 with
            // width 2 removes the final two. For a rectangle 100 wide at 0 these are columns 98
            // and 99.
            region -= QRect(r.right() - 1, r.top(), 2, 1);
            region -= QRect(r.left(), r.top() + 1, 1, 1);
            region -= QRect(r.right(), r.top() + 1, 1, 1);
            const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
            // A minimized window shows its title bar alone, so its bottom corners get the same
            // two-row step as the top ones instead of a single pixel.
            if (titleBar && (titleBar->titleBarState & Qt::WindowMinimized)) {
                region -= QRect(r.left(), r.bottom(), 2, 1);
                region -= QRect(r.right() - 1, r.bottom(), 2, 1);
                region -= QRect(r.left(), r.bottom() - 1, 1, 1);
                region -= QRect(r.right(), r.bottom() - 1, 1, 1);
            } else {
                region -= QRect(r.left(), r.bottom(), 1, 1);
                region -= QRect(r.right(), r.bottom(), 1, 1);
            }
            mask->region = region;
        }
        return 1;
    }
    case SH_ItemView_ShowDecorationSelected:
        return 1;
    case SH_FocusFrame_AboveWidget:
        return 1;
    case SH_FocusFrame_Mask: {
        // Only the ring: the control under the frame stays as it is.
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
        // The ring is as wide as the focus frame margins that pixelMetric returns, so the hole
        // falls on the control itself. If the two widths differed, the frame would cover the
        // control's edge or leave a gap.
        if (mask && option)
            mask->region =
                QRegion(option->rect) - option->rect.adjusted(FocusMark::Width, FocusMark::Width,
                                                              -FocusMark::Width, -FocusMark::Width);
        return 1;
    }
    // A press of the left button on the groove moves the handle straight to the click.
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_Slider_PageSetButtons:
        return Qt::LeftButton;
    case SH_DialogButtonLayout:
        return QDialogButtonBox::KdeLayout;
    case SH_MessageBox_TextInteractionFlags:
        return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
        return 1;
    // In QFormLayout's enums 0 stands for DontWrapRows, and the 1 of the next hint for
    // ExpandingFieldsGrow.
    case SH_FormLayoutWrapPolicy:
        return 0;
    case SH_FormLayoutFieldGrowthPolicy:
        return 1;
    case SH_FormLayoutFormAlignment:
        return Qt::AlignLeft | Qt::AlignTop;
    case SH_FormLayoutLabelAlignment:
        return Qt::AlignRight;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// The base style's size is computed first and kept where the skin dictates one dimension. Push
// buttons, size grips and scroll bars with a slider option replace it completely.
QSize QorvaStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const QString shape = shapeOf(widget);
    switch (type) {
    case CT_PushButton: {
        int width = contentsSize.width();
        const auto* push = qobject_cast<const QPushButton*>(widget);
        // The width is the contents plus 10 pixels around a text plus both end caps; the height is
        // that of the tint image, whatever the contents need. Contents 40 wide with text and caps
        // of 6 give 40 + 10 + 6 + 6 = 62. A button joined to a neighbour counts one cap as a
        // single pixel, the width of its plain edge line, which makes 57.
        if (push && !push->text().isEmpty()) width += 10;
        width +=
            shape == QLatin1String(qorvaShapeLeft) ? 1 : imageWidth(this, "skin/palette-button-left.png");
        width +=
            shape == QLatin1String(qorvaShapeRight) ? 1 : imageWidth(this, "skin/palette-button-right.png");
        return QSize(width, imageHeight(this, "skin/palette-button-tint.png"));
    }
    case CT_ToolButton: {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // For these two shapes the button is as large as its icon, with no margin. The request for
        // 512 by 512 is an upper limit: actualSize may return less but not more. A button with
        // text and no icon keeps the base size, and one with neither takes its icon size.
        if (button && (shape == QLatin1String(qorvaShapeNone) || shape == QLatin1String(qorvaShapeTool))) {
            if (!button->icon().isNull())
                return button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
            if (button->text().isEmpty()) return button->iconSize();
        }
        return size;
    }
    case CT_ComboBox:
        size.setHeight(imageHeight(this, "skin/palette-dropbox-htint.png"));
        return size;
    case CT_ProgressBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
            // The orientation is read from options of version 2 or later; for an older one the
            // base size stays. The fixed thickness applies across the bar, so its length is left
            // alone.
            if (bar->version >= 2) {
                if (bar->orientation == Qt::Horizontal)
                    size.setHeight(progressBarHeight + 4);
                else
                    size.setWidth(progressBarHeight + 4);
            }
        }
        return size;
    case CT_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (shape == QLatin1String(qorvaIconMenu)) size.setWidth(size.width() - 24);
            // A separator with text is as high as its font, one without is a 2 pixel line.
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                size.setHeight(item->text.isEmpty() ? 2 : item->fontMetrics.height());
        }
        return size;
    case CT_MenuBarItem:
        size.setHeight(size.height() + 2);
        return size;
    case CT_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // The thickness starts with the handle image and grows by 12 for each side that has
            // ticks. A handle 14 high with ticks on both sides needs 14 + 12 + 12 = 38.
            int thickness = pixelMetric(PM_SliderThickness, option, widget);
            if (slider->tickPosition & QSlider::TicksBelow)
                thickness += pixelMetric(PM_SliderTickmarkOffset, option, widget);
            if (slider->tickPosition & QSlider::TicksAbove)
                thickness += pixelMetric(PM_SliderTickmarkOffset, option, widget);
            if (slider->orientation == Qt::Horizontal)
                size.setHeight(thickness);
            else
                size.setWidth(thickness);
        }
        return size;
    case CT_ScrollBar:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const bool horizontal = slider->orientation == Qt::Horizontal;
            const char* arrow = scrollImage(shape, horizontal);
            // The arrow image contains a piece of the slider's end, which is taken off to leave
            // the pure arrow length.
            const int e = horizontal ? imageWidth(this, arrow) - scrollSliderLeftWidth
                                     : imageHeight(this, arrow) - scrollSliderUpHeight;
            // The shortest usable bar holds two arrows and the smallest slider: with arrows of 17
            // pixels that is 18 + 2 * 17 = 52.
            const int length = pixelMetric(PM_ScrollBarSliderMin, option, widget) + 2 * e;
            const int thickness = pixelMetric(PM_ScrollBarExtent, option, widget);
            return horizontal ? QSize(length, thickness) : QSize(thickness, length);
        }
        return size;
    case CT_SpinBox:
        size.setHeight(imageHeight(this, "skin/palette-input-htint.png"));
        return size;
    case CT_SizeGrip:
        return QSize(imageWidth(this, "skin/statusbar-resizeico.png"),
                     imageHeight(this, "skin/statusbar-resizeico.png") - 5);
    case CT_HeaderSection:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            // The caller's option loses its icon: headers are sized by their text.
            const_cast<QStyleOptionHeader*>(header)->icon = QIcon();
            // The base style has to be asked again, because the size taken at the top of the
            // method still counted the icon.
            return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
        }
        return size;
    default:
        return size;
    }
}

QRect QorvaStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    switch (element) {
    case SE_RadioButtonIndicator: {
        QRect r =
            visualRect(option->direction, option->rect, QProxyStyle::subElementRect(element, option, widget));
        // The base rectangle is first mirrored back to left-to-right coordinates, then grown by
        // one column and one row, then mirrored again, so that in right-to-left layouts the extra
        // column falls on the left. The extra row holds the image, which PE_IndicatorRadioButton
        // draws one pixel lower.
        r.adjust(0, 0, 1, 1);
        return visualRect(option->direction, option->rect, r);
    }
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
    case SE_ProgressBarLabel:
        // Groove, contents and label share the whole rectangle, so the text lies over the bar and
        // takes no space beside it.
        return option->rect;
    case SE_HeaderLabel: {
        QRect r = QProxyStyle::subElementRect(element, option, widget);
        r.adjust(1, 0, -1, 0);
        return visualRect(option->direction, option->rect, r);
    }
    case SE_GroupBoxLayoutItem: {
        QRect r = option->rect;
        // A box with a title or check box is aligned 2 pixels below its real top; a bare one by
        // its full rectangle.
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option))
            if (box->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel)) r.setTop(r.top() + 2);
        return visualRect(option->direction, option->rect, r);
    }
    case SE_TabBarTabText: {
        QRect text;
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            QStyleOptionTab copy = *tab;
            QRect icon;
            tabLayout(&copy, widget, &text, &icon);
        }
        return visualRect(option->direction, option->rect, text);
    }
    case SE_ToolBarHandle: {
        if (qstyleoption_cast<const QStyleOptionToolBar*>(option))
            return QProxyStyle::subElementRect(element, option, widget);
        // The widget kit's tool palette passes its own option of version 1;
        // only the generic fields are read, so the style needs nothing of the kit.
        if (!option || option->version < 1) return QProxyStyle::subElementRect(element, option, widget);
        // No widget is passed, so the frame width is 2 whatever the shape, and the handle extent
        // is 9. A horizontal palette 30 high gets a handle at (2, 2) that is 9 wide and 26 high.
        const int fw = pixelMetric(PM_ToolBarFrameWidth);
        const int h = pixelMetric(PM_ToolBarHandleExtent);
        if (option->state & State_Horizontal) return QRect(fw, fw, h, option->rect.height() - 2 * fw);
        return QRect(fw, fw, option->rect.width() - 2 * fw, h);
    }
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

// Starts from the tab rectangle and cuts off padding, corner buttons and icon in turn; what
// remains is the text. iconRect is written only when the tab has an icon, so a caller has to pass
// an initialized rectangle.
void QorvaStyle::tabLayout(const QStyleOptionTab* opt, const QWidget* widget, QRect* textRect,
                           QRect* iconRect) const
{
    const QTabBar::Shape shape = opt->shape;
    const bool vertical = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
                          shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
    const bool triangular = isTriangular(shape);
    QRect tr = opt->rect;
    // A vertical tab is laid out as if it lay flat, with width and height swapped and the origin
    // at 0. The steps below then serve both directions, but the caller has to rotate and move the
    // painter to use the result.
    if (vertical) tr.setRect(0, 0, tr.height(), tr.width());
    int verticalShift = pixelMetric(PM_TabBarTabShiftVertical, opt, widget);
    const int horizontalShift = pixelMetric(PM_TabBarTabShiftHorizontal, opt, widget);
    const int vpad = pixelMetric(PM_TabBarTabVSpace, opt, widget) / 2;
    const int hpad = triangular ? 2 : pixelMetric(PM_TabBarTabHSpace, opt, widget) / 2;
    if (shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth) verticalShift = -verticalShift;
    // The sides move in by hpad while top and bottom move out by vpad, so vertically centred text
    // stays where it is and tall text is less likely to be clipped. A rounded tab has vpad 6 / 2 =
    // 3, a triangular one 5 / 2 = 2.
    tr.adjust(hpad, verticalShift - vpad, horizontalShift - hpad, vpad);
    const bool selected = opt->state & State_Selected;
    if (selected && !triangular) {
        tr.setTop(tr.top() - verticalShift);
        tr.setRight(tr.right() - horizontalShift);
    }
    // Each corner button takes its extent plus a gap of 4. In the swapped frame of a vertical tab
    // that extent is the button's height.
    if (!opt->leftButtonSize.isEmpty())
        tr.setLeft(tr.left() + 4 + (vertical ? opt->leftButtonSize.height() : opt->leftButtonSize.width()));
    if (!opt->rightButtonSize.isEmpty())
        tr.setRight(tr.right() - 4 -
                    (vertical ? opt->rightButtonSize.height() : opt->rightButtonSize.width()));
    if (!opt->icon.isNull()) {
        QSize iconSize = opt->iconSize;
        // A default QSize is invalid, which means that the tab names no icon size; an explicit
        // size of 0 is valid and kept.
        if (!iconSize.isValid()) {
            const int extent = pixelMetric(PM_SmallIconSize);
            iconSize = QSize(extent, extent);
        }
        const QSize tabIconSize =
            opt->icon.actualSize(iconSize, (opt->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                                 selected ? QIcon::On : QIcon::Off);
        *iconRect = QRect(tr.left(), tr.center().y() - tabIconSize.height() / 2, tabIconSize.width(),
                          tabIconSize.height());
        if (!vertical) *iconRect = visualRect(opt->direction, opt->rect, *iconRect);
        // The text starts 4 pixels after the icon. This has to follow the icon's placement, which
        // still needs the old left edge.
        tr.setLeft(tr.left() + tabIconSize.width() + 4);
    }
    // Mirroring comes last, since all steps above count from the left. The result for a vertical
    // tab is not in the coordinates of opt->rect and is left as it is.
    if (!vertical) tr = visualRect(opt->direction, opt->rect, tr);
    *textRect = tr;
}

int QorvaStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                              Qt::Orientation orientation, const QStyleOption* option,
                              const QWidget* widget) const
{
    return layoutSpacingImplementation(control1, control2, orientation, option, widget);
}

// The first matching rule wins, so the order of the tests is part of the result. A label above a
// line edit gets 5 from the label rule, although the field rule further down would give 7.
int QorvaStyle::layoutSpacingImplementation(QSizePolicy::ControlType c1, QSizePolicy::ControlType c2,
                                            Qt::Orientation orientation, const QStyleOption*,
                                            const QWidget*) const
{
    using CT = QSizePolicy;
    const bool vertical = orientation == Qt::Vertical;
    // This has to precede the next test, which would give a button box in second place 9 or 10.
    if (c2 == CT::ButtonBox) return 11;
    if (c1 == CT::ButtonBox || c2 == CT::ButtonBox || c1 == CT::PushButton || c2 == CT::PushButton)
        return vertical ? 9 : 10;
    // Check boxes and radio buttons stacked in a column form tight groups; side by side these
    // pairs get 8 further down.
    if (vertical) {
        if ((c1 == CT::CheckBox && c2 == CT::CheckBox) || (c1 == CT::CheckBox && c2 == CT::RadioButton) ||
            (c1 == CT::RadioButton && c2 == CT::CheckBox))
            return 2;
        if (c1 == CT::RadioButton && c2 == CT::RadioButton) return 1;
    }
    // Control types are single bits, so one & tests membership in a whole set.
    const auto labelNeighbours = CT::DefaultType | CT::CheckBox | CT::ComboBox | CT::Label | CT::LineEdit |
                                 CT::RadioButton | CT::Slider | CT::SpinBox | CT::ToolButton;
    if (c1 == CT::Label && (labelNeighbours & c2)) return 5;
    if (!vertical && (c2 == CT::CheckBox || c2 == CT::RadioButton)) return 8;
    const auto framed = CT::Frame | CT::GroupBox | CT::TabWidget;
    // Framed controls are tested before fields: a group box next to a line edit gets 11, not 7.
    if ((framed & c1) || (framed & c2)) return 11;
    const auto fields = CT::ComboBox | CT::Line | CT::LineEdit | CT::Slider | CT::SpinBox;
    if ((fields & c1) || (fields & c2)) return 7;
    return 6;
}

} // namespace Style
} // namespace Qorva
