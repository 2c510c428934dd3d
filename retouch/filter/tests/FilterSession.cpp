// The filter tests' session helpers.
#include "FilterSession.h"

#include "document/model/RasterLayer.h"
#include "raster/qt/QImageBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace FilterTest {

shared_ptr<DocumentData> documentFromImage(const QImage& image)
{
    // The conversion to RGB32 below drops any transparency the image has, so the layer is built
    // from its colours alone.
    PixelPlane* plane = new PixelPlane;
    QImage2DataStorage(*plane, image.convertToFormat(QImage::Format_RGB32), /*intoPlane=*/false,
                       /*addAlpha=*/false);
    RasterLayer* layer = new RasterLayer;
    layer->SetId(1);
    layer->SetName(QStringLiteral("Background"));
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetBlendChannels(plane->channelSet(-1));
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(plane->size());
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(plane->channelSet(-1));
    doc->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    // The same id as the layer above; the Session constructor activates layer 1 too.
    doc->rwActiveLayers().SetSingleActiveLayer(1);
    return d;
}

// The filter is created but not attached: a test calls ws.SetFilter itself, after any setup that
// must come first.
Session::Session(const shared_ptr<DocumentData>& doc)
{
    WorkspaceTest::open(ws, doc);
    ws.SetSingleActiveLayer(1);
    ws.SetImageWindow(&window);
    ws.SetMessageSink(&sink);
    filter = SmartPtr<Larkfen>(new Larkfen);
}

Session::~Session()
{
    // A test may have detached the filter already. The window is declared after ws and so
    // destroyed before it, hence the reset below.
    if (ws.Filter()) ws.SetFilter(SmartPtr<WorkSpaceFilter>());
    ws.SetImageWindow(nullptr);
}

int Session::steps() const
{
    // -1 means there is no such group, as distinct from 0 for a group without entries.
    const UndoRedo* group = ws.UndoTree().FindGroup(filter->isolationGroupId());
    return group ? int(group->entries.size()) : -1;
}

void Session::stroke(const std::vector<PointT<double>>& points, int firstPhase)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        Larkfen::NodeInfo node;
        // firstPhase wins over the end phase: four points give first, point, point, end, but a
        // single point sends no StrokeEnd.
        node.phase = i == 0 ? firstPhase
                            : (i + 1 == points.size() ? Larkfen::PhaseStrokeEnd : Larkfen::PhaseStrokePoint);
        node.x = points[i].x;
        node.y = points[i].y;
        // Each record carries the point before it; the first carries its own position.
        const PointT<double>& previous = points[i == 0 ? 0 : i - 1];
        node.data = QPointF(previous.x, previous.y);
        filter->AddPoint(node);
    }
}

bool Session::waitIdle(int expectedSteps, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The count must match exactly, so one entry too many also ends in a time-out.
        if (steps() == expectedSteps && !filter->JobInProcessing() && !filter->transactionOpen() &&
            !ws.InTransaction())
            return true;
    }
    return false;
}

const DataChannel& Session::storedMap() const
{
    static const DataChannel none;
    // The result refers into the current document's holder; copy it to compare across later steps.
    const Larkfen::MetaDataHolder* holder = Larkfen::storedHolder(ws.CurrentDocument().get());
    return holder ? holder->map : none;
}

unsigned char sample(const DataChannel& channel, int x, int y)
{
    // 255 marks a read outside the channel (or of an empty one).
    if (!channel.bounds().contains(x, y)) return 255;
    return channel.getElementT<unsigned char>(PointT<int>(x, y));
}

unsigned char Session::mapAt(int x, int y) const
{
    return sample(storedMap(), x, y);
}

} // namespace FilterTest
