// Helpers of the workspace tests: small layered documents, a recorder of the
// announcements, and recording fakes of the image window, its master
// viewport, the navigator and the assistant.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"
#include "document/viewapi/ViewportLink.h"
#include "document/workspace/WorkSpace.h"

#include <QColor>
#include <QStringList>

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
// Callers pass layers made with new and do not delete them afterwards. An empty list gives a group
// without children.
LayerGroup* newGroup(unsigned id, std::initializer_list<Layer*> children);
// An RGB 8-bit document; children top-most first.
shared_ptr<DocumentData> newDocument(const SizeT<int>& size, std::initializer_list<Layer*> children);
shared_ptr<Selection> newSelection(unsigned id, const QString& name, bool locked, const SizeT<int>& size);
// One version installed on the workspace, marked clean.
void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc);
// The ids of a group's children, top first.
std::vector<unsigned> childIds(const DocumentData& doc, unsigned groupId = 0);

// Every WorkSpaceChanges value, and how often the busy state changed.
struct Recorder
{
    // Create it before the action under test, as nothing announced earlier can be recorded.
    explicit Recorder(WorkSpace& ws);
    std::vector<int> changes;
    int busyChanges = 0;
    // Gives 0 when nothing was recorded, so check changes.empty() to tell that from a recorded 0.
    int last() const { return changes.empty() ? 0 : changes.back(); }
};

// Captures critical messages while alive.
struct CriticalLog
{
    CriticalLog();
    ~CriticalLog();
    // Static, so all instances share one list that outlives each of them. Two logs alive at once
    // cannot keep their messages apart.
    static QStringList lines;
};

// Draws nothing. It keeps one Item for each connected pyramid, keyed by address, for tests to read
// directly; it does not own the pyramids.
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
    // Erasing by key accepts a missing key, so disconnecting an unknown pyramid or the same one
    // twice does nothing.
    void Disconnect(const Pyramid* p) override { items.erase(p); }
    bool IsConnected(const Pyramid* p) const override { return items.count(p) != 0; }
    void SetVisible(const Pyramid* p, bool visible, bool) override;
    // Opacity is dropped, so tests cannot observe it through this fake.
    void SetOpacity(const Pyramid*, float, bool) override {}
    void SetDrawEffect(const Pyramid* p, int effect, bool) override;
    void SetChannelsFilter(const Pyramid* p, const ChannelSet& channels, bool) override;
    void SetSchemeMaskColor(const QColor& color) override;
    QColor SchemeMaskColor() const override { return color; }
    double ImageZoom() const override { return zoom; }
    // Reports 0 x 0 whatever is connected, so code that depends on the base image size sees an
    // empty one.
    SizeT<int> BaseImageSize() const override { return SizeT<int>(0, 0); }

    std::map<const Pyramid*, Item> items;
    QColor color = QColor(255, 0, 0, 128);
    // Tests set this directly to choose what ImageZoom reports.
    double zoom = 1.0;
};

// Ignores the ruler, grid, lock and snap switches; it stores guidelines, guide tool and snap
// rectangles and returns or exposes them unchanged.
class FakeAssistant : public DataView::Assistant
{
public:
    void SetRulersEnabled(bool) override {}
    void SetGridEnabled(bool) override {}
    void SetGuidelinesEnabled(bool) override {}
    void SetGuidelinesLocked(bool) override {}
    void SetSnapEnabled(bool) override {}
    void SetSnapMode(DataView::eSnapMode) override {}
    void SetGuidelines(const std::vector<DataView::Guideline>& g) override { guides = g; }
    const std::vector<DataView::Guideline>& GetGuidelines() const override { return guides; }
    void SetGuideTool(DataView::AbstractTool* tool) override { guideTool = tool; }
    void SetSnapLayers(const std::vector<RectT<double>>& r) override
    {
        snap = r;
        // Counts calls, not changes: setting the same rectangles twice leaves snap as it was but
        // snapCalls at 2.
        ++snapCalls;
    }
    const std::vector<RectT<double>>& SnapLayers() const override { return snap; }

    std::vector<DataView::Guideline> guides;
    // Not owned; it holds the pointer last passed to SetGuideTool, which may be null.
    DataView::AbstractTool* guideTool = nullptr;
    std::vector<RectT<double>> snap;
    int snapCalls = 0;
};

class FakeNavigator : public DataView::Navigator
{
public:
    // The interface wants a writable pointer from a const method, hence the cast. Writing through
    // it is valid only while the fake itself is not declared const.
    DataView::ViewportLink* Viewport() const override { return const_cast<FakeViewport*>(&viewport); }
    FakeViewport viewport;
};

// Holds its viewport and assistant by value, so pointers obtained from it must not be used after
// the window is gone.
class FakeImageWindow : public DataView::ImageWindow
{
public:
    DataView::ViewportLink* MasterViewport() const override { return const_cast<FakeViewport*>(&viewport); }
    const DataView::Assistant* GetAssistant() const override { return &assistant; }
    // Returns the same object as GetAssistant, so changes made here are visible through the const
    // access too.
    DataView::Assistant* GetAssistantRW() override { return &assistant; }
    void SetProgressWidget(QWidget* widget, int) override
    {
        progress = widget;
        // Also counts a call that passes null: setting a widget and then removing it leaves
        // progress null and progressCalls at 2.
        ++progressCalls;
    }

    FakeViewport viewport;
    FakeAssistant assistant;
    QWidget* progress = nullptr;
    int progressCalls = 0;
};

} // namespace WorkspaceTest
