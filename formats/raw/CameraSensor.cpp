// The orientation and pixel-aspect steps: a source-tile walk that writes each
// tile's elements once in destination order, and a bicubic resize of the
// colour and alpha channels.
#include "formats/raw/CameraSensor.h"

#include "color/planes/PixelPlane.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

constexpr int Side = DataChannel::TileSide;

struct Orientation
{
    bool V, H, T;
};

// Index = orientation code; codes outside 1 to 8 copy unchanged.
Orientation orientationSwitches(unsigned short code)
{
    static const Orientation table[9] = {
        {false, false, false}, {false, false, false}, {false, true, false},
        {true, true, false},   {true, false, false},  {false, false, true},
        {true, false, true},   {true, true, true},    {false, true, true},
    };
    return code <= 8 ? table[code] : table[0];
}

const int kAllChannelKinds =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;

// A new plane of the given size with the source's channels, each of its own
// sample type, and the source's profile and palette. Per-channel types keep a
// plane whose channels differ in type (an 8-bit mask beside 16-bit colour)
// from losing its content; for a plane of one type it is the common type.
PixelPlane emptyLike(const PixelPlane& source, const SizeT<int>& size)
{
    PixelPlane fresh(ChannelSet(), source.commonType(), size, source.profile());
    for (DataStorage::Channel id : source.channelSet(kAllChannelKinds))
        fresh.addChannel(id, source.channelType(id));
    fresh.setPalette(source.palette());
    return fresh;
}

} // namespace

template <class Element>
void rotateChannel(bool V, bool H, bool T, const DataChannel& source, DataChannel& destination)
{
    const int w = source.width(), h = source.height();
    if (source.elementSize() != int(sizeof(Element)) || destination.elementSize() != int(sizeof(Element)) ||
        destination.width() != (T ? h : w) || destination.height() != (T ? w : h))
        return;

    // Constant channels (a fresh alpha, an empty mask) cost one fill.
    unsigned char value[sizeof(Element)] = {};
    if (source.isMonotone(value)) {
        destination.fillRect(destination.bounds(), value);
        return;
    }

    Element block[Side * Side];
    DataChannel::TileReadOnly in(&source, -1);
    for (int tr = 0; tr < source.tilesDown(); ++tr) {
        const int y0 = tr * Side, y1 = std::min(y0 + Side, h);
        // Destination span of the source rows and of the source columns.
        const int rowsFrom = V ? h - y1 : y0;
        for (int tc = 0; tc < source.tilesAcross(); ++tc) {
            const int x0 = tc * Side, x1 = std::min(x0 + Side, w);
            const int columnsFrom = H ? w - x1 : x0;
            const RectT<int> target =
                T ? RectT<int>(rowsFrom, columnsFrom, rowsFrom + (y1 - y0), columnsFrom + (x1 - x0))
                  : RectT<int>(columnsFrom, rowsFrom, columnsFrom + (x1 - x0), rowsFrom + (y1 - y0));
            const int index = tr * source.tilesAcross() + tc;
            if (source.isTileMonotone(index)) {
                source.getTileMonotoneValue(index, value);
                destination.fillRect(target, value);
                continue;
            }
            in.switchTo(index);
            const Element* tile = reinterpret_cast<const Element*>(in.data());
            if (!tile) continue;
            const int tw = x1 - x0, th = y1 - y0;
            Element* out = block;
            if (!T) {
                for (int j = 0; j < th; ++j) {
                    const Element* row = tile + (V ? th - 1 - j : j) * Side;
                    if (H)
                        for (int i = 0; i < tw; ++i)
                            *out++ = row[tw - 1 - i];
                    else
                        for (int i = 0; i < tw; ++i)
                            *out++ = row[i];
                }
            } else {
                // Destination row j is source column j (or its mirror), read down the column.
                for (int j = 0; j < tw; ++j) {
                    const Element* column = tile + (H ? tw - 1 - j : j);
                    if (V)
                        for (int i = 0; i < th; ++i)
                            *out++ = column[(th - 1 - i) * Side];
                    else
                        for (int i = 0; i < th; ++i)
                            *out++ = column[i * Side];
                }
            }
            DataStorage::setData(destination, target, block, unsigned(target.width()) * sizeof(Element));
        }
    }
}

template void rotateChannel<unsigned char>(bool, bool, bool, const DataChannel&, DataChannel&);
template void rotateChannel<unsigned short>(bool, bool, bool, const DataChannel&, DataChannel&);
template void rotateChannel<float>(bool, bool, bool, const DataChannel&, DataChannel&);
template void rotateChannel<double>(bool, bool, bool, const DataChannel&, DataChannel&);

void CameraSensor::Rotate(PixelPlane& plane, unsigned short orientation)
{
    if (orientation == 1) return;
    const Orientation o = orientationSwitches(orientation);
    const SizeT<int> size = o.T ? SizeT<int>(plane.height(), plane.width()) : plane.size();
    PixelPlane rotated = emptyLike(plane, size);
    for (DataStorage::Channel id : plane.channelSet(kAllChannelKinds)) {
        const DataChannel* source = plane.channelReadOnly(id);
        DataChannel* destination = rotated.channelWriteOnly(id);
        if (!source || !destination) continue;
        switch (source->type()) {
        case DataStorage::ChannelTypeUInt8:
            rotateChannel<unsigned char>(o.V, o.H, o.T, *source, *destination);
            break;
        case DataStorage::ChannelTypeUInt16:
            rotateChannel<unsigned short>(o.V, o.H, o.T, *source, *destination);
            break;
        case DataStorage::ChannelTypeFloat:
            rotateChannel<float>(o.V, o.H, o.T, *source, *destination);
            break;
        case DataStorage::ChannelTypeDouble:
            rotateChannel<double>(o.V, o.H, o.T, *source, *destination);
            break;
        default: // opaque elements have no meaning to turn; the channel stays 0
            break;
        }
    }
    plane.swap(rotated);
}

void CameraSensor::AdjustToScale(PixelPlane& plane, float horizontal, float vertical)
{
    // The factors come from the file (a DNG's default scale, a pixel aspect
    // ratio), so a size the store cannot hold is refused before anything changes.
    const float fw = float(plane.width()) * horizontal + 0.5f;
    const float fh = float(plane.height()) * vertical + 0.5f;
    const float limit = float(INT_MAX / Side);
    if (!(fw >= 0.f && fw < limit && fh >= 0.f && fh < limit))
        throw std::length_error("AdjustToScale: scaled plane size out of range");
    const SizeT<int> size{static_cast<int>(fw), static_cast<int>(fh)};
    if (double((size.width + Side - 1) / Side) * double((size.height + Side - 1) / Side) > double(INT_MAX))
        throw std::length_error("AdjustToScale: scaled plane size out of range");

    PixelPlane scaled = emptyLike(plane, size);
    if (!size.isEmpty() && !plane.size().isEmpty()) {
        for (DataStorage::Channel id : plane.channelSet(kAllChannelKinds)) {
            // Masks, selections and user channels are not resampled: they stay 0.
            if (id > DataStorage::ChannelAlpha) continue;
            const DataChannel* source = plane.channelReadOnly(id);
            DataChannel* destination = scaled.channelWriteOnly(id);
            if (!source || !destination) continue;
            DataStorage::scaleData<DataStorage::Bicubic>(destination, source, destination->bounds(),
                                                         source->bounds());
        }
    }
    plane.swap(scaled);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
