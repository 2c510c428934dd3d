/*
 * Builds the fixtures the panel tests run on and reads back what the workspace did with them.
 * Layers start as raw pointers and pass into shared ownership when they are added to a group or a
 * document, which open() then installs on a workspace. From there steps() gives the undo history
 * and Recorder gathers announcements for as long as it lives.
 */
#include "document/widgets/tests/PanelTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "document/widgets/DocumentPanels.h"
#include "document/workspace/WorkSpaceTypes.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>

namespace PanelTest {

QApplication& app()
{
    // The combo box tests of this program may have made it already.
    static int argc = 1;
    // Static and writable because QApplication keeps using argc and argv for its whole life.
    static char name[] = "document_widgets_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    // Runs on each call, hence once per test and not once per process.
    RegisterDocumentPanels();
    return *static_cast<QApplication*>(QApplication::instance());
}

RasterLayer* newRaster(unsigned id, const SizeT<int>& size, bool withCombiner)
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, /*withAlpha=*/true);
    auto* plane = new PixelPlane(rgba, ChannelTypeUInt8, size, SmartPtr<CMM::cProfile>());
    const std::uint8_t grey = 90, opaque = 255;
    const RectT<int> all(0, 0, size.width, size.height);
    // fillRect() reads one sample through the pointer, so its type must match the 8-bit plane.
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        plane->channelReadWrite(c)->fillRect(all, &grey);
    plane->channelReadWrite(ChannelAlpha)->fillRect(all, &opaque);
    auto* layer = new RasterLayer;
    layer->SetId(id);
    layer->SetName(QStringLiteral("Layer %1").arg(id));
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetBlendChannels(rgba);
    if (withCombiner) layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return layer;
}

LayerGroup* newGroup(unsigned id, std::initializer_list<Layer*> children)
{
    auto* group = new LayerGroup;
    group->SetId(id);
    group->SetName(QStringLiteral("Group %1").arg(id));
    group->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, true));
    // Walks backwards because each child goes in front of the previous ones: for {A, B}, B is
    // added first and then A before it, which keeps the caller's order. Each pointer gets its own
    // shared owner, so a layer may be passed only once.
    for (auto it = children.end(); it != children.begin();) {
        --it;
        group->AddChild(shared_ptr<Layer>(*it), 0, InsertBefore);
    }
    return group;
}

shared_ptr<DocumentData> newDocument(const SizeT<int>& size, ColorSpace space,
                                     std::initializer_list<Layer*> children)
{
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(size);
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(ChannelSet::standardChannels(space, /*withAlpha=*/true));
    LayerGroup* root = doc->rwRoot().data();
    for (auto it = children.end(); it != children.begin();) {
        --it;
        root->AddChild(shared_ptr<Layer>(*it), 0, InsertBefore);
    }
    return d;
}

void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc)
{
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    ws.SetDocuments(list, QStringLiteral("doc"), /*markClean=*/true);
}

const UndoRedo& steps(const WorkSpace& ws)
{
    return *ws.UndoTree().ActiveGroup(ws.UndoTree().activeState());
}

Recorder::Recorder(WorkSpace& ws)
{
    // The lambda captures this and has no receiver object that would end the connection, so the
    // destructor must disconnect it.
    connection = QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int c) { changes.push_back(c); });
}

Recorder::~Recorder()
{
    QObject::disconnect(connection);
}

} // namespace PanelTest
