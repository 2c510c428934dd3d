// Ruler painting, units menu and the guide drag's start.
#include "DataView/ImageWindow/Ruler.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/RulerSteps.h"
#include "DataView/ImageWindow/WindowAssistant.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace Qorva {
namespace DataView {

namespace {

// Draws the scale in two stages: paintEvent picks the viewport to measure, turns its zoom into
// screen pixels per unit, has drawScale render the ticks into a cached pixmap when that is out of
// date, then copies the pixmap and adds the pointer marker. The unit lives in the assistant, so
// the menu slots write it there and painting reads it back. Mouse and key input is copied to the
// master viewport, where a guide drag begun on the ruler carries on. These texts are indexed by
// unit number, so their order must match eRulerUnits.
const char* const kUnitTexts[7] = {
    QT_TRANSLATE_NOOP("Rulers", "Pixels"),      QT_TRANSLATE_NOOP("Rulers", "Inches"),
    QT_TRANSLATE_NOOP("Rulers", "Centimeters"), QT_TRANSLATE_NOOP("Rulers", "Millimeters"),
    QT_TRANSLATE_NOOP("Rulers", "Points"),      QT_TRANSLATE_NOOP("Rulers", "Picas"),
    QT_TRANSLATE_NOOP("Rulers", "Percent")};

} // namespace

// Delivery is deferred: postEvent queues the copy and takes ownership of it, so it must be heap
// allocated and not touched afterwards. Without a master viewport, or for another event type,
// nothing is allocated or posted.
void PostToMasterViewport(ImageWindowWidget* window, QEvent* e)
{
    GPU::FastViewport* master = window ? window->MasterFastViewport() : nullptr;
    if (!master) return;
    QEvent* copy = nullptr;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPointF local = master->mapFromGlobal(m->globalPos());
        copy = new QMouseEvent(m->type(), local, m->screenPos(), m->button(), m->buttons(), m->modifiers());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The copy carries no text and is marked as not repeating, so a held key reaches the
        // viewport as a run of separate presses.
        copy = new QKeyEvent(k->type(), k->key(), k->modifiers(), QString(), false, 1);
        break;
    }
    default:
        return;
    }
    QCoreApplication::postEvent(master, copy);
}

Ruler::Ruler(Qt::Orientation orientation, WindowAssistant* assistant, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_assistant(assistant)
{
    using Slot = void (Ruler::*)();
    const Slot handlers[7] = {
        &Ruler::OnActionSetPixels_triggered,      &Ruler::OnActionSetInches_triggered,
        &Ruler::OnActionSetCentimeters_triggered, &Ruler::OnActionSetMillimeters_triggered,
        &Ruler::OnActionSetPoints_triggered,      &Ruler::OnActionSetPicas_triggered,
        &Ruler::OnActionSetPercent_triggered};
    // The index is the unit number, shared by handlers, m_actions and the menu.
    for (int i = 0; i < 7; ++i) {
        m_actions[i] = new QAction(this);
        m_actions[i]->setCheckable(true);
        connect(m_actions[i], &QAction::triggered, this, handlers[i]);
    }
    RetranslateActions();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showContextMenu(mapToGlobal(pos)); });
}

void Ruler::SetMouse(const PointT<int>& global)
{
    m_mouse = global;
    UpdateRuler(false);
}

void Ruler::UpdateRuler(bool redrawScale)
{
    if (redrawScale) m_needsRedraw = true;
    update();
}

void Ruler::RetranslateActions()
{
    for (int i = 0; i < 7; ++i)
        m_actions[i]->setText(QCoreApplication::translate("Rulers", kUnitTexts[i]));
}

// Like the slots after it, this hands the unit to the assistant and neither stores it nor repaints
// here.
void Ruler::OnActionSetPixels_triggered()
{
    m_assistant->SetRulersUnits(UnitsPixels);
}
void Ruler::OnActionSetInches_triggered()
{
    m_assistant->SetRulersUnits(UnitsInches);
}
void Ruler::OnActionSetCentimeters_triggered()
{
    m_assistant->SetRulersUnits(UnitsCentimeters);
}
void Ruler::OnActionSetMillimeters_triggered()
{
    m_assistant->SetRulersUnits(UnitsMillimeters);
}
void Ruler::OnActionSetPoints_triggered()
{
    m_assistant->SetRulersUnits(UnitsPoints);
}
void Ruler::OnActionSetPicas_triggered()
{
    m_assistant->SetRulersUnits(UnitsPicas);
}
void Ruler::OnActionSetPercent_triggered()
{
    m_assistant->SetRulersUnits(UnitsPercent);
}

// Check marks are set afresh from the assistant each time, since clicking a checkable action
// toggles it by itself; setChecked does not emit triggered, so no unit changes here. The actions
// outlive the local menu because the ruler is their parent.
void Ruler::showContextMenu(const QPoint& globalPos)
{
    QMenu menu;
    const int units = m_assistant->GetSchemeRulers().units;
    for (int i = 0; i < 7; ++i) {
        m_actions[i]->setChecked(i == units);
        menu.addAction(m_actions[i]);
    }
    menu.exec(globalPos);
}

// p is the screen pixels per unit and start the position of the origin along the ruler. p must be
// positive, which paintEvent checks beforehand: the tick loop advances by step * p and would not
// end otherwise.
void Ruler::drawScale(double p, double z, double start, int w, int h)
{
    const RulersScheme& scheme = m_assistant->GetSchemeRulers();
    int step = 1, sub1 = 1, sub2 = 1;
    GetSteps(scheme.units, p, step, sub1, sub2);
    const double major = step * p;
    (void)z;
    m_cache = QPixmap(w, h);
    m_cache.fill(scheme.background);
    QPainter g(&m_cache);
    QFont font = g.font();
    font.setPixelSize(8);
    g.setFont(font);
    g.setPen(QPen(scheme.foreground, 1, Qt::SolidLine));
    const double minor1 = major / sub1, minor2 = major / sub1 / sub2;
    // Starts at a labelled tick before the visible edge, so that a number or minor ticks reaching
    // in from it are drawn. With p 1, step 50 and start 120, trunc(2.4) + 1 is 3, so value is -150
    // and the first tick lies at -150 + 120 + 1 = -29; zero falls at 121.
    double value = step * -(std::trunc(start / p / step) + 1);
    const bool horizontal = m_orientation == Qt::Horizontal;
    if (horizontal)
        g.drawLine(0, h - 1, w - 1, h - 1);
    else
        g.drawLine(w - 1, 0, w - 1, h - 1);
    const int limit = horizontal ? w : h;
    for (double t = p * value + start + 1; t < limit; t += major, value += step) {
        const int T = int(std::trunc(t + 0.5));
        const QString text = QString::number(std::abs(long(value)));
        if (horizontal) {
            g.drawLine(T, 0, T, h - 1);
            g.drawText(QPointF(std::trunc(t + 2), 7.0), text);
        } else {
            g.drawLine(0, T, w - 1, T);
            g.save();
            // Turned by 270 degrees the text runs upwards, so its start is moved down by its own
            // width to end 2 pixels below the tick.
            g.translate(7.0, t + g.fontMetrics().horizontalAdvance(text) + 2);
            g.rotate(270);
            g.drawText(QPointF(0, 0), text);
            g.restore();
        }
        for (int i = 0; i < sub1; ++i) {
            const double ti = t + i * minor1;
            if (i > 0) {
                const int Ti = int(std::trunc(ti + 0.5));
                if (horizontal)
                    g.drawLine(Ti, h - 4, Ti, h - 1);
                else
                    g.drawLine(w - 4, Ti, w - 1, Ti);
            }
            // The finest ticks are left out when 3.5 pixels or less apart. With p 1 and step 50
            // split 5 by 2, minor1 is 10 and minor2 is 5, so they appear.
            if (minor2 > 3.5 && sub2 > 1)
                for (int j = 1; j < sub2; ++j) {
                    const int Tj = int(std::trunc(ti + j * minor2 + 0.5));
                    if (horizontal)
                        g.drawLine(Tj, h - 3, Tj, h - 1);
                    else
                        g.drawLine(w - 3, Tj, w - 1, Tj);
                }
        }
    }
    QColor faint = scheme.foreground;
    faint.setAlpha(85);
    g.setPen(QPen(faint, 1, Qt::SolidLine));
    if (horizontal)
        g.drawLine(0, 0, 0, h - 2);
    else
        g.drawLine(0, 0, w - 2, 0);
}

void Ruler::paintEvent(QPaintEvent*)
{
    if (!m_window) return;
    MultiViewport* multi = m_window->GetMultiViewport();
    if (!multi) return;
    const RulersScheme& scheme = m_assistant->GetSchemeRulers();
    const eSplitMode mode = multi->SplitMode();
    const eSplitDirection direction = multi->SplitDirection();
    GPU::FastViewport* v = nullptr;
    if (mode == SplitTabbed)
        v = multi->Viewport(multi->VisibleMasterIndex());
    else if (multi->SplitSwapped())
        v = multi->Viewport(SplitIndexFirst);
    else
        v = multi->Viewport(SplitIndexSecond) && mode != SplitSingle ? multi->Viewport(SplitIndexSecond)
                                                                     : multi->Viewport(SplitIndexFirst);
    if (!v) return;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double z = v->ImageZoom();
    const double o = horizontal ? m_assistant->Origin().x : m_assistant->Origin().y;
    const SizeT<int> size = v->BaseImageSize();
    const RectT<int> b = v->Image2Viewport(RectT<int>(0, 0, size.width, size.height));
    int w = width(), h = height();
    // With two panes along the ruler the scale covers one pane and is painted twice. Rounding up
    // turns 801 into 401, so copies at 0 and 401 fill the whole length.
    if (mode == SplitPanes && direction == SplitSideBySide && horizontal) w = (w + 1) / 2;
    if (mode == SplitPanes && direction == SplitStacked && !horizontal) h = (h + 1) / 2;
    double p = z;
    const bool empty = !(b.left < b.right && b.top < b.bottom);
    // An empty image has no extent to take percent of, so the ruler's own length counts as 100
    // percent.
    if (empty && scheme.units == UnitsPercent)
        p = 0.01 * (horizontal ? w : h);
    else
        SetZoom(p, scheme.units, horizontal ? m_assistant->GetRulersDPI().x : m_assistant->GetRulersDPI().y,
                horizontal ? b.right - b.left : b.bottom - b.top);
    int step = 1, sub1 = 1, sub2 = 1;
    GetSteps(scheme.units, p, step, sub1, sub2);
    // Keeps a step without length away from drawScale's loop. m_needsRedraw stays set, so the
    // scale is redrawn once the zoom is usable.
    if (step * p <= 0) return;
    if (m_needsRedraw || m_cache.size() != QSize(w, h)) {
        // The origin is in image pixels, so it is scaled by z and not by the per-unit p: image
        // edge 30, zoom 2 and origin 100 put zero at 230.
        drawScale(p, z, (horizontal ? b.left : b.top) + o * z, w, h);
        m_needsRedraw = false;
    }

    QPainter painter(this);
    const QPoint m = mapFromGlobal(QPoint(m_mouse.x, m_mouse.y));
    painter.setPen(QPen(scheme.marker, 1, Qt::SolidLine));
    // Zero is tested on the global value, because a mapped position of 0 is a real place at the
    // ruler's start.
    const int mouse = horizontal ? m_mouse.x : m_mouse.y;
    const int at = horizontal ? m.x() : m.y();
    const int half = (horizontal ? width() : height()) / 2;
    auto marker = [&](int pos) {
        if (horizontal)
            painter.drawLine(pos, 0, pos, h - 1);
        else
            painter.drawLine(0, pos, w - 1, pos);
    };
    const eSplitDirection along = horizontal ? SplitSideBySide : SplitStacked;
    if (mode == SplitPanes && direction == along) {
        painter.drawPixmap(0, 0, m_cache);
        if (horizontal)
            painter.drawPixmap(half + 1, 0, m_cache);
        else
            painter.drawPixmap(0, half + 1, m_cache);
        if (mouse != 0) {
            marker(at);
            // Marks the same scale position in the other pane: with width 801, half is 400, so a
            // pointer at 100 is also marked at 501, and one at 501 at 100.
            marker(at < half ? at + half + 1 : at - half - 1);
        }
    } else if (mode == SplitUnit && direction == along) {
        if (horizontal) {
            // Here one scale runs on across both halves, so it is cut in the middle and its second
            // part moved on by 3 pixels: with half 400, scale column 400 is painted at 403. One
            // marker is enough.
            painter.drawPixmap(0, 0, m_cache, 0, 0, half, h);
            painter.drawPixmap(half + 3, 0, m_cache, half, 0, half, h);
        } else {
            painter.drawPixmap(0, 0, m_cache, 0, 0, w, half);
            painter.drawPixmap(0, half + 3, m_cache, 0, half, w, half);
        }
        if (mouse != 0) marker(at);
    } else {
        painter.drawPixmap(0, 0, m_cache);
        if (mouse != 0) marker(at);
    }
}

void Ruler::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_window) return;
    if (m_assistant->GuidelinesEnabled() && m_assistant->GuideTool()) {
        // Orientation and tool are set before the press is posted, so the guide tool is in place
        // when it arrives. Qt keeps sending the drag's later events to the ruler, which is why
        // moves and the release are forwarded too.
        m_assistant->SetGuideOrient(m_orientation);
        m_window->SetGuideTool(m_assistant->GuideTool());
        PostToMasterViewport(m_window, e);
    }
}

void Ruler::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton) || !m_window) return;
    if (m_assistant->GuidelinesEnabled() && m_assistant->GuideTool()) {
        PostToMasterViewport(m_window, e);
        setCursor(m_orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
}

void Ruler::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_window) return;
    setCursor(Qt::ArrowCursor);
    // Unlike press and move, the release is forwarded without asking for a guide tool, so a drag
    // also ends if guides were switched off during it.
    PostToMasterViewport(m_window, e);
}

void Ruler::keyPressEvent(QKeyEvent* e)
{
    PostToMasterViewport(m_window, e);
}

void Ruler::keyReleaseEvent(QKeyEvent* e)
{
    PostToMasterViewport(m_window, e);
}

} // namespace DataView
} // namespace Qorva
