// Placement of the image window's children and the split-mode changes.
#include "DataView/ImageWindow/ImageWindowLayout.h"

#include "DataView/ImageWindow/ScrollBarsJoint.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "gui/kit/QorvaStyledPushBTab.h"
#include "pixels/identity/AppVars.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace Qorva {
namespace DataView {

namespace {

// What the layout counts as a part's size: the hint within the part's limits.
QSize HintOf(const QWidget* w)
{
    // The maximum is applied last and so wins over the minimum. A tab button, with its height
    // fixed at 20, yields 20 whatever its style hints.
    return w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

QSize MinimumOf(const QWidget* w)
{
    return w->minimumSizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

// Both corners belong to the rectangle, so callers that hold an exclusive right or bottom edge
// pass R - 1 or B - 1. A second x one less than the first gives width zero.
QRect Inclusive(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void SetWeight(QPushButton* button, int weight)
{
    QFont f = button->font();
    // Only a change across 50 touches the font: one at weight 63 stays at 63 when 75 is asked for,
    // and a repeated call does nothing.
    if ((weight > 50) == (f.weight() > 50)) return;
    f.setWeight(weight);
    button->setFont(f);
}

} // namespace

// Creates the tab buttons, both scroll bars and the info bar as parts of the window; setGeometry
// places them by hand. The assistant, the addon and the progress widget may be absent, so they are
// tested for null wherever they are used.
ImageWindowLayout::ImageWindowLayout(QWidget* window, MultiViewport* multi)
    : QLayout(window), m_multi(multi), m_tabStyle(new GUI::QorvaStyledPushBTab)
{
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(window);
        b->hide();
        b->setAutoFillBackground(true);
        b->setPalette(QApplication::palette());
        QSizePolicy policy = b->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        policy.setVerticalPolicy(QSizePolicy::Fixed);
        b->setSizePolicy(policy);
        b->setFixedHeight(20);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        // Both buttons share a parent, so checking one unchecks the other. SetSplitTabbedIndex
        // relies on this.
        b->setAutoExclusive(true);
        b->setFlat(true);
        // setStyle takes no ownership: m_tabStyle has to outlive its use by the buttons, which
        // belong to the window and not to the layout.
        b->setStyle(m_tabStyle.get());
        m_tabButtons[i] = b;
    }
    m_tabButtons[0]->setChecked(true);
    SetWeight(m_tabButtons[0], 75);
    // Titles are kept untranslated and go through translatedTitle when shown, so RetranslateTabs
    // can follow a change of language.
    m_titles[0] = QString::fromLatin1(QT_TRANSLATE_NOOP("ImageWindow", "After"));
    m_titles[1] = QString::fromLatin1(QT_TRANSLATE_NOOP("ImageWindow", "Before"));

    m_vscroll = new QScrollBar(Qt::Vertical, window);
    m_vscroll->setObjectName(QStringLiteral("VertScroll"));
    QSizePolicy vp = m_vscroll->sizePolicy();
    vp.setVerticalPolicy(QSizePolicy::Ignored);
    m_vscroll->setSizePolicy(vp);
    Style::setQorvaShape(m_vscroll, Style::qorvaShapeScrollOver);

    m_hscroll = new QScrollBar(Qt::Horizontal, window);
    m_hscroll->setObjectName(QStringLiteral("HorzScroll"));
    QSizePolicy hp = m_hscroll->sizePolicy();
    // The info bar then ignores the scroll bar's preferred length and gives it the room that its
    // other widgets leave.
    hp.setHorizontalPolicy(QSizePolicy::Ignored);
    m_hscroll->setSizePolicy(hp);
    Style::setQorvaShape(m_hscroll, Style::qorvaShapeScrollOver);

    m_infoBar = new QHBoxLayout;
    m_infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
    m_infoBar->setSpacing(0);
    m_infoBar->setContentsMargins(0, 0, 0, 0);
    m_infoBar->addWidget(m_hscroll, 0);
    // Makes the info bar a child of this layout, deleted with it. Its rectangle still comes from
    // setGeometry.
    addChildLayout(m_infoBar);

    if (AppVars::usingQorvaStyle) {
        m_joint = new ScrollBarsJoint(window);
        m_joint->setObjectName(QStringLiteral("ScrollBarsJoint"));
    }
}

ImageWindowLayout::~ImageWindowLayout() = default;

// Puts the buttons back on the application's style, so that none of them keeps a pointer to
// m_tabStyle once that is deleted. It has to run while the style still exists.
void ImageWindowLayout::ReleaseTabStyle()
{
    for (QPushButton* b : m_tabButtons)
        if (b) b->setStyle(nullptr);
}

// Cuts the parts off the rectangle from the outside inwards: tabs at the top, addon at the bottom,
// scroll bars and info bar, then rulers. What remains goes to the viewports. L and T are
// inclusive, R and B exclusive, and each step must shrink them before the next one reads them.
void ImageWindowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    m_tabLine = QLine();
    m_splitLine = QLine();
    int L = rect.left(), T = rect.top(), R = rect.right() + 1, B = rect.bottom() + 1;
    const eSplitMode mode = m_multi->SplitMode();

    if (mode == SplitTabbed) {
        // With both swap flags equal, button 1 is on the left; if just one of them is set, button
        // 0 is.
        const bool plain = m_multi->SplitTabsSwapped() == m_multi->SplitSwapped();
        QPushButton* left = plain ? m_tabButtons[1] : m_tabButtons[0];
        QPushButton* right = plain ? m_tabButtons[0] : m_tabButtons[1];
        const int h = HintOf(left).height();
        // An odd width gives its spare pixel to the right button: for L = 0 and R = 101 the left
        // one covers 0 to 49 and the right one 50 to 100.
        const int mid = L + (R - L) / 2;
        m_tabLine = QLine(L, T, R - 1, T);
        left->setGeometry(Inclusive(L, T + 1, mid - 1, T + h));
        right->setGeometry(Inclusive(mid, T + 1, R - 1, T + h));
        // The line takes one row and the buttons h, so a height of 20 moves the top down by 21.
        // minimumSize and sizeHint count the same extra row.
        T = T + 1 + h;
    }
    if (m_addon) {
        const int hh = HintOf(m_addon).height();
        m_addon->setGeometry(Inclusive(L, B - hh, R - 1, B - 1));
        B -= hh;
    }
    if (AppVars::usingQorvaStyle) {
        ++L, ++T, --R, --B;
    }
    // Widgets of the info bar may have changed their sizes since it last measured.
    m_infoBar->invalidate();
    const int ih = m_infoBar->sizeHint().height();
    const int vw = HintOf(m_vscroll).width();
    m_vscroll->setGeometry(Inclusive(R - vw, T, R - 1, B - ih - 1));
    // The joint fills the corner below the vertical bar and to the right of the info bar. It
    // exists only with the Qorva style.
    if (m_joint) m_joint->setGeometry(Inclusive(R - vw, B - ih, R - 1, B - 1));
    R -= vw;
    m_infoBar->setGeometry(Inclusive(L, B - ih, R - 1, B - 1));
    B -= ih;
    if (m_assistant) {
        RectT<int> r(L, T, R, B);
        m_assistant->SetRulersGeometry(r);
        // The assistant changes r to the area left beside the rulers, so the edges are read back
        // from it.
        L = r.left, T = r.top, R = r.right, B = r.bottom;
    }
    if (AppVars::usingQorvaStyle) {
        --R, --B;
    }
    // Measured before any split, so the progress widget spans both panes when they lie side by
    // side.
    m_progressWidth = R - L;

    if (mode == SplitSingle || mode == SplitTabbed) {
        FastViewport* active = m_multi->ActiveViewport();
        m_progressAnchor = active;
        const QRect area = Inclusive(L, T, R - 1, B - 1);
        if (active) active->setGeometry(area);
        // Both tabs get the same area, the covered one too, so OnTabClicked can switch by raising
        // a viewport without a new layout pass.
        if (mode == SplitTabbed)
            for (int i = 0; i < 2; ++i)
                if (FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->setGeometry(area);
    } else {
        FastViewport* master = m_multi->Viewport(SplitIndexFirst);
        FastViewport* slave = m_multi->Viewport(SplitIndexSecond);
        // Odd arrangement codes mean swapped. Unswapped, the master is the second pane, on the
        // right or at the bottom.
        const bool masterFirst = m_arrangement == 1 || m_arrangement == 3;
        FastViewport* first = masterFirst ? master : slave;
        FastViewport* second = masterFirst ? slave : master;
        m_progressAnchor = first;
        QRect gap;
        if (m_arrangement < 2) {
            // Three pixels stay free between the panes. L = 0 and R = 804 give w = 400: panes at 0
            // to 399 and 403 to 803, the gap at 400 to 402 and the line at 401. A spare pixel goes
            // to the second pane.
            const int w = (R - L - 3) / 2, m = L + w;
            if (first) first->setGeometry(Inclusive(L, T, m - 1, B - 1));
            if (second) second->setGeometry(Inclusive(m + 3, T, R - 1, B - 1));
            m_splitLine = QLine(m + 1, T, m + 1, B);
            gap = Inclusive(m, T, m + 2, B - 1);
        } else {
            const int h = (B - T - 3) / 2, m = T + h;
            if (first) first->setGeometry(Inclusive(L, T, R - 1, m - 1));
            if (second) second->setGeometry(Inclusive(L, m + 3, R - 1, B - 1));
            m_splitLine = QLine(L, m + 1, R, m + 1);
            gap = Inclusive(L, m, R - 1, m + 2);
        }
        // No viewport covers the gap, so the window itself has to repaint it; OnPaint draws the
        // line there.
        if (!gap.isEmpty()) window()->update(gap);
    }
}

// Adds up the same parts that setGeometry cuts off, plus a fixed 131 in each direction. Both tab
// buttons are counted at the width of button 1. sizeHint does the same sum with hints in place of
// minimums.
QSize ImageWindowLayout::minimumSize() const
{
    const bool tabbed = m_multi->SplitMode() == SplitTabbed;
    int w = (tabbed ? 2 * MinimumOf(m_tabButtons[1]).width() : 0) + MinimumOf(m_vscroll).width() + 131;
    m_infoBar->invalidate();
    int h = (tabbed ? MinimumOf(m_tabButtons[1]).height() + 1 : 0) +
            (m_addon ? MinimumOf(m_addon).height() : 0) + m_infoBar->minimumSize().height() + 131;
    if (m_assistant && m_assistant->RulersEnabled()) {
        w += m_assistant->RulerSize();
        h += m_assistant->RulerSize();
    }
    return QSize(w, h);
}

QSize ImageWindowLayout::sizeHint() const
{
    const bool tabbed = m_multi->SplitMode() == SplitTabbed;
    int w = (tabbed ? 2 * HintOf(m_tabButtons[1]).width() : 0) + HintOf(m_vscroll).width() + 131;
    m_infoBar->invalidate();
    int h = (tabbed ? HintOf(m_tabButtons[1]).height() + 1 : 0) + (m_addon ? HintOf(m_addon).height() : 0) +
            m_infoBar->sizeHint().height() + 131;
    if (m_assistant && m_assistant->RulersEnabled()) {
        w += m_assistant->RulerSize();
        h += m_assistant->RulerSize();
    }
    return QSize(w, h);
}

void ImageWindowLayout::SetRulers()
{
    // Over the window's area, as Qt lays it out: right after invalidate()
    // the layout's own rectangle is empty and would shrink the viewports to
    // nothing until the window is next resized.
    QWidget* w = window();
    if (!w) return;
    setGeometry(w->testAttribute(Qt::WA_LayoutOnEntireRect) ? w->rect() : w->contentsRect());
}

void ImageWindowLayout::OnPaint(QPaintEvent* e)
{
    QWidget* w = window();
    QPainter p(w);
    p.setClipRegion(e->region());
    p.fillRect(0, 0, w->width(), w->height(), w->palette().brush(QPalette::Window));
    // A default QLine starts at 0, 0, and setGeometry resets both lines to it, so that start
    // counts as no line.
    if (m_tabLine.x1() != 0 || m_tabLine.y1() != 0) {
        p.setPen(QPen(QApplication::palette().color(QPalette::Window)));
        p.drawLine(m_tabLine);
    }
    if (m_splitLine.x1() != 0 || m_splitLine.y1() != 0) {
        p.setPen(QPen(Qt::darkGray));
        p.drawLine(m_splitLine);
    }
}

// The previous addon is only hidden, neither deleted nor reparented. Null leaves the window
// without an addon.
void ImageWindowLayout::SetAddonWidget(QWidget* widget)
{
    if (m_addon) m_addon->hide();
    m_addon = widget;
    if (widget) {
        if (widget->parentWidget() != window()) widget->setParent(window());
        // Has to follow setParent, which hides a widget.
        widget->show();
    }
    invalidate();
}

// The widget stays hidden until ShowProgressWidget. Null hides and forgets the current one.
void ImageWindowLayout::SetProgressWidget(QWidget* widget)
{
    if (!widget) {
        if (m_progress) m_progress->hide();
        m_progress = nullptr;
        return;
    }
    widget->hide();
    widget->setAutoFillBackground(true);
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    widget->setSizePolicy(policy);
    if (m_progress) m_progress->hide();
    m_progress = widget;
    if (QLayout* l = widget->layout()) {
        // A layout that belongs to another widget is refused. The earlier progress widget is
        // hidden by then, so none is left set.
        if (l->parentWidget() && l->parentWidget() != widget) {
            qCritical("ProgressWidget has parent layout\n");
            m_progress = nullptr;
        }
    }
}

void ImageWindowLayout::ShowProgressWidget()
{
    if (!m_progress || m_progress->isVisible()) return;
    m_progress->show();
    m_progress->raise();
    if (QLayout* l = m_progress->layout())
        l->invalidate();
    else
        RefreshProgressPosition();
}

// Moves the progress widget to the top left of the anchor viewport, using the anchor and width
// from the last setGeometry. Returns true only if the geometry really changed, so a caller can
// tell when nothing is left to do.
bool ImageWindowLayout::RefreshProgressPosition()
{
    if (!m_progress || !m_progressAnchor || !m_progress->parentWidget()) return false;
    QPoint topLeft = m_progressAnchor->geometry().topLeft();
    // The anchor's position is in its own parent's coordinates, so a progress widget with another
    // parent needs it converted by way of the screen.
    if (m_progress->parentWidget() != window())
        topLeft =
            m_progress->parentWidget()->mapFromGlobal(m_progressAnchor->parentWidget()->mapToGlobal(topLeft));
    const QRect g(topLeft, QSize(m_progressWidth, HintOf(m_progress).height()));
    if (g == m_progress->geometry()) return false;
    m_progress->setGeometry(g);
    return true;
}

// Shows the chosen tab in bold and the other in normal weight. The check is needed because the
// index addresses the button array directly and 1 - index picks the other one.
void ImageWindowLayout::emphasise(eSplitIndex index)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    SetWeight(m_tabButtons[index], 75);
    SetWeight(m_tabButtons[1 - index], 50);
}

void ImageWindowLayout::showRaised(FastViewport* v)
{
    v->SetDestroyContextOnHide(false);
    if (v->isHidden()) v->show();
    v->raise();
    v->RaiseContext();
    // Raising the viewport has just put it above the progress widget, which therefore has to be
    // raised again.
    if (m_progress && m_progress->isVisible()) m_progress->raise();
    v->RefreshContextCliping(true);
    v->Invalidate();
}

// Shows and hides the viewports for a mode: only index in single mode, both in a split, and index
// on top in tabbed mode. The second viewport is created when a mode other than single first needs
// it, and is kept when single mode returns.
void ImageWindowLayout::SetSlaveScreen(eSplitMode mode, eSplitIndex index)
{
    if (mode == SplitSingle) {
        m_multi->SetActiveIndex(index);
        for (int i = 0; i < 2; ++i) {
            FastViewport* v = m_multi->Viewport(eSplitIndex(i));
            if (!v) continue;
            v->SetDestroyContextOnHide(true);
            if (i == index)
                v->show();
            else
                v->hide();
        }
        return;
    }
    if (!m_multi->Viewport(SplitIndexSecond)) {
        FastViewport* master = m_multi->Viewport(SplitIndexFirst);
        auto* slave = new FastViewport(window());
        slave->setObjectName(QStringLiteral("ImageWindowSlaveViewport"));
        if (index != SplitIndexSecond) slave->hide();
        if (master) {
            slave->setMouseTracking(master->hasMouseTracking());
            slave->SetBgrColor(master->BgrColor());
        }
        m_multi->SetViewport(SplitIndexSecond, slave);
        // A new child is stacked above its siblings and would cover a visible progress widget.
        if (m_progress && m_progress->isVisible()) m_progress->raise();
    }
    m_multi->SetActiveIndex(index);
    if (mode != SplitTabbed) {
        for (int i = 0; i < 2; ++i)
            if (FastViewport* v = m_multi->Viewport(eSplitIndex(i))) {
                v->SetDestroyContextOnHide(true);
                v->show();
            }
        return;
    }
    for (int i = 0; i < 2; ++i) {
        FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        if (!v) continue;
        if (i == index) {
            showRaised(v);
        } else {
            // Set before hide(), since the flag concerns what hiding does to the context. Tabs are
            // switched back and forth, while the other modes pass true.
            v->SetDestroyContextOnHide(false);
            v->hide();
        }
    }
}

void ImageWindowLayout::SetVisibleTabs(bool visible)
{
    for (QPushButton* b : m_tabButtons)
        b->setVisible(visible);
    // Runs once control is back in the event loop, after the current mode change has finished.
    if (visible) QTimer::singleShot(0, this, &ImageWindowLayout::refresh_tabs_on_mac);
}

// Switches to the other tab and back, which raises and redraws both viewports and ends on the same
// tab. The mode is tested again because it may have changed since the timer was set.
void ImageWindowLayout::refresh_tabs_on_mac()
{
    if (!m_multi || m_multi->SplitMode() != SplitTabbed) return;
    const eSplitIndex current = m_tabbedIndex;
    OnTabClicked(current == SplitIndexFirst ? SplitIndexSecond : SplitIndexFirst);
    OnTabClicked(current);
}

// Makes the viewport of index the visible one and hands it the scale and pivot of the tab being
// left, so the image keeps its place. Signals stay locked until both viewports agree; the base
// image signal follows after the unlock.
void ImageWindowLayout::OnTabClicked(eSplitIndex index)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    m_multi->LockSignalPropagation();
    const eSplitIndex old = m_tabbedIndex;
    FastViewport* oldView = m_multi->Viewport(old);
    // Read before the switch, while the old tab's view is untouched. Without an old viewport,
    // scale 1 and pivot 0 are used.
    const PointT<double> scale = oldView ? oldView->ImageScale() : PointT<double>(1, 1);
    const PointT<double> pivot = oldView ? oldView->ImagePivot() : PointT<double>(0, 0);
    emphasise(index);
    m_tabbedIndex = index;
    m_multi->SetActiveIndex(index);
    if (FastViewport* v = m_multi->Viewport(index)) showRaised(v);
    m_multi->SyncViewports(old, scale, pivot);
    m_multi->UnlockSignalPropagation();
    m_multi->emitSetBaseImage();
}

// Outside tabbed mode this stores the tab to open when that mode is entered. In tabbed mode it
// only checks the button; m_tabbedIndex changes in OnTabClicked.
void ImageWindowLayout::SetSplitTabbedIndex(eSplitIndex index, bool)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    if (m_multi->SplitMode() != SplitTabbed) {
        emphasise(index);
        m_tabbedIndex = index;
    }
    m_tabButtons[index]->setChecked(true);
}

// Exchanges the buttons while the words keep their places. With SplitSwapped off, "Before" is on
// the left on button 1; after the swap it is still on the left, but on button 0, which stands for
// the first viewport.
void ImageWindowLayout::SetSplitTabsSwapped(bool swapped)
{
    if (m_multi->SplitMode() != SplitTabbed || m_multi->SplitTabsSwapped() == swapped) return;
    m_multi->LockSignalPropagation();
    m_multi->SetSplitTabsSwapped(swapped);
    RetranslateTabs();
    m_multi->UnlockSignalPropagation();
    invalidate();
}

// Entered with signal propagation locked and leaves it unlocked: realigns the
// viewports after the split's arrangement changed and, for a split, brings the
// second viewport to the first one's scale and pivot. Returns the split mode.
eSplitMode ImageWindowLayout::RealignSplit()
{
    UpdateViewportsAligment();
    const eSplitMode mode = m_multi->SplitMode();
    // Single and tabbed modes have no two panes to bring into line.
    if (mode < SplitUnit) {
        m_multi->UnlockSignalPropagation();
        return mode;
    }
    if (mode == SplitUnit) m_multi->SetupUnitPivot(false, SplitIndexFirst);
    // Scale and pivot are read after SetupUnitPivot, so the second viewport gets the values which
    // that call leaves behind.
    if (FastViewport* master = m_multi->Viewport(SplitIndexFirst))
        m_multi->SyncViewports(SplitIndexFirst, master->ImageScale(), master->ImagePivot());
    m_multi->UnlockSignalPropagation();
    m_multi->emitSetBaseImage();
    return mode;
}

void ImageWindowLayout::SetSplitSwapped(bool swapped)
{
    if (m_multi->SplitSwapped() == swapped) return;
    m_multi->LockSignalPropagation();
    m_multi->SetSplitSwapped(swapped);
    if (RealignSplit() == SplitUnit) m_multi->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SetSplitDirection(eSplitDirection direction)
{
    if (m_multi->SplitDirection() == direction) return;
    m_multi->LockSignalPropagation();
    m_multi->SetSplitDirection(direction);
    // Told before RealignSplit, which may lay out the rulers through the assistant.
    if (m_assistant) m_assistant->SetSplitMode(m_multi->SplitMode());
    if (RealignSplit() >= SplitUnit) m_multi->EmitDefferedUpdate(false);
}

// Changes mode and direction under one signal lock. The new mode is stored first, because the
// layout, the tabs and the titles read it back from m_multi. Next come the viewports, then the
// pivot and the view to carry over, and signals go out last.
void ImageWindowLayout::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
    m_multi->LockSignalPropagation();
    const eSplitMode old = m_multi->SplitMode();
    m_multi->SetSplitMode(mode);
    m_multi->SetSplitDirection(direction);
    if (mode == SplitTabbed) {
        SetSlaveScreen(SplitTabbed, m_tabbedIndex);
        SetVisibleTabs(true);
    } else if (mode >= SplitUnit && mode <= SplitPanes2) {
        SetVisibleTabs(false);
        SetSlaveScreen(mode, m_multi->ActiveIndex());
        // Follows SetSlaveScreen, which creates the second viewport if needed, so that it gets its
        // place and title alignment too.
        UpdateViewportsAligment();
    } else {
        SetSlaveScreen(mode, SplitIndexFirst);
        SetVisibleTabs(false);
    }
    if (m_assistant) m_assistant->SetSplitMode(mode);
    if (mode == SplitUnit || old == SplitUnit)
        m_multi->SetupUnitPivot(mode != SplitUnit, old == SplitTabbed ? m_tabbedIndex : SplitIndexFirst);

    // The viewport whose scale and pivot the other one takes over; SplitIndexNone asks for no
    // transfer.
    eSplitIndex source = SplitIndexNone;
    if (old == SplitTabbed) {
        // Single mode shows the first viewport. If the second tab was open, its view is carried
        // over so the image does not jump; if the first was open, nothing needs to move.
        if (mode == SplitSingle)
            source = m_tabbedIndex != SplitIndexFirst ? m_tabbedIndex : SplitIndexNone;
        else if (mode == SplitUnit)
            source = SplitIndexFirst;
        else if (mode == SplitPanes || mode == SplitPanes2)
            source = m_tabbedIndex;
    } else if (mode == SplitTabbed) {
        // Only opening on the second tab needs a transfer, as the first viewport is otherwise
        // already right. From single mode or panes the view comes from the first viewport, from
        // unit mode from the second itself.
        source = m_tabbedIndex != SplitIndexFirst ? (old == SplitUnit ? m_tabbedIndex : SplitIndexFirst)
                                                  : SplitIndexNone;
    } else if (mode != SplitSingle) {
        source = SplitIndexFirst;
    }
    if (FastViewport* v = m_multi->Viewport(source))
        m_multi->SyncViewports(source, v->ImageScale(), v->ImagePivot());

    // IsNeedTitles also tests the mode, so this depends on the new mode being set above. Going
    // back to single or tabbed clears the viewport titles.
    SetSplitTitled(mode > SplitTabbed);
    m_multi->UnlockSignalPropagation();
    invalidate();
    m_multi->emitSetBaseImage();
}

void ImageWindowLayout::UpdateViewportsAligment()
{
    const eSplitMode mode = m_multi->SplitMode();
    if (mode == SplitSingle) return;
    if (mode == SplitTabbed) {
        if (window()->isVisible()) SetRulers();
        return;
    }
    // Direction counts 2 and swapping 1: direction 1 with swapping gives 3. setGeometry reads
    // codes below 2 as side by side and odd ones as master first.
    const int code = 2 * int(m_multi->SplitDirection()) + (m_multi->SplitSwapped() ? 1 : 0);
    if (code != m_arrangement) {
        m_arrangement = code;
        // A hidden window is not laid out here, but the code is stored for the next setGeometry.
        if (window()->isVisible()) SetRulers();
    }
    UpdateTitlesAligment();
}

void ImageWindowLayout::UpdateTitlesAligment()
{
    if (!IsNeedTitles()) return;
    const bool swapped = m_multi->SplitSwapped();
    const bool stacked = m_multi->SplitDirection() == SplitStacked;
    for (int i = 0; i < 2; ++i) {
        FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        if (!v) continue;
        const bool master = i == 0;
        Qt::Alignment a;
        // Titles go to the outer edges. Unswapped, the master is the right or lower pane, so its
        // title is aligned right or to the bottom; swapping reverses both.
        if (!stacked)
            a = Qt::AlignBottom | ((master != swapped) ? Qt::AlignRight : Qt::AlignLeft);
        else
            a = Qt::AlignLeft | ((master != swapped) ? Qt::AlignBottom : Qt::AlignTop);
        TitleScheme scheme;
        v->GetTitleScheme(scheme);
        if (scheme.alignment == a) continue;
        scheme.alignment = a;
        v->SetTitleScheme(scheme);
    }
}

bool ImageWindowLayout::IsNeedTitles() const
{
    return m_splitTitled && m_multi->SplitMode() > SplitTabbed;
}

// Looks the stored text up as a translation key. Text without a translation comes back unchanged.
QString ImageWindowLayout::translatedTitle(int i) const
{
    return QCoreApplication::translate("ImageWindow", m_titles[i].toUtf8().constData());
}

void ImageWindowLayout::RetranslateTabs()
{
    const bool swapped = m_multi->SplitTabsSwapped();
    for (int i = 0; i < 2; ++i) {
        if (!m_tabButtons[i] || m_titles[i].isEmpty()) continue;
        const QString text = translatedTitle(i);
        // With swapped tabs, title 0 goes to button 1 and title 1 to button 0. The viewport titles
        // below keep their own index.
        m_tabButtons[swapped ? 1 - i : i]->setText(text);
        if (IsNeedTitles())
            if (FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetTitle(text);
    }
}

// Takes the untranslated text. An empty title leaves the button's old text standing but clears the
// title in the viewport.
void ImageWindowLayout::SetSplitTitles(eSplitIndex index, const QString& title)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    if (m_titles[index] == title) return;
    m_titles[index] = title;
    if (!title.isEmpty()) m_tabButtons[index]->setText(translatedTitle(index));
    if (IsNeedTitles())
        if (FastViewport* v = m_multi->Viewport(index))
            v->SetTitle(title.isEmpty() ? QString() : translatedTitle(index));
}

void ImageWindowLayout::SetSplitTitled(bool titled)
{
    if (m_splitTitled == titled) return;
    m_splitTitled = titled;
    for (int i = 0; i < 2; ++i) {
        FastViewport* v = m_multi->Viewport(eSplitIndex(i));
        // A viewport without a title text is left alone, both when titles are turned on and when
        // they are turned off.
        if (m_titles[i].isEmpty() || !v) continue;
        v->SetTitle(IsNeedTitles() ? translatedTitle(i) : QString());
    }
    UpdateTitlesAligment();
}

} // namespace DataView
} // namespace Qorva
