// The widget half's test session.
#include "FilterUiSession.h"

#include "gui/values/QorvaParam.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSpinBox>

#include <cmath>

namespace FilterUiTest {

void FakeCanvas::Connect(const Pyramid* p, const PointT<double>&, int effect, float opacity, int,
                         const Pyramid*)
{
    // Connecting the same pyramid again keeps the first item, with any visibility, opacity or
    // effect set since.
    if (items.count(p)) return;
    Item item;
    item.effect = effect;
    item.opacity = opacity;
    items[p] = item;
}

void FakeCanvas::SetVisible(const Pyramid* p, bool visible, bool)
{
    // find, unlike operator[], adds no item, so a call for an unconnected pyramid is ignored and
    // IsConnected stays false.
    auto it = items.find(p);
    if (it != items.end()) it->second.visible = visible;
}

void FakeCanvas::SetOpacity(const Pyramid* p, float opacity, bool)
{
    auto it = items.find(p);
    if (it != items.end()) it->second.opacity = opacity;
}

void FakeCanvas::SetDrawEffect(const Pyramid* p, int effect, bool)
{
    auto it = items.find(p);
    if (it != items.end()) it->second.effect = effect;
}

// Inverse of Image2Viewport, so zoom must not be 0. With zoom 2 and offset 10, view 30 is image
// 10.
PointT<double> FakeCanvas::Viewport2Image(const PointT<double>& p) const
{
    return PointT<double>((p.x - offset.x) / zoom, (p.y - offset.y) / zoom);
}

PointT<int> FakeCanvas::Viewport2Image(const PointT<int>& p) const
{
    const PointT<double> d = Viewport2Image(PointT<double>(p.x, p.y));
    // Floor, not a plain cast, keeps points left of or above the image negative: with zoom 2 and
    // offset 10, view 5 gives -2.5 and so -3, where a cast would give -2.
    return PointT<int>(int(std::floor(d.x)), int(std::floor(d.y)));
}

PointT<double> FakeCanvas::Image2Viewport(const PointT<double>& p) const
{
    return PointT<double>(p.x * zoom + offset.x, p.y * zoom + offset.y);
}

// Rounding down means the int maps do not always round-trip: at zoom 0.5 with no offset, image 3
// goes to view 1, which maps back to 2.
PointT<int> FakeCanvas::Image2Viewport(const PointT<int>& p) const
{
    const PointT<double> d = Image2Viewport(PointT<double>(p.x, p.y));
    return PointT<int>(int(std::floor(d.x)), int(std::floor(d.y)));
}

// view is both a member and a child widget. Members are destroyed before the QWidget base, so it
// leaves the parent's child list before the base deletes its children.
FakeWindow::FakeWindow() : view(this)
{
    resize(400, 300);
    view.resize(400, 300);
    canvas.widget = &view;
}

void FakeWindow::SetProgressWidget(QWidget* widget, int delayMs)
{
    // The same widget again is ignored even with another delay, so the history lists changes only;
    // a null before any widget was set is not recorded either.
    if (widget == progress) return;
    progress = widget;
    progressDelay = delayMs;
    progressHistory.emplace_back(widget, delayMs);
}

void RecordingFilter::DoFillJobData(const void* data)
{
    // The pointer is cast unchecked, so data must be a NodeInfo or null.
    if (data) nodes.push_back(*static_cast<const Larkfen::NodeInfo*>(data));
}

Session::Session(const SizeT<int>& size, bool recording)
{
    WorkspaceTest::open(ws, WorkspaceTest::newDocument(size, {WorkspaceTest::newRaster(1, size, 128)}));
    ws.SetSingleActiveLayer(1);
    ws.SetMessageSink(&boxes);
    window.canvas.imageSize = size;
    ws.SetImageWindow(&window);
    // rec() casts to RecordingFilter without a check, so it may be used only when recording is
    // true.
    filter = SmartPtr<LarkfenUI>(recording ? new RecordingFilter : new LarkfenUI);
    // Connected before the filter is attached, so warnings raised while attaching are logged too.
    QObject::connect(filter.get(), &Larkfen::warningMessage,
                     [this](const QString&, const QString& text) { warnings << text; });
    filter->setModeControl(LarkfenUI::ModeStandalone);
    // The palette's exclusive group keeps one tool checked, as in the application.
    filter->MakeToolPalette();
    ws.SetFilter(SmartPtr<WorkSpaceFilter>(filter.get()));
}

Session::~Session()
{
    // A test may have removed the filter already.
    if (ws.Filter()) ws.SetFilter(SmartPtr<WorkSpaceFilter>());
    // window is declared after ws and so destroyed before it; the workspace must let go of it
    // here.
    ws.SetImageWindow(nullptr);
    filter = SmartPtr<LarkfenUI>();
    flushDeletes();
}

void flushDeletes()
{
    // processEvents alone may leave deferred deletes pending, so they are sent explicitly. The
    // second pass takes those that the events in between posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void edit(QorvaParam* param, int value)
{
    param->spinBox()->setValue(value);
    param->ParamBoxEndEditing();
}

void Session::select(int toolId)
{
    QAction* action = filter->actionOf(toolId);
    // setChecked does not emit triggered, so the palette's handler is called directly below.
    action->setChecked(true);
    filter->OnToolPaletteTriggered(action);
}

bool Session::press(int x, int y, Qt::KeyboardModifiers modifiers)
{
    bool accepted = false;
    // Remembered even without a current tool, so that later moves report the left button as held
    // until release.
    pressed = true;
    if (DataView::AbstractTool* tool = window.Tool())
        tool->OnMousePress(PointT<int>(x, y), Qt::LeftButton, modifiers, Qt::LeftButton, accepted, 0,
                           nullptr);
    return accepted;
}

bool Session::move(int x, int y, Qt::KeyboardModifiers modifiers)
{
    bool accepted = false;
    if (DataView::AbstractTool* tool = window.Tool())
        tool->OnMouseMove(PointT<int>(x, y), pressed ? Qt::LeftButton : Qt::NoButton, modifiers, accepted, 0,
                          nullptr);
    return accepted;
}

bool Session::release(int x, int y, Qt::KeyboardModifiers modifiers)
{
    bool accepted = false;
    pressed = false;
    // As in Qt's own release events, the button let go is named as the cause but is no longer
    // among those held.
    if (DataView::AbstractTool* tool = window.Tool())
        tool->OnMouseRelease(PointT<int>(x, y), Qt::NoButton, modifiers, Qt::LeftButton, accepted, 0,
                             nullptr);
    return accepted;
}

bool Session::keyPress(int key)
{
    bool accepted = false;
    if (DataView::AbstractTool* tool = window.Tool())
        tool->OnKeyPress(unsigned(key), Qt::NoModifier, false, accepted, 0);
    return accepted;
}

bool Session::keyRelease(int key, bool autoRepeat)
{
    bool accepted = false;
    if (DataView::AbstractTool* tool = window.Tool())
        tool->OnKeyRelease(unsigned(key), Qt::NoModifier, autoRepeat, accepted, 0);
    return accepted;
}

bool Session::waitIdle(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The time is checked only between passes, so a slow event can overrun the limit.
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!filter->JobInProcessing() && !filter->transactionOpen() && !ws.InTransaction()) {
            // Records still queued start a job on the next wake.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!filter->JobInProcessing() && !filter->transactionOpen() && !ws.InTransaction()) return true;
        }
    }
    return false;
}

int Session::steps() const
{
    const UndoRedo* group = ws.UndoTree().FindGroup(filter->isolationGroupId());
    // -1 means the undo tree has no such group, as distinct from 0 for an empty one.
    return group ? int(group->entries.size()) : -1;
}

} // namespace FilterUiTest
