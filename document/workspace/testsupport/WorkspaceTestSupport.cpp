// Helpers of the workspace tests.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>

namespace WorkspaceTest {

// Builds small 8-bit documents for tests, drives a workspace with them, and reads results back as
// plain numbers and lists. Layers are made bottom-up: the raster and group builders return raw
// pointers, and the group or document that receives them wraps each in its owning shared pointer.
// The finished document is installed with open, after which the readers look up its layers by id.
// The fakes store what they are told, so a test can compare their fields afterwards.
ChannelSet rgb()
{
    return ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
}

ChannelSet rgba()
{
    return ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
}

// The caller owns the result until it is passed to newGroup or newDocument, so put each layer in
// one child list only. The grey is narrowed to 8 bits: 256 would become 0.
RasterLayer* newRaster(unsigned id, const SizeT<int>& size, int grey, const PointT<int>& offset)
{
    PixelPlane* plane = new PixelPlane(rgba(), ChannelTypeUInt8, size, SmartPtr<CMM::cProfile>());
    const std::uint8_t value = std::uint8_t(grey);
    const std::uint8_t opaque = 255;
    const RectT<int> all(0, 0, size.width, size.height);
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        plane->channelReadWrite(c)->fillRect(all, &value);
    plane->channelReadWrite(ChannelAlpha)->fillRect(all, &opaque);
    RasterLayer* layer = new RasterLayer;
    layer->SetId(id);
    layer->SetName(QStringLiteral("Layer %1").arg(id));
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetOffset(offset);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return layer;
}

LayerGroup* newGroup(unsigned id, std::initializer_list<Layer*> children)
{
    LayerGroup* group = new LayerGroup;
    group->SetId(id);
    group->SetName(QStringLiteral("Group %1").arg(id));
    group->SetBlendChannels(rgba());
    group->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // Walks the list from its end and inserts each child at the front, so the order written is the
    // order kept: for {a, b}, b goes in first and a then lands before it.
    for (auto it = children.end(); it != children.begin();) {
        --it;
        group->AddChild(shared_ptr<Layer>(*it), 0, InsertBefore);
    }
    return group;
}

shared_ptr<DocumentData> newDocument(const SizeT<int>& size, std::initializer_list<Layer*> children)
{
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(size);
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(rgba());
    LayerGroup* root = doc->rwRoot().data();
    for (auto it = children.end(); it != children.begin();) {
        --it;
        root->AddChild(shared_ptr<Layer>(*it), 0, InsertBefore);
    }
    return d;
}

shared_ptr<Selection> newSelection(unsigned id, const QString& name, bool locked, const SizeT<int>& size)
{
    shared_ptr<Selection> s(new Selection);
    Selection* sel = s.data();
    sel->SetId(id);
    sel->SetName(name);
    sel->SetLocked(locked);
    DataChannel* raster = new DataChannel(size, ChannelTypeUInt8);
    const std::uint8_t on = 255;
    raster->fillRect(RectT<int>(1, 1, 5, 5), &on);
    sel->SetRaster(Selection::RasterPtr(raster));
    return s;
}

bool TestEffect::IsEqualParameters(const LayerEffect* other) const
{
    // The cast gives null for a null pointer or another effect type, and the && chain stops there
    // before the value is read. The variant is not compared here.
    const TestEffect* o = qobject_cast<const TestEffect*>(other);
    return o && LayerEffect::IsEqualParameters(other) && o->value == value;
}

shared_ptr<LayerEffect> newEffect(int value, bool disabled)
{
    return shared_ptr<LayerEffect>(new TestEffect(-1, value, disabled));
}

std::vector<int> effectValues(const DocumentData& doc, unsigned id)
{
    std::vector<int> values;
    // The cast is unchecked: the id must name an existing layer whose effects are all TestEffect.
    for (const shared_ptr<LayerEffect>& e : doc.GetLayer(id)->effects())
        values.push_back(static_cast<const TestEffect*>(e.get())->value);
    return values;
}

MessageSink::eAnswer ScriptedSink::Question(const QString& text, const QString& yesText,
                                            const QString& noText)
{
    // Recorded before the answer is chosen, so a question that falls back to Cancel is logged too.
    // Each question adds three entries and each critical message two.
    shown << text << yesText << noText;
    if (answers.empty()) return AnswerCancel;
    const eAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedSink::Critical(const QString& title, const QString& text)
{
    shown << title << text;
}

void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc)
{
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    ws.SetDocuments(list, QStringLiteral("doc"), /*markClean=*/true);
}

int sampleAt(const PixelPlane& plane, int channel, int x, int y)
{
    const DataChannel* c = plane.channelReadOnly(channel);
    // Tiles are 64 by 64 and numbered row by row, with the tiles per row rounded up. For width 130
    // that is 3 per row, so x 70, y 65 lies in tile 1 * 3 + 1 = 4, at offset 1 * 64 + 6 = 70.
    // Coordinates are not checked and must lie inside the plane.
    DataChannel::TileReadOnly tile(c, (y / 64) * ((c->width() + 63) / 64) + x / 64);
    // A tile of one uniform value is answered from that value, without going to its sample data.
    if (tile.isMonotone()) {
        std::uint8_t value = 0;
        tile.getMonotoneValue(&value);
        return value;
    }
    return tile.data()[(y % 64) * 64 + x % 64];
}

std::vector<unsigned> childIds(const DocumentData& doc, unsigned groupId)
{
    // Id 0 stands for the root. Any other id must name a group, since the cast does not check it.
    const LayerGroup* group =
        groupId == 0 ? doc.root().get() : static_cast<const LayerGroup*>(doc.GetLayer(groupId).get());
    std::vector<unsigned> ids;
    for (const shared_ptr<Layer>& child : group->children())
        ids.push_back(child->id());
    return ids;
}

Recorder::Recorder(WorkSpace& ws)
{
    // The lambdas capture this recorder's address, so it must stay in place for as long as the
    // workspace can emit.
    QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int c) { changes.push_back(c); });
    QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [this] { ++busyChanges; });
}

void FakeViewport::Connect(const Pyramid* p, const PointT<double>&, int effect, float, int, const Pyramid*)
{
    // A repeated connect keeps the existing entry with its effect, visibility and channels; only a
    // disconnect in between resets them.
    if (items.count(p)) return;
    items[p].effect = effect;
}

void FakeViewport::SetVisible(const Pyramid* p, bool visible, bool)
{
    // Uses find, not operator[], which would add an entry and make IsConnected true for a pyramid
    // that was never connected.
    auto it = items.find(p);
    if (it != items.end()) it->second.visible = visible;
}

void FakeViewport::SetDrawEffect(const Pyramid* p, int effect, bool)
{
    auto it = items.find(p);
    if (it != items.end()) it->second.effect = effect;
}

void FakeViewport::SetChannelsFilter(const Pyramid* p, const ChannelSet& channels, bool)
{
    auto it = items.find(p);
    if (it != items.end()) it->second.channels = channels;
}

void FakeViewport::SetSchemeMaskColor(const QColor& c)
{
    if (c == color) return;
    // Stored before the signal, so a slot that asks for the colour gets the new one. Setting an
    // equal colour emits nothing.
    color = c;
    emit EffectSchemeChanged(3);
}

} // namespace WorkspaceTest
