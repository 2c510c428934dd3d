// Helpers of the workspace tests: small layered documents, a recorder of the
// announcements, and recording fakes of the image window, its master
// viewport, the navigator and the assistant.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"
#include "document/viewapi/ViewportLink.h"
#include "document/workspace/MessageSink.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QColor>
#include <QStringList>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace WorkspaceTest {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

ChannelSet rgb();
ChannelSet rgba();
// An RGBA 8-bit raster layer filled with one grey value (alpha 255).
RasterLayer* newRaster(unsigned id, const SizeT<int>& size, int grey,
                       const PointT<int>& offset = PointT<int>(0, 0));
LayerGroup* newGroup(unsigned id, std::initializer_list<Layer*> children);
// An RGB 8-bit document; children top-most first.
shared_ptr<DocumentData> newDocument(const SizeT<int>& size, std::initializer_list<Layer*> children);
shared_ptr<Selection> newSelection(unsigned id, const QString& name, bool locked, const SizeT<int>& size);
// One version installed on the workspace, marked clean.
void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc);
// One 8-bit sample of a plane.
int sampleAt(const PixelPlane& plane, int channel, int x, int y);
// The ids of a group's children, top first.
std::vector<unsigned> childIds(const DocumentData& doc, unsigned groupId = 0);

// A layer effect with one parameter that renders nothing; the commands make
// it through the meta-type registry, with or without a variant.
class TestEffect : public LayerEffect
{
    Q_OBJECT

public:
    Q_INVOKABLE TestEffect() = default;
    Q_INVOKABLE explicit TestEffect(int v) : variant(v) {}
    TestEffect(const TestEffect&) = default;
    explicit TestEffect(int v, int p, bool disabled) : variant(v), value(p) { SetDisabled(disabled); }
    Scriptable* Clone() const override { return new TestEffect(*this); }
    ePriority Priority() const override { return PriorityOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    QString Name() const override { return QStringLiteral("Test Shadow"); }

    int variant = -1;
    int value = 0;
};

shared_ptr<LayerEffect> newEffect(int value, bool disabled = false);
// The values of a layer's effects in list order.
std::vector<int> effectValues(const DocumentData& doc, unsigned id);

// Answers the questions from a script (Cancel once it runs out) and keeps
// every text it was shown.
class ScriptedSink : public MessageSink
{
public:
    eAnswer Question(const QString& text, const QString& yesText, const QString& noText) override;
    void Critical(const QString& title, const QString& text) override;

    std::deque<eAnswer> answers;
    QStringList shown;
};

// Every WorkSpaceChanges value, and how often the busy state changed.
struct Recorder
{
    explicit Recorder(WorkSpace& ws);
    std::vector<int> changes;
    int busyChanges = 0;
    int last() const { return changes.empty() ? 0 : changes.back(); }
};

// Captures critical messages while alive.
using CriticalLog = TestSupport::MessageCapture;

class FakeViewport : public DataView::ViewportLink
{
public:
    struct Item
    {
        int effect = -1;
        bool visible = true;
        ChannelSet channels;
    };
    void Connect(const Pyramid* p, const PointT<double>&, int effect, float, int, const Pyramid*) override;
    void Disconnect(const Pyramid* p) override { items.erase(p); }
    bool IsConnected(const Pyramid* p) const override { return items.count(p) != 0; }
    void SetVisible(const Pyramid* p, bool visible, bool) override;
    void SetOpacity(const Pyramid*, float, bool) override {}
    void SetDrawEffect(const Pyramid* p, int effect, bool) override;
    void SetChannelsFilter(const Pyramid* p, const ChannelSet& channels, bool) override;
    void SetSchemeMaskColor(const QColor& color) override;
    QColor SchemeMaskColor() const override { return color; }
    double ImageZoom() const override { return zoom; }
    SizeT<int> BaseImageSize() const override { return SizeT<int>(0, 0); }

    std::map<const Pyramid*, Item> items;
    QColor color = QColor(255, 0, 0, 128);
    double zoom = 1.0;
};

class FakeAssistant : public DataView::Assistant
{
public:
    void SetRulersEnabled(bool on) override { switches.push_back("rulers " + std::to_string(on)); }
    void SetGridEnabled(bool on) override { switches.push_back("grid " + std::to_string(on)); }
    void SetGuidelinesEnabled(bool on) override { switches.push_back("guides " + std::to_string(on)); }
    void SetGuidelinesLocked(bool on) override { switches.push_back("locked " + std::to_string(on)); }
    void SetSnapEnabled(bool on) override { switches.push_back("snap " + std::to_string(on)); }
    void SetSnapMode(DataView::eSnapMode mode) override
    {
        switches.push_back("mode " + std::to_string(int(mode)));
    }
    void SetGuidelines(const std::vector<DataView::Guideline>& g) override { guides = g; }
    const std::vector<DataView::Guideline>& GetGuidelines() const override { return guides; }
    void SetGuideTool(DataView::AbstractTool* tool) override { guideTool = tool; }
    void SetSnapLayers(const std::vector<RectT<double>>& r) override
    {
        snap = r;
        ++snapCalls;
    }
    const std::vector<RectT<double>>& SnapLayers() const override { return snap; }

    std::vector<DataView::Guideline> guides;
    std::vector<std::string> switches;
    DataView::AbstractTool* guideTool = nullptr;
    std::vector<RectT<double>> snap;
    int snapCalls = 0;
};

class FakeNavigator : public DataView::Navigator
{
public:
    DataView::ViewportLink* Viewport() const override { return const_cast<FakeViewport*>(&viewport); }
    FakeViewport viewport;
};

class FakeImageWindow : public DataView::ImageWindow
{
public:
    DataView::ViewportLink* MasterViewport() const override { return const_cast<FakeViewport*>(&viewport); }
    const DataView::Assistant* GetAssistant() const override { return &assistant; }
    DataView::Assistant* GetAssistantRW() override { return &assistant; }
    void SetProgressWidget(QWidget* widget, int) override
    {
        progress = widget;
        ++progressCalls;
    }

    FakeViewport viewport;
    FakeAssistant assistant;
    QWidget* progress = nullptr;
    int progressCalls = 0;
};

} // namespace WorkspaceTest
