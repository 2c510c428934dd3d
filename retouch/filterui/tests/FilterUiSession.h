// A workspace with a small image window (a widget with one canvas viewport
// that maps image to view by a zoom and an offset) and the retouching filter
// with its widgets attached; the filter can record the job records instead
// of running them.
#pragma once

#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "retouch/filterui/LarkfenUI.h"
#include "retouch/filterui/ToolCanvas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

namespace FilterUiTest {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::Filters;

// view = image x zoom + offset.
class FakeCanvas : public DataView::ViewportLink, public ToolCanvas
{
public:
    struct Item
    {
        int effect = -1;
        bool visible = true;
        float opacity = 1.f;
    };

    void Connect(const Pyramid* p, const PointT<double>&, int effect, float opacity, int,
                 const Pyramid*) override;
    void Disconnect(const Pyramid* p) override { items.erase(p); }
    bool IsConnected(const Pyramid* p) const override { return items.count(p) != 0; }
    void SetVisible(const Pyramid* p, bool visible, bool) override;
    void SetOpacity(const Pyramid* p, float opacity, bool) override;
    void SetDrawEffect(const Pyramid* p, int effect, bool) override;
    void SetChannelsFilter(const Pyramid*, const ChannelSet&, bool) override {}
    void SetSchemeMaskColor(const QColor& c) override { color = c; }
    QColor SchemeMaskColor() const override { return color; }
    double ImageZoom() const override { return zoom; }
    SizeT<int> BaseImageSize() const override { return imageSize; }

    QWidget* CanvasWidget() const override { return widget; }
    PointT<double> Viewport2Image(const PointT<double>& p) const override;
    PointT<int> Viewport2Image(const PointT<int>& p) const override;
    PointT<double> Image2Viewport(const PointT<double>& p) const override;
    PointT<int> Image2Viewport(const PointT<int>& p) const override;
    void ConnectDecoration(GPU::Decoration* d) override { decorations.insert(d); }
    void DisconnectDecoration(GPU::Decoration* d) override { decorations.erase(d); }
    bool IsDecorationConnected(const GPU::Decoration* d) const override
    {
        return decorations.count(const_cast<GPU::Decoration*>(d)) != 0;
    }

    QWidget* widget = nullptr;
    double zoom = 1.0;
    PointT<double> offset{0.0, 0.0};
    SizeT<int> imageSize{0, 0};
    std::map<const Pyramid*, Item> items;
    std::set<GPU::Decoration*> decorations;
    QColor color;
};

class FakeWindow : public QWidget, public DataView::ImageWindow
{
public:
    FakeWindow();
    DataView::ViewportLink* MasterViewport() const override { return const_cast<FakeCanvas*>(&canvas); }
    const DataView::Assistant* GetAssistant() const override { return &assistant; }
    DataView::Assistant* GetAssistantRW() override { return &assistant; }
    void SetProgressWidget(QWidget* widget, int delayMs) override;

    QWidget view;
    FakeCanvas canvas;
    WorkspaceTest::FakeAssistant assistant;
    QWidget* progress = nullptr;
    int progressDelay = -1;
    // Every widget handed over, with its delay.
    std::vector<std::pair<QWidget*, int>> progressHistory;
};

// Keeps the records instead of handing them to the work thread.
class RecordingFilter : public LarkfenUI
{
public:
    void DoFillJobData(const void* data) override;
    std::vector<Larkfen::NodeInfo> nodes;
};

// The workspace's message sink: keeps the boxes' titles and texts.
class BoxLog : public MessageSink
{
public:
    eAnswer Question(const QString&, const QString&, const QString&) override { return AnswerCancel; }
    void Critical(const QString& title, const QString& text) override
    {
        titles << title;
        texts << text;
    }
    QStringList titles;
    QStringList texts;
};

struct Session
{
    // A grey RGBA layer of the size (layer 1), the window showing it at zoom 1.
    explicit Session(const SizeT<int>& size = SizeT<int>(200, 100), bool recording = true);
    ~Session();

    LarkfenUI& f() { return *filter; }
    RecordingFilter& rec() { return static_cast<RecordingFilter&>(*filter); }
    // Checks the tool's action and runs the palette's switch.
    void select(int toolId);
    // Mouse events to the window's current tool, in view coordinates.
    bool press(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool move(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool release(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool keyPress(int key);
    bool keyRelease(int key, bool autoRepeat = false);
    // Returns when no job runs and no transaction is open; false on time-out.
    bool waitIdle(int timeoutMs = 60000);
    // Returns when the condition holds and nothing runs; false on time-out.
    template <class Condition> bool waitFor(Condition done, int timeoutMs = 60000);
    int steps() const;

    // Before the workspace, which refers to it.
    BoxLog boxes;
    WorkSpace ws;
    FakeWindow window;
    SmartPtr<LarkfenUI> filter;
    QStringList warnings;
    bool pressed = false;
};

template <class Condition> bool Session::waitFor(Condition done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done() && waitIdle(timeoutMs)) return true;
    }
    return false;
}

// Deletes what was deleted later.
void flushDeletes();
// A value typed into the slider's spin box and confirmed, as a user does.
void edit(QorvaParam* param, int value);

} // namespace FilterUiTest
