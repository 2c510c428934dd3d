// Construction, palettes, polishing, busy progress-bar animation, skin image
// lookup and the standard icons of the default skin style.
#include "style/core/QorvaStyle.h"

#include "style/core/FocusMark.h"
#include "style/core/StyleHelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTransform>
#include <QTreeView>
#include <QVariant>

#include <algorithm>

// Prepares the default skin style and gives widgets their look before they are painted. The
// constructor registers the image resources, measures skin images into the shared static sizes and
// fills the extended palette. Polishing a widget then sets its background, icon, font and hover
// tracking as its shape and class ask, and puts an event filter on progress bars. That filter
// keeps the list of shown bars and runs one timer for them, started with the first bar and killed
// with the last. Standard icons found in the skin are noted on their button as a property, which
// polishing reads back.
int qInitResources_QorvaStyle();

namespace Qorva {
namespace Style {

bool QorvaStyle::UsePixmapCache = true;
// Start values that stand until a constructor measures the images. They belong to the process, so
// each new style object writes them again.
int QorvaStyle::scrollSliderLeftWidth = 6;
int QorvaStyle::scrollSliderUpHeight = 6;
int QorvaStyle::progressBarLeftWidth = 5;
int QorvaStyle::progressBarRightWidth = 5;
int QorvaStyle::progressBarHeight = 20;
bool QorvaStyle::resourcesRegistered = false;

namespace {

// Milliseconds, used both as the timer's period and as the divisor that turns elapsed time into a
// step: 25 steps a second.
const int animationInterval = 40;

// A null widget or an unset property gives an empty string, so callers can compare the result
// without a null test of their own.
QString shapeOf(const QWidget* widget)
{
    return widget ? widget->property(qorvaShapeProperty).toString() : QString();
}

// Folds the casts with ||, so it stops at the first type that fits. Subclasses match too, as a
// QSpinBox does for QAbstractSpinBox; a null object matches nothing.
template <typename... Types> bool isAnyOf(const QObject* object)
{
    return (... || (qobject_cast<const Types*>(object) != nullptr));
}

// These classes have no public Qt header to cast to, so they are matched by meta-object name, base
// classes included. The widget must not be null.
bool inheritsDockHandle(const QWidget* widget)
{
    return widget->inherits("QWorkspaceTitleBar") || widget->inherits("QDockSeparator") ||
           widget->inherits("QDockWidgetSeparator") || widget->inherits("Q3DockWindowResizeHandle");
}

// Sets the roles listed and leaves others in the map as they are. The NavigatorTicks grey is also
// the default that the slider's tick drawing hands to Skin::getColor, so the two belong together.
void setDefaultExtendedPalette(ExtendedPalette& p)
{
    const QColor white(255, 255, 255, 255);
    const QColor black(0, 0, 0, 255);
    p.setColor(Skin::Button1, QColor(131, 131, 141, 255));
    p.setColor(Skin::Button2, QColor(161, 161, 171, 255));
    p.setColor(Skin::Splitter1, QColor(255, 255, 255, 128));
    p.setColor(Skin::ChartPen, black);
    p.setColor(Skin::ChartGrid, QColor(187, 187, 187, 255));
    p.setColor(Skin::Layers1, QColor(255, 0, 0, 255));
    p.setColor(Skin::Layers2, white);
    p.setColor(Skin::Layers3, black);
    p.setColor(Skin::ColorComponent1, QColor(85, 85, 85, 255));
    p.setColor(Skin::RangeGradientSlider1, QColor(135, 131, 126, 255));
    p.setColor(Skin::RangeGradientSlider2, white);
    p.setColor(Skin::ColorWidget2Pen, QColor(200, 0, 0, 255));
    p.setColor(Skin::ColorPalette1, QColor(0, 0, 0, 100));
    p.setColor(Skin::ColorPalette2, QColor(255, 255, 255, 155));
    p.setColor(Skin::ColorPaletteDelimiter, white);
    p.setColor(Skin::ColorPaletteInnerFrame, QColor(217, 217, 217, 255));
    p.setColor(Skin::ColorPaletteGradient0, QColor(119, 119, 119, 255));
    p.setColor(Skin::ColorPaletteGradient1, QColor(185, 185, 185, 255));
    // Stored as the bare value 3: fully transparent, blue 3.
    p.setColor(Skin::ColorPaletteGradient2, 3u);
    p.setColor(Skin::ColorBasketDark, QColor(153, 153, 153, 255));
    p.setColor(Skin::ColorBasketLight, white);
    p.setColor(Skin::ColorBasketSelected, white);
    p.setColor(Skin::ColorBasketNormal, QColor(0, 0, 0, 0));
    p.setColor(Skin::ColorButton1, QColor(192, 220, 192, 255));
    p.setColor(Skin::ColorButton2, QColor(217, 217, 217, 255));
    p.setColor(Skin::ColorButton3, QColor(119, 119, 119, 255));
    p.setColor(Skin::ColorButton4, QColor(185, 185, 185, 255));
    p.setColor(Skin::ColorButton5, white);
    p.setColor(Skin::ComponentDark, QColor(162, 162, 162, 255));
    p.setColor(Skin::ComponentLight, white);
    p.setColor(Skin::ViewportTilteScheme, QColor(255, 255, 255, 160));
    p.setColor(Skin::ZipViewUiBase, QColor(225, 225, 225, 255));
    p.setColor(Skin::ZipViewUiHighlight, QColor(176, 176, 176, 255));
    p.setColor(Skin::ZipViewUiText, QColor(89, 89, 89, 255));
    p.setColor(Skin::OverlayEdge, QColor(0, 160, 255, 255));
    p.setColor(Skin::OverlayTransparent, QColor(0, 160, 255, 100));
    p.setColor(Skin::SwatchesLine, QColor(85, 85, 85, 255));
    p.setColor(Skin::HintText, white);
    p.setColor(Skin::HintBackground, QColor(80, 80, 80, 255));
    p.setColor(Skin::SepartingLines, QColor(112, 112, 112, 255));
    p.setColor(Skin::TabLineHighlight, QColor(85, 85, 85, 255));
    p.setColor(Skin::TabLineShadow, QColor(224, 224, 224, 255));
    // The brightness of 85 is raised to 180 percent, which gives the grey 153.
    p.setColor(Skin::TabShadow, QColor(85, 85, 85).lighter(180));
    p.setColor(Skin::TabBorder, white);
    p.setColor(Skin::WindowTitle, QColor(85, 85, 85, 255));
    p.setColor(Skin::RulersBackground, white);
    p.setColor(Skin::RulersMarks, black);
    p.setColor(Skin::RulersMouseMark, QColor(136, 136, 136, 255));
    p.setColor(Skin::NavigatorTicks, QColor(179, 179, 179, 255));
}

} // namespace

// The order counts: the resource path must be set and the resources registered before the first
// getPixmap, which looks below that path. Virtual calls made here reach this class's getPixmap,
// not an override in a subclass.
QorvaStyle::QorvaStyle()
{
    setObjectName(QStringLiteral("QorvaStyle"));
    setProperty("ResourcePath", QStringLiteral(":/style/"));
    // The flag makes later style objects skip the registration. The explicit call matters when the
    // resources sit in a static library, where the linker may drop their self-registration.
    if (!resourcesRegistered) {
        qInitResources_QorvaStyle();
        resourcesRegistered = true;
    }
    // One pixmap is reused for all the images, so each size has to be read straight after its own
    // load and before the next one replaces it.
    QPixmap pm;
    getPixmap("skin/top-plate-htint.png", pm);
    getPixmap("skin/scrollbars-h-slidingbar-left-clicked.png", pm);
    scrollSliderLeftWidth = pm.width();
    getPixmap("skin/scrollbars-v-slidingbar-up-clicked.png", pm);
    scrollSliderUpHeight = pm.height();
    getPixmap("skin/palette-progressbar-left.png", pm);
    progressBarLeftWidth = pm.width();
    getPixmap("skin/palette-progressbar-right.png", pm);
    progressBarRightWidth = pm.width();
    getPixmap("skin/palette-progressbar-no-bar.png", pm);
    progressBarHeight = pm.height();
    // Only the presence of the variable counts, so an empty value switches the caches off too.
    // Nothing here switches them on again.
    if (qEnvironmentVariableIsSet("QT_STYLE_NO_PIXMAPCACHE")) UsePixmapCache = false;
    setDefaultExtendedPalette(m_extendedPalette);
}

QorvaStyle::~QorvaStyle() = default;

bool QorvaStyle::getPixmap(const char* name, QPixmap& out) const
{
    return loadSkinPixmap(name, out);
}

// The reference is to the member itself, so a caller that keeps it sees the colours of a later
// setExtendedPalette.
const ExtendedPalette& QorvaStyle::extendedPalette() const
{
    return m_extendedPalette;
}

// Asks for no repaint: widgets that are already drawn take the new colours when they are next
// painted.
void QorvaStyle::setExtendedPalette(const ExtendedPalette& palette)
{
    m_extendedPalette = palette;
}

// Fills the three colour groups from one table. The values carry no alpha, and QColor built from a
// plain QRgb ignores it, so all these colours are opaque.
QPalette QorvaStyle::standardPalette() const
{
    struct Row
    {
        QPalette::ColorRole role;
        QRgb active, inactive, disabled;
    };
    // AlternateBase is derived from Base after it; zero marks it here.
    static const Row rows[] = {
        {QPalette::WindowText, 0x000000, 0x000000, 0x808080},
        {QPalette::Window, 0xe0e0e0, 0xe0e0e0, 0xe0e0e0},
        {QPalette::ButtonText, 0x000000, 0x000000, 0x808080},
        {QPalette::Button, 0xdddfe4, 0xdddfe4, 0xdddfe4},
        {QPalette::Text, 0x000000, 0x000000, 0xc7c7c7},
        {QPalette::Base, 0xffffff, 0xffffff, 0xefefef},
        {QPalette::AlternateBase, 0, 0, 0},
        {QPalette::HighlightedText, 0xffffff, 0xffffff, 0xffffff},
        {QPalette::Highlight, 0x4f759a, 0x4f759a, 0x567594},
        {QPalette::BrightText, 0xffffff, 0xffffff, 0xffffff},
        {QPalette::Light, 0xffffff, 0xffffff, 0xffffff},
        {QPalette::Midlight, 0xeeeeee, 0xeeeeee, 0xeeeeee},
        {QPalette::Mid, 0xc7c7c7, 0xc7c7c7, 0xc7c7c7},
        {QPalette::Dark, 0x555555, 0x555555, 0x555555},
        {QPalette::Shadow, 0x000000, 0x000000, 0x000000},
        {QPalette::Link, 0x0000ee, 0x0000ee, 0x0000ee},
        {QPalette::LinkVisited, 0x52188b, 0x52188b, 0x52188b},
    };
    // Roles without a row, such as the tool-tip colours, keep what the default-constructed palette
    // holds.
    QPalette palette;
    const QPalette::ColorGroup groups[] = {QPalette::Disabled, QPalette::Active, QPalette::Inactive};
    for (const QPalette::ColorGroup group : groups) {
        for (const Row& row : rows) {
            // Reads the Base just set for the same group, so the Base row must stay above this one
            // in the table. White Base gives a grey of about 232; the disabled 0xefefef gives a
            // darker one.
            if (row.role == QPalette::AlternateBase) {
                palette.setBrush(group, row.role, QBrush(palette.color(group, QPalette::Base).darker(110)));
                continue;
            }
            const QRgb value = group == QPalette::Active     ? row.active
                               : group == QPalette::Inactive ? row.inactive
                                                             : row.disabled;
            palette.setBrush(group, row.role, QBrush(QColor(value)));
        }
    }
    return palette;
}

// Runs after the base style so that these two roles win. Base is read from the palette's current
// group, but the darkened brush is written to all groups, unlike in standardPalette, where each
// group derives its own.
void QorvaStyle::polish(QPalette& palette)
{
    QorvaOldStyle::polish(palette);
    palette.setBrush(QPalette::AlternateBase, QBrush(palette.color(QPalette::Base).darker(110)));
    palette.setBrush(QPalette::Shadow, QBrush(Qt::black));
}

// The shape and icon properties are read here, so they must be set on the widget before it is
// polished to take effect.
void QorvaStyle::polish(QWidget* w)
{
    QorvaOldStyle::polish(w);
    const QString shape = shapeOf(w);
    // The plate image gives both the bar's thickness and its background. The brush only shows
    // because autoFillBackground is switched on afterwards; the white WindowText is for legibility
    // on the plate.
    if (shape == QLatin1String(qorvaShapeTopBar)) {
        QPixmap pm;
        getPixmap("skin/buttonbar-plate-htint.png", pm);
        w->setContentsMargins(0, 0, 0, 0);
        if (auto* frame = qobject_cast<QFrame*>(w)) frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        auto* toolBar = qobject_cast<QToolBar*>(w);
        // A vertical tool bar uses the same plate on its side: an image 10 wide and 40 high
        // becomes 40 by 10, and the bar is fixed 40 wide.
        if (toolBar && toolBar->orientation() == Qt::Vertical) {
            pm = pm.transformed(QTransform().rotate(90), Qt::FastTransformation);
            w->setFixedWidth(pm.width());
        } else {
            w->setFixedHeight(pm.height());
        }
        QPalette palette = w->palette();
        palette.setBrush(QPalette::Window, QBrush(pm));
        palette.setBrush(QPalette::WindowText, QBrush(Qt::white));
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    // The icon has to be set before the size step below, which measures whichever icon the button
    // then holds. A prefix with no skin image leaves the button's own icon in place.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString iconPrefix = button->property(qorvaIconProperty).toString();
        if (!iconPrefix.isEmpty()) {
            const QIcon icon = iconByPrefix(iconPrefix);
            if (!icon.isNull()) {
                button->setIcon(icon);
                if (!shape.isEmpty())
                    button->setIconSize(icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
            }
        }
        // The first shape takes the icon's size as its minimum, the other only grows to it. With a
        // minimum of 30 by 20 and an icon of 24 by 24, they end at 24 by 24 and 30 by 24.
        const bool none = shape == QLatin1String(qorvaShapeNone);
        const bool tool = shape == QLatin1String(qorvaShapeTool);
        if ((none || tool) && !button->icon().isNull()) {
            const QSize s = button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
            if (none)
                button->setMinimumSize(s);
            else
                button->setMinimumSize(qMax(button->minimumWidth(), s.width()),
                                       qMax(button->minimumHeight(), s.height()));
        }
    }
    // With this attribute Qt repaints the widget when the pointer enters or leaves; without it the
    // hover images would not appear and vanish in time.
    if (isAnyOf<QPushButton, QComboBox, QAbstractSpinBox, QGroupBox, QSplitterHandle, QTabBar, QScrollBar,
                QSlider, QSizeGrip, QCheckBox, QRadioButton, QToolButton>(w))
        w->setAttribute(Qt::WA_Hover, true);
    if (isAnyOf<QPushButton, QRadioButton, QCheckBox, QComboBox, QGroupBox, QAbstractSpinBox, QListView,
                QTreeView, QMenu, QLabel>(w)) {
        // The control-size attributes only matter on the Mac; the 11-pixel
        // font is what makes the controls small here.
        w->setAttribute(Qt::WA_MacMiniSize, true);
        w->setAttribute(Qt::WA_MacNormalSize, false);
        w->setAttribute(Qt::WA_MacSmallSize, false);
        QFont font = w->font();
        font.setPixelSize(11);
        w->setFont(font);
    } else if (qobject_cast<QTabWidget*>(w)) {
        QFont font = w->font();
        font.setPixelSize(11);
        w->setFont(font);
    }
    if (inheritsDockHandle(w)) w->setAttribute(Qt::WA_Hover, true);
    // Children of a tool bar take the bar's role, so both paint from the Window brush. A top-level
    // widget has no parent, and the cast of null simply fails.
    if (isAnyOf<QMenuBar, QToolBar>(w) || qobject_cast<QToolBar*>(w->parentWidget()))
        w->setBackgroundRole(QPalette::Window);
    // A widget is polished before its first Show event, so the filter is in place to see the bar
    // appear.
    if (qobject_cast<QProgressBar*>(w)) w->installEventFilter(this);
}

// Takes back the hover attribute, the background role and the progress-bar filter, so that the
// next style starts without them.
void QorvaStyle::unpolish(QWidget* w)
{
    QorvaOldStyle::unpolish(w);
    if (isAnyOf<QPushButton, QComboBox, QAbstractSpinBox, QGroupBox, QSplitterHandle, QTabBar, QScrollBar,
                QSlider, QSizeGrip, QCheckBox, QRadioButton>(w))
        w->setAttribute(Qt::WA_Hover, false);
    if (inheritsDockHandle(w)) w->setAttribute(Qt::WA_Hover, false);
    if (isAnyOf<QMenuBar, QToolBox, QToolBar>(w) || qobject_cast<QToolBar*>(w->parentWidget()))
        w->setBackgroundRole(QPalette::Button);
    // With the filter gone no Hide event would reach this style, so the bar leaves the list here.
    // Clearing the id with the timer keeps 0 meaning that none runs.
    if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        bar->removeEventFilter(this);
        progressBars.removeAll(bar);
        if (progressBars.isEmpty() && progressBarAnimateTimer) {
            killTimer(progressBarAnimateTimer);
            progressBarAnimateTimer = 0;
        }
    }
}

// The test keeps a single mark when the application is polished again.
void QorvaStyle::polish(QApplication* application)
{
    QorvaOldStyle::polish(application);
    // The skinned controls draw no focus of their own; one ring around
    // whichever holds the focus shows it on all of them alike.
    if (!m_focusMark) m_focusMark = new FocusMark(this);
}

// Deleting the mark also nulls the QPointer, so a later polish builds a new one. Without a mark
// this deletes null, which does nothing.
void QorvaStyle::unpolish(QApplication* application)
{
    // Qt 5 has no application-wide event-filter function to clear; native
    // filters are installed by their owners and removed by them.
    delete m_focusMark.data();
    QorvaOldStyle::unpolish(application);
}

// Only watches: it returns false on each path, so the progress bar still handles its own events.
bool QorvaStyle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
            progressBars.append(bar);
            // Only the first bar starts the clock and the timer. Later bars join the running
            // clock, and so move in step with the others.
            if (progressBars.size() == 1) {
                animationClock.start();
                progressBarAnimateTimer = startTimer(animationInterval);
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::Destroy:
        // An empty list means no timer is running, so killTimer is never called with 0. The
        // comparison is by address because a bar being destroyed may no longer pass a cast to
        // QProgressBar; entries already null are swept out as well.
        if (!progressBars.isEmpty()) {
            progressBars.erase(std::remove_if(progressBars.begin(), progressBars.end(),
                                              [watched](const QPointer<QProgressBar>& bar) {
                                                  return bar.isNull() || bar.data() == watched;
                                              }),
                               progressBars.end());
            if (progressBars.isEmpty()) {
                killTimer(progressBarAnimateTimer);
                progressBarAnimateTimer = 0;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

// QObject::event turns the Timer event into a call of timerEvent below.
bool QorvaStyle::event(QEvent* event)
{
    if (event->type() == QEvent::Timer) return QObject::event(event);
    return QorvaOldStyle::event(event);
}

// The step comes from elapsed time, not from counting ticks, so a late timer skips steps and keeps
// the speed: 1000 ms is step 25 however many ticks arrived. Only bars with minimum and maximum
// both 0, Qt's busy state, are repainted.
void QorvaStyle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == progressBarAnimateTimer) {
        animateStep = static_cast<int>(animationClock.elapsed() / animationInterval);
        for (const QPointer<QProgressBar>& bar : qAsConst(progressBars))
            if (bar && bar->minimum() == 0 && bar->maximum() == 0) bar->update();
    }
    event->ignore();
}

QIcon QorvaStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                               const QWidget* widget) const
{
    return standardIconImplementation(standardIcon, option, widget);
}

// Maps the file-dialog and arrow icons to skin prefixes and leaves other requests to the base
// style.
QIcon QorvaStyle::standardIconImplementation(QStyle::StandardPixmap standardIcon, const QStyleOption* option,
                                             const QWidget* widget) const
{
    const char* prefix = nullptr;
    switch (standardIcon) {
    case SP_FileDialogToParent:
        prefix = "std/to_parent";
        break;
    case SP_FileDialogNewFolder:
        prefix = "std/new_folder";
        break;
    case SP_FileDialogDetailedView:
        prefix = "std/view_detail";
        break;
    case SP_FileDialogContentsView:
        prefix = "std/view_thumb";
        break;
    case SP_FileDialogListView:
        prefix = "std/view_list";
        break;
    case SP_ArrowBack:
        prefix = "std/arrow_back";
        break;
    case SP_ArrowForward:
        prefix = "std/arrow_forward";
        break;
    default:
        return QorvaOldStyle::standardIcon(standardIcon, option, widget);
    }
    const QIcon icon = iconByPrefix(QString::fromLatin1(prefix));
    // Without a skin image the base answers and the button's property stays unset, so polishing
    // will not look for a skin icon on its account.
    if (icon.isNull()) return QorvaOldStyle::standardIcon(standardIcon, option, widget);
    // Later polishing and the icon engine learn the button's skin icon from
    // the property.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        const_cast<QAbstractButton*>(button)->setProperty(qorvaIconProperty, QString::fromLatin1(prefix));
    return icon;
}

} // namespace Style
} // namespace Qorva
