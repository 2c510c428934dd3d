// Shared pieces of the image window's GL tests: a shown window with a
// synthetic image on its master viewport, a tool and a filter that record
// what the window delivers, and waiting on the event loop.
#pragma once

#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/ImageWindowLayout.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "document/viewapi/AbstractFilter.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qorva {
namespace DataView {
namespace Test {

using GPU::Test::ColorPyramid;
using GPU::Test::ShowAndWait;

inline QRgb Grey(int, int)
{
    return qRgba(90, 90, 90, 255);
}

// Runs the event loop for ms milliseconds.
inline void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Runs the event loop until done() holds or ms milliseconds passed; software
// GL frames under a loaded machine can delay timers well past their time.
template <class Done> bool WaitFor(Done done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// Runs the event loop for ms milliseconds and then until the window's
// deferred update, if one is due for a changed view, has gone out, so that
// a test that starts to count the updates counts none from before: on a
// loaded machine the timer fires late.
inline bool SpinPastDeferredUpdate(ImageWindowWidget& w, int ms)
{
    Spin(ms);
    return WaitFor([&] { return !w.HasDefferedUpdate(); });
}

// A window of the given size; with an image size above 0 x 0 a grey image of
// that size is shown on its master viewport at zoom 1.
struct ShownWindow
{
    ShownWindow(SizeT<int> imageSize, int width, int height)
    {
        if (imageSize.width > 0) {
            image = ColorPyramid(imageSize, &Grey);
            window.MasterFastViewport()->Connect(image.get(), PointT<double>(), Effect_MainPlane, 1.0f,
                                                 GPU::InsertAfter, nullptr);
        }
        ShowAndWait(window, width, height);
        if (image) window.MasterFastViewport()->SetImagePivotZoom(GPU::DPoint(0, 0), 1.0, false);
        QCoreApplication::processEvents();
    }
    ~ShownWindow()
    {
        for (int i = 0; i < 2; ++i)
            if (GPU::FastViewport* v = window.GetMultiViewport()->Viewport(eSplitIndex(i)))
                if (image && v->IsConnected(image.get())) v->Disconnect(image.get());
    }
    GPU::FastViewport& master() { return *window.MasterFastViewport(); }

    std::unique_ptr<DataStorage::DataPyramid> image;
    ImageWindowWidget window;
};

struct Call
{
    Call(std::string w, PointT<int> p = PointT<int>(0, 0), Qt::MouseButtons b = Qt::MouseButtons(),
         Qt::KeyboardModifiers m = Qt::KeyboardModifiers(), int v = 0, bool withPen = false)
        : what(std::move(w)), pos(p), buttons(b), modifiers(m), value(v), pen(withPen)
    {
    }
    std::string what;
    PointT<int> pos;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int value; // the cursor mode, the button, the key or the wheel delta
    bool pen;
};

// Records every call; consumes what `consume` names ("press", "wheel", ...).
class RecordingTool : public AbstractTool
{
public:
    // Leaves the window it is the tool of.
    ~RecordingTool() override
    {
        if (imageWindow && imageWindow->Tool() == this) imageWindow->SetTool(nullptr);
    }
    void UpdateCursor(eCursorUpdateMode mode) override
    {
        log({"cursor", PointT<int>(0, 0), Qt::NoButton, Qt::NoModifier, int(mode)});
    }
    ViewportKinds SupportedViewports() const override { return supported; }
    void OnSplitModeChanged(eSplitMode mode) override
    {
        log({"split", PointT<int>(0, 0), Qt::NoButton, Qt::NoModifier, int(mode)});
    }
    void OnImageZoom(double) override { log({"zoom"}); }
    void OnEnterEvent(const PointT<int>& p) override { log({"enter", p}); }
    void OnLeaveEvent(const PointT<int>& p) override { log({"leave", p}); }
    void OnMousePress(const PointT<int>& p, Qt::MouseButtons b, Qt::KeyboardModifiers m,
                      Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* t) override
    {
        handled = log({"press", p, b, m, int(button), t != nullptr});
    }
    void OnMouseRelease(const PointT<int>& p, Qt::MouseButtons b, Qt::KeyboardModifiers m,
                        Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* t) override
    {
        handled = log({"release", p, b, m, int(button), t != nullptr});
    }
    void OnMouseDblClick(const PointT<int>& p, Qt::MouseButtons b, Qt::KeyboardModifiers m,
                         Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* t) override
    {
        handled = log({"double", p, b, m, int(button), t != nullptr});
    }
    void OnMouseMove(const PointT<int>& p, Qt::MouseButtons b, Qt::KeyboardModifiers m, bool& handled,
                     unsigned long, const TabletInfo* t) override
    {
        handled = log({"move", p, b, m, 0, t != nullptr});
    }
    void OnMouseWheel(const PointT<int>& p, Qt::MouseButtons b, Qt::KeyboardModifiers m, int delta,
                      Qt::Orientation, bool& handled, unsigned long) override
    {
        handled = log({"wheel", p, b, m, delta});
    }
    void OnKeyPress(unsigned key, Qt::KeyboardModifiers m, bool, bool& handled, unsigned long) override
    {
        handled = log({"key", PointT<int>(0, 0), Qt::NoButton, m, int(key)});
    }
    void OnKeyRelease(unsigned key, Qt::KeyboardModifiers m, bool, bool& handled, unsigned long) override
    {
        handled = log({"keyup", PointT<int>(0, 0), Qt::NoButton, m, int(key)});
    }

    bool log(const Call& c)
    {
        calls.push_back(c);
        return consume.find(" " + c.what + " ") != std::string::npos;
    }
    // The calls named what, in order.
    std::vector<Call> of(const std::string& what) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    std::string consume; // e.g. " press wheel "
    ViewportKinds supported = ViewportMaster;
};

class RecordingFilter : public AbstractFilter
{
public:
    ~RecordingFilter() override
    {
        if (imageWindow && imageWindow->Filter() == this) imageWindow->SetFilter(nullptr);
    }
    void OnViewportDefferedUpdate() override { ++deferred; }
    void OnKeyPress(unsigned key, Qt::KeyboardModifiers, bool, bool& handled, unsigned long) override
    {
        keys.push_back(int(key));
        handled = true;
    }
    int deferred = 0;
    std::vector<int> keys;
};

} // namespace Test
} // namespace DataView
} // namespace Qorva
