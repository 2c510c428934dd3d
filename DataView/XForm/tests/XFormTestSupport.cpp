/*
 * Drives a transform tool through real Qt events on a shown window. The window helper shows a
 * plain image at zoom 1 with snapping off; the tool's senders then deliver mouse and wheel events
 * to the viewport, where the tool's own event filter turns them into press, drag and release steps
 * of the base class. The filter's dragging flag links the two sides, since it also decides which
 * buttons the next synthetic event reports. Attach the tool to a window before placing a frame or
 * sending events.
 */
#include "DataView/XForm/tests/XFormTestSupport.h"

#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/WindowAssistant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace XFormTest {

namespace {
QRgb grey(int, int)
{
    return qRgba(90, 90, 90, 255);
}
} // namespace

Window::Window()
{
    image = GPU::Test::ColorPyramid(SizeT<int>(900, 700), &grey);
    viewport().Connect(image.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, GPU::InsertAfter,
                       nullptr);
    GPU::Test::ShowAndWait(window, 500, 400);
    viewport().SetImagePivotZoom(GPU::DPoint(250, 200), 1.0, false);
    // An odd viewport side puts image pixels between screen pixels; moved
    // by that fraction, whole image points land on whole screen points.
    const PointT<double> o = viewport().Image2Viewport(PointT<double>(0, 0));
    // With image x 0 at screen 0.5, the pivot becomes 250.5 and the point lands on 0. The screen
    // fraction can be added to an image coordinate because the zoom is 1.
    viewport().SetImagePivot(GPU::DPoint(250 + (o.x - std::floor(o.x)), 200 + (o.y - std::floor(o.y))),
                             false);
    window.GetWindowAssistant()->SetSnapEnabled(false);
    QCoreApplication::processEvents();
}

Window::~Window()
{
    // The viewport was connected with a bare pointer, so the link is cut while the image still
    // exists.
    if (image && viewport().IsConnected(image.get())) viewport().Disconnect(image.get());
}

void Window::SnapToVerticalGuides(const std::vector<double>& xs)
{
    DataView::WindowAssistant* a = window.GetWindowAssistant();
    std::vector<DataView::Guideline> guides;
    for (double x : xs)
        guides.push_back(DataView::Guideline{x, Qt::Vertical});
    a->SetGuidelines(guides);
    a->SetGuidelinesEnabled(true);
    a->SetSnapMode(DataView::eSnapMode(DataView::SnapGuidelines));
    a->SetSnapEnabled(true);
}

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(5);
    // Asked once more after the loop, so a condition met during the last wait still counts; the
    // predicate must bear repeated calls.
    return done();
}

TestTool::TestTool(WorkSpace* ws, shared_ptr<DocumentData>& doc, const sXFromLParam& p, bool cornerMarks)
    : Transform(ws, doc, p, cornerMarks)
{
}

TestTool::~TestTool()
{
    // Detaches while the object is still a TestTool, because the base has only a pure virtual
    // eventFilter. The window must therefore outlive the tool.
    InitContentViewport(nullptr);
}

void TestTool::Place(const SizeT<int>& size, const PointT<int>& at)
{
    m_edited.Set(Viewport(), at, size);
    UpdateContentRect(RectT<double>(0, 0, size.width, size.height));
    UpdateDecorations();
}

PointT<int> TestTool::Screen(const PointT<double>& contents) const
{
    const PointT<double> s = m_edited.ContentsToScreen(contents);
    // Rounds to the nearest pixel where the integer conversion would truncate: 149.9999 gives 150,
    // not 149.
    return PointT<int>(int(std::lround(s.x)), int(std::lround(s.y)));
}

namespace {
void send(QWidget* target, QEvent::Type type, const PointT<int>& p, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    const QPointF local(p.x, p.y);
    QMouseEvent e(type, local, target->mapToGlobal(QPoint(p.x, p.y)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
} // namespace

void TestTool::Press(const PointT<int>& p)
{
    send(Viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}

void TestTool::MoveTo(const PointT<int>& p)
{
    send(Viewport(), QEvent::MouseMove, p, Qt::NoButton, m_dragging ? Qt::LeftButton : Qt::NoButton);
}

void TestTool::Release(const PointT<int>& p)
{
    send(Viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void TestTool::Wheel(const PointT<int>& p, int delta)
{
    QWidget* v = Viewport();
    QWheelEvent e(QPointF(p.x, p.y), v->mapToGlobal(QPoint(p.x, p.y)), QPoint(), QPoint(0, delta),
                  m_dragging ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &e);
}

// Hovers first, then drags by way of the midpoint. A drag of 50 is applied at 25, at 50 and again
// at 50 on release, so it ends right only if each step starts from the press state.
void TestTool::Drag(const PointT<int>& from, const PointT<int>& to)
{
    MoveTo(from);
    Press(from);
    MoveTo(PointT<int>((from.x + to.x) / 2, (from.y + to.y) / 2));
    MoveTo(to);
    Release(to);
}

bool TestTool::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        const PointT<int> p(e->pos().x(), e->pos().y());
        UpdateTransformModeByMouse(p);
        // Saved after the mode is picked and before any movement; the release compares against
        // this form.
        m_press.Set(m_edited);
        m_pressPosition = p;
        m_originPosition = m_edited.ContentsToScreen(PointT<int>(0, 0));
        m_pressImagePosition = Viewport()->Viewport2Image(p);
        m_mousePosition = p;
        BeginSnapping();
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const PointT<int> p(e->pos().x(), e->pos().y());
        m_mousePosition = p;
        if (m_dragging)
            UpdateShapeByMouse(p);
        else
            UpdateTransformModeByMouse(p);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_dragging || e->button() != Qt::LeftButton) return false;
        const PointT<int> p(e->pos().x(), e->pos().y());
        // Applied while the drag and its snapping are still on, as the release point may differ
        // from the last move.
        UpdateShapeByMouse(p);
        m_dragging = false;
        EndSnapping();
        const bool formChanged = m_edited.form != m_press.form;
        // Has to be set before LocalCommit, which passes an item on only when it records a change.
        // A drag that returns to its starting form leaves this bit alone.
        if (formChanged) m_undoItem.changeFlags |= 1;
        LocalCommit();
        if (formChanged && onDragEnd) onDragEnd(m_edited.form);
        UpdateTransformModeByMouse(p);
        return true;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const QPoint d = e->angleDelta();
        const bool horizontal = d.x() != 0;
        CreateSnapShift(horizontal ? d.x() : d.y(), horizontal);
        // Repeats the step at the last mouse position, so a new nudge shows without the mouse
        // moving.
        if (m_dragging) UpdateShapeByMouse(m_mousePosition);
        return true;
    }
    default:
        return false;
    }
}

void TestTool::UpdateResult(bool final)
{
    ++results;
    lastFinal = final;
}

void TestTool::ApplyUndoItem(XFormUndoItem* item, bool)
{
    applied.push_back(item);
}

void TestTool::PushUndoItem(XFormUndoItem* item)
{
    items.emplace_back(item);
}

} // namespace XFormTest
