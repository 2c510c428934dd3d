// Fixtures of the clipboard tests.
#include "ClipboardTestSupport.h"

#include "document/model/LayerCombiner.h"
#include "pixels/store/ChannelOperations.h"

#include <cstdint>
#include <vector>

namespace ClipboardTest {

// The mask wraps the sum into a byte, so the pattern repeats: redAt(1007, 509) is 3021 + 2545 =
// 5566, which leaves 190.
int redAt(int x, int y)
{
    return (3 * x + 5 * y) & 255;
}

namespace {

// The function gets channel coordinates, not positions inside rect. The values are packed row
// after row without padding, hence the row stride of rect.width() in setData.
void fill(DataChannel& channel, const RectT<int>& rect, const std::function<int(int, int)>& value)
{
    std::vector<std::uint8_t> row(size_t(rect.width()) * rect.height());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            row[size_t(y - rect.top) * rect.width() + (x - rect.left)] = std::uint8_t(value(x, y));
    setData(channel, rect, row.data(), unsigned(rect.width()));
}

} // namespace

RasterLayer* patternRaster(unsigned id, const SizeT<int>& size, const PointT<int>& offset,
                           const std::function<int(int, int)>& alpha)
{
    // The colours depend on the layer's own coordinates alone, so offset moves the pattern with
    // the layer. Without an alpha function the alpha stays as newRaster made it.
    RasterLayer* layer = newRaster(id, size, 0, offset);
    PixelPlane* plane = layer->rwPlane().data();
    const RectT<int> all(0, 0, size.width, size.height);
    fill(*plane->channelReadWrite(ChannelRed), all, redAt);
    fill(*plane->channelReadWrite(ChannelGreen), all, [](int x, int) { return x & 255; });
    fill(*plane->channelReadWrite(ChannelBlue), all, [](int, int y) { return y & 255; });
    if (alpha) fill(*plane->channelReadWrite(ChannelAlpha), all, alpha);
    return layer;
}

DataChannel* rectRaster(const SizeT<int>& size, const RectT<int>& rect, int value,
                        const std::function<int(int, int)>& values)
{
    // When values is given, value is ignored.
    DataChannel* raster = new DataChannel(size, ChannelTypeUInt8);
    if (values)
        fill(*raster, rect, values);
    else
        fill(*raster, rect, [value](int, int) { return value; });
    return raster;
}

// The raster goes into the selection's smart pointer, so a caller must not delete it. Activation
// goes by id and therefore follows the insertion, which puts the selection first in the list.
void addActiveSelection(shared_ptr<DocumentData>& doc, unsigned id, DataChannel* raster,
                        const PointT<int>& offset)
{
    shared_ptr<Selection> s(new Selection);
    s.data()->SetId(id);
    s.data()->SetName(QStringLiteral("Selection %1").arg(id));
    s.data()->SetRaster(Selection::RasterPtr(raster));
    s.data()->SetOffset(offset);
    doc.data()->AddSelection(s, 0, InsertBefore);
    doc.data()->SetActiveSelection(id);
}

int at(const DataChannel& channel, int x, int y)
{
    std::uint8_t v = 0;
    getData(channel, RectT<int>(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// An absent channel reads as -1, which no 8-bit sample can be, so a comparison with an expected
// sample fails instead of passing by chance.
int at(const PixelPlane& plane, int channel, int x, int y)
{
    const DataChannel* c = plane.channelReadOnly(channel);
    return c ? at(*c, x, y) : -1;
}

int docAt(const RasterLayer* layer, int channel, int x, int y)
{
    // With the layer at offset (-28, 0), document position (7, 9) reads plane position (35, 9).
    return at(*layer->plane().constData(), channel, x - layer->offset().x, y - layer->offset().y);
}

RectT<int> docBounds(const RasterLayer* layer)
{
    return layer->OpacityBounds().translated(layer->offset());
}

} // namespace ClipboardTest
